// The fault-log browser's window.
#include "app/ui/riprap.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/ui/basedlg.h"
#include "app/ui/messagedlg.h"
#include "print/engine/kvprint.h"
#include "print/engine/textprinter.h"
#include "print/qt/printersetupdlg.h"
#include "window/waitcursor.h"

namespace lyro::app {
// Turns the fault log into a report, shows it in a read-only viewer, and offers to print it and to
// delete it on closing. TRipRap::Execute sets the timer's delay, and Prepare starts the timer if
// the browser has something to work on. The timeout then runs Process inside the dialog's event
// loop, so the window can appear before the work begins. Process leaves its line count in
// ViewerLines, which btnPrintClick uses as the length of the printout. After the dialog has
// closed, Execute trims the log.
TfMA::TfMA(bool lookLocal, QWidget* parent)
    : TfGABaseDialog(parent, bsSizeable), browser_(lookLocal) {
    setObjectName(QStringLiteral("fMA"));
    ScreenCentred = true;
    // F1 opens the page of the menu item that opens the browser; it has no Hjælp button.
    HelpContext = kFaultLogHelpContext;
    resize(ScaleByDpi(544), ScaleByDpi(375));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Viewer = new QPlainTextEdit(this);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    Viewer->setReadOnly(true);
    Viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamily(QStringLiteral("Liberation Mono"));
    fixed.setFixedPitch(true);
    fixed.setPointSize(8);
    Viewer->setFont(fixed);
    layout->addWidget(Viewer, 1);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setFixedHeight(ScaleByDpi(33));
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(ScaleByDpi(8), ScaleByDpi(4), ScaleByDpi(8), ScaleByDpi(4));
    buttons->addStretch(1);
    btnPrint = StandardButton(pnlBottom, "btnPrint", QStringLiteral("&Print..."));
    // Stays off until Process has a finished report to print.
    btnPrint->setEnabled(false);
    btnLuk = StandardButton(pnlBottom, "btnLuk", QStringLiteral("&Luk"));
    for (QPushButton* b : {btnPrint, btnLuk}) buttons->addWidget(b);
    layout->addWidget(pnlBottom);

    Timer = new QTimer(this);
    // One timeout per start, so Process is not run again on its own. The interval below is a
    // default that TRipRap::Execute overrides before the timer starts.
    Timer->setSingleShot(true);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, [this] { Process(); });
    connect(btnLuk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
}

bool TfMA::Prepare() {
    if (!browser_.Prepare()) return false;
    Timer->start();
    return true;
}

void TfMA::Process() {
    Timer->stop();
    // Events are pumped during the work, so closing by this button is barred until finish() turns
    // it on again.
    btnLuk->setEnabled(false);
    bool done = false;
    // Whatever happens, the viewer shows the report with the log's number of lines.
    auto finish = [&] {
        // The count is taken from the log and not from the text in the viewer, so the two can
        // differ; btnPrintClick allows for that.
        ViewerLines = browser_.LogLineCount();
        QFile report(QString::fromStdString(browser_.ReportPath()));
        // Carriage returns are dropped so that line feeds alone divide the lines. A report that
        // can't be opened leaves the viewer empty.
        Viewer->setPlainText(report.open(QIODevice::ReadOnly)
                                 ? QString::fromUtf8(report.readAll()).remove(QLatin1Char('\r'))
                                 : QString());
        btnLuk->setEnabled(true);
        btnPrint->setEnabled(done);
        if (done) Viewer->setFocus();
    };
    try {
        WaitCursor wait;
        // Keeps the window painted during long work; user input is held back in the queue until
        // normal event handling resumes.
        browser_.Report().KeepAlive = [] {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        // The caption names the step under way, and events are pumped at once so that the new
        // title is seen before the step runs.
        done = browser_.Process([this](TFaultLogBrowser::Step step, const std::string& path) {
            setWindowTitle(QString::fromStdString(RipStepCaption(step, path)));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (...) {
        // The flag done is still false here, so closing becomes possible while printing stays off;
        // the exception then goes on to the caller.
        finish();
        throw;
    }
    finish();
}

// Ends a print job still open before asking for the printer setup; if the user cancels the setup,
// nothing is printed. The button is off while printing and comes back on every way out, errors
// included.
void TfMA::btnPrintClick() {
    TKVPrinter& printer = Printer();
    if (printer.IsPrinting()) printer.EndDoc();
    if (!RunPrinterSetup()) return;
    WaitCursor wait;
    btnPrint->setEnabled(false);
    try {
        CanvasFont font;
        font.name = "Courier";
        font.pixelsPerInch = printer.DeviceCaps().LOGPIXELSY;
        font.SetSize(12);
        printer.GetCanvas().SetFont(font);
        TPrnTextFile f;
        AssignPrn(f);
        f.Rewrite();
        QTextBlock block = Viewer->document()->firstBlock();
        // Prints ViewerLines lines whatever the viewer holds: with a count of 5 and 3 text blocks,
        // two empty lines follow, and blocks beyond the count are left out.
        for (int i = 0; i < ViewerLines; ++i) {
            f.WriteLn(block.isValid() ? block.text().toStdString() : std::string());
            if (block.isValid()) block = block.next();
        }
        // Closing stands inside the try, so a print failure raised at this point is also reported
        // to the user.
        f.Close();
    } catch (const EPrintFileFailed& e) {
        btnPrint->setEnabled(true);
        ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
        return;
    } catch (...) {
        btnPrint->setEnabled(true);
        throw;
    }
    btnPrint->setEnabled(true);
}

// Asks about deleting the report before the window closes. closing_ is set just before the base
// class is called, so any later call returns without asking again.
void TfMA::done(int r) {
    if (closing_) return;
    std::error_code ec;
    const std::string report = browser_.ReportPath();
    // A report that cannot be seen is not offered for deletion: it stays as it is.
    if (!report.empty() && std::filesystem::exists(report, ec)) {
        // Removal is tried only after a yes. The error_code overload returns false instead of
        // throwing, also when the file has vanished meanwhile, and then the error is shown.
        if (MessageDlg("Slet " + report + "?", mtConfirmation, mbYesNo) == mrYes &&
            !std::filesystem::remove(report, ec))
            MessageDlg("Error deleteing DOC-file...", mtError, mbOK);
    }
    closing_ = true;
    TfGABaseDialog::done(r);
}

// Returns false at once, with no window shown and the log untrimmed, if there is nothing to
// prepare; otherwise true when the window closed with mrOk.
bool TRipRap::Execute() {
    TfMA window(LookLocal, FrontWindow());
    window.Timer->setInterval(ProcessDelayMs);
    if (!window.Prepare()) return false;
    const int result = window.exec();
    // Trimming waits until the window has closed, so the log is not shortened while the browser
    // works on it.
    TrimFaultLog(window.Browser().LogPath(), static_cast<std::uintmax_t>(MaxSize));
    return result == mrOk;
}

}  // namespace lyro::app
