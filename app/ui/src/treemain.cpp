// The main window: its menu and tool bar from the menu table, the customer tree with the panel
// dispatcher, the commands and the close of the program.
#include "app/ui/treemain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>

#include "app/core/cmdline.h"
#include "app/core/commandprovider.h"
#include "app/core/constants.h"
#include "app/core/datapaths.h"
#include "app/core/installation.h"
#include "app/core/screen.h"
#include "app/core/search.h"
#include "app/core/setup.h"
#include "app/core/subgroupeditor.h"
#include "app/core/support.h"
#include "app/core/useraction.h"
#include "app/ui/busy.h"
#include "app/ui/custdialogs.h"
#include "app/ui/earlieryeardlg.h"
#include "app/ui/kundeform.h"
#include "app/ui/lbnrdlg.h"
#include "app/ui/mainhooks.h"
#include "app/ui/messagedlg.h"
#include "app/ui/notices.h"
#include "app/ui/pathdialogs.h"
#include "app/ui/riprap.h"
#include "app/ui/searchdlg.h"
#include "bridge/avancexml.h"
#include "bridge/calldll.h"
#include "bridge/versiontext.h"
#include "bridge/xmllog.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/userinteraction.h"
#include "print/engine/headfoot/printdlg.h"
#include "print/qt/printersetupdlg.h"
#include "store/settings/appfolders.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/worddate.h"
#include "window/waitcursor.h"

namespace lyro::app {
namespace {

// Set by the constructor and cleared by the destructor, so fTreeMain() gives null before the
// window exists and after it is gone.
TfTreeMain* theMainWindow = nullptr;

QString QtText(const std::string& s) {
    return QString::fromStdString(s);
}

// May be null, and a single hook in it may be empty as well. The callers below test both before
// they call, and a missing hook means that the step is left out.
MainWindowHooks* Hooks() {
    return InstalledMainWindowHooks();
}

QIcon ButtonIcon(const std::string& name, QStyle* style) {
    // Built once, at the first call. A button name that is not in the table gets an empty icon and
    // no error.
    static const std::map<std::string, QStyle::StandardPixmap> icons = {
        {"sbNew", QStyle::SP_FileIcon},
        {"sbOpen", QStyle::SP_DialogOpenButton},
        {"sbCloseFil", QStyle::SP_DialogCloseButton},
        {"sbSave", QStyle::SP_DialogSaveButton},
        {"sbPrint", QStyle::SP_FileDialogDetailedView},
        {"sbBeregn", QStyle::SP_BrowserReload},
        {"sbExcel", QStyle::SP_FileDialogListView},
        {"sbPlus", QStyle::SP_ArrowDown},
        {"sbMinus", QStyle::SP_ArrowUp},
        {"sbKursAarlig", QStyle::SP_ArrowDown},
        {"sbKursOpdatFraDB", QStyle::SP_DriveNetIcon},
        {"sbContents", QStyle::SP_DialogHelpButton},
        {"sbTavlundSearch", QStyle::SP_FileDialogContentsView},
        {"sbExit", QStyle::SP_TitleBarCloseButton},
    };
    const auto it = icons.find(name);
    // The button shows the small picture only: the style's icon would read its larger ones
    // too, at every start.
    return it == icons.end() ? QIcon() : QIcon(style->standardPixmap(it->second));
}

}  // namespace

TfTreeMain* fTreeMain() {
    return theMainWindow;
}

// Gives null for a command host that is not this window's own CommandTarget, so a command that
// needs the window must test the result.
TfTreeMain* MainWindowOf(MainCommandHost& host) {
    auto* target = dynamic_cast<TfTreeMain::CommandTarget*>(&host);
    return target ? &target->Window() : nullptr;
}

// Mode 0 moves the selection with signals on, so the tree's listeners react as they do to a click.
// The other modes block the tree's signals: mode 1 calls the given handlers itself, with Changing
// able to refuse the move, and mode 2 moves without telling anyone.
void SelectTreeNode(QTreeWidgetItem* node, QTreeWidget& tree, int mode,
                    const TreeChangeHandlers& handlers) {
    if (mode == 0) {
        tree.setCurrentItem(node);
        return;
    }
    const bool blocked = tree.blockSignals(true);
    bool allowed = true;
    if (mode == 1 && handlers.Changing) allowed = handlers.Changing(node);
    if (allowed) tree.setCurrentItem(node);
    // Puts back the state found on entry instead of plain false, so a caller that had already
    // blocked the signals keeps them blocked.
    tree.blockSignals(blocked);
    if (mode == 1 && handlers.Change) handlers.Change(node);
}

// The order of the steps matters. The core comes first because a change of tree node asks it for
// the customer, the menu comes before the tool bar because buttons borrow the commands of menu
// items, and StartUp comes last because it sets states on the finished menu, buttons and tree and
// may open a customer.
TfTreeMain::TfTreeMain(TAnSetupObj& setup, const MainSwitches& switches, TXMLLog* xmlLog,
                       QWidget* parent)
    : TfTreeAnc(parent), setup_(setup), switches_(switches), xmlLog_(xmlLog) {
    setObjectName(QStringLiteral("fTreeMain"));
    theMainWindow = this;
    SetProgramMainWindow(this);
    core_ = std::make_unique<TMainWindowCore>(setup_, static_cast<MainWindowView&>(*this));
    core_->TestMode = switches_.Test;
    handlers_.Changing = [this](QTreeWidgetItem* node) { return TreeViewChanging(node); };

    BuildMenu();
    BuildToolBar();
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    // 800 x 600: the customer page shows whole. On a smaller screen (an 800 x 600 one with the
    // window's frame) the window base makes it fit when it is first shown, in the screen's
    // middle, wherever the window manager would have put it.
    resize(ScaleByDpi(800), ScaleByDpi(600));
    ScreenCentred = true;
    BuildTreeView();

    // The empty panel with the developer's tree.
    auto* emptyLayout = new QVBoxLayout(pnlEmpty);
    emptyLayout->setContentsMargins(ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8), ScaleByDpi(8));
    TreeViewDllSkatkald = new QTreeWidget(pnlEmpty);
    TreeViewDllSkatkald->setObjectName(QStringLiteral("TreeViewDllSkatkald"));
    TreeViewDllSkatkald->header()->hide();
    TreeViewDllSkatkald->hide();
    emptyLayout->addWidget(TreeViewDllSkatkald);

    // The four panels are made when their node is first chosen (TDockedPanel).
    CurrentPanel = nullptr;
    // Made without a parent, so no window deletes it; the destructor does.
    busy_ = new TfMessage(nullptr);
    busy_->setObjectName(QStringLiteral("fMessage"));

    setup_.CustomerLoaded = false;
    core_->CloseWithoutQuery = false;
    // (The run's own start, PrepareMainRun, came before the window.)
    StartUp();
}

// Saves a call log that is still open, then frees the busy box and the core while the window's
// members still exist, since the core holds a reference to this window as its view. The two global
// pointers are cleared only if they still point here, so that another window's registration is
// left alone.
TfTreeMain::~TfTreeMain() {
    if (xmlLog_ && xmlLog_->HasDocument()) xmlLog_->SaveToLogFile();
    delete busy_.data();
    core_.reset();
    if (theMainWindow == this) theMainWindow = nullptr;
    if (ProgramMainWindow() == this) SetProgramMainWindow(nullptr);
}

void TfTreeMain::BuildTreeView() {
    // The tree and its popup menu.
    TreeView->setMinimumWidth(ScaleByDpi(120));
    // 175 + 625 makes up the 800 of the window's width and replaces the ancestor's 161 and 600.
    Splitter->setSizes({ScaleByDpi(175), ScaleByDpi(625)});
    TreeView->setContextMenuPolicy(Qt::CustomContextMenu);
    pmTreeView = new QMenu(this);
    pmTreeView->setObjectName(QStringLiteral("pmTreeView"));
    // The popup expands or collapses the tree itself (the buttons do so with the table rows).
    connect(pmTreeView->addAction(QStringLiteral("&Udfold alle")), &QAction::triggered, this,
            [this] { TreeView->expandAll(); });
    connect(pmTreeView->addAction(QStringLiteral("&Sammenfold alle")), &QAction::triggered, this,
            [this] {
                TreeView->collapseAll();
                SelectNode(CustomerNode);
            });
    connect(TreeView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmTreeView->popup(TreeView->viewport()->mapToGlobal(at)); });
    // The signal comes after the tree has moved, so a refusal has to be undone here. Mode 2 keeps
    // the signals blocked meanwhile; otherwise going back would count as a new change and run
    // TreeViewChanging once more. A null current item, as when the tree is cleared, is ignored.
    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                if (!current || TreeViewChanging(current)) return;
                // The panel kept its edits: the selection goes back.
                SelectTreeNode(previous, *TreeView, 2);
            });
    // Lets eventFilter offer the tree's key presses to the current panel first.
    TreeView->installEventFilter(this);
    BuildTree();
}

// --- Menu and tool bar ---

void TfTreeMain::BuildMenu() {
    // The menu table replaces the ancestor's skeleton; the ancestor's names point into the new
    // menu afterwards, each to the item of its name.
    std::vector<std::pair<QAction**, std::string>> ancestorNames;
    // The names are read now because the items are deleted with their menus a few lines down. From
    // then until the loop at the end of the method, these members point to freed actions and must
    // not be used.
    for (QAction** member :
         {&mmiOpen, &mmiClose, &mmiNew, &mmiSave, &mmiSaveAs, &mmiPrint, &mmiPrintPreview,
          &mmiPrinterSetup, &mmiExit, &mmiHelpContents, &mmiAbout})
        ancestorNames.emplace_back(member, (*member)->objectName().toStdString());
    MainMenu->clear();
    // Clearing the bar only takes the menus off it; they are still alive as its children, so they
    // are deleted by hand, and their items and shortcuts go with them.
    delete mmiFile;
    delete mmiHelp;
    const std::map<std::string, std::string> runTime = RunTimeCaptions();
    for (const MenuEntry& e : MainMenuTable()) {
        // A parent must stand before its children in the table: at() throws if the menu has not
        // been made yet.
        QMenu* parentMenu = e.Parent.empty() ? nullptr : menus_.at(e.Parent);
        switch (e.Kind) {
            case MenuEntryKind::Menu: {
                QMenu* m = parentMenu ? parentMenu->addMenu(QtText(e.Caption))
                                      : MainMenu->addMenu(QtText(e.Caption));
                m->setObjectName(QtText(e.Name));
                m->menuAction()->setObjectName(QtText(e.Name));
                m->menuAction()->setVisible(!e.Hidden);
                if (e.HelpContext) m->setProperty(kHelpContextProperty, e.HelpContext);
                menus_[e.Name] = m;
                break;
            }
            case MenuEntryKind::Separator: {
                QAction* s = parentMenu->addSeparator();
                if (!e.Name.empty()) {
                    s->setObjectName(QtText(e.Name));
                    actions_[e.Name] = s;
                }
                break;
            }
            case MenuEntryKind::RecentFiles:
                // The recent-file list fills itself in here (its hook); nothing without one.
                break;
            case MenuEntryKind::Item: {
                // A caption worked out at run time wins over the one in the table.
                const auto caption = runTime.find(e.Name);
                QAction* a = parentMenu->addAction(
                    QtText(caption != runTime.end() ? caption->second : e.Caption));
                a->setObjectName(QtText(e.Name));
                if (!e.Shortcut.empty()) a->setShortcut(QKeySequence(QtText(e.Shortcut)));
                a->setVisible(!e.Hidden);
                // Disabled explicitly too, so that making the item visible again does not by
                // itself turn it on.
                if (e.Hidden) a->setEnabled(false);
                if (e.HelpContext) a->setProperty(kHelpContextProperty, e.HelpContext);
                // The handler keeps its own copy of the name and looks the command up in commands_
                // when the item is chosen. The same map serves the tool buttons.
                const std::string name = e.Name;
                connect(a, &QAction::triggered, this, [this, name] { RunCommand(name); });
                actions_[e.Name] = a;
                commands_[e.Name] = e.Run;
                break;
            }
        }
    }
    for (const char* person : {"mmiPerson1", "mmiPerson2"}) actions_.at(person)->setCheckable(true);
    // The group makes the two items exclude each other. Checking one in code does not emit
    // triggered, so no person command runs while the menu is built.
    auto* persons = new QActionGroup(this);
    persons->addAction(actions_.at("mmiPerson1"));
    persons->addAction(actions_.at("mmiPerson2"));
    actions_.at("mmiPerson1")->setChecked(true);
    // The recent files are fetched afresh each time the menu opens, so a file added meanwhile
    // shows without further notice.
    connect(menus_.at("mmiFile"), &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });
    mmiFile = menus_.at("mmiFile");
    mmiHelp = menus_.at("mmiHelp");
    // From here on the ancestor's members are valid again. A name that the table lacks makes at()
    // throw at start-up and does not leave a stale pointer behind.
    for (auto& [member, name] : ancestorNames) *member = actions_.at(name);
}

// Must run after BuildMenu: a button that names a command takes it from commands_, which the menu
// items have filled. The positions are not set here but in ApplyStates, since they depend on which
// buttons are shown.
void TfTreeMain::BuildToolBar() {
    QFont bold = font();
    bold.setBold(true);
    for (const ToolButtonDef& def : ToolButtonTable()) {
        auto* b = new QToolButton(pnlTool);
        b->setObjectName(QtText(def.Name));
        b->setAutoRaise(true);
        // The bar is for the mouse: each button's command has its menu item and key, and Tab
        // goes between the tree and the page shown without stopping on the bar.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QtText(def.Hint));
        b->setFixedSize(ScaleByDpi(25), ScaleByDpi(25));
        b->setIcon(ButtonIcon(def.Name, style()));
        if (def.Name == "sbPerson1" || def.Name == "sbPerson2") {
            b->setText(def.Name == "sbPerson1" ? QStringLiteral("1") : QStringLiteral("2"));
            b->setFont(bold);
            b->setStyleSheet(
                QStringLiteral("QToolButton { color: blue } QToolButton:disabled { color: gray }"));
            b->setCheckable(true);
            // Auto-exclusive works among buttons with the same parent, so sbPerson1 and sbPerson2
            // release each other without a button group.
            b->setAutoExclusive(true);
        }
        const std::string name = def.Name;
        connect(b, &QToolButton::clicked, this, [this, name] { RunCommand(name); });
        buttons_[def.Name] = b;
        // A button with a Command runs exactly what that menu item runs; only a button without one
        // brings its own Run. A Command that no item or earlier button has registered makes at()
        // throw.
        commands_[def.Name] = def.Command.empty() ? def.Run : commands_.at(def.Command);
    }
    buttons_.at("sbPerson1")->setChecked(true);
    for (const char* hidden : {"sbKursAarlig", "sbKursOpdatFraDB"}) buttons_.at(hidden)->hide();
}

// Items and named separators are searched first, then menus, for which the action that opens the
// menu is returned. A caller can thus enable or hide a whole menu by name like an item. An unknown
// name gives null.
QAction* TfTreeMain::Action(const std::string& name) const {
    const auto it = actions_.find(name);
    if (it != actions_.end()) return it->second;
    const auto m = menus_.find(name);
    return m != menus_.end() ? m->second->menuAction() : nullptr;
}

// Gives null for an unknown name. Callers rely on this, since many commands have a menu item but
// no button, or the reverse.
QToolButton* TfTreeMain::Button(const std::string& name) const {
    const auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QMenu* TfTreeMain::Menu(const std::string& name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

// --- Enabling ---

void TfTreeMain::UpdateCommands() {
    // Collects all that the rules look at into one snapshot, lets the two rule functions write to
    // states_, and then carries the result over to the widgets. Call it after anything that
    // changes the customer, the run mode, the paths or the price database; nothing here watches
    // them by itself.
    CommandContext c;
    TKunde* kunde = core_->Kunde();
    c.HasCustomer = kunde != nullptr;
    // False without a customer, so the rules must look at HasCustomer before they read this as
    // married.
    c.Unmarried = kunde && kunde->Civilstand == 1;
    c.TestMode = switches_.Test;
    c.StandAlone = setup_.RunStandAlone;
    c.CustomerListMode = UseCustomerList();
    c.PriceLibrary = TMainCalcCommands::PriceCommandsShown();
    c.PriceDbFound = setup_.PriceDbPresent;
    c.AnnualNodeCurrent = IsAnnualNode(KindOf(CurrentNode()));
    c.CustomerFileSet = !TrimBoth(setup_.GetCustomerFileName()).empty();
    c.HasWebAddress = !TrimBoth(WebAddress()).empty();
    c.HasPortalHost = !TrimBoth(PortalHost()).empty();
    UpdateCommandStates(c, states_);
    // Comes after UpdateCommandStates on the same states_, so its settings are the ones that stand
    // where both write the same flag.
    SetFileCommandsVisible(c, states_);
    ApplyStates();
}

void TfTreeMain::ApplyStates() {
    // A name may belong to an action, a button or both, and each one found gets the same flags.
    // This keeps a menu item and a button of the same name in step.
    for (const auto& [name, flags] : states_.All()) {
        if (QAction* a = Action(name)) {
            a->setEnabled(flags.Enabled);
            a->setVisible(flags.Visible);
        }
        if (QToolButton* b = Button(name)) {
            b->setEnabled(flags.Enabled);
            b->setVisible(flags.Visible);
        }
    }
    // ArrangeToolButtons: the shown buttons side by side, group by group.
    const std::map<std::string, int> lefts = ArrangeToolButtons(states_);
    for (const auto& [name, button] : buttons_) {
        const auto it = lefts.find(name);
        // A button without a computed position stays where it is.
        if (it == lefts.end()) continue;
        button->move(ScaleByDpi(it->second), ScaleByDpi(4));
    }
}

// --- The tree ---

void TfTreeMain::BuildTree() {
    // Clearing deletes the old items, so the seven node members are stale until they are assigned
    // below. The change of current item that clearing can cause arrives with null and is ignored
    // by the handler.
    TreeView->clear();
    std::vector<QTreeWidgetItem*> items;
    for (const TreeNodeDef& def : CustomerTreeNodes()) {
        // Parent is an index into the items made so far, and a negative one means a top-level
        // node. A node must therefore come after its parent in the table.
        auto* item =
            def.Parent < 0 ? new QTreeWidgetItem(TreeView) : new QTreeWidgetItem(items[def.Parent]);
        item->setText(0, QString::fromUtf8(def.Text));
        // KindOf reads the kind back from here; the node's text is free to change, as
        // UpdateNodeCounts does with the paper counts.
        item->setData(0, Qt::UserRole, static_cast<int>(def.Kind));
        items.push_back(item);
    }
    // These members are tied to the order of CustomerTreeNodes(): a node inserted or moved there
    // must be followed here, or the members point to the wrong nodes.
    CustomerNode = items[0];
    SharesNode = items[1];
    SharesTradesNode = items[2];
    SharesAnnualNode = items[3];
    BondsNode = items[4];
    BondsTradesNode = items[5];
    BondsAnnualNode = items[6];
    CustomerNode->setExpanded(true);
}

TreeNodeKind TfTreeMain::KindOf(const QTreeWidgetItem* node) const {
    // A missing node is None, so callers can pass on the result of a search without testing it.
    if (!node) return TreeNodeKind::None;
    return static_cast<TreeNodeKind>(node->data(0, Qt::UserRole).toInt());
}

// Gives null when no node is selected, where CurrentNode falls back to the customer node. Choose
// between them by whether "nothing selected" has to be told apart.
QTreeWidgetItem* TfTreeMain::SelectedPaperNode() const {
    for (QTreeWidgetItem* node : {SharesNode, CustomerNode, SharesTradesNode, BondsNode,
                                  BondsTradesNode, SharesAnnualNode, BondsAnnualNode})
        if (node && node->isSelected()) return node;
    return nullptr;
}

QTreeWidgetItem* TfTreeMain::CurrentNode() const {
    QTreeWidgetItem* node = SelectedPaperNode();
    return node ? node : CustomerNode;
}

// With make set the panel is created if it does not exist yet; without it the result is null for a
// panel that nobody has opened. Use the second form just to compare or hide, so that no panel is
// built for nothing.
TfTreePnl* TfTreeMain::PanelOf(PanelKind kind, bool make) const {
    const TDockedPanel* panel = nullptr;
    switch (kind) {
        case PanelKind::Customer:
            panel = &CustomerPanel;
            break;
        case PanelKind::ShareTrades:
            panel = &ShareTradesPanel;
            break;
        case PanelKind::Annual:
            panel = &AnnualPanel;
            break;
        case PanelKind::BondTrades:
            panel = &BondTradesPanel;
            break;
        case PanelKind::None:
            return nullptr;
    }
    return make ? panel->Get() : panel->Made();
}

void TfTreeMain::BringToFront(QWidget* panel) {
    // A business panel sits in its scroll area (viewport, then the area); pnlEmpty does not.
    const auto holder = [](QWidget* w) -> QWidget* {
        // A widget counts as scrolled only when its grandparent is a QScrollArea; otherwise it is
        // itself the thing to show and hide.
        QWidget* viewport = w->parentWidget();
        auto* scroll = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
        return scroll ? scroll : w;
    };
    // Made() leaves out panels that were never opened. The other pages are hidden before the new
    // one is shown, so two pages do not share the layout for a moment. With a null panel
    // everything is hidden.
    for (QWidget* w :
         std::initializer_list<QWidget*>{CustomerPanel.Made(), AnnualPanel.Made(),
                                         ShareTradesPanel.Made(), BondTradesPanel.Made(), pnlEmpty})
        if (w && w != panel) holder(w)->hide();
    if (panel) {
        // Both are shown, since the panel may be hidden on its own account inside a visible scroll
        // area.
        holder(panel)->show();
        panel->show();
        holder(panel)->raise();
    }
}

void TfTreeMain::ShowEmptyPanel() {
    BringToFront(pnlEmpty);
}

// The node only decides whether to refresh: nothing happens for the customer node or for none.
// What is rebuilt is the current panel, whichever node was passed.
void TfTreeMain::RefreshPanel(QTreeWidgetItem* node) {
    if (!CurrentPanel || KindOf(node) == TreeNodeKind::Customer ||
        KindOf(node) == TreeNodeKind::None)
        return;
    BringToFront(CurrentPanel);
    // The mark has to come before ShowData, which then builds the rows again.
    CurrentPanel->MarkForRebuild();
    CurrentPanel->ShowData();
}

// Runs a change of node: the old panel stores its edits, the panel for the new node is chosen and
// bound to its object, the commands are switched, and only then is the data shown. False means
// that the old panel refused, and the caller must put the selection back. Without a customer there
// is nothing to store or show, and the change is allowed at once.
bool TfTreeMain::TreeViewChanging(QTreeWidgetItem* node) {
    TKunde* kunde = core_->Kunde();
    if (!kunde) return true;
    // Writes to states_ as well as to the widgets. With the widgets alone, the next ApplyStates
    // would bring the old value back.
    auto enable = [this](const std::string& name, bool on) {
        states_.Enable(name, on);
        if (QAction* a = Action(name)) a->setEnabled(on);
        if (QToolButton* b = Button(name)) b->setEnabled(on);
    };
    // The price fetch stays off while the current panel may still refuse to let go.
    for (const std::string& name : SwitchedCommands(PanelSwitch::PriceFetch)) enable(name, false);
    bool allow = true;
    // Still the old panel; CurrentPanel is replaced further down. Only the customer page is asked
    // to move the focus to a field in error.
    if (CurrentPanel) allow = CurrentPanel->CommitData(false, CurrentPanel == CustomerPanel.Made());
    // A new accounting period moves the bonds' interest: it is computed again once the page
    // has stored the period (a refused commit stored nothing to compute from).
    if (auto* page = qobject_cast<TfKunde*>(CurrentPanel);
        allow && page && CurrentPanel == CustomerPanel.Made() && page->PeriodChanged) {
        // A failed calculation is reported but does not stop the change of node, as the page's
        // data is already stored.
        try {
            kunde->BeregnObligationRenter();
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
    }
    // Only in a visible window and after an accepted commit; after a refusal the focus stays where
    // the panel put it.
    if (isVisible() && allow) TreeView->setFocus();
    WaitCursor wait;
    if (!allow) return false;
    SetHelpContext(TreeView, 5000);
    const PanelChoice choice = ChoosePanel(KindOf(node), kunde->AktieCount() > 0,
                                           kunde->ObligationCount(2) > 0, setup_.PriceDbPresent);
    // The panel may be made here, at the first visit to a node of its kind. None gives null, which
    // leads to the empty panel below.
    CurrentPanel = PanelOf(choice.Panel);
    if (CurrentPanel) {
        using B = PanelChoice::Bound;
        // Whatever is neither Customer nor Shares is bound to the bond list. The panel gets a
        // plain pointer; the customer keeps the object, which is why ShowCustomerTree drops the
        // panel when the customer changes.
        TBusinessObj* bound = choice.Object == B::Customer ? static_cast<TBusinessObj*>(kunde)
                              : choice.Object == B::Shares ? kunde->AktieList.get()
                                                           : kunde->ObligationList.get();
        // The two properties are set before the object is bound, so a panel that reads them while
        // binding already sees the values for this node.
        CurrentPanel->setProperty("AnnualMode", choice.AnnualMode);
        CurrentPanel->setProperty("Year", kIncomeYear);
        CurrentPanel->SetBusinessObj(bound, static_cast<std::uint8_t>(choice.AssignMode), 0);
    }
    // Every row and button the choice decides, by the switch it carries, before the panel
    // shows its data (a trades panel then switches "Rediger" and "Slet" by its rows).
    std::string excel;
    for (const auto& [name, on] : PanelSwitchStates(choice, GetExcelPath(excel))) enable(name, on);
    if (CurrentPanel) {
        // Without ShowData the panel is bound but not brought forward here. A refresh node then
        // leads to RefreshPanel, which brings it forward and builds its rows anew.
        if (choice.ShowData) {
            BringToFront(CurrentPanel);
            CurrentPanel->ShowData();
        }
        if (choice.RefreshNode == TreeNodeKind::SharesAnnual) RefreshPanel(SharesAnnualNode);
        if (choice.RefreshNode == TreeNodeKind::BondsAnnual) RefreshPanel(BondsAnnualNode);
    } else {
        ShowEmptyPanel();
    }
    // Leaves only the current panel enabled, so a hidden one cannot take the focus or keys. When
    // the empty panel is shown, all four are off.
    for (TfTreePnl* panel : {CustomerPanel.Made(), AnnualPanel.Made(), ShareTradesPanel.Made(),
                             BondTradesPanel.Made()})
        if (panel) panel->setEnabled(panel == CurrentPanel);
    return true;
}

void TfTreeMain::UpdateNodeCounts() {
    TKunde* kunde = core_->Kunde();
    // The user can turn the counts in the node texts off; they are on when the setting is missing.
    // Without a customer the counts are 0.
    const bool counts = ReadSettingBool(0, "DefaultSetting", "VisPapirantal", true);
    const std::uint8_t person = kunde ? kunde->PersonValgt : 0;
    SharesNode->setText(
        0, QtText(SharesNodeText(counts, kunde ? kunde->AktieCountForPerson(person) : 0)));
    BondsNode->setText(
        0, QtText(BondsNodeText(counts, kunde ? kunde->ObligationCountForPerson(person) : 0)));
}

// --- MainWindowView ---

bool TfTreeMain::CommitPanel(bool silent, bool focusOnError) {
    // No panel has nothing to store, so it counts as committed and does not hold back a close or a
    // save.
    return !CurrentPanel || CurrentPanel->CommitData(silent, focusOnError);
}

void TfTreeMain::ShowCustomerTree() {
    // Painting is held back until the end, so the steps between are not seen one by one. Each path
    // through the method must reach the call that turns it on again.
    setUpdatesEnabled(false);
    // The panels' objects belonged to the customer that was shown before.
    CurrentPanel = nullptr;
    TreeView->expandAll();
    // Moves the current item without signals.
    SelectTreeNode(CustomerNode, *TreeView, 2);
    SelectNode(CustomerNode);
    // The customer page is editable only in a stand-alone run.
    if (auto* page = qobject_cast<TfKunde*>(CustomerPanel); page && setup_.RunStandAlone) {
        page->SetEditable();
        page->FocusFirstField();
    }
    UpdateNodeCounts();
    UpdateCommands();
    TKunde* kunde = core_->Kunde();
    // PersonValgt counts from 0 and SelectPerson from 1: 1 gives person 2, while 0, or no customer
    // at all, gives person 1.
    SelectPerson(kunde && kunde->PersonValgt == 1 ? 2 : 1);
    setUpdatesEnabled(true);
}

void TfTreeMain::ShowStartDialog() {
    // Dropped first, so that no later node change or commit reaches a panel whose customer is
    // gone.
    CurrentPanel = nullptr;
    ShowEmptyPanel();
    TreeViewDllSkatkald->hide();
    if (MainWindowHooks* h = Hooks(); h && h->ShowStartDialog) h->ShowStartDialog(*this);
}

void TfTreeMain::HideStartDialog() {
    if (MainWindowHooks* h = Hooks(); h && h->HideStartDialog) h->HideStartDialog();
}

void TfTreeMain::ExpandTree() {
    TreeView->expandAll();
}

void TfTreeMain::ShowTitle(const TitleParts& title) {
    // Kept because a fitted caption depends on the window's width: resizeEvent calls FitCaption
    // again with these parts.
    title_ = title;
    if (title_.Fit)
        FitCaption();
    else
        setWindowTitle(QtText(title_.Caption));
}

void TfTreeMain::FitCaption() {
    if (!title_.Fit) return;
    const QFontMetrics metrics(QApplication::font("QWidget"));
    const TextWidth measure = [&metrics](const std::string& s) {
        return metrics.horizontalAdvance(QtText(s));
    };
    // The full qualification is needed, since inside the class the plain name means this method
    // without arguments. The suffix is added after the fitting.
    setWindowTitle(QtText(::lyro::app::FitCaption(title_.TitlePrefix, title_.TitleFile,
                                                  title_.PathLength, width(), measure) +
                          title_.Suffix));
}

// Any value but 2 selects person 1. Only the marks are set: setChecked emits neither triggered nor
// clicked, so the person commands do not run and cannot call back here.
void TfTreeMain::SelectPerson(int person) {
    const std::string item = person == 2 ? "mmiPerson2" : "mmiPerson1";
    const std::string button = person == 2 ? "sbPerson2" : "sbPerson1";
    actions_.at(item)->setChecked(true);
    buttons_.at(button)->setChecked(true);
}

void TfTreeMain::ShowBusy(const std::string& text) {
    if (busy_) busy_->ShowText(QtText(text));
}

void TfTreeMain::HideBusy() {
    if (busy_) busy_->HideText();
    // The keys go to the main window again.
    activateWindow();
}

std::string TfTreeMain::AskNewCustomerNumber() {
    // Qualified in full; the plain name would call this method again without end.
    return ::lyro::app::AskNewCustomerNumber();
}

std::string TfTreeMain::AskCustomerNumber() {
    return ::lyro::app::AskCustomerNumber();
}

bool TfTreeMain::ValidateCustomer(TKunde& kunde) {
    // The checks run with AssignMode 1, and the customer gets its own mode back afterwards. The
    // number of the field in error is not passed on; the caller learns only whether the fields are
    // valid.
    const std::uint8_t mode = kunde.AssignMode;
    kunde.AssignMode = 1;
    int errorField = -1;
    const bool ok = ValidateFields(kunde, {0, 1, 2}, 1, 0, false, errorField);
    kunde.AssignMode = mode;
    return ok;
}

void TfTreeMain::AddRecentFile(const std::string& file) {
    if (MainWindowHooks* h = Hooks(); h && h->AddRecentFile) h->AddRecentFile(file);
}

void TfTreeMain::FillRecentFiles() {
    // Deleting an action also takes it out of the menu, so the old entries are gone before the new
    // ones are put in. This happens even when no hook supplies a new list.
    for (QAction* a : recentActions_) delete a;
    recentActions_.clear();
    MainWindowHooks* h = Hooks();
    if (!h || !h->RecentFiles) return;
    const bool listMode = UseCustomerList();
    QMenu* file = menus_.at("mmiFile");
    QAction* exit = actions_.at("mmiExit");
    int index = 0;
    for (const std::string& entry : h->RecentFiles()) {
        // At most five entries, numbered from 1, and the number is the access key. Outside list
        // mode a second entry "a.dat" reads "&2 kundefil a.dat".
        if (index == 5) break;
        ++index;
        const std::string text =
            (listMode ? " kundenr. " + FileNamePart(entry) : " kundefil " + entry);
        auto* a = new QAction(QStringLiteral("&%1").arg(index) + QtText(text), file);
        a->setObjectName(QStringLiteral("mmiRecentFile%1").arg(index));
        // The outer handler holds a copy of the entry, as the list is gone by the time the user
        // clicks. The inner one can use a reference, since RunUserCommand has finished before the
        // handler returns.
        connect(a, &QAction::triggered, this, [this, entry] {
            RunUserCommand([&entry](MainCommandHost& host) { host.Core().OpenCommand(entry); });
        });
        // Each is put just before the exit item, which keeps the entries in the order of the list.
        file->insertAction(exit, a);
        recentActions_.push_back(a);
    }
}

void TfTreeMain::ShowSkatBem() {
    TfSkatBem notice(this);
    notice.exec();
}

// --- Start-up ---

void TfTreeMain::StartUp() {
    StartDialogPending = false;
    setup_.SetCreator(setup_.CurrentInitials, TodayWordDate());
    // Static, so it covers the whole run: a second main window in the same process neither opens
    // the start file nor shows the start dialog again.
    static bool firstActivation = true;
    SetHistoryFolder();
    UpdateCommands();
    if (firstActivation) {
        firstActivation = false;
        // Stays set until the customer page collects it through TakeNewCustomerMark.
        core_->NewCustomerMark = true;
        if (setup_.RunStandAlone) {
            StartDialogPending = true;
        } else {
            // Started by another program: the customer file comes from the parameters and is
            // opened as a user command, with no start dialog.
            const RTParamRec& rec = ParamRec();
            RunUserCommand([&rec](MainCommandHost& host) {
                host.Core().OpenCommand(AddBackSlash(rec.FileFolder) + rec.FileName);
            });
            SelectNode(CustomerNode);
            UpdateCommands();
        }
        if (StartDialogPending) {
            ShowStartDialog();
            // The states are computed again, since the start dialog's hook may have changed what
            // they depend on.
            UpdateCommands();
            CheckOldPaths(setup_.Paths(), ShowOldPathsDialog);
        }
        // The program's start runs the version check after the window is shown.
        firstOfRun_ = true;
    }
    core_->UpdateTitle();
}

void TfTreeMain::showEvent(QShowEvent* e) {
    TfTreeAnc::showEvent(e);
    // showEvent also comes when the window is restored, but the start message belongs to the first
    // time only. The zero timer puts it off until the event loop runs again, so that a dialog or a
    // close does not start in the middle of showing the window.
    if (!firstShow_) return;
    firstShow_ = false;
    QTimer::singleShot(0, this, [this] { StartUserMessage(); });
}

void TfTreeMain::StartUserMessage() {
    if (!StartDialogPending) return;
    // The operator is asked for only when no initials are known. If the hook reports a refusal,
    // the window closes without the usual question; without a hook the run goes on.
    if (setup_.CurrentInitials.empty()) {
        MainWindowHooks* h = Hooks();
        if (h && h->IdentifyOperator && !h->IdentifyOperator()) {
            core_->CloseWithoutQuery = true;
            close();
            return;
        }
    }
    StartDialogPending = false;
}

// Kind 0 makes a new customer, 1 opens without a given name and 3 opens the file named. Any other
// kind does nothing.
void TfTreeMain::StartDialogAction(int kind, const std::string& fileName) {
    RunUserCommand([&](MainCommandHost& host) {
        if (kind == 0) host.Core().NewCustomer();
        if (kind == 1) host.Core().OpenCommand("");
        if (kind == 3) host.Core().OpenCommand(fileName);
    });
}

// --- Closing ---

void TfTreeMain::closeEvent(QCloseEvent* e) {
    // Starts as false, so if the command ends before CloseQuery has answered, the window stays
    // open and no data is lost by default.
    bool mayClose = false;
    RunUserCommand([&mayClose](MainCommandHost& host) { mayClose = host.Core().CloseQuery(); });
    if (!mayClose) {
        e->ignore();
        return;
    }
    // FormClose: the XML call log is saved and closed.
    if (xmlLog_ && xmlLog_->HasDocument()) xmlLog_->SaveToLogFile();
    e->accept();
}

void TfTreeMain::reject() {
    // Escape does not end the program; Afslut and the title bar's close do.
}

void TfTreeMain::resizeEvent(QResizeEvent* e) {
    TfTreeAnc::resizeEvent(e);
    // The room for the file name changes with the width, so a fitted caption is worked out again;
    // FitCaption returns at once for a fixed one.
    FitCaption();
}

// --- Commands ---

void TfTreeMain::RunCommand(const std::string& name) {
    // A name without a command, or one with an empty function, is ignored.
    const auto it = commands_.find(name);
    if (it != commands_.end() && it->second) RunUserCommand(it->second);
}

void TfTreeMain::RunUserCommand(const MainCommand& command) {
    // The one place where the window runs a command the user gave (menu, key, tool button,
    // recent file, start dialog, close, a link): one user action with one wait for other
    // users' locks.
    RunUserAction([&] { command(commandTarget_); });
}

void TfTreeMain::SaveXmlLog(bool show) {
    if (!xmlLog_) return;
    // The log is written before it is shown, so that the viewer has the latest calls, and a
    // document is opened again last so that the following calls are logged too.
    xmlLog_->SaveToLogFile();
    if (show) RunProvidedCommand(CommandKey::XmlCallLog, commandTarget_);
    xmlLog_->OpenDocument();
}

bool TfTreeMain::CommandTarget::CommitPanel(bool silent, bool focusOnError) {
    return main_.CommitPanel(silent, focusOnError);
}

void TfTreeMain::CommandTarget::GoToNode(TreeNodeKind node) {
    // Mode 0 leaves the signals on, so the panel changes just as when the user clicks the node,
    // and may also refuse. A kind without a node is ignored.
    if (QTreeWidgetItem* item = main_.NodeOf(node)) SelectTreeNode(item, *main_.TreeView, 0);
}

void TfTreeMain::CommandTarget::InsertMovement() {
    // The movement commands go to whichever panel is current and do nothing when there is none.
    if (main_.CurrentPanel) main_.CurrentPanel->InsertMovement();
}

void TfTreeMain::CommandTarget::EditMovement() {
    if (main_.CurrentPanel) main_.CurrentPanel->EditCurrent();
}

void TfTreeMain::CommandTarget::DeleteMovement() {
    if (main_.CurrentPanel) main_.CurrentPanel->DeleteCurrent();
}

void TfTreeMain::CommandTarget::PrinterSetup() {
    RunPrinterSetup();
}

void TfTreeMain::CommandTarget::ErrorReport() {
    TRipRap().Execute();
}

void TfTreeMain::CommandTarget::ShowAbout() {
    ShowAboutBox(GetVersionText(InstalledPort<TCallDll>()),
                 std::to_string(main_.core_->LoadedFileVersion));
}

void TfTreeMain::EntryPricesLink::Run() {
    // Goes through RunUserCommand, so the link counts as one user action like the menu item does.
    main_.RunUserCommand(TableCommandOf(TableCommand::EntryPrices));
}

void TfTreeMain::CommandTarget::ShowEntryValuesNotice() {
    TfIndVrdi notice(&main_);
    notice.exec();
}

void TfTreeMain::CommandTarget::ShowHelp(int topic) {
    ShowHelpContext(topic);
}

void TfTreeMain::CommandTarget::ReportUncaught(const std::exception& e) {
    ::lyro::app::HandleUncaught(e);
}

// The reverse of KindOf; gives null for a kind that no node carries, such as None.
QTreeWidgetItem* TfTreeMain::NodeOf(TreeNodeKind kind) const {
    for (QTreeWidgetItem* node : {CustomerNode, SharesNode, SharesTradesNode, SharesAnnualNode,
                                  BondsNode, BondsTradesNode, BondsAnnualNode})
        if (node && KindOf(node) == kind) return node;
    return nullptr;
}

bool TfTreeMain::eventFilter(QObject* watched, QEvent* e) {
    // The panel has the first say over keys pressed in the tree. True means that it used the key,
    // and the tree does not see it; all else goes the usual way.
    if (watched == TreeView && e->type() == QEvent::KeyPress && CurrentPanel &&
        CurrentPanel->TreeKeyDown(*static_cast<QKeyEvent*>(e)))
        return true;
    return TfTreeAnc::eventFilter(watched, e);
}

void TfTreeMain::EditPageTexts(bool header) {
    const char* file = header ? "PrnHead.dat" : "PrnFood.dat";
    std::unique_ptr<TPrintDlg> dlg;
    if (header)
        dlg = CreateFormPrintHeaderDlg();
    else
        dlg = CreateFormPrintFooterDlg();
    // Changes are written to the user's file, while the file of the same name in the program
    // folder is given along separately.
    dlg->FileName = UserFileForWrite(file);
    dlg->ProgramFileName = ProgramFolder() + file;
    dlg->Position = TPosition::poMainFormCenter;
    dlg->ShowHeaderInMargin = false;
    // An error in the dialog is shown here and ends only the dialog. The text is cut at a NUL, as
    // what follows it is for the fault log.
    try {
        dlg->Execute();
    } catch (const std::exception& e) {
        ShowMessageDlgCentered(CutAtNul(e.what()), mtError, mbOK);
    }
}

void TfTreeMain::ShowDeveloperTree(const std::function<void(QTreeWidget&, TKunde&)>& fill) {
    TKunde* kunde = core_->Kunde();
    if (!kunde || !fill) return;
    TreeViewDllSkatkald->clear();
    fill(*TreeViewDllSkatkald, *kunde);
    if (QTreeWidgetItem* first = TreeViewDllSkatkald->topLevelItem(0)) first->setExpanded(true);
    // The developer's tree lies inside pnlEmpty, so it becomes visible only when that panel is
    // brought forward too.
    TreeViewDllSkatkald->show();
    ShowEmptyPanel();
}

void TfTreeMain::SystemSetupCommand() {
    // Noted before the dialog, since the setting may be changed there. The paths are set up again
    // only if the customer list mode has really switched.
    const bool listMode = UseCustomerList();
    if (!core_->ConfirmCloseCustomer(
            "Kunden skal lukkes, før du kan foretage systemmæssige ændringer. Luk kunden nu?"))
        return;
    // The dialog is the provider's.
    RunProvidedCommand(CommandKey::SystemSetup, commandTarget_);
    if (UseCustomerList() != listMode) setup_.InitPaths();
    // The mode or the paths may have changed: the recent lists follow them now.
    SetHistoryFolder();
    UpdateCommands();
}

void TfTreeMain::SetHistoryFolder() {
    if (MainWindowHooks* h = Hooks(); h && h->SetHistoryFolder) h->SetHistoryFolder();
}

void TfTreeMain::PathsCommand() {
    // A stand-alone run must close the customer first, and it goes on only if the user agreed and
    // no customer is left. An integrated run goes straight to the paths.
    if (setup_.RunStandAlone &&
        (!core_->ConfirmCloseCustomer(
             "Kunden skal lukkes før du kan ændre stihenvisninger. Luk kunden nu?") ||
         core_->Kunde()))
        return;
    setup_.EditPaths();
    SetHistoryFolder();
    UpdateCommands();
}

void TfTreeMain::RunNumbersCommand() {
    if (!core_->RunNumbersAllowed()) return;
    const std::string file =
        RunNumberCommand(FileNamePart(setup_.GetCustomerFileName()), setup_.GetDataYearPath());
    // No file chosen means that the customer shown stays as it is.
    if (file.empty()) return;
    core_->OpenAndShow(JoinPath(setup_.GetDataYearPath(), file));
}

// --- The transfer from an earlier year ---

std::optional<std::string> TfTreeMain::ChooseEarlierFile(const std::string& customerFile) {
    return ChooseEarlierYearFile(customerFile, this);
}

TKunde* TfTreeMain::ShowCustomer(std::unique_ptr<TKunde> kunde) {
    // The core takes over ownership; the pointer returned is only for use and is valid as long as
    // the core keeps this customer.
    core_->ShowCustomer(std::move(kunde));
    return core_->Kunde();
}

// --- The customer page's host ---

bool TfTreeMain::PageHost::IntegratedRun() const {
    return !main_.setup_.RunStandAlone;
}

std::string TfTreeMain::PageHost::SystemPath() const {
    return main_.setup_.GetSystemPath();
}

// Reads and clears in one step: after a true answer the next call gives false until the mark is
// set again.
bool TfTreeMain::PageHost::TakeNewCustomerMark() {
    const bool mark = main_.core_->NewCustomerMark;
    main_.core_->NewCustomerMark = false;
    return mark;
}

void TfTreeMain::PageHost::SelectPerson(std::uint8_t person) {
    // The page counts its persons from 0.
    TableCommandOf(person == 1 ? TableCommand::Person2
                               : TableCommand::Person1)(main_.commandTarget_);
}

// Kept in states_ as well as on the widgets, so that ApplyStates does not undo it.
void TfTreeMain::PageHost::EnablePerson2(bool enabled) {
    main_.states_.Enable("mmiPerson2", enabled);
    main_.states_.Enable("sbPerson2", enabled);
    if (QAction* a = main_.Action("mmiPerson2")) a->setEnabled(enabled);
    if (QToolButton* b = main_.Button("sbPerson2")) b->setEnabled(enabled);
}

void TfTreeMain::PageHost::ShowValuationPrinciple() {
    // The customer page's link.
    main_.RunUserCommand(
        [](MainCommandHost& host) { RunProvidedCommand(CommandKey::ValuationPrinciple, host); });
}

bool TfTreeMain::PanelHost::Person1Checked() const {
    const QToolButton* b = main_.Button("sbPerson1");
    return b != nullptr && b->isChecked();
}

bool TfTreeMain::PanelHost::Person2Checked() const {
    const QToolButton* b = main_.Button("sbPerson2");
    return b != nullptr && b->isChecked();
}

void TfTreeMain::PanelHost::UpdateNodeCounts() {
    main_.UpdateNodeCounts();
}

// A trades panel calls this while it shows its rows, which is why TreeViewChanging switches its
// commands before ShowData: the other way round, the panel's answer would be overwritten.
void TfTreeMain::PanelHost::SetMovementEditEnabled(bool enabled) {
    for (const char* name : {"mmiBevRediger", "mmiBevSlet"}) {
        main_.states_.Enable(name, enabled);
        if (QAction* a = main_.Action(name)) a->setEnabled(enabled);
        if (QToolButton* b = main_.Button(name)) b->setEnabled(enabled);
    }
}

// --- The calculation commands' host ---

TKunde* TfTreeMain::CommandHost::Kunde() const {
    return main_.core_->Kunde();
}

TreeNodeKind TfTreeMain::CommandHost::CurrentNodeKind() const {
    // Falls back to the customer node, unlike SelectedNodeKind, which gives None when nothing is
    // selected.
    return main_.KindOf(main_.CurrentNode());
}

TreeNodeKind TfTreeMain::CommandHost::SelectedNodeKind() const {
    return main_.KindOf(main_.SelectedPaperNode());
}

PanelKind TfTreeMain::CommandHost::CurrentPanelKind() const {
    for (PanelKind kind :
         {PanelKind::Customer, PanelKind::Annual, PanelKind::ShareTrades, PanelKind::BondTrades})
        if (main_.CurrentPanel && main_.CurrentPanel == main_.PanelOf(kind, false)) return kind;
    return PanelKind::None;
}

bool TfTreeMain::CommandHost::CommitPanel(bool silent, bool focusOnError) {
    return main_.CommitPanel(silent, focusOnError);
}

void TfTreeMain::CommandHost::TreeViewChanging() {
    // Runs a full change to the node already current: edits are stored, and the panel is bound and
    // shown anew. The answer is dropped, so a refusal simply leaves the panel as it was.
    main_.TreeViewChanging(main_.CurrentNode());
}

void TfTreeMain::CommandHost::RefreshPanel(TreeNodeKind node) {
    main_.RefreshPanel(main_.NodeOf(node));
}

void TfTreeMain::CommandHost::UpdateNodeCounts() {
    main_.UpdateNodeCounts();
}

bool TfTreeMain::CommandHost::Person1Down() const {
    return main_.panelHost_.Person1Checked();
}

void TfTreeMain::CommandHost::SelectPerson(int person) {
    main_.SelectPerson(person);
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, on error
// paths too, or the hourglass stays.
void TfTreeMain::CommandHost::SetHourglass(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TfTreeMain::CommandHost::ShowBusy(const std::string& text) {
    main_.ShowBusy(text);
}

void TfTreeMain::CommandHost::HideBusy() {
    main_.HideBusy();
}

void TfTreeMain::CommandHost::ProcessPendingEvents() {
    // Waiting input is handled as well, so a command may start inside a calculation that calls
    // this; the caller must not assume that the window's state is unchanged afterwards.
    QApplication::processEvents();
}

int TfTreeMain::CommandHost::RunPrintDialog(TKunde& kunde, std::uint8_t person) {
    MainWindowHooks* h = Hooks();
    // Without a print hook the answer is 0.
    return h && h->RunPrintDialog ? h->RunPrintDialog(kunde, person) : 0;
}

void TfTreeMain::CommandHost::ExportMovements(const TBusinessObjList& papers) {
    if (MainWindowHooks* h = Hooks(); h && h->ExportMovements) h->ExportMovements(papers);
}

void TfTreeMain::CommandHost::ExportAnnualData(const TBusinessObjList& papers) {
    if (MainWindowHooks* h = Hooks(); h && h->ExportAnnualData) h->ExportAnnualData(papers);
}

std::uintptr_t TfTreeMain::CommandHost::DialogOwner() const {
    // winId makes the native window if there is none yet, so the handle can be given to a dialog
    // outside Qt.
    return static_cast<std::uintptr_t>(main_.winId());
}

void TfTreeMain::CommandHost::PriceDbFound(const std::string& path) {
    // Set before UpdateCommands, which reads PriceDbPresent to decide which price commands are
    // available.
    main_.setup_.PriceDbPresent = true;
    main_.setup_.PriceDbFileName = path;
    main_.UpdateCommands();
}

void TfTreeMain::SearchCommand() {
    TSearchTavlund search;
    search.UseAlternativeSearchPage = switches_.Test;
    search.ProgramId = kFamilyProgramNumber;
    search.Aargang = kIncomeYear;
    search.Version = kProgramVersion;
    search.HelpContext = 60000;
    search.Execute(SearchTavlundDialog());
}

}  // namespace lyro::app
