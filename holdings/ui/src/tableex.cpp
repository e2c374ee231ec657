// The grid on QTableView (see tableex.h): the view state, the push of the manager's layout,
// keys and mouse forwarded to the manager's hooks, and the program's look.
#include "holdings/ui/tableex.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <array>

#include "app/ui/commonui.h"
#include "holdings/core/tablemanager.h"
#include "holdings/ui/src/sheetparts.h"
#include "print/qt/qtcanvas.h"
#include "store/util/utf8.h"
#include "window/build.h"

namespace lyro::holdings {

TOvcTableEx::TOvcTableEx(QWidget* parent) : QTableView(parent) {
    model_ = new SheetModel(this);
    // The model is constructed without a parent, so it is given one here and is deleted together
    // with the grid.
    model_->setParent(this);
    delegate_ = new SheetDelegate(this);
    header_ = new SheetHeader(this);
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(delegate_);
    // Tab leaves the grid for the next control, as it leaves any field; the arrows move
    // between the cells, and Tab in a cell's editor stores the value.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Qt's style would otherwise impose a smallest section size, and the manager's narrower rows
    // and columns would come out larger than planned.
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(19);
    // Per-pixel scrolling makes a scroll bar value a pixel offset; SetTopRow and SetLeftCol rely
    // on this when they pass section positions.
    setVerticalScrollMode(ScrollPerPixel);
    setHorizontalScrollMode(ScrollPerPixel);
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setWordWrap(true);
}

TOvcTableEx::~TOvcTableEx() {
    // The manager may outlive the grid for a moment; the grid no longer answers it.
    TabMan = nullptr;
}

// Links both ways: the grid reads lines and columns from the manager, and the manager calls back
// into the grid. The grid does not own the manager.
void TOvcTableEx::Bind(TTableManager& manager) {
    TabMan = &manager;
    manager.SetOvcTable(this);
}

bool TOvcTableEx::Editing() const {
    return delegate_->OpenEditor() != nullptr;
}

int TOvcTableEx::HeaderHeight() const {
    if (TabMan != nullptr && TabMan->LineCount() > 0) return TabMan->Line(0).RowHeight;
    return TabMan != nullptr ? TabMan->DefaultLineHeight() : 19;
}

// Works from the manager's row heights and not from the scroll bar's present state, so the answer
// holds even before the layout is pushed to the view. For example, an inner height of 200 and a
// header of 19 leave 181; ten rows of 19 need 190, so the width of the scroll bar is taken off.
int TOvcTableEx::ClientWidth() const {
    // The width inside the frame, less the vertical scroll bar when the shown rows need it.
    const QRect inside = contentsRect();
    int width = inside.width();
    if (TabMan == nullptr) return width;
    const long long rows = TabMan->ShownRowsHeight();
    const int room = inside.height() - HeaderHeight();
    if (rows > room && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return width;
}

// A switch and not a counter: a second call with the same value does nothing, and the first call
// with true ends the pause however many calls with false came before.
void TOvcTableEx::SetAllowRedraw(bool on) {
    if (on == allowRedraw_) return;
    allowRedraw_ = on;
    if (!on) {
        setUpdatesEnabled(false);
        return;
    }
    // The layout is pushed while updates are still off, so that the row and column changes appear
    // in one repaint.
    PushState();
    setUpdatesEnabled(true);
    viewport()->update();
    header_->viewport()->update();
}

// While redrawing is off only the mark is set; SetAllowRedraw(true) then does the push.
void TOvcTableEx::LayoutChanged() {
    dirty_ = true;
    if (allowRedraw_) {
        PushState();
        viewport()->update();
    }
}

void TOvcTableEx::PushState() {
    if (TabMan == nullptr || !dirty_) return;
    // Cleared before the work, so that a change reported during the push marks the layout again
    // and is not lost.
    dirty_ = false;
    const int rows = std::max(TabMan->LineCount() - 1, 0);
    const int cols = TabMan->ColCount();
    // This shorter path needs the same columns and at least one row both before and after. Going
    // to or from an empty sheet takes the reset below.
    if (cols == model_->columnCount() && rows != model_->rowCount() && model_->rowCount() > 0 &&
        rows > 0) {
        // A sheet that gained or lost lines: rows come and go at the end and the others keep
        // their heights and hidden states in the view, so that only the rows that differ from
        // the lines are pushed below (after a reset each hidden row of a large sheet would be
        // hidden again, one by one). The editor, the current cell and the selection go as
        // with a reset.
        delegate_->Close(false);
        const int before = model_->rowCount();
        model_->SetRowCount(rows);
        // Qt's reset clears the current cell and the selection without emitting signals, so the
        // ActiveCellMoving hook does not run here.
        selectionModel()->reset();
        shownHeights_.resize(rows);
        shownHidden_.resize(rows);
        // Reads the view's own state for the added rows only. From 10 to 14 rows it visits rows 10
        // to 13; when rows were removed the loop does not run.
        for (int r = before; r < rows; ++r) {
            shownHeights_[r] = rowHeight(r);
            shownHidden_[r] = char(isRowHidden(r));
        }
        model_->Changed();
    } else if (rows != model_->rowCount() || cols != model_->columnCount()) {
        // The editor is closed without storing before the model changes, because its cell index
        // would not survive the reset.
        delegate_->Close(false);
        model_->Reset(rows, cols);
        // What the view shows after a reset: rows at their default height, while columns may
        // keep the widths they had before; read them rather than assume them.
        shownHeights_.resize(rows);
        shownHidden_.resize(rows);
        for (int r = 0; r < rows; ++r) {
            shownHeights_[r] = rowHeight(r);
            shownHidden_[r] = char(isRowHidden(r));
        }
        shownWidths_.resize(cols);
        shownColHidden_.resize(cols);
        for (int c = 0; c < cols; ++c) {
            shownWidths_[c] = columnWidth(c);
            shownColHidden_[c] = char(isColumnHidden(c));
        }
    } else {
        // Same shape as before: the cells are only reported as changed, which leaves the selection
        // and the current cell in place.
        model_->Changed();
    }
    // Each size and hidden state is compared with the remembered one, and the view is touched only
    // where they differ. This matters on large sheets, where every setRowHeight or setRowHidden
    // call costs time. Code that resizes a row past these lists would leave them out of step with
    // the view.
    for (int r = 0; r < rows; ++r) {
        const TLine& line = TabMan->Line(r + 1);
        if (shownHeights_[r] != line.RowHeight) {
            setRowHeight(r, line.RowHeight);
            shownHeights_[r] = line.RowHeight;
        }
        if (shownHidden_[r] != char(line.Hidden)) {
            setRowHidden(r, line.Hidden);
            shownHidden_[r] = line.Hidden;
        }
    }
    for (int c = 0; c < cols; ++c) {
        const TColProperty& col = TabMan->ColProperty(c);
        if (shownWidths_[c] != col.GridWidth) {
            setColumnWidth(c, col.GridWidth);
            shownWidths_[c] = col.GridWidth;
        }
        if (shownColHidden_[c] != char(col.Hidden)) {
            setColumnHidden(c, col.Hidden);
            shownColHidden_[c] = col.Hidden;
        }
    }
    header_->setFixedHeight(HeaderHeight());
    // Lets Qt place the headers and work out the scroll ranges again from the new sizes.
    updateGeometries();
}

int TOvcTableEx::ActiveRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int TOvcTableEx::ActiveCol() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : noIndexCol_;
}

void TOvcTableEx::SetActiveCell(int row, int col) {
    if (row < LockedRows()) {
        // The header row holds no active cell: no current index, an open editor dropped.
        StopEditing(false);
        noIndexCol_ = col;
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    setCurrentIndex(model_->index(row - 1, col));
}

// The line at the upper edge of the viewport, even if it is partly scrolled away. When rowAt finds
// no row there (-1), the first line below the header is given.
int TOvcTableEx::TopRow() const {
    const int r = rowAt(0);
    return r < 0 ? LockedRows() : r + 1;
}

void TOvcTableEx::SetTopRow(int row) {
    if (row <= LockedRows()) {
        verticalScrollBar()->setValue(0);
        return;
    }
    // A section position is the row's distance in pixels from the top of the contents, which is
    // the unit of the scroll bar here. Qt limits the value, so a row near the end may not reach
    // the top.
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(row - 1));
}

int TOvcTableEx::LeftCol() const {
    // columnAt gives -1 when no column lies at the left edge; that is turned into column 0.
    return std::max(columnAt(0), 0);
}

void TOvcTableEx::SetLeftCol(int col) {
    horizontalScrollBar()->setValue(col <= 0 ? 0 : horizontalHeader()->sectionPosition(col));
}

// Header lines are no part of the model, so their cells have no index to update; the whole header
// is repainted instead.
void TOvcTableEx::InvalidateCell(int row, int col) {
    if (row < LockedRows())
        header_->viewport()->update();
    else
        update(model_->index(row - 1, col));
}

void TOvcTableEx::InvalidateAll() {
    viewport()->update();
    header_->viewport()->update();
}

// True means that no editor is left open, also when there was none. With keep, a refused value
// gives false and the editor stays, so callers must stop what they were doing, as the subgroup
// dialog's OK does.
bool TOvcTableEx::StopEditing(bool keep) {
    if (delegate_->OpenEditor() == nullptr) return true;
    if (keep && !delegate_->Commit()) return false;
    delegate_->Close(keep);
    return true;
}

// The measurements of one font, taken once: the advance of each character below 256 and the line
// height. TextHeight can then add up short texts without asking the font engine.
struct TOvcTableEx::FontMeasure {
    TFont key;
    QFont font;
    QFontMetrics metrics;
    std::array<int, 256> advances{};
    int lineHeight = 0;  // asked once: each asking goes through the font engine
    FontMeasure(const TFont& f, const QFont& qf) : key(f), font(qf), metrics(qf) {
        for (int c = 0; c < 256; ++c) advances[c] = metrics.horizontalAdvance(QChar(c));
        lineHeight = metrics.height();
    }
};

// Finds the font's entry or makes it at first use. Name, size and bold are the parts the QFont is
// built from, so they are also the key. The entries are held by pointer, so a reference handed out
// stays valid when the list grows.
const TOvcTableEx::FontMeasure& TOvcTableEx::MeasureOf(const TFont& font) const {
    for (const auto& m : fonts_)
        if (m->key.Name == font.Name && m->key.Size == font.Size && m->key.Bold == font.Bold)
            return *m;
    QFont f(SubstituteFontFamily(font.Name));
    f.setPointSize(font.Size);
    f.setBold(font.Bold);
    fonts_.push_back(std::make_unique<FontMeasure>(font, f));
    return *fonts_.back();
}

// Gives the height a text needs in the given width. The short way handles the common one-line
// text; line breaks, tabs, characters from 256 up and texts close to the width are laid out by Qt.
int TOvcTableEx::TextHeight(const std::string& text, int width, const TFont& font, int alignment,
                            bool wrap) const {
    const FontMeasure& m = MeasureOf(font);
    // A text of plain characters whose advances leave room to spare is one line; the sum
    // stands in for laying the text out (kerning moves it by far less than the spare room).
    constexpr int kSpare = 4;
    int sum = 0;
    bool plain = true;
    // NextCodePoint moves i forward itself, as a character may take several bytes. The loop ends
    // at the first character that is not plain, since the sum is then of no use.
    for (std::size_t i = 0; i < text.size() && plain;) {
        const char32_t u = utf8::NextCodePoint(text, i);
        if (u >= 256 || u == U'\n' || u == U'\t' || u == U'\r')
            plain = false;
        else
            sum += m.advances[u];
    }
    // With a width of 100 a sum of 96 is still taken as one line, while 97 goes on to the full
    // layout. An empty text has the sum 0 and gets one line's height when the width is at least 4.
    if (plain && sum + kSpare <= width) return m.lineHeight;
    const QString s = QString::fromStdString(text);
    int flags = Qt::TextExpandTabs | (alignment == taRight    ? Qt::AlignRight
                                      : alignment == taCenter ? Qt::AlignHCenter
                                                              : Qt::AlignLeft);
    if (wrap) flags |= Qt::TextWordWrap;
    // The rectangle is made very tall so that only the width limits the text.
    return m.metrics.boundingRect(QRect(0, 0, width, 1 << 20), flags, s).height();
}

// Offers the key first to the hook, then to the manager, and last to Qt. While a cell editor is
// open, or without a manager, Qt gets it at once. A key that VirtualKeyOf does not know goes
// straight to Qt, which may open an editor with it.
void TOvcTableEx::keyPressEvent(QKeyEvent* e) {
    if (TabMan == nullptr || state() == EditingState) {
        QTableView::keyPressEvent(e);
        return;
    }
    std::uint16_t key = VirtualKeyOf(*e);
    const TShiftState shift = ShiftOf(e->modifiers());
    if (key != 0) {
        if (hooks_.KeyDown) hooks_.KeyDown(key, shift);
        // The hook takes a key over by setting it to 0; the manager then does not see it, and the
        // test below ends the handling.
        if (key != 0) TabMan->CellKeyDown(key, shift);
        if (key == 0) {
            e->accept();
            return;
        }
        if (key == 32 && e->modifiers() == Qt::NoModifier &&
            delegate_->ToggleCheckBox(currentIndex())) {
            // Space ticks the focused check box as a click does.
            e->accept();
            return;
        }
        if (key == 13) {
            // Enter is the grid's edit command: edit the active cell when it may be edited.
            const QModelIndex i = currentIndex();
            // Passing AllEditTriggers makes the edit override treat this as an asked-for edit
            // whatever the grid's triggers are, so BeginEdit can still refuse it. Enter is
            // accepted even on a read-only cell and does not reach Qt's own handling.
            if (i.isValid() && (model_->flags(i) & Qt::ItemIsEditable)) edit(i, AllEditTriggers, e);
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

// The manager also sees the release of a key, but not while an editor is open. Qt handles the
// release in either case.
void TOvcTableEx::keyReleaseEvent(QKeyEvent* e) {
    if (TabMan != nullptr && state() != EditingState) {
        std::uint16_t key = VirtualKeyOf(*e);
        if (key != 0) TabMan->CellKeyUp(key, ShiftOf(e->modifiers()));
    }
    QTableView::keyReleaseEvent(e);
}

// Qt goes first, so the current cell has already moved when the hook and the manager hear of the
// press.
void TOvcTableEx::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    if (TabMan == nullptr) return;
    // Grid coordinates count the header row from the top.
    const QPoint p = e->position().toPoint();
    // Measures from the left edge of the leftmost visible column, not from the viewport. If that
    // column starts at 150 and the view is scrolled to 170, a press at 10 gives 10 + 170 - 150 =
    // 30.
    const int x = p.x() + horizontalOffset() - horizontalHeader()->sectionPosition(LeftCol());
    const int top = TopRow() - 1;
    // The same for the height, with the header added on top. With a header of 19, a top row
    // starting at 38 and a scroll offset of 45, a press at 5 gives 19 + 5 + 45 - 38 = 31. The
    // range test avoids asking for the position of a row that does not exist.
    const int y =
        HeaderHeight() + p.y() + verticalOffset() -
        (top >= 0 && top < model_->rowCount() ? verticalHeader()->sectionPosition(top) : 0);
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 3;
    const TShiftState shift = ShiftOf(e->modifiers(), e->buttons());
    if (hooks_.MouseDown) hooks_.MouseDown(button, shift, x, y);
    TabMan->CellMouseDown(button, shift, x, y);
}

void TOvcTableEx::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    // Counts as a click only when the button is released over the current cell. A release on empty
    // ground gives an invalid index, which would equal an invalid current index, hence the second
    // test.
    if (TabMan != nullptr && indexAt(e->position().toPoint()) == currentIndex() &&
        currentIndex().isValid())
        TabMan->CellClick();
}

void TOvcTableEx::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    if (OnResize) OnResize(this);
}

// Tells the hook which cell is becoming active and lets it change row and column. When it does,
// the grid moves on to the cell the hook chose.
void TOvcTableEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (moving_ || !hooks_.ActiveCellMoving || !current.isValid()) return;
    int row = current.row() + 1, col = current.column();
    const int wantRow = row, wantCol = col;
    hooks_.ActiveCellMoving(0, row, col);
    if (row != wantRow || col != wantCol) {
        // SetActiveCell leads back into this method; the flag keeps the hook from being asked
        // again about its own choice.
        moving_ = true;
        SetActiveCell(row, col);
        moving_ = false;
    }
}

bool TOvcTableEx::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Qt calls edit for events that need not open an editor. The hook is asked only when the
    // trigger is switched on, the cell is editable and no editor is open, so BeginEdit is not run
    // for a plain move or click.
    const bool asked = trigger == AllEditTriggers || (editTriggers() & trigger);
    if (asked && TabMan != nullptr && index.isValid() &&
        (model_->flags(index) & Qt::ItemIsEditable) && state() != EditingState) {
        bool allow = true;
        if (hooks_.BeginEdit) hooks_.BeginEdit(index.row() + 1, index.column(), allow);
        // A refusal returns before Qt is called, so no editor is made.
        if (!allow) return false;
    }
    return QTableView::edit(index, trigger, event);
}

// --- the look ---

TOvcTableEx* FillWithGrid(QWidget* panel, const char* frameName, const char* gridName,
                          QFrame*& frame) {
    // The panel must not have a layout yet, as a widget takes only one. The grid is returned, and
    // the frame around it is handed back through the reference.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = Named(new TOvcTableEx(panel), gridName);
    frame = PanelAround(panel, frameName, grid);
    layout->addWidget(frame);
    return grid;
}

// Makes the two menu entries and also gives them to the panel, handing both back through the
// references.
void AddExpandActions(QWidget* panel, QMenu* menu, QAction*& expand, QAction*& collapse) {
    expand = MenuAction(panel, menu, "miUdfold", QStringLiteral("&Udfold alle"));
    collapse = MenuAction(panel, menu, "miSammenfold", QStringLiteral("&Sammenfold alle"));
    expand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    collapse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    for (QAction* a : {expand, collapse}) {
        // The shortcuts work while the focus is in the panel or one of its children, so several
        // panels in one window can use the same keys. For this the actions must belong to the
        // panel and not just to the menu.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        panel->addAction(a);
    }
}

// Sets frame, colours, grid lines and focus policy. The sections are fixed, so the user cannot
// drag them away from the sizes the manager planned.
void SetTableLook(TOvcTableEx* Grid, bool RowHighlight) {
    Grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    Grid->setLineWidth(1);
    // The area outside the cells in the button face colour; the cells paint their own.
    QPalette pal = Grid->palette();
    pal.setColor(QPalette::Base, app::ButtonFaceColour());
    pal.setColor(QPalette::Window, app::ButtonFaceColour());
    Grid->setShowGrid(true);
    Grid->setGridStyle(Qt::SolidLine);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->SetRowHighlight(RowHighlight);
    // With row highlight whole rows are selected, in the tooltip colours. Both the active and the
    // inactive group are set, so the row looks the same when the focus is elsewhere.
    if (RowHighlight) {
        Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Highlight,
                         QApplication::palette().color(QPalette::ToolTipBase));
            pal.setColor(group, QPalette::HighlightedText,
                         QApplication::palette().color(QPalette::ToolTipText));
        }
    }
    Grid->setPalette(pal);
    Grid->setFocusPolicy(Qt::StrongFocus);
    // The first tab stop of its window.
    if (QWidget* first = Grid->window()->nextInFocusChain(); first != nullptr && first != Grid) {
        QWidget::setTabOrder(Grid, first);
    }
}

// Turns a colour number into a Qt colour. A plain colour has red in its lowest byte, then green,
// then blue: 0x102030 gives red 48, green 32 and blue 16. A system colour is looked up when asked
// for, so it follows the application's current palette; one not listed gets the window colour.
QColor SheetColour(TColor colour) {
    if (!IsSystemColor(colour))
        return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    const QPalette pal = QApplication::palette();
    switch (colour) {
        case clWindow:
            return app::WindowColour();
        case clBtnFace:
            return app::ButtonFaceColour();
        case clWindowText:
            return pal.color(QPalette::Text);
        case clBtnText:
            return pal.color(QPalette::ButtonText);
        case clBtnShadow:
            return pal.color(QPalette::Mid);
        case clActiveCaption:
            return pal.color(QPalette::Active, QPalette::Highlight);
        case clCaptionText:
            return pal.color(QPalette::Active, QPalette::HighlightedText);
        case clHighlight:
            return pal.color(QPalette::Highlight);
        case clHighlightText:
            return pal.color(QPalette::HighlightedText);
        case clGrayText:
            return pal.color(QPalette::Disabled, QPalette::Text);
        case clInfoBk:
            return pal.color(QPalette::ToolTipBase);
        case clInfoText:
            return pal.color(QPalette::ToolTipText);
        default:
            return pal.color(QPalette::Window);
    }
}

// Translates a Qt key to the Windows virtual key code that the hooks and the manager work with.
// Digits, letters and F1 to F12 lie in unbroken runs in both sets, so an offset is enough: F5 is
// 112 + 4 = 116. The answer 0 means a key without a translation, which is also the mark for a key
// already handled.
std::uint16_t VirtualKeyOf(const QKeyEvent& e) {
    const int k = e.key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return std::uint16_t('0' + (k - Qt::Key_0));
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return std::uint16_t('A' + (k - Qt::Key_A));
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return std::uint16_t(112 + (k - Qt::Key_F1));
    switch (k) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        // Qt reports the same key for plus on the main block and on the keypad, so both give one
        // code here; the same goes for minus.
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        default:
            return 0;
    }
}

// Gathers the modifier keys and the left mouse button into one set of flags. Other mouse buttons
// leave no flag; a press reports its button separately.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    if (buttons & Qt::LeftButton) s |= ssLeft;
    return s;
}

}  // namespace lyro::holdings
