#include "app/ui/treeanc.h"

#include <QFrame>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/core/common.h"
#include "app/core/constants.h"
#include "app/core/faultlog.h"
#include "app/core/support.h"
#include "app/ui/messagedlg.h"
#include "store/util/strutil.h"

namespace lyro::app {
namespace {

void ShowAppExceptionBox(const std::exception& e, QWidget* owner) {
    std::unique_ptr<QMessageBox> box(
        CreateMessageBox(AppExceptionText(e.what(), FaultAddressOf(e)), mtError, mbOK, owner));
    box->setWindowTitle(QString::fromStdString(AppExceptionTitle()));
    ExecMessageBox(*box, 0);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // Qt's own dialogs and buttons in Danish.
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Danish, QLocale::Denmark), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleUncaught(e);
    } catch (...) {
        HandleUncaught(Exception("Ukendt fejl"));
    }
    return false;
}

void ShowAppExceptionBox(const std::exception& e) {
    ShowAppExceptionBox(e, MainForm());
}

void HandleUncaught(const std::exception& e) {
    if (AppExceptionHandler* h = InstalledPort<AppExceptionHandler>())
        h->HandleUncaught(e);
    else
        ShowAppExceptionBox(e, MainForm());
}

std::string AppExceptionTitle() {
    return std::string(kApplicationTitle) + "-fejl";
}

std::string AppExceptionText(const std::string& message, std::uintptr_t address) {
    // The fault text after a NUL belongs to the fault log, not to the user.
    std::string text = message.substr(0, message.find('\0'));
    text += "\n\nMemory-adresse: " + PtrToHex(reinterpret_cast<const void*>(address));
    text +=
        "\n\nMeddel venligst fejlmeddelelse og memory-adresse ved"
        "\nevt. henvendelse til hotline/support.";
    const std::string phone = SupportPhone();
    if (!phone.empty()) text += "\n\nSupport telefon: " + phone + ".";
    return text;
}

TfTreeAnc::TfTreeAnc(QWidget* parent) : TfNonModalAnc(parent, bsSizeable) {
    setWindowFlags(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    layout->setMenuBar(MainMenu);
    auto action = [this](QMenu* menu, const char* name, const QString& text,
                         QKeySequence key = {}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    mmiFile = MainMenu->addMenu(QStringLiteral("&Fil"));
    mmiFile->setObjectName(QStringLiteral("mmiFile"));
    mmiOpen =
        action(mmiFile, "mmiOpen", QStringLiteral("&Åbn..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    mmiClose = action(mmiFile, "mmiClose", QStringLiteral("&Luk"));
    mmiNew =
        action(mmiFile, "mmiNew", QStringLiteral("&Opret"), QKeySequence(Qt::CTRL | Qt::Key_N));
    mmiFile->addSeparator();
    mmiSave =
        action(mmiFile, "mmiSave", QStringLiteral("&Gem"), QKeySequence(Qt::CTRL | Qt::Key_S));
    mmiSaveAs = action(mmiFile, "mmiSaveAs", QStringLiteral("G&em som..."));
    mmiFile->addSeparator();
    mmiPrint = action(mmiFile, "mmiPrint", QStringLiteral("&Udskriv..."),
                      QKeySequence(Qt::CTRL | Qt::Key_P));
    mmiPrintPreview = action(mmiFile, "mmiPrintPreview", QStringLiteral("&Vis udskrift..."));
    mmiPrinterSetup = action(mmiFile, "mmiPrinterSetup", QStringLiteral("&Printervalg..."));
    mmiFile->addSeparator();
    mmiExit = action(mmiFile, "mmiExit", QStringLiteral("&Afslut"));
    mmiHelp = MainMenu->addMenu(QStringLiteral("&Hjælp"));
    mmiHelp->setObjectName(QStringLiteral("mmiHelp"));
    mmiHelpContents =
        action(mmiHelp, "mmiHelpContents",
               QStringLiteral("&Hjælp til %1").arg(QString::fromUtf8(kApplicationTitle)));
    mmiHelp->addSeparator();
    mmiAbout = action(mmiHelp, "mmiAbout", QStringLiteral("&Om programmet..."));
    connect(mmiHelpContents, &QAction::triggered, this, [this] { mmiHelpContentsClick(); });

    pnlTool = new QFrame(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    pnlTool->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlTool->setFixedHeight(ScaleByDpi(33));
    layout->addWidget(pnlTool);

    pnlBody = new QFrame(this);
    pnlBody->setObjectName(QStringLiteral("pnlBody"));
    layout->addWidget(pnlBody, 1);
    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, pnlBody);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    body->addWidget(Splitter);
    TreeView = new QTreeWidget(Splitter);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->header()->hide();
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlMain = new QFrame(Splitter);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Splitter->addWidget(TreeView);
    Splitter->addWidget(pnlMain);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({ScaleByDpi(161), ScaleByDpi(600)});
    auto* mainLayout = new QVBoxLayout(pnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    pnlEmpty = new QFrame(pnlMain);
    pnlEmpty->setObjectName(QStringLiteral("pnlEmpty"));
    mainLayout->addWidget(pnlEmpty);
}

TfTreeAnc::~TfTreeAnc() = default;

void TfTreeAnc::HandleAppException(QObject*, const std::exception& E) {
    ShowAppExceptionBox(E, this);
}

void TfTreeAnc::DockPanel(TfTreePnl* panel) {
    panel->setParent(pnlMain);
    panel->setWindowFlags(Qt::Widget);
    pnlEmpty->hide();
    pnlMain->layout()->addWidget(panel);
    panel->show();
}

void TfTreeAnc::mmiHelpContentsClick() {
    ShowHelpContext(0);
}

}  // namespace lyro::app
