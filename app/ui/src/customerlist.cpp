// The customer list window: it lays the grid and the header buttons out as the core's layout
// says, fills the cells with the core's texts, and forwards header clicks, typed characters,
// clicks in the mark column, OK, double-clicks and the menu's commands to the core. Printing
// writes the core's lines to the default printer.
#include "app/ui/customerlist.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/core/useraction.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "print/engine/kvprint.h"
#include "print/engine/textprinter.h"
#include "store/util/clock.h"
#include "window/build.h"
#include "window/waitcursor.h"

namespace lyro::app {
namespace {

constexpr int kListRowHeight = 20;
constexpr int kListHeadHeight = 20;
constexpr int kListBottomHeight = 41;
constexpr int kListButtonWidth = 75;
constexpr int kListButtonHeight = 25;
constexpr int kListGridLineWidth = 1;
constexpr int kListWindowHeight = 420;
// The glyph's name is kept as a property on the button, since a QIcon cannot tell which arrow it
// was drawn from.
constexpr const char* kGlyphProperty = "Glyph";
constexpr const char* kTagProperty = "Tag";

// The arrows of the sort button: down for ascending, up for descending, none otherwise.
QIcon ArrowGlyph(const std::string& name) {
    // The pixmap has the same size when no arrow is drawn, so a header text does not shift when
    // the sorting moves to another column.
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    if (name != kGlyphNone) {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // The downward arrow has its base at y = 2 and its tip at y = 8; the upward one has them
        // at 7 and 1.
        const bool down = name == kGlyphAscending;
        const QPointF tip(4.5, down ? 8.0 : 1.0);
        const double base = down ? 2.0 : 7.0;
        p.drawPolygon(QPolygonF({QPointF(0.5, base), QPointF(8.5, base), tip}));
    }
    return QIcon(pixmap);
}

}  // namespace

TfKundeValg::TfKundeValg(QWidget* owner, const CustomerListArgs& args)
    : TfGABaseDialog(owner, bsDialog), core_(args) {
    setObjectName(QStringLiteral("fKundeValg"));
    setWindowTitle(QStringLiteral("Kundeliste"));
    core_.SetOwner(static_cast<QWidget*>(this));

    pnHead = Named(new QWidget(this), "pnHead");
    pnHead->setFixedHeight(kListHeadHeight);
    for (int k = 0; k < kHeadButtonCount; ++k) {
        auto* b = Named(new QToolButton(pnHead), QStringLiteral("bnHead%1").arg(k + 1));
        // Tags run on from kFirstHeadTag in column order. The click handler captures its own copy,
        // and SetButtons() reads the tag back from the property.
        const int tag = kFirstHeadTag + k;
        b->setProperty(kTagProperty, tag);
        b->setAutoRaise(true);  // flat
        b->setCheckable(true);
        // Tab reaches the sort buttons and Space presses them; a click leaves the focus where
        // it is.
        b->setFocusPolicy(Qt::TabFocus);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIcon(ArrowGlyph(kGlyphNone));
        b->setProperty(kGlyphProperty, QString::fromLatin1(kGlyphNone));
        // clicked is used and not toggled, so that setChecked() in SetButtons() does not count as
        // another header click.
        connect(b, &QToolButton::clicked, this, [this, tag] { HeadClick(tag); });
        bnHead[static_cast<std::size_t>(k)] = b;
    }
    // The first column holds the marks, and its header cannot be clicked to sort.
    bnHead[0]->setEnabled(false);

    sgKundeListe = Named(new QTableWidget(this), "sgKundeListe");
    sgKundeListe->horizontalHeader()->hide();
    // Without this the header would widen columns narrower than the style's minimum, and they
    // would no longer line up with the buttons above.
    sgKundeListe->horizontalHeader()->setMinimumSectionSize(0);
    sgKundeListe->verticalHeader()->hide();
    sgKundeListe->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgKundeListe->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    sgKundeListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgKundeListe->setSelectionMode(QAbstractItemView::SingleSelection);
    sgKundeListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The bar is always there, so the room left for the columns does not depend on the number of
    // rows.
    sgKundeListe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgKundeListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgKundeListe->setWordWrap(false);
    sgKundeListe->setTextElideMode(Qt::ElideNone);
    // The columns' widths are pixels for a small font: a date must fit in 66 of them.
    QFont small = sgKundeListe->font();
    small.setPixelSize(10);
    sgKundeListe->setFont(small);
    // Two filters are needed: key presses arrive at the table itself, mouse presses at its
    // viewport. eventFilter() tells them apart by the watched object.
    sgKundeListe->installEventFilter(this);
    sgKundeListe->viewport()->installEventFilter(this);
    connect(sgKundeListe, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // Starts as false, so the window closes only when the core says that a customer was
        // chosen. Otherwise the grid is filled again if the core has read the list anew meanwhile.
        bool chosen = false;
        RunListCommand([&] { chosen = core_.DoubleClicked(row); });
        if (chosen)
            done(mrOk);
        else if (core_.TakeListReloaded())
            FillGrid();
    });

    pnBottom = Named(new QWidget(this), "pnBottom");
    pnBottom->setFixedHeight(kListBottomHeight);
    OKBtn = DialogButton(pnBottom, "OKBtn", QStringLiteral("OK"));
    OKBtn->setDefault(true);
    CancelBtn = DialogButton(pnBottom, "CancelBtn", QStringLiteral("Annuller"));
    HelpBtn = DialogButton(pnBottom, "HelpBtn", QStringLiteral("Hjælp"));
    MenuBtn = DialogButton(pnBottom, "MenuBtn", QStringLiteral("Menu"), 52610);
    for (QPushButton* b : {OKBtn, CancelBtn, HelpBtn, MenuBtn})
        b->resize(kListButtonWidth, kListButtonHeight);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        core_.CancelClicked();
        done(mrCancel);
    });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpClick(); });
    connect(MenuBtn, &QPushButton::clicked, this,
            [this] { ShowPopupMenu(MenuBtn->mapTo(this, QPoint(0, MenuBtn->height()))); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->setSpacing(0);
    layout->addWidget(pnHead);
    layout->addWidget(sgKundeListe, 1);
    layout->addWidget(pnBottom);

    // The menu is built before the archive test below, which hides actions and a separator created
    // there.
    BuildMenu();
    auto* altF10 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F10), this);
    connect(altF10, &QShortcut::activated, this, [this] { ShowPopupMenu(QPoint(20, 20)); });

    if (!core_.HasArchive()) {
        for (QAction* a : {miGotoArkiv, miArkiver, miGotoLokal, miHentTilLokal, miFrigiv})
            a->setVisible(false);
        archiveSeparator_->setVisible(false);
    }
    // The columns come first: they set the window's width, which the resize below keeps while it
    // sets the height.
    LayoutColumns();
    SetButtons();
    resize(width(), kListWindowHeight);
    // The window opens in the list: arrows move the row, Enter opens it, Tab goes on to OK.
    sgKundeListe->setFocus();
}

void TfKundeValg::BuildMenu() {
    PopupMenu = Named(new QMenu(this), "PopupMenu");
    // An open menu receives the keys itself, so F1 has to be caught here to show the help for the
    // highlighted command.
    PopupMenu->installEventFilter(this);
    QMenu* m = PopupMenu;
    miSearch = MenuAction(this, m, "miSearch", QStringLiteral("&Søg "), 56400,
                          QKeySequence(Qt::CTRL | Qt::Key_S));
    miSetup = MenuAction(this, m, "miSetup", QStringLiteral("Opsætning"));
    m->addSeparator();
    miDelete = MenuAction(this, m, "miDelete", QStringLiteral("S&let kunde"), 52605,
                          QKeySequence(Qt::CTRL | Qt::Key_D));
    miBevarede = MenuAction(this, m, "miBevarede", QStringLiteral("&Bevarede kopier..."), 52605);
    miAfmarker = MenuAction(this, m, "miAfmarker", QStringLiteral("&Afmarker alle kunder"), 52606);
    archiveSeparator_ = m->addSeparator();
    miGotoArkiv = MenuAction(this, m, "miGotoArkiv", QStringLiteral("&Gå til arkiv"), 52608,
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    miArkiver = MenuAction(this, m, "miArkiver", QStringLiteral("A&rkiver kunde"), 52609);
    miGotoLokal = MenuAction(this, m, "miGotoLokal", QStringLiteral("&Gå til lokalt dataområde"),
                             53201, QKeySequence(Qt::CTRL | Qt::Key_L));
    miHentTilLokal = MenuAction(this, m, "miHentTilLokal",
                                QStringLiteral("&Hent kunde til lokalt dataområde"), 53202);
    miFrigiv =
        MenuAction(this, m, "miFrigiv", QStringLiteral("&Frigiv uden tilbagelægning"), 53203);
    m->addSeparator();
    miOpdater = MenuAction(this, m, "miOpdater", QStringLiteral("&Opdater kundeliste"), 52611);
    miGenopbyg = MenuAction(this, m, "miGenopbyg", QStringLiteral("G&enopbyg kundeliste"), 52612);
    mPrintList = MenuAction(this, m, "mPrintList", QStringLiteral("&Udskriv kundeliste..."), 52613);

    connect(miSearch, &QAction::triggered, this, [this] {
        TfSeek seek(this);
        seek.exec();
    });
    connect(miSetup, &QAction::triggered, this, [this] {
        TfKLCust columns(this, core_.ColumnDialogNames());
        columns.exec();
    });
    connect(miAfmarker, &QAction::triggered, this, [this] {
        core_.ClearMarks();
        RefreshMarks();
    });
    connect(miGotoArkiv, &QAction::triggered, this, [this] { Goto(kArchiveList); });
    connect(miGotoLokal, &QAction::triggered, this, [this] { Goto(kLocalList); });
    connect(miOpdater, &QAction::triggered, this, [this] { Refresh(); });
    connect(miBevarede, &QAction::triggered, this, [this] {
        RunListCommand([this] { core_.ShowKeptCopies(CurrentRow()); });
        FillGrid();
    });
    connect(miGenopbyg, &QAction::triggered, this, [this] { Rebuild(); });
    connect(mPrintList, &QAction::triggered, this, [this] { mPrintListClick(); });
    // These four commands differ only by tag and share one signal. The tag alone tells the core
    // what to do with the current row.
    const std::pair<QAction*, int> tagged[] = {
        {miArkiver, 1000}, {miHentTilLokal, 1001}, {miFrigiv, 1002}, {miDelete, 1003}};
    // The tag is copied with an initializer because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [action, tag] : tagged)
        connect(action, &QAction::triggered, this, [this, tag = tag] { emit ArchiveCommand(tag); });
    connect(this, &TfKundeValg::ArchiveCommand, this, &TfKundeValg::miHandleKundeClick);
}

void TfKundeValg::miHandleKundeClick(int tag) {
    // The hourglass is the core's, through the customer-file dialogs.
    RunListCommand([&] { core_.miHandleKundeClick(tag, CurrentRow()); });
    FillGrid();
}

void TfKundeValg::PrepareList(int mode, int year, const std::string& yearDigit,
                              const std::string&) {
    // The core is prepared first, since the caption, the help number, the columns and the arrows
    // below are read from it.
    core_.PrepareList(mode, year, yearDigit);
    setWindowTitle(QString::fromStdString(core_.Caption()));
    HelpContext = core_.HelpContext();
    const bool archive = mode == kArchiveList;
    OKBtn->setText(archive ? QStringLiteral("&Luk") : QStringLiteral("OK"));
    // In the archive the window has a single closing button. Hiding Annuller also changes
    // reject(), which tells the core about a cancel only while this button is visible.
    CancelBtn->setVisible(!archive);
    // Without an archive the constructor has hidden these commands for good, and showing them by
    // mode here would bring them back.
    if (core_.HasArchive()) {
        miGotoLokal->setVisible(archive);
        miHentTilLokal->setVisible(archive);
        miFrigiv->setVisible(archive);
        miArkiver->setVisible(!archive);
        miGotoArkiv->setVisible(!archive);
    }
    // LayoutColumns() has to run before FillGrid(), which takes the number of columns from the
    // grid.
    LayoutColumns();
    SetButtons();
    FillGrid();
    // Called directly because showing or hiding Annuller moves the help button, even when the
    // window's size stays the same.
    PlaceBottomButtons();
}

void TfKundeValg::LoadList() {
    core_.LoadList();
    FillGrid();
}

void TfKundeValg::RebuildList() {
    // Only the core's list is rebuilt. The grid keeps its old rows until it is filled again,
    // unlike in Rebuild(), which also updates the window.
    core_.RebuildList();
}

void TfKundeValg::LayoutColumns() {
    const QFontMetrics metrics(sgKundeListe->font());
    // The core does the layout and measures texts through this callback. It uses the grid's font,
    // so the small font has to be set before the first call.
    const ListLayout layout = core_.LayoutColumns(kListGridLineWidth, [&](const std::string& t) {
        return metrics.horizontalAdvance(QString::fromStdString(t));
    });
    sgKundeListe->setColumnCount(static_cast<int>(layout.Columns.size()));
    for (std::size_t c = 0; c < layout.Columns.size(); ++c)
        sgKundeListe->setColumnWidth(static_cast<int>(c), layout.Columns[c].Width);
    // The columns begin inside the grid's frame, while the buttons sit on a panel without one.
    // With a frame of 1 pixel, a button at 66 is placed at 67.
    const int gridLeft = sgKundeListe->frameWidth();
    for (int k = 0; k < kHeadButtonCount; ++k) {
        QToolButton* b = bnHead[static_cast<std::size_t>(k)];
        // There can be fewer columns than header buttons; the surplus ones are hidden, and shown
        // again if a later layout needs them.
        if (k >= static_cast<int>(layout.Columns.size())) {
            b->hide();
            continue;
        }
        const ListColumn& col = layout.Columns[static_cast<std::size_t>(k)];
        b->setText(QString::fromStdString(col.Header));
        b->setGeometry(gridLeft + col.ButtonLeft, 0, col.ButtonWidth, kListHeadHeight);
        b->show();
    }
    // The core's width covers the content only. With the margins of 4 on both sides the window
    // becomes 8 pixels wider.
    const QMargins m = this->layout()->contentsMargins();
    resize(layout.WindowWidth + m.left() + m.right(), height());
}

void TfKundeValg::SetButtons() {
    for (QToolButton* b : bnHead) {
        const int tag = b->property(kTagProperty).toInt();
        const std::string glyph = core_.ButtonGlyph(tag);
        b->setIcon(ArrowGlyph(glyph));
        b->setProperty(kGlyphProperty, QString::fromStdString(glyph));
        // A click has already flipped the checkable button. Setting the state from the core undoes
        // that, so a second click on the sorted column leaves its button pressed.
        b->setChecked(tag == core_.SortButtonTag());
    }
}

void TfKundeValg::FillGrid() {
    // The position is remembered, not the customer. After a new sorting the same row number is
    // current, but it may show someone else.
    const int current = CurrentRow();
    core_.FillGrid();
    const int rows = core_.RowCount();
    const int columns = sgKundeListe->columnCount();
    // Painting is held back while the cells are replaced, so the user does not see a half-filled
    // grid.
    sgKundeListe->setUpdatesEnabled(false);
    sgKundeListe->clearContents();
    sgKundeListe->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            sgKundeListe->setItem(
                r, c, new QTableWidgetItem(QString::fromStdString(core_.CellText(r, c))));
    sgKundeListe->setUpdatesEnabled(true);
    // A row of -1, meaning none, becomes 0, and row 12 in a list of 5 becomes 4. An empty list is
    // skipped because clamp needs an upper limit that is not below the lower one.
    if (rows > 0) SetCurrentRow(std::clamp(current, 0, rows - 1));
}

void TfKundeValg::RefreshMarks() {
    // Only the texts in the mark column are replaced, so the current row and the scroll position
    // stay as they are.
    for (int r = 0; r < sgKundeListe->rowCount(); ++r)
        if (QTableWidgetItem* item = sgKundeListe->item(r, 0))
            item->setText(QString::fromStdString(core_.CellText(r, 0)));
}

int TfKundeValg::CurrentRow() const {
    return sgKundeListe->currentRow();
}

void TfKundeValg::SetCurrentRow(int row) {
    if (row < 0 || row >= sgKundeListe->rowCount()) return;
    // The current cell is kept out of the mark column: column 0, or -1 for none, becomes 1.
    sgKundeListe->setCurrentCell(row, std::max(sgKundeListe->currentColumn(), 1));
    sgKundeListe->scrollToItem(sgKundeListe->item(row, 0));
}

void TfKundeValg::HeadClick(int tag) {
    // The core sorts first; the arrows and the cells are then read from its new state.
    core_.HeaderClicked(tag);
    SetButtons();
    FillGrid();
}

void TfKundeValg::OkBtnClick() {
    bool chosen = false;
    RunListCommand([&] { chosen = core_.OkClicked(CurrentRow()); });
    if (!chosen) {
        // The window stays open, but the command may have made the core read the list again, and
        // then the rows on screen are out of date.
        if (core_.TakeListReloaded()) FillGrid();
        return;
    }
    // In the archive this button only closes the window, so the result is mrCancel and not the
    // choice of a customer.
    done(core_.Mode() == kArchiveList ? mrCancel : mrOk);
}

void TfKundeValg::Goto(int mode) {
    // The core has to know the wanted list before the window closes. The result is mrOk although
    // no customer was picked.
    core_.GotoClicked(mode);
    done(mrOk);
}

void TfKundeValg::Refresh() {
    RunListCommand([this] { core_.LoadList(); });
    FillGrid();
}

void TfKundeValg::Rebuild() {
    RunListCommand([this] { core_.RebuildList(); });
    // A list another user holds has been named once: it is not read again at once.
    if (core_.BusyShown()) {
        // The grid is filled from what the core already holds, without another LoadList().
        FillGrid();
        return;
    }
    // Rebuilding does not put the new list on screen; Refresh() loads it and fills the grid.
    Refresh();
}

void TfKundeValg::RunListCommand(const std::function<void()>& command) {
    // The one place where the window runs a command of its buttons, its menu or a
    // double-click that reads or writes the lists and the customers' files.
    RunUserAction(command);
}

void TfKundeValg::ShowPopupMenu(const QPoint& windowPos) {
    PopupMenu->popup(mapToGlobal(windowPos));
}

void TfKundeValg::mPrintListClick() {
    const std::vector<std::string> lines = core_.PrintLines(NowOleDate());
    const WaitCursor wait;
    TKVPrinter& printer = Printer();
    // A document still open on the shared printer is ended first, so the list starts one of its
    // own.
    if (printer.IsPrinting()) printer.EndDoc();
    CanvasFont font;
    font.name = "Courier New";
    // A point is 1/72 inch, so 14 points at 600 dots per inch are about 117 pixels. The resolution
    // is therefore set before the size.
    font.pixelsPerInch = printer.DeviceCaps().LOGPIXELSY;
    font.SetSize(14);
    font.style = fsBold;
    printer.GetCanvas().SetFont(font);
    try {
        TPrnTextFile f;
        AssignPrn(f);
        f.Rewrite();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The first line is the heading, in bold 14 points. Before the second line the font
            // changes to plain 12 points and stays so to the end.
            if (i == 1) {
                font.SetSize(12);
                font.style = 0;
                printer.GetCanvas().SetFont(font);
            }
            f.WriteLn(lines[i]);
        }
        f.Close();
    } catch (const EPrintFileFailed& e) {
        // Only a failure of the print file is reported here; other exceptions pass on to the
        // caller.
        ShowMessageDlgCentered(e.Message(), mtError, mbOK, this, 0);
    }
}

void TfKundeValg::done(int r) {
    // OK, Annuller, the change of list and reject() all end here, so the sorting is saved
    // whichever way the window closes.
    core_.SaveSortSettings();
    TfGABaseDialog::done(r);
}

void TfKundeValg::reject() {
    // Escape and the window's close button arrive here without a click on Annuller, so the core is
    // told separately.
    if (CancelBtn->isVisible()) core_.CancelClicked();
    done(mrCancel);
}

bool TfKundeValg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == sgKundeListe && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QString text = key->text();
        // Shift is allowed, so capitals work. Ctrl and Alt are left out so that their shortcuts
        // still reach the menu's commands.
        const bool plain = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
        if (plain && text.size() == 1 && text[0].isPrint()) {
            const int row = core_.JumpToInitial(text.toStdString(), CurrentRow());
            // A negative row means that nothing matched, and the current row stays. The key is
            // consumed in both cases, so the table's own keyboard search does not run as well.
            if (row >= 0) SetCurrentRow(row);
            return true;
        }
    } else if (watched == sgKundeListe->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::RightButton) {
            // The press is consumed, so a right click does not move the current row. The menu's
            // commands act on the row that was current before.
            PopupMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        const QModelIndex index = sgKundeListe->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == 0) {
            // This press is not consumed here but passed on, so the table can still make the
            // clicked row current.
            core_.ToggleMark(index.row());
            RefreshMarks();
        }
    } else if (watched == PopupMenu && e->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        if (QAction* a = PopupMenu->activeAction())
            OpenHelp(a->property(kHelpContextProperty).toInt());
        // F1 is consumed even when no command is highlighted.
        return true;
    }
    return TfGABaseDialog::eventFilter(watched, e);
}

void TfKundeValg::resizeEvent(QResizeEvent* e) {
    TfGABaseDialog::resizeEvent(e);
    PlaceBottomButtons();
}

void TfKundeValg::PlaceBottomButtons() {
    // (41 - 25) / 2 gives 8 pixels above and below the buttons.
    const int top = (kListBottomHeight - kListButtonHeight) / 2;
    OKBtn->move(8, top);
    CancelBtn->move(88, top);
    // isVisibleTo() is used because this also runs before the window is shown, when isVisible()
    // would be false for each button. With Annuller hidden, the help button takes its place at 88.
    HelpBtn->move(CancelBtn->isVisibleTo(this) ? 168 : 88, top);
    // Measured from the right edge: in a panel 600 pixels wide the 75-pixel button starts at 509,
    // which leaves 16 free.
    MenuBtn->move(pnBottom->width() - MenuBtn->width() - 16, top);
}

// ---- the port

QtCustomerListWindow::QtCustomerListWindow(const CustomerListArgs& args)
    : window_(std::make_unique<TfKundeValg>(ProgramMainWindow(), args)) {}

void QtCustomerListWindow::AttachMainWindow() {
    // The file history and the start dialog are what the archive commands update; the window
    // keeps no link of its own until those commands come.
}

void QtCustomerListWindow::CentreOnMainForm() {
    CentreOverMainForm(window_.get());
}

void QtCustomerListWindow::PrepareList(int kind, int year, const std::string& yearDigit,
                                       const std::string& taxProgramTitle) {
    window_->PrepareList(kind, year, yearDigit, taxProgramTitle);
}

void QtCustomerListWindow::ShowModal(const CustomerListButtons& buttons) {
    TfKundeValg& w = *window_;
    // These texts replace the ones PrepareList() set for the mode, so the caller has to pass
    // captions that fit the list being shown.
    w.OKBtn->setText(QString::fromStdString(buttons.Ok));
    w.CancelBtn->setText(QString::fromStdString(buttons.Cancel));
    w.HelpBtn->setText(QString::fromStdString(buttons.Help));
    w.MenuBtn->setText(QString::fromStdString(buttons.Menu));
    SetHelpContext(w.MenuBtn, buttons.MenuHelpContext);
    // The dialog's result is not returned.
    w.exec();
}

// The install members receive the addresses of this object and of its own members, so the object
// has to stay in place for as long as those are in use.
QtCustomerListWindows::QtCustomerListWindows()
    : installProgress_(&progress_),
      installChooser_(&chooser_),
      installKeptChooser_(&keptChooser_),
      installDeleteDialog_(&deleteDialog_),
      installWindows_(this) {}

std::unique_ptr<CustomerListWindow> QtCustomerListWindows::Create(const CustomerListArgs& args) {
    // Each call builds a new window, which belongs to the caller.
    return std::make_unique<QtCustomerListWindow>(args);
}

}  // namespace lyro::app
