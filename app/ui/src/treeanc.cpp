/*
 * Holds the Qt application object, the route an uncaught exception takes to the user, and the
 * skeleton window that the main window is built on. TApplication::notify catches what an event
 * handler throws and hands it to HandleUncaught, which passes it to the installed handler or shows
 * a box whose text AppExceptionText puts together. TfTreeAnc lays out a splitter with the tree on
 * the left and the page area on the right, and DockPanel puts a panel there in place of the empty
 * one. TreeFocusShading recolours the tree's selection as the keyboard focus comes and goes.
 */
#include "app/ui/treeanc.h"

#include <QEvent>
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

#include "app/core/constants.h"
#include "app/core/faultlog.h"
#include "app/core/screen.h"
#include "app/core/support.h"
#include "app/ui/messagedlg.h"
#include "store/util/stringwarnings.h"
#include "store/util/strutil.h"
#include "window/build.h"

namespace lyro::app {
namespace {

void ShowExceptionBoxOver(const std::exception& e, QWidget* owner) {
    // The unique_ptr owns the box although it also has an owner window, so the box is freed when
    // the function returns instead of living on with the window.
    std::unique_ptr<QMessageBox> box(
        CreateMessageBox(AppExceptionText(e.what(), FaultAddressOf(e)), mtError, mbOK, owner));
    box->setWindowTitle(QString::fromStdString(AppExceptionTitle()));
    ExecMessageBox(*box, 0);
}

// The tree's selection in the platform's highlight while the tree has the keyboard focus, and in
// the button face while the keys go elsewhere: still visible, but plainly not where typing goes.
class TreeFocusShading final : public QObject {
  public:
    // Starts in the unfocused shade, since no focus event has come yet. The view is the parent and
    // therefore deletes this filter.
    explicit TreeFocusShading(QAbstractItemView* view) : QObject(view), view_(view) {
        Shade(false);
        view->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
            Shade(e->type() == QEvent::FocusIn);
        // False lets the event go on to the view, which needs it for its own focus handling.
        return false;
    }

  private:
    void Shade(bool focused) {
        // The colours come from the application's palette, not from the view, whose own Highlight
        // was overwritten by the previous call. Both groups get the Active colour, so the shade
        // depends on the focus alone and not on whether the window is active.
        const QPalette standard = QApplication::palette(view_);
        QPalette p = view_->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Highlight,
                       standard.color(QPalette::Active,
                                      focused ? QPalette::Highlight : QPalette::Midlight));
            p.setColor(group, QPalette::HighlightedText,
                       standard.color(QPalette::Active,
                                      focused ? QPalette::HighlightedText : QPalette::Text));
        }
        view_->setPalette(p);
    }

    QAbstractItemView* view_;
};

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // Qt's own dialogs and buttons in Danish.
    auto* translator = new QTranslator(this);
    // If the translation is not found nothing is installed and Qt's texts stay as they are; the
    // translator is still freed with the application.
    if (translator->load(QLocale(QLocale::Danish, QLocale::Denmark), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

// Qt delivers its events through here, so an exception from a handler is stopped before it unwinds
// through the event loop, which does not support that. The program goes on, and the event counts
// as not handled.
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
    ShowExceptionBoxOver(e, ProgramMainWindow());
}

void HandleUncaught(const std::exception& e) {
    // An installed handler takes over completely; the box appears only when there is none.
    if (AppExceptionHandler* h = InstalledPort<AppExceptionHandler>())
        h->HandleUncaught(e);
    else
        ShowExceptionBoxOver(e, ProgramMainWindow());
}

LYRO_STRING_FALSE_WARNINGS_OFF
std::string AppExceptionTitle() {
    return std::string(kApplicationTitle) + "-fejl";
}
LYRO_STRING_FALSE_WARNINGS_ON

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
    // The main window opens on its tree or its start page, as it places them.
    OpensInFirstEntryField = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu = Named(new QMenuBar(this), "MainMenu");
    layout->setMenuBar(MainMenu);
    // The items belong to their menus: a descendant that replaces the menus drops the items
    // and their shortcuts with them.
    mmiFile = Named(MainMenu->addMenu(QStringLiteral("&Fil")), "mmiFile");
    mmiOpen = MenuAction(mmiFile, mmiFile, "mmiOpen", QStringLiteral("&Åbn..."), 0,
                         QKeySequence(Qt::CTRL | Qt::Key_O));
    mmiClose = MenuAction(mmiFile, mmiFile, "mmiClose", QStringLiteral("&Luk"));
    mmiNew = MenuAction(mmiFile, mmiFile, "mmiNew", QStringLiteral("&Opret"), 0,
                        QKeySequence(Qt::CTRL | Qt::Key_N));
    mmiFile->addSeparator();
    mmiSave = MenuAction(mmiFile, mmiFile, "mmiSave", QStringLiteral("&Gem"), 0,
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    mmiSaveAs = MenuAction(mmiFile, mmiFile, "mmiSaveAs", QStringLiteral("G&em som..."));
    mmiFile->addSeparator();
    mmiPrint = MenuAction(mmiFile, mmiFile, "mmiPrint", QStringLiteral("&Udskriv..."), 0,
                          QKeySequence(Qt::CTRL | Qt::Key_P));
    mmiPrintPreview =
        MenuAction(mmiFile, mmiFile, "mmiPrintPreview", QStringLiteral("&Vis udskrift..."));
    mmiPrinterSetup =
        MenuAction(mmiFile, mmiFile, "mmiPrinterSetup", QStringLiteral("&Printervalg..."));
    mmiFile->addSeparator();
    mmiExit = MenuAction(mmiFile, mmiFile, "mmiExit", QStringLiteral("&Afslut"));
    mmiHelp = Named(MainMenu->addMenu(QStringLiteral("&Hjælp")), "mmiHelp");
    mmiHelpContents =
        MenuAction(mmiHelp, mmiHelp, "mmiHelpContents",
                   QStringLiteral("&Hjælp til %1").arg(QString::fromUtf8(kApplicationTitle)));
    mmiHelp->addSeparator();
    mmiAbout = MenuAction(mmiHelp, mmiHelp, "mmiAbout", QStringLiteral("&Om programmet..."));
    connect(mmiHelpContents, &QAction::triggered, this, [this] { mmiHelpContentsClick(); });

    pnlTool = Named(new QFrame(this), "pnlTool");
    pnlTool->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlTool->setFixedHeight(ScaleByDpi(33));
    layout->addWidget(pnlTool);

    pnlBody = BarePanel<QVBoxLayout>(this, "pnlBody");
    layout->addWidget(pnlBody, 1);
    Splitter = Named(new QSplitter(Qt::Horizontal, pnlBody), "Splitter");
    pnlBody->layout()->addWidget(Splitter);
    TreeView = Named(new QTreeWidget(Splitter), "TreeView");
    TreeView->header()->hide();
    TreeView->setIndentation(19);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new TreeFocusShading(TreeView);
    pnlMain = BarePanel<QVBoxLayout>(Splitter, "pnlMain");
    pnlMain->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Both widgets already have the splitter as parent; adding them again fixes the order, the
    // tree at index 0 and the page area at index 1. The stretch factor below relies on it: index 1
    // takes the extra width.
    Splitter->addWidget(TreeView);
    Splitter->addWidget(pnlMain);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({ScaleByDpi(161), ScaleByDpi(600)});
    pnlEmpty = Named(new QFrame(pnlMain), "pnlEmpty");
    pnlMain->layout()->addWidget(pnlEmpty);
}

TfTreeAnc::~TfTreeAnc() = default;

void TfTreeAnc::HandleAppException(QObject*, const std::exception& E) {
    ShowExceptionBoxOver(E, this);
}

// Reparenting and setting window flags both hide a widget, so show() has to come last. The empty
// panel is only hidden and keeps its place in the layout.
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
