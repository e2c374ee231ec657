// The grid's model, cell painting, editors and header (see sheetparts.h).
#include "holdings/ui/src/sheetparts.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QTimer>

#include "app/ui/commonui.h"
#include "app/ui/picturefield.h"
#include "app/ui/treeanc.h"
#include "holdings/ui/tableex.h"
#include "print/qt/qtcanvas.h"

namespace lyro::holdings {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QFont SheetFont(const TFont& f) {
    QFont font(SubstituteFontFamily(f.Name));
    font.setPointSize(f.Size);
    font.setBold(f.Bold);
    return font;
}

// An alignment other than taRight or taCenter counts as left. Text without the wrap flag still
// breaks at its own line feeds, as no single-line flag is set.
int TextFlags(int alignment, bool wrap) {
    int flags = Qt::AlignTop | Qt::TextExpandTabs;
    flags |= alignment == taRight    ? Qt::AlignRight
             : alignment == taCenter ? Qt::AlignHCenter
                                     : Qt::AlignLeft;
    if (wrap) flags |= Qt::TextWordWrap;
    return flags;
}

// TRect's right and bottom lie just outside the area, while QRect's corners lie inside it. Left 0
// and Right 10 become columns 0 to 9, still 10 wide.
QRect ToQRect(const TRect& r) {
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

// The glyphs: a 12 x 12 box with a plus or minus, a 14 x 14 button with three dots.
void PaintGlyph(QPainter* p, TGlyph glyph, int x, int y, const QPalette& palette) {
    if (glyph == TGlyph::None) return;
    const bool disabled = glyph == TGlyph::DisabledPlus || glyph == TGlyph::DisabledMinus ||
                          glyph == TGlyph::DisabledDot;
    const QColor ink = disabled ? palette.color(QPalette::Disabled, QPalette::Text)
                                : palette.color(QPalette::Text);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    if (glyph == TGlyph::Dot || glyph == TGlyph::DisabledDot) {
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, hence the minus one: a size of 14 gives a 13 wide box and a 14 pixel outline.
        const QRect box(x, y, kButtonGlyphSize - 1, kButtonGlyphSize - 1);
        p->fillRect(box, palette.color(QPalette::Button));
        p->setPen(palette.color(QPalette::Dark));
        p->drawRect(box);
        p->setPen(Qt::NoPen);
        p->setBrush(ink);
        // The dots are single pixels at x + 3, x + 6 and x + 9. The pen is off because an outline
        // would make each one larger.
        for (int i = 0; i < 3; ++i) p->drawRect(x + 3 + i * 3, y + 9, 1, 1);
    } else {
        // With a size of 12 the box is 9 wide, its outline 10 pixels, which leaves one pixel free
        // on each side.
        const QRect box(x + 1, y + 1, kExpandGlyphSize - 3, kExpandGlyphSize - 3);
        p->fillRect(box, palette.color(QPalette::Base));
        p->setPen(palette.color(QPalette::Dark));
        p->drawRect(box);
        p->setPen(ink);
        const int cx = box.center().x(), cy = box.center().y();
        p->drawLine(box.left() + 2, cy, box.right() - 2, cy);
        if (glyph == TGlyph::Plus || glyph == TGlyph::DisabledPlus)
            p->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
    }
    p->restore();
}

}  // namespace

// --- the model ---

TTableManager* SheetModel::Manager() const {
    return grid_->TabMan;
}

// Only display and edit text are answered. Colours, fonts and alignment reach the screen through
// the delegate's paint plan, not through model roles.
QVariant SheetModel::data(const QModelIndex& index, int role) const {
    TTableManager* m = Manager();
    if (m == nullptr || !index.isValid()) return {};
    const int line = index.row() + 1;
    TCell* cell = m->TryGetCell(line, index.column());
    if (cell == nullptr) return {};
    if (role == Qt::DisplayRole) {
        if (cell->CellDef->CellType() == csComboBox) {
            const TDropDownValueList& list = cell->CellDef->DropDownValues();
            // An index outside the list, such as -1 for no choice, shows as blank.
            return cell->ItemIndex >= 0 && cell->ItemIndex < list.Count()
                       ? Q(list[cell->ItemIndex].Text)
                       : QString();
        }
        return Q(m->GetCellText(*cell));
    }
    if (role == Qt::EditRole) return Q(m->GetEditText(line, index.column()));
    return {};
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TTableManager* m = Manager();
    if (m != nullptr && index.isValid() && m->CellEditable(index.row() + 1, index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// False means the manager refused the text: the hook does not run and no change is signalled.
// Commit passes that answer on, which keeps the editor open.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TTableManager* m = Manager();
    if (m == nullptr || role != Qt::EditRole || !index.isValid()) return false;
    const int line = index.row() + 1;
    if (!m->StoreEditText(line, index.column(), value.toString().toStdString())) return false;
    // The hook runs before dataChanged, so whatever it alters in this cell is in place when the
    // view repaints.
    if (grid_->Hooks().DoneEdit) grid_->Hooks().DoneEdit(line, index.column());
    emit dataChanged(index, index);
    return true;
}

void SheetModel::Reset(int rows, int cols) {
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    endResetModel();
}

// Adds or removes rows at the end, so the view can keep its selection and current cell, which
// Reset would drop. Going from 3 to 5 rows inserts rows 3 to 4, as Qt counts the last row in; an
// equal count signals nothing.
void SheetModel::SetRowCount(int rows) {
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
    }
}

// --- painting ---

void PaintCellPlan(QPainter* p, const TCellPaint& plan, const QRect& rect,
                   const QPalette& palette) {
    // Background and text have separate highlight flags, so a cell can take one highlight colour
    // without the other.
    const TCellAttributes& a = plan.Attributes;
    const QColor background =
        a.GridHighlight ? palette.color(QPalette::Highlight) : SheetColour(a.Color);
    const QColor text =
        a.GridHighlightText ? palette.color(QPalette::HighlightedText) : SheetColour(a.TextColor);
    p->save();
    p->fillRect(rect, background);
    p->setFont(SheetFont(a.Font));
    p->setPen(text);
    // The clip keeps long text and the glyph from spilling into neighbouring cells.
    p->setClipRect(rect);
    p->drawText(ToQRect(plan.TextRect), TextFlags(plan.Alignment, plan.Wrap), Q(plan.Text));
    PaintGlyph(p, plan.Glyph, plan.GlyphLeft, plan.GlyphTop, palette);
    p->restore();
}

SheetDelegate::SheetDelegate(TOvcTableEx* grid) : QStyledItemDelegate(grid), grid_(grid) {}

// A faulty cell would fail again at each repaint, so only the first fault is passed on. The timer
// holds it back until painting is over, as opening a window in the middle of a paint could start
// another paint. With grid_ as context, the call is dropped if the grid is gone by then.
void SheetDelegate::ReportFault(const std::string& message) const {
    if (faultShown_) return;
    faultShown_ = true;
    QTimer::singleShot(0, grid_, [message] { app::HandleUncaught(ETableManager(message)); });
}

// The active cell of a grid that has the keys gets a dotted frame: the active row's
// colours are the same with and without the focus, so without it an operator cannot see that
// the keys go to the grid.
static void PaintFocusFrame(QPainter* painter, const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_HasFocus)) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The frame sits one pixel inside the cell: for a cell 20 wide the rectangle is 17 and its
    // outline covers pixels 1 to 18.
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

void SheetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr) return;
    const int line = index.row() + 1;
    const QRect r = option.rect;
    try {
        const auto plan = m->PlanCellPaint(line, index.column(),
                                           {r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        if (!plan) return;
        TCell& cell = m->GetCell(line, index.column());
        const TCellStyle type = cell.CellDef->CellType();
        if (type == csCheckBox || type == csComboBox) {
            // These draw themselves: the background, then the box or the chosen entry's text.
            TCellPaint own = *plan;
            // The text comes from the model, which turns the item index into the entry's text. A
            // check box gets no text, as its indicator is drawn below.
            own.Text =
                type == csComboBox ? index.data(Qt::DisplayRole).toString().toStdString() : "";
            own.Glyph = TGlyph::None;
            PaintCellPlan(painter, own, r, option.palette);
            if (type == csCheckBox) {
                QStyleOptionButton box;
                const int size = 13;
                box.rect = QRect(r.center().x() - size / 2, r.center().y() - size / 2, size, size);
                auto* p = std::get_if<std::uint8_t*>(&cell.Data);
                // A missing byte counts as 0, which is off.
                const int state = p != nullptr && *p != nullptr ? **p : 0;
                box.state = (state == 1   ? QStyle::State_On
                             : state == 2 ? QStyle::State_NoChange
                                          : QStyle::State_Off) |
                            (cell.Enabled ? QStyle::State_Enabled : QStyle::State_None);
                QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
            }
            PaintFocusFrame(painter, option);
            return;
        }
        PaintCellPlan(painter, *plan, r, option.palette);
        PaintFocusFrame(painter, option);
    } catch (const std::exception& e) {
        // Exceptions must not pass out into Qt's paint code, so a failing cell is left blank and
        // reported.
        painter->fillRect(r, option.palette.color(QPalette::Base));
        ReportFault(e.what());
    }
}

QWidget* SheetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr) return nullptr;
    TCell* cell = m->TryGetCell(index.row() + 1, index.column());
    if (cell == nullptr) return nullptr;
    const TCellDef& def = *cell->CellDef;
    QWidget* editor = nullptr;
    if (def.CellType() == csComboBox) {
        auto* combo = new QComboBox(parent);
        // Only the position is exchanged with the cell, and data() looks that index up in
        // DropDownValues, so both lists have to run in the same order.
        for (const std::string& item : def.GridCell().Items) combo->addItem(Q(item));
        editor = combo;
    } else if (def.CellType() == csCheckBox) {
        return nullptr;  // toggled in place
    } else if (def.DataType() == dtDate) {
        auto* date = new QLineEdit(parent);
        // Dates are tested before the picture mask, so a date cell gets this editor even if it has
        // one. The dashes belong to the editor's text, so a full date is stored as, say,
        // 31-12-1999.
        date->setInputMask(QStringLiteral("99-99-9999"));
        editor = date;
    } else if (def.DataType() == dtText || def.GetPictureMask().empty()) {
        auto* text = new QLineEdit(parent);
        // A MaxLength of zero or less means no limit of its own, and kMaxCellText applies.
        const int limit =
            def.GridCell().MaxLength > 0 ? def.GridCell().MaxLength : int(kMaxCellText);
        text->setMaxLength(limit);
        if (def.Alignment() == taRight) text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor = text;
    } else {
        auto* field = new app::TOvcPictureFieldEx(parent);
        field->SetPictureMask(def.GetPictureMask());
        field->DecimalPlaces = def.GridCell().DecimalPlaces;
        field->SetRightAligned(def.GridCell().RightAlign);
        field->SelectAllOnFocus = false;  // the view selects it; a typed first key stays
        editor = field;
    }
    editor->setFont(SheetFont(def.Font));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, app::WindowColour());
    editor->setPalette(pal);
    editor->setAutoFillBackground(true);
    // Commit, Close and eventFilter work on this remembered editor and index, so just the latest
    // editor is tracked.
    editor_ = editor;
    editIndex_ = index;
    return editor;
}

void SheetDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // Cleared before CellExit, so a Commit or Close called from there finds no open editor. The
    // comparison protects a newer editor when an older one is destroyed late.
    if (editor == editor_) editor_ = nullptr;
    if (grid_->TabMan != nullptr) grid_->TabMan->CellExit();
    QStyledItemDelegate::destroyEditor(editor, index);
}

void SheetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr) return;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (TCell* cell = m->TryGetCell(index.row() + 1, index.column()))
            combo->setCurrentIndex(cell->ItemIndex);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void SheetDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr) return;
    const int line = index.row() + 1;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // The combo edits the item index; done edit stores the entry's value.
        TCellPtr data = m->GetCellData(line, index.column());
        // The pointer leads straight to the stored index, so the old value is compared before it
        // is overwritten. CellChange is called only for a real change, but DoneEdit runs either
        // way.
        if (auto* p = std::get_if<std::int32_t*>(&data); p != nullptr && *p != nullptr) {
            const bool changed = **p != combo->currentIndex();
            **p = combo->currentIndex();
            if (changed) m->CellChange();
        }
        if (grid_->Hooks().DoneEdit) grid_->Hooks().DoneEdit(line, index.column());
        return;
    }
    if (auto* text = qobject_cast<QLineEdit*>(editor))
        model->setData(index, text->text(), Qt::EditRole);
}

void SheetDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QRect r = option.rect;
    if (TTableManager* m = grid_->TabMan) {
        TRect t{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        // The manager may adjust the rectangle, which goes there and back between Qt's inclusive
        // edges and TRect's exclusive ones.
        m->SizeCellEditor(index.row() + 1, index.column(), t);
        r = QRect(QPoint(t.Left, t.Top), QPoint(t.Right - 1, t.Bottom - 1));
    }
    editor->setGeometry(r);
}

bool SheetDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Check boxes have no editor, so releasing the mouse button changes them here; other cells get
    // false and go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease && ToggleCheckBox(index)) return true;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool SheetDelegate::ToggleCheckBox(const QModelIndex& index) {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr || !index.isValid()) return false;
    const int line = index.row() + 1;
    TCell* cell = m->TryGetCell(line, index.column());
    if (cell == nullptr || cell->CellDef->CellType() != csCheckBox ||
        !m->CellEditable(line, index.column()))
        return false;
    // Off and grey become on, on becomes off.
    auto* p = std::get_if<std::uint8_t*>(&cell->Data);
    if (p != nullptr && *p != nullptr) {
        **p = **p == 1 ? 0 : 1;
        if (grid_->Hooks().DoneEdit) grid_->Hooks().DoneEdit(line, index.column());
        // The byte was changed without going through setData, so no dataChanged is sent and the
        // cell has to be repainted by hand.
        grid_->viewport()->update(grid_->visualRect(index));
    }
    return true;
}

// True means nothing stands in the way of going on, and that includes having no open editor. Text
// goes directly to setData because setModelData drops its answer; a combo's choice cannot be
// refused.
bool SheetDelegate::Commit() {
    if (editor_ == nullptr) return true;
    auto* text = qobject_cast<QLineEdit*>(editor_);
    if (text == nullptr) {
        setModelData(editor_, grid_->model(), editIndex_);
        return true;
    }
    return grid_->model()->setData(editIndex_, text->text(), Qt::EditRole);
}

void SheetDelegate::Close(bool keep) {
    if (editor_ == nullptr) return;
    // Kept in a local because destroyEditor may clear editor_ while the signal is being handled.
    QWidget* editor = editor_;
    // The value is stored (or dropped) already; the view only closes the editor.
    emit closeEditor(editor, keep ? NoHint : RevertModelCache);
}

// Enter and Tab are handled here because the base filter would close the editor without regard to
// a refused value, and Tab would also move to the next cell. Here they store and stay in place.
// Other keys, Escape among them, go to the base class.
bool SheetDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && editor == editor_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
            key == Qt::Key_Backtab) {
            if (Commit()) Close(true);  // a refused value keeps the editor open
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// --- the header ---

SheetHeader::SheetHeader(TOvcTableEx* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionResizeMode(QHeaderView::Fixed);
    setHighlightSections(false);
    setSectionsClickable(false);
}

void SheetHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    TTableManager* m = grid_->TabMan;
    if (m == nullptr || m->LineCount() == 0) {
        painter->fillRect(rect, palette().color(QPalette::Button));
        return;
    }
    try {
        const auto plan = m->PlanCellPaint(
            0, logicalIndex, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
        if (plan) PaintCellPlan(painter, *plan, rect, palette());
    } catch (const std::exception&) {
        // A failing header section falls back to the plain bar, and unlike a cell it is not
        // reported.
        painter->fillRect(rect, palette().color(QPalette::Button));
    }
    // The cell lines of the header row.
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    // Each section draws just its right and bottom edges, so neighbouring sections share one line
    // instead of doubling it.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

}  // namespace lyro::holdings
