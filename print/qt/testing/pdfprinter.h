#pragma once
// The built-in "PDF-fil" printer of a test: a printer backend without the system's printers,
// writing its PDF files into a folder of the test, installed while the object lives. When the
// test is done with it (Finish, or the end of its life) it is taken away and the print engine
// reset, so the next test starts from a fresh printer. The files it wrote are read back with
// pdftext.h:
//
//     testing::PdfFilPrinter printer;
//     print.Print();
//     const QString pdf = printer.OnlyFile();
//     ASSERT_FALSE(pdf.isEmpty());
//     EXPECT_NE(testing::PdfText(pdf).find("Side 1"), std::string::npos);
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "print/engine/printerbackend.h"
#include "print/qt/qtprinter.h"
#include "print/qt/testing/qtapp.h"

namespace lyro::testing {

class PdfFilPrinter {
  public:
    // Into a fresh folder of its own (an OutputFolder); makes the application object.
    PdfFilPrinter();
    // Into the folder, which the caller keeps.
    explicit PdfFilPrinter(const QString& folder);
    ~PdfFilPrinter();
    PdfFilPrinter(const PdfFilPrinter&) = delete;
    PdfFilPrinter& operator=(const PdfFilPrinter&) = delete;

    // The installed backend (a test may point it elsewhere or make it fail).
    QtPrinterBackend& Backend() const { return *backend_; }
    // Where the files are written from now on, and where Files looks.
    void SetFolder(const QString& folder);
    QString Folder() const { return backend_->pdfFolder; }
    // Installs the backend afresh: the printer is made anew on its next use.
    void Reinstall();
    // Takes the printer away and resets the print engine; once, also at the end of its life.
    void Finish();

    // The names of the PDF files in the folder, in name order.
    QStringList Files() const;
    QString FilePath(const QString& name) const;
    // The path of the one PDF file in the folder; empty, and a failure of the test, when the
    // folder holds none or several.
    QString OnlyFile() const;

  private:
    std::optional<OutputFolder> own_;
    std::shared_ptr<QtPrinterBackend> backend_ = std::make_shared<QtPrinterBackend>();
    std::optional<ScopedPrinterBackend> installed_;
};

}  // namespace lyro::testing
