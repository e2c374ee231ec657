// The program's main block and the services of a run.
#include "app/ui/programmain.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "app/core/customerports.h"
#include "app/core/mainstart.h"
#include "app/core/screen.h"
#include "app/core/setup.h"
#include "app/core/startup.h"
#include "app/ui/busy.h"
#include "app/ui/customerlist.h"
#include "app/ui/exhook.h"
#include "app/ui/mainhooks.h"
#include "app/ui/mainwiring.h"
#include "app/ui/messagedlg.h"
#include "app/ui/opendialogs.h"
#include "app/ui/pathdialogs.h"
#include "app/ui/splash.h"
#include "app/ui/treemain.h"
#include "app/ui/versioncheck.h"
#include "bridge/calldll.h"
#include "bridge/loaders.h"
#include "bridge/nqtransfer.h"
#include "bridge/ro2009api.h"
#include "bridge/xmlcalllog.h"
#include "bridge/xmllog.h"
#include "print/engine/components/busycursor.h"
#include "print/engine/elements/positioned.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/engine/printerbackend.h"
#include "print/qt/headfootdlg.h"
#include "print/qt/preview.h"
#include "print/qt/qtcanvas.h"
#include "print/qt/qtprinter.h"
#include "store/prvd/prvdstream.h"
#include "store/util/edition.h"

namespace lyro::app {
namespace {

constexpr const char* kRaiseRequest = "raise";

// The save dialog, the busy popup and the hourglass of the setup object's operations.
class QtCustomerFileDialogs final : public CustomerFileDialogs {
  public:
    std::optional<std::string> AskSaveFileName(const std::string& filter,
                                               const std::string& startFolder,
                                               const std::string& fileName) override {
        // "text|mask|text|mask" becomes Qt's "text (mask);;text (mask)".
        const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
        QStringList filters;
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QStringLiteral(")");
        QString start = QString::fromStdString(startFolder);
        if (!fileName.empty()) start += QStringLiteral("/") + QString::fromStdString(fileName);
        QFileDialog dialog(ProgramMainWindow(), QStringLiteral("Gem kunde som..."), start,
                           filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // F1 opens the page of "Gem som".
        SetHelpContext(&dialog, 1344);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first().toStdString();
    }
    void ShowBusyPopup(const std::string& text) override {
        if (!popup_) popup_ = new TfPopup(ProgramMainWindow());
        popup_->ShowMessage(QString::fromStdString(text));
    }
    void HideBusyPopup() override {
        if (popup_) popup_->HideMessage();
    }
    void SetHourglass(bool on) override {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    ~QtCustomerFileDialogs() override { delete popup_.data(); }

  private:
    QPointer<TfPopup> popup_;
};

// The services of a run, installed for its lifetime in this order and removed in reverse.
class ProgramServices {
  public:
    ProgramServices() { dll_.SetLog(&callLog_); }
    TXMLLog& XmlLog() { return xmlLog_; }

  private:
    TXMLLog xmlLog_;
    XmlCallLog callLog_{xmlLog_};
    TCallDll dll_{LinkedRO2009Api()};
    ScopedCallDll dllInstalled_{dll_};
    NqTransfer transfer_{dll_};
    ScopedPort<TransferComputation> transferInstalled_{&transfer_};
    ScopedPrinterBackend printer_{std::make_shared<QtPrinterBackend>()};
    QtBusyCursor busyCursor_;
    ScopedPort<BusyCursor> busyCursorInstalled_{&busyCursor_};
    QtHeadFootEditor headFootEditor_;
    ScopedPort<THeadFootEditor> headFootInstalled_{&headFootEditor_};
    QtPictureSizeReader pictureSizes_;
    ScopedPort<PictureSizeReader> pictureSizesInstalled_{&pictureSizes_};
    PreviewDialogFactory openDialogs_;
    ScopedOpenDialogFactory openDialogsInstalled_{&openDialogs_};
    QtCustomerFileDialogs fileDialogs_;
    ScopedPort<CustomerFileDialogs> fileDialogsInstalled_{&fileDialogs_};
    // The customer list windows (it installs its own ports).
    QtCustomerListWindows customerLists_;
};

// The hooks the setup object calls: the busy popup, the customer store's loaders, the end of
// the run and the path dialog.
SetupHooks MakeSetupHooks(bool& terminate) {
    SetupHooks hooks;
    hooks.RegisterLoaders = [] {
        CreatePrvdLoadList();
        RegisterCustomerFileLoaders();
    };
    hooks.FreeLoaders = [] { FreePrvdLoadList(); };
    hooks.RequestTermination = [&terminate] { terminate = true; };
    hooks.EditPaths = ShowPathDialog;
    return hooks;
}

// The local server of the first instance: a connection asking "raise" brings the main window
// to the front.
class RaiseServer {
  public:
    RaiseServer() {
        const QString name = InstanceServerName();
        // A socket left by a crashed run; the instance lock says nobody else serves it.
        QLocalServer::removeServer(name);
        server_.listen(name);
        QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
            while (QLocalSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                    if (socket->readAll().startsWith(kRaiseRequest)) RaiseMainWindow();
                    socket->disconnectFromServer();
                });
                QObject::connect(socket, &QLocalSocket::disconnected, socket,
                                 &QObject::deleteLater);
            }
        });
    }

  private:
    static void RaiseMainWindow() {
        if (QWidget* w = ProgramMainWindow()) {
            if (w->isMinimized()) w->showNormal();
            w->raise();
            w->activateWindow();
            w->setProperty("RaisedBySecondInstance",
                           w->property("RaisedBySecondInstance").toInt() + 1);
        }
    }
    QLocalServer server_;
};

// The splash window shown for its time from its first painting. The start goes on meanwhile;
// Finish waits out what is left of the time and takes the splash away. A window that would
// show before that (a question or a message of the start) finishes the splash first, so it
// comes up after the splash as it would after a plain wait.
class SplashWait final : public QObject {
  public:
    explicit SplashWait(int ms) {
        splash_ = std::make_unique<TfSplash>();
        splash_->ShowVersion(kProgramVersion);
        splash_->show();
        splash_->repaint();
        QApplication::processEvents();
        until_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        qApp->installEventFilter(this);
    }
    ~SplashWait() override { Finish(); }
    SplashWait(const SplashWait&) = delete;
    SplashWait& operator=(const SplashWait&) = delete;

    // Waits out what is left of the time and takes the splash away. While time is left, `next`
    // (the window that follows) is first painted once off the screen, so the fonts, glyphs and
    // pictures it shows are ready when it comes up.
    void Finish(QWidget* next = nullptr) {
        if (!splash_) return;
        qApp->removeEventFilter(this);
        if (next && std::chrono::steady_clock::now() < until_) next->grab();
        std::this_thread::sleep_until(until_);
        splash_.reset();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && splash_ && watched != splash_.get() &&
            watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            Finish();
        return false;
    }

  private:
    std::unique_ptr<TfSplash> splash_;
    std::chrono::steady_clock::time_point until_;
};

void DeleteCallLogs() {
    // Looked up in the current folder, as they stand.
    QFile::remove(QStringLiteral("1DLLLOG.TXT"));
    QFile::remove(QStringLiteral("DLLDATALOG.XML"));
}

int RunProgram(const std::vector<std::string>& params, const ProgramOptions& options) {
    // Held until the run ends: a later run in this process takes it afresh.
    TInstanceLock instanceLock;
    if (IsSecondInstance(instanceLock)) {
        RaiseFirstInstance();
        return 0;
    }
    WindowServices windows;
    InstallExHook();
    RaiseServer raiseServer;

    bool terminate = false;
    // A settings folder that cannot be made or written ends the start with a box naming it.
    std::unique_ptr<TAnSetupObj> setup;
    if (!RunStartStep([&] { setup = TAnSetupObj::Create(params, MakeSetupHooks(terminate)); }))
        return 1;
    if (setup->StopRequested || terminate) return 0;
    if (!setup->StartCheck()) return 0;
    CopyHelpFiles();
    if (!CheckInstallation(setup->GetSystemPath())) return 1;

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        double factor = 1;
        if (GetDpiFactor(static_cast<int>(screen->logicalDotsPerInch()), factor))
            DpiFactor() = factor;
    }
    // The splash window of a stand-alone start stands its time; the run is prepared meanwhile
    // and the main window made, to be shown once the splash has gone.
    std::optional<SplashWait> splash;
    if (setup->RunStandAlone) {
        splash.emplace(options.SplashMs);
        DeleteCallLogs();
    }
    if (!EnsureUserFolder()) return 1;

    ProgramServices services;
    // The windows and commands of other parts that the main window opens: the business
    // panels registered (RegisterPanelFactory) and the hooks filled before the main window is
    // made. An empty hook does nothing.
    MainWindowWiring wiring;
    if (options.AddHooks) options.AddHooks(wiring.Hooks());
    if (options.AddCommands) options.AddCommands(wiring.Commands());
    const MainSwitches switches = ReadMainSwitches(params);
    if (!RunStartStep([&] { PrepareMainRun(*setup, switches, &services.XmlLog()); }, setup.get()))
        return 1;
    int code = 0;
    {
        TfTreeMain main(*setup, switches, &services.XmlLog());
        if (splash) splash->Finish(&main);
        main.show();
        // The version check runs queued, after the run's first window is shown.
        if (main.FirstOfRun())
            QTimer::singleShot(0, &main, [] { CheckVersionMessage(false, fTreeMain()); });
        if (options.OnMainWindow) {
            QPointer<TfTreeMain> window(&main);
            QTimer::singleShot(0, &main, [window, &options] {
                if (window) options.OnMainWindow(*window);
            });
        }
        if (main.isVisible()) code = QApplication::exec();
    }
    (void)code;
    return 0;
}

}  // namespace

QString InstanceServerName() {
    return QString::fromStdString(InstanceLockPath()) + QStringLiteral(".sock");
}

bool RaiseFirstInstance() {
    QLocalSocket socket;
    socket.connectToServer(InstanceServerName());
    if (!socket.waitForConnected(2000)) return false;
    socket.write(kRaiseRequest);
    socket.flush();
    socket.waitForBytesWritten(2000);
    socket.waitForDisconnected(2000);
    return true;
}

int ProgramMain(int argc, char** argv, const ProgramOptions& options) {
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    if (QApplication::instance()) return RunProgram(params, options);
    TApplication app(argc, argv);
    return RunProgram(params, options);
}

}  // namespace lyro::app
