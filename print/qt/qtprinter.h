#pragma once
// The printing system on Qt: the system's printers (QPrinterInfo) and the built-in "PDF-fil"
// printer, the default when the system has none. PDF-fil writes A4 with a 5 mm border (the
// unprintable area of a printer) at 600 dpi to "Udskrift dd-mm-yyyy hh.mm.ss.pdf" in the
// user's documents folder (else $HOME), never over an existing file: the job is written to a
// temporary sibling that EndDoc renames; an aborted job leaves nothing. Printers print at
// 600 dpi or more.
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "print/engine/printerbackend.h"

namespace lyro {

inline constexpr const char* kPdfPrinterName = "PDF-fil";

class QtPrinterBackend : public PrinterBackend {
  public:
    std::vector<std::string> PrinterNames() override;
    std::string DefaultPrinterName() override;
    std::unique_ptr<TDeviceMode> DocumentProperties(const std::string& device) override;
    std::unique_ptr<PrinterDevice> CreateDevice(const std::string& device, const std::string& port,
                                                const TDeviceMode* mode,
                                                bool informationOnly) override;

    // Where PDF-fil writes: empty = the documents folder, else $HOME (tests set a folder).
    QString pdfFolder;
    // Whether the system's printers are listed (tests switch them off).
    bool listSystemPrinters = true;
};

// While a batch lives, PDF-fil keeps the names of the files it writes instead of telling each
// one; when the batch ends they are told in one notice (none when nothing was written, and none
// when the batch ends by an exception: the failure's own message is the one the user sees). The
// report-selection dialog prints its selected reports inside one batch.
class PdfFileBatch {
  public:
    PdfFileBatch();
    // Tells the files; an inner batch hands them to the outer one.
    ~PdfFileBatch();
    PdfFileBatch(const PdfFileBatch&) = delete;
    PdfFileBatch& operator=(const PdfFileBatch&) = delete;
    // The files written so far, in order.
    const std::vector<std::string>& Files() const { return files_; }
    // The files written so far, which the batch then no longer tells: the caller tells them
    // (with a failure that ended the batch, PdfFilesWrittenBeforeText).
    std::vector<std::string> TakeFiles() { return std::exchange(files_, {}); }

  private:
    friend void TellPdfFileWritten(const std::string& path);
    PdfFileBatch* outer_;
    int unwindingAtStart_;
    std::vector<std::string> files_;
};

// The notice of written files, which are passed with it (NotifyFiles) and shown one a line:
// "Udskriften er gemt i <file>", or for several files "Udskrifterne er gemt i:" (the files
// listed after it).
std::string PdfFilesWrittenText(const std::vector<std::string>& files);
// What a failure that ends a print of several reports adds about the files already written,
// which stay: "" for none, else a paragraph that the files, passed with the message, follow.
std::string PdfFilesWrittenBeforeText(const std::vector<std::string>& files);
// Tells a written file: to the open batch, else as a notice of its own.
void TellPdfFileWritten(const std::string& path);

// The folder PDF-fil writes to: the documents folder when it exists, else $HOME.
QString PdfOutputFolder();
// "Udskrift dd-mm-yyyy hh.mm.ss.pdf" from the installed clock.
QString PdfFileName();

}  // namespace lyro
