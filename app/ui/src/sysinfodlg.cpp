// The system information and the registry view windows.
#include "app/ui/sysinfodlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/core/sysinfo.h"
#include "app/ui/basedlg.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "window/build.h"
#include "window/waitcursor.h"

namespace lyro::app {
namespace {

QString SiText(const std::string& s) {
    return QString::fromStdString(s);
}

// Starts with no rows: whoever fills the grid must call setRowCount before setting cells. The
// parent owns the grid.
QTableWidget* SiGrid(QWidget* parent, const char* name, int columns) {
    auto* g = new QTableWidget(0, columns, parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// The grid takes over the new item and deletes the one it replaces, so a cell can be set again
// without a leak. The row must already exist.
void SiSetCell(QTableWidget* g, int row, int col, const std::string& text) {
    g->setItem(row, col, new QTableWidgetItem(SiText(text)));
}

// Falls back to 96, the usual logical density, when the widget has no screen.
int SiPixelsPerInch(QWidget* w) {
    if (QScreen* s = w->screen()) return qRound(s->logicalDotsPerInch());
    return 96;
}

// The splitter position is both read and written under this key, so the two calls in
// TRegDBInfo::Execute have to share it.
std::string RegDBInfoKey() {
    return RegDBAppKey("RegDBInfo");
}

}  // namespace

// --- TfSysInfo ---

TfSysInfo::TfSysInfo(QWidget* parent) : TfGABaseDialog(parent, bsSizeable) {
    setObjectName(QStringLiteral("fSysInfo"));
    setWindowTitle(QStringLiteral("Systeminformation"));
    Notebook = new QTabWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    gridSystem = SiGrid(Notebook, "gridSystem", 2);
    gridSystem->horizontalHeader()->hide();
    gridDisk = SiGrid(Notebook, "gridDisk", 5);
    gridDisk->setHorizontalHeaderLabels({QStringLiteral("Vol."), QStringLiteral("Filsystem"),
                                         QStringLiteral("Fri plads"), QStringLiteral("Net"),
                                         QStringLiteral("Alias")});
    gridDisk->setWordWrap(false);
    // The first four columns get 180 + 3 * 90 = 450 pixels. The fifth is left to resizeEvent,
    // which gives it what remains.
    for (int c = 0; c < 4; ++c) gridDisk->setColumnWidth(c, c == 0 ? 180 : 90);
    gridSystem->setWordWrap(false);
    Notebook->addTab(gridSystem, QString());
    Notebook->addTab(gridDisk, QStringLiteral("&Disk status"));
    // Enter presses Hjælp while it has the focus, else Luk.
    btnLuk = StandardButton(this, "btnLuk", QStringLiteral("&Luk"), EnterPresses::FocusedButton);
    btnLuk->setDefault(true);
    btnHjaelp =
        StandardButton(this, "btnHjaelp", QStringLiteral("&Hjælp"), EnterPresses::FocusedButton);
    connect(btnLuk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnHjaelp, &QPushButton::clicked, this, [this] { HelpClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notebook, 1);
    layout->addLayout(ButtonRow({btnLuk, btnHjaelp}));
    // The height is fixed while the width may grow from 578, so resizeEvent has only widths to
    // share out.
    setMinimumWidth(578);
    setFixedHeight(365);
    resize(578, 365);
    // Index 0 is the gridSystem page, added above with an empty title.
    Notebook->setTabText(0, QStringLiteral("&Program/system"));
}

// The constructor leaves both grids empty, so this must run before the window is shown to the
// user. Row counts are set before the cells, and a second call replaces the earlier contents.
void TfSysInfo::FillPages() {
    const WaitCursor wait;
    const auto rows = SystemInfoRows(GatherSystemFacts(
        QLibraryInfo::path(QLibraryInfo::LibrariesPath).toStdString(), SiPixelsPerInch(this)));
    gridSystem->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SiSetCell(gridSystem, r, 0, rows[static_cast<std::size_t>(r)].first);
        SiSetCell(gridSystem, r, 1, rows[static_cast<std::size_t>(r)].second);
    }
    const std::vector<TDiskRow> disks = ReadDiskRows();
    gridDisk->setRowCount(static_cast<int>(disks.size()));
    for (int r = 0; r < static_cast<int>(disks.size()); ++r) {
        const TDiskRow& d = disks[static_cast<std::size_t>(r)];
        int c = 0;
        // The order here must match the header labels given to gridDisk in the constructor, since
        // c simply counts the columns from 0 to 4.
        for (const std::string* text : {&d.Vol, &d.FileSystem, &d.Free, &d.Net, &d.Alias})
            SiSetCell(gridDisk, r, c++, *text);
    }
}

// At the starting width of 578 the system columns become 578 / 3 - 13 = 179 and 1156 / 3 - 13 =
// 372. In the disk grid the first four columns take 450, leaving 578 - 450 - 40 = 88 for Alias. If
// the user has widened the others, Alias shrinks, but not below 40.
void TfSysInfo::resizeEvent(QResizeEvent* e) {
    TfGABaseDialog::resizeEvent(e);
    const int w = width();
    gridSystem->setColumnWidth(0, w / 3 - 13);
    gridSystem->setColumnWidth(1, 2 * w / 3 - 13);
    int others = 0;
    for (int c = 0; c < 4; ++c) others += gridDisk->columnWidth(c);
    gridDisk->setColumnWidth(4, std::max(40, w - others - 40));
}

void TSystemInfo::Execute(QWidget* over) {
    // Declared outside the block so that the window outlives the wait cursor: the cursor is
    // released at the end of the block, before exec() starts waiting for the user.
    std::unique_ptr<TfSysInfo> window;
    {
        const WaitCursor wait;
        window = std::make_unique<TfSysInfo>(over);
        window->HelpContext = HelpContext;
        window->FillPages();
    }
    window->exec();
}

// --- The registry view ---

void SetTreeItemHeight(QTreeWidget* tree, int height) {
    // The height is also kept on the tree as a property. Items added after this call get no size
    // hint from it, so the call belongs after the tree has been filled.
    tree->setProperty("ItemHeight", height);
    // A std::function because the lambda calls itself for the children. It captures by reference,
    // which holds since it is used only within this call.
    std::function<void(QTreeWidgetItem*)> set = [&](QTreeWidgetItem* item) {
        // A size hint needs a width too: the text's.
        const int width = tree->fontMetrics().horizontalAdvance(item->text(0)) + 8;
        item->setSizeHint(0, QSize(width, height));
        for (int i = 0; i < item->childCount(); ++i) set(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) set(tree->topLevelItem(i));
}

TfRegDBInfo::TfRegDBInfo(QWidget* parent) : TfGABaseDialog(parent, bsSizeable) {
    setObjectName(QStringLiteral("fRegDBInfo"));
    setWindowTitle(QStringLiteral("Informationer fra registreringsdatabase"));
    OvcSplitter1 = new QSplitter(Qt::Horizontal, this);
    OvcSplitter1->setObjectName(QStringLiteral("OvcSplitter1"));
    OvcSplitter1->setHandleWidth(1);
    OvcSplitter1->setChildrenCollapsible(false);
    // A stack of two pages, of which one shows at a time: the label for no information, or the key
    // tree. The label is the starting page, and BuildTreeView makes the choice again once the keys
    // are known.
    pnlLeft = new QStackedWidget(OvcSplitter1);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    lblIngen = new QLabel(QStringLiteral("Ingen tilgængelige informationer"), pnlLeft);
    lblIngen->setObjectName(QStringLiteral("lblIngen"));
    lblIngen->setAlignment(Qt::AlignCenter);
    lblIngen->setWordWrap(true);
    tvKeys = new QTreeWidget(pnlLeft);
    tvKeys->setObjectName(QStringLiteral("tvKeys"));
    tvKeys->setHeaderHidden(true);
    tvKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pnlLeft->addWidget(lblIngen);
    pnlLeft->addWidget(tvKeys);
    lvValues = SiGrid(OvcSplitter1, "lvValues", 2);
    lvValues->setHorizontalHeaderLabels({QStringLiteral("Navn"), QStringLiteral("Værdi")});
    lvValues->setColumnWidth(0, 100);
    lvValues->horizontalHeader()->setStretchLastSection(true);
    lvValues->setShowGrid(true);
    lvValues->setWordWrap(false);
    OvcSplitter1->addWidget(pnlLeft);
    OvcSplitter1->addWidget(lvValues);
    btnLuk = StandardButton(this, "btnLuk", QStringLiteral("&Luk"), EnterPresses::FocusedButton);
    btnLuk->setDefault(true);
    connect(btnLuk, &QPushButton::clicked, this, [this] { done(mrOk); });
    // Takes the new current item and ignores the previous one. The item is null when the tree
    // loses its current item, and ShowValues then empties the grid.
    connect(tvKeys, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { ShowValues(item); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OvcSplitter1, 1);
    layout->addLayout(ButtonRow({btnLuk}));
    resize(600, 400);
    pnlLeft->setCurrentWidget(lblIngen);
}

void TfRegDBInfo::BuildTreeView(TRegDBKeyList& keys) {
    // The old items go before tree_ is replaced, because they carry bare addresses of data held by
    // the old tree. Clearing can also fire currentItemChanged, which must still find that data in
    // place.
    tvKeys->clear();
    tree_ = BuildRegTree(keys);
    std::function<void(const TRegTreeNode&, QTreeWidgetItem*)> add = [&](const TRegTreeNode& node,
                                                                         QTreeWidgetItem* item) {
        item->setText(0, SiText(node.Text));
        // The item stores the address as a number and has no share in the object's lifetime, so
        // tree_ must stay unchanged for as long as these items exist. A node without data stores
        // 0, which ShowValues treats as nothing to show.
        item->setData(0, Qt::UserRole,
                      QVariant::fromValue(reinterpret_cast<quintptr>(node.Data.get())));
        for (const auto& child : node.Children) add(*child, new QTreeWidgetItem(item));
    };
    for (const auto& top : tree_.Tops) add(*top, new QTreeWidgetItem(tvKeys));
    // Has to follow the filling, since it visits just the items present now.
    SetTreeItemHeight(tvKeys, 14);
    // A negative value means no selection. Otherwise it indexes the top level, which matches
    // because the items were added in the order of tree_.Tops.
    if (tree_.Selected >= 0) {
        QTreeWidgetItem* selected = tvKeys->topLevelItem(tree_.Selected);
        tvKeys->setCurrentItem(selected);
        // currentItemChanged fires only when the current item really changes. The direct call
        // fills the grid in either case, and filling it twice gives the same rows.
        ShowValues(selected);
    }
    for (int i = 0; i < tvKeys->topLevelItemCount(); ++i)
        tvKeys->topLevelItem(i)->setExpanded(true);
    pnlLeft->setCurrentWidget(tvKeys->topLevelItemCount() > 0 ? static_cast<QWidget*>(tvKeys)
                                                              : lblIngen);
}

void TfRegDBInfo::ShowValues(QTreeWidgetItem* item) {
    // Sorting must be off while the cells are set: with it on, the table could move row i as soon
    // as its name was in place, and the value would then land in another row. It is turned on
    // again once the rows are complete.
    lvValues->setSortingEnabled(false);
    lvValues->setRowCount(0);
    const auto* obj =
        item ? reinterpret_cast<const TRegDBObj*>(item->data(0, Qt::UserRole).value<quintptr>())
             : nullptr;
    // Reached with no item, or with a node without data. The grid has already been emptied, so no
    // values from the previous key remain.
    if (!obj) return;
    lvValues->setRowCount(obj->ValueCount());
    for (int i = 0; i < obj->ValueCount(); ++i) {
        const TRegDBValueObj& v = obj->GetValueObj(i);
        const QString tip = SiText(RegValueTip(v.Name, v.Text));
        for (int c = 0; c < 2; ++c) {
            auto* cell = new QTableWidgetItem(SiText(c == 0 ? v.Name : v.Text));
            cell->setToolTip(tip);
            lvValues->setItem(i, c, cell);
        }
    }
    lvValues->setSortingEnabled(true);
    lvValues->sortItems(0);
}

// Before the window is visible the position is just remembered, and showEvent applies it when the
// splitter has a real width.
void TfRegDBInfo::SetSplitterPosition(int position) {
    splitterPosition_ = position;
    if (isVisible()) ApplySplitterPosition();
}

void TfRegDBInfo::ApplySplitterPosition() {
    const int total = OvcSplitter1->width() - OvcSplitter1->handleWidth();
    // With a splitter 601 wide and a handle of 1, position 200 gives the sizes 200 and 400. A
    // position beyond the total would make the right pane negative, so that pane is given at least
    // 1.
    OvcSplitter1->setSizes({splitterPosition_, std::max(1, total - splitterPosition_)});
}

void TfRegDBInfo::showEvent(QShowEvent* e) {
    TfGABaseDialog::showEvent(e);
    // The panes take their places once the window has its size.
    if (layout()) layout()->activate();
    ApplySplitterPosition();
    if (pnlLeft->currentWidget() == tvKeys) tvKeys->setFocus();
}

TRegDBInfo::TRegDBInfo(QObject* owner) : TGABaseComponent(owner) {
    Year = QStringLiteral("2005");
    Version = QStringLiteral("1.10");
}

bool TRegDBInfo::Execute(QWidget* over) {
    TfRegDBInfo window(over);
    // The tooltip font is shared by the whole application, so the old one is kept here and put
    // back by Restore.
    const QFont previousTipFont = QToolTip::font();
    QFont tipFont = previousTipFont;
    tipFont.setFamily(QStringLiteral("Courier New"));
    QToolTip::setFont(tipFont);
    // Declared after window and so destroyed before it, which lets the destructor still read the
    // splitter. It runs on each way out of the function, exceptions included. The catch matters
    // because an exception leaving a destructor would end the program.
    struct Restore {
        TfRegDBInfo& window;
        QFont font;
        ~Restore() {
            const QList<int> sizes = window.OvcSplitter1->sizes();
            if (!sizes.isEmpty()) {
                try {
                    WriteIntToRegDB(0, RegDBInfoKey(), "SplitterPosition", sizes.front());
                } catch (const std::exception&) {
                    // The window closes whether or not its place could be kept.
                }
            }
            QToolTip::setFont(font);
        }
    } restore{window, previousTipFont};
    // With no stored position the left pane gets half the window: 600 / 2 = 300 at the
    // constructor's size. The position is passed on before exec(), so showEvent is the one to
    // apply it.
    window.SetSplitterPosition(
        ReadIntFromRegDB(0, RegDBInfoKey(), "SplitterPosition", window.width() / 2));
    window.BuildTreeView(RegDBKeys);
    window.HelpContext = HelpContext;
    return window.exec() == mrOk;
}

}  // namespace lyro::app
