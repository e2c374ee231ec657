// The Qt printing system and its two kinds of device: PDF-fil and the system's printers.
#include "print/qt/qtprinter.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <exception>

#include "print/engine/kvprint.h"
#include "print/qt/qtcanvas.h"
#include "print/qt/src/utf8text.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"
#include "store/util/fileops.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

// Serves printing through Qt with two devices, one that writes a PDF file and one that drives a
// printer the system knows. Both lend their canvas a QPainter between StartPage and EndPage and
// begin that painter on the first page, so StartDoc comes before StartPage. A PDF job is written
// under a temporary name and gets its final name in EndDoc, once its bytes are flushed. The
// finished path then goes to the innermost open PdfFileBatch, or straight to a notice when none is
// open.
constexpr int kPdfDpi = 600;
constexpr double kPdfBorderMm = 5;

// A null mode counts as portrait.
QPageLayout::Orientation OrientationOf(const TDeviceMode* mode) {
    return mode && mode->orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait;
}

QPageLayout PdfLayout(const TDeviceMode* mode) {
    return QPageLayout(QPageSize(QPageSize::A4), OrientationOf(mode),
                       QMarginsF(kPdfBorderMm, kPdfBorderMm, kPdfBorderMm, kPdfBorderMm),
                       QPageLayout::Millimeter);
}

// Describes the printable area, not the sheet. Upright A4 is 210 x 297 mm, so borders of 5 mm
// leave HORZSIZE 200 and VERTSIZE 287. The pixel counts must be measured at the same dpi that is
// passed in.
TDeviceCaps CapsOf(const QRect& pixels, const QRectF& mm, int dpi) {
    TDeviceCaps c;
    c.TECHNOLOGY = kPrinterTechnology;
    c.HORZRES = pixels.width();
    c.VERTRES = pixels.height();
    c.HORZSIZE = static_cast<int32_t>(std::lround(mm.width()));
    c.VERTSIZE = static_cast<int32_t>(std::lround(mm.height()));
    c.LOGPIXELSX = c.LOGPIXELSY = dpi;
    c.ASPECTX = c.ASPECTY = dpi;
    c.BITSPIXEL = 24;
    c.PLANES = 1;
    return c;
}

// Renames without replacing: false with errno EEXIST when the target exists. A file system
// without hard links falls back to a rename after a check.
bool RenameNoReplace(const QString& from, const QString& to) {
    const QByteArray a = QFile::encodeName(from), b = QFile::encodeName(to);
    // link refuses an existing target in one step, so no other file can be replaced. The old name
    // is dropped only after the new one exists.
    if (::link(a.constData(), b.constData()) == 0) {
        ::unlink(a.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    if (::access(b.constData(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(a.constData(), b.constData()) == 0;
}

// Holds at most one job at a time. The job exists from StartDoc until EndDoc places the file or
// Discard drops it, and writer_ is set for just that span.
class PdfDevice : public PrinterDevice {
  public:
    PdfDevice(const TDeviceMode* mode, QString folder)
        : layout_(PdfLayout(mode)),
          canvas_(CapsOf(layout_.paintRectPixels(kPdfDpi),
                         layout_.paintRect(QPageLayout::Millimeter), kPdfDpi)),
          folder_(std::move(folder)) {}
    ~PdfDevice() override { Discard(); }

    Canvas& DeviceCanvas() override { return canvas_; }

    // The job's file is made at once, so a folder that cannot be written fails the job before
    // anything is drawn. Failures of the file raise EPrintFileFailed naming the file the job
    // would have been saved as.
    void StartDoc(const std::string& title) override {
        // A job still open on this device is dropped, its temporary file included.
        Discard();
        QDir().mkpath(folder_);
        // The process id and the counter keep the names of concurrent jobs apart: the second job
        // of process 1234 writes .Udskrift-1234-2.pdf.tmp.
        temp_ = QDir(folder_).filePath(".Udskrift-" + QString::number(::getpid()) + "-" +
                                       QString::number(++counter_) + ".pdf.tmp");
        const int fd = Fs().OpenNew(QFile::encodeName(temp_).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // Saved first, since the calls that follow may change errno.
            const int err = errno;
            // With O_EXCL a failed open may mean that the name belongs to someone else, so it is
            // forgotten here and a later Discard does not delete that file.
            temp_.clear();
            throw EPrintFileFailed(TargetName(), err);
        }
        file_ = std::make_unique<QFile>();
        if (!file_->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            // The file already exists on disk here and temp_ still names it, so Fail removes it.
            Fail(EIO);
        }
        writer_ = std::make_unique<QPdfWriter>(file_.get());
        // Must be the resolution the canvas was given in the constructor, or drawing in canvas
        // pixels would come out at the wrong size.
        writer_->setResolution(kPdfDpi);
        writer_->setPageLayout(layout_);
        writer_->setTitle(Q(title));
        writer_->setCreator(kProgramId);
        pages_ = 0;
    }

    void StartPage() override {
        if (!writer_) throw EPrinter(kPrnNotPrinting);
        // Beginning the painter opens the first page by itself, so newPage is called only from the
        // second on: three pages take one begin and two newPage calls.
        if (pages_ == 0) {
            if (!painter_.begin(writer_.get()))
                Fail(file_->error() != QFileDevice::NoError ? EIO : 0);
        } else {
            writer_->newPage();
        }
        ++pages_;
        canvas_.SetPainter(&painter_);
    }

    // The painter stays active between pages; only the canvas lets go of it.
    void EndPage() override { canvas_.SetPainter(nullptr); }

    void EndDoc() override {
        if (!writer_) return;
        canvas_.SetPainter(nullptr);
        // Ending the painter makes Qt write the rest of the PDF, so this has to come before the
        // flush and its error check.
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        // Cleared so that an old errno is not reported as the cause; if the flush fails without
        // setting one, EIO is used.
        errno = 0;
        if (!file_->flush() || file_->error() != QFileDevice::NoError)
            Fail(errno != 0 ? errno : EIO);
        // Needs the open handle, so it comes before close, and before the file gets its final
        // name.
        if (Fs().Fsync(file_->handle()) != 0) Fail(errno);
        file_->close();
        file_.reset();
        const QString base = PdfFileName();
        QString target = QDir(folder_).filePath(base);
        bool done = false;
        // The plain name is tried first, then numbered ones: if X.pdf is taken, X (2).pdf is next,
        // then X (3).pdf. An error other than EEXIST ends the search, as another name would not
        // help.
        for (int n = 2; !done && n < 1000; ++n) {
            done = RenameNoReplace(temp_, target);
            if (!done && errno != EEXIST) break;
            if (!done) {
                QString stem = base;
                // Takes off the four characters of ".pdf" so that the number goes before the
                // extension.
                stem.chop(4);
                target = QDir(folder_).filePath(stem + " (" + QString::number(n) + ").pdf");
            }
        }
        if (!done) {
            // Discard deletes a file and may change errno, so the cause is kept first.
            const int err = errno;
            Discard();
            throw EPrintFileFailed(target.toStdString(), err);
        }
        // The temporary name is gone after the rename; clearing it leaves Discard nothing to
        // remove.
        temp_.clear();
        TellPdfFileWritten(target.toStdString());
    }

    void AbortDoc() override { Discard(); }

  private:
    // The file a job ended now would be saved as: the first of the names EndDoc tries that no
    // file has (a failure told after an earlier job of the same second names its own file).
    std::string TargetName() const {
        const QString base = PdfFileName();
        QString target = QDir(folder_).filePath(base);
        // Only the name a message gives: the file is placed without replacing any (one that
        // cannot be seen included).
        for (int n = 2; n < 1000 && QFileInfo::exists(target); ++n)
            target = QDir(folder_).filePath(base.chopped(4) + " (" + QString::number(n) + ").pdf");
        return target.toStdString();
    }

    // Drops the job and its file; raises EPrintFileFailed for err.
    [[noreturn]] void Fail(int err) {
        // The exception leaves with the device already empty, so a new StartDoc can follow.
        Discard();
        throw EPrintFileFailed(TargetName(), err);
    }

    // Takes things down in order of use: the canvas lets go of the painter, the painter ends on
    // the writer, the writer goes before the file it points to, and the file is closed before it
    // is removed. May be called with no job open.
    void Discard() {
        canvas_.SetPainter(nullptr);
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        file_.reset();
        if (!temp_.isEmpty()) QFile::remove(temp_);
        temp_.clear();
    }

    // Must stay declared before canvas_, whose initial measurements are computed from it.
    QPageLayout layout_;
    QtCanvas canvas_;
    QString folder_;
    // Not empty only while there is a temporary file this device has to remove.
    QString temp_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pages_ = 0;
    static inline int counter_ = 0;
};

// Leaves the output to QPrinter, so there is no file to place or clean up here. The painter is
// begun on the first page, and ending it completes the job.
class SystemPrinterDevice : public PrinterDevice {
  public:
    // The canvas starts with blank measurements because the page size in pixels is known only once
    // the printer, resolution and orientation are set.
    SystemPrinterDevice(const QString& name, const TDeviceMode* mode)
        : printer_(QPrinter::HighResolution), canvas_(TDeviceCaps{}) {
        printer_.setPrinterName(name);
        // Only ever raises the resolution: a printer at 300 dpi is asked for 600, one at 1200
        // keeps it.
        if (printer_.resolution() < kPdfDpi) printer_.setResolution(kPdfDpi);
        printer_.setPageOrientation(OrientationOf(mode));
        if (mode) {
            // A copy count of zero or less becomes one.
            printer_.setCopyCount(std::max<int>(1, mode->copies));
            printer_.setCollateCopies(mode->collate);
        }
        canvas_.SetDeviceCaps(CapsOf(printer_.pageRect(QPrinter::DevicePixel).toRect(),
                                     printer_.pageRect(QPrinter::Millimeter),
                                     printer_.resolution()));
    }
    ~SystemPrinterDevice() override {
        // painter_ is destroyed before canvas_, so the canvas must drop its pointer first.
        canvas_.SetPainter(nullptr);
        if (painter_.isActive()) painter_.end();
    }
    Canvas& DeviceCanvas() override { return canvas_; }
    void StartDoc(const std::string& title) override {
        printer_.setDocName(Q(title));
        pages_ = 0;
    }
    void StartPage() override {
        if (pages_ == 0) {
            if (!painter_.begin(&printer_)) throw EPrinter(kPrnInvalidPrinter);
        } else {
            printer_.newPage();
        }
        ++pages_;
        canvas_.SetPainter(&painter_);
    }
    void EndPage() override { canvas_.SetPainter(nullptr); }
    void EndDoc() override {
        canvas_.SetPainter(nullptr);
        if (painter_.isActive()) painter_.end();
    }
    void AbortDoc() override {
        canvas_.SetPainter(nullptr);
        // Comes before the painter is ended, since ending it first would complete the job and
        // leave nothing to abort.
        printer_.abort();
        if (painter_.isActive()) painter_.end();
    }

  private:
    QPrinter printer_;
    QtCanvas canvas_;
    QPainter painter_;
    int pages_ = 0;
};

// The innermost open batch, or null. Each batch remembers the one it displaced, so batches must
// close in the reverse order of opening.
PdfFileBatch* openBatch = nullptr;

}  // namespace

// Counts the exceptions already in flight, so that the destructor can tell a new one from those. A
// batch opened during cleanup with one in flight sees 1 at both ends and still gives its notice.
PdfFileBatch::PdfFileBatch() : outer_(openBatch), unwindingAtStart_(std::uncaught_exceptions()) {
    openBatch = this;
}

PdfFileBatch::~PdfFileBatch() {
    openBatch = outer_;
    // An inner batch hands its files on even when an exception is passing, and leaves the telling
    // to the outer one.
    if (outer_ != nullptr) {
        outer_->files_.insert(outer_->files_.end(), files_.begin(), files_.end());
        return;
    }
    if (files_.empty() || std::uncaught_exceptions() > unwindingAtStart_) return;
    // An exception leaving a destructor would end the program.
    try {
        NotifyFiles(NoticeKind::Information, PdfFilesWrittenText(files_), files_);
    } catch (...) {
        // A notice that cannot be shown is lost; the files are written.
    }
}

// A single path is put in the text itself; otherwise the text is only a heading, and the caller
// passes the paths separately.
std::string PdfFilesWrittenText(const std::vector<std::string>& files) {
    if (files.size() == 1) return "Udskriften er gemt i " + files[0];
    return "Udskrifterne er gemt i:";
}

// Begins with a blank line so that it can be appended to an error message, and is empty when no
// file was saved. Even a single path is left out of the text.
std::string PdfFilesWrittenBeforeText(const std::vector<std::string>& files) {
    if (files.empty()) return {};
    return files.size() == 1 ? "\n\nDenne udskrift blev gemt før fejlen:"
                             : "\n\nDisse udskrifter blev gemt før fejlen:";
}

void TellPdfFileWritten(const std::string& path) {
    if (openBatch != nullptr)
        openBatch->files_.push_back(path);
    else
        NotifyFiles(NoticeKind::Information, PdfFilesWrittenText({path}), {path});
}

QString PdfOutputFolder() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder is used only if it exists as a directory; otherwise HOME is taken as it
    // stands, and Qt's own home path only when HOME is empty or unset.
    if (!docs.isEmpty() && QFileInfo(docs).isDir()) return docs;
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

// Names go by the second, so two jobs within the same second get the same one and EndDoc has to
// number the later file.
QString PdfFileName() {
    return QString::fromStdString(FormatOleDate("Udskrift dd-mm-yyyy hh.nn.ss.pdf", NowOleDate()));
}

// The PDF printer is added last whether or not system printers are listed, so the result is never
// empty.
std::vector<std::string> QtPrinterBackend::PrinterNames() {
    std::vector<std::string> names;
    if (listSystemPrinters)
        for (const QString& n : QPrinterInfo::availablePrinterNames())
            names.push_back(n.toStdString());
    names.push_back(kPdfPrinterName);
    return names;
}

std::string QtPrinterBackend::DefaultPrinterName() {
    if (listSystemPrinters) {
        const QString d = QPrinterInfo::defaultPrinterName();
        if (!d.isEmpty()) return d.toStdString();
    }
    return kPdfPrinterName;
}

// Null means that the device is unknown; a known one gets a default mode, not the printer's own
// settings.
std::unique_ptr<TDeviceMode> QtPrinterBackend::DocumentProperties(const std::string& device) {
    if (device != kPdfPrinterName && QPrinterInfo::printerInfo(Q(device)).isNull()) return nullptr;
    return std::make_unique<TDeviceMode>();
}

// Returns null for a printer that is unknown, or for any but the PDF printer while system printers
// are not listed. A folder set in pdfFolder goes before the default one.
std::unique_ptr<PrinterDevice> QtPrinterBackend::CreateDevice(const std::string& device,
                                                              const std::string&,
                                                              const TDeviceMode* mode, bool) {
    if (device == kPdfPrinterName)
        return std::make_unique<PdfDevice>(mode,
                                           pdfFolder.isEmpty() ? PdfOutputFolder() : pdfFolder);
    if (!listSystemPrinters || QPrinterInfo::printerInfo(Q(device)).isNull()) return nullptr;
    return std::make_unique<SystemPrinterDevice>(Q(device), mode);
}

}  // namespace lyro
