#pragma once
// The grid's private parts: the model over the manager's lines (model row r = line r + 1),
// the delegate that paints cells by the manager's plan and makes the editors, and the header
// that paints line 0.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "holdings/core/tablemanager.h"

namespace lyro::holdings {

class TOvcTableEx;

class SheetModel : public QAbstractTableModel {
  public:
    explicit SheetModel(TOvcTableEx* grid) : QAbstractTableModel(nullptr), grid_(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edited text through the manager's check; true when stored (then done edit runs).
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void Reset(int rows, int cols);
    // Rows added or taken away at the end; the others stay as the view shows them.
    void SetRowCount(int rows);
    void Changed() { emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1)); }

  private:
    TTableManager* Manager() const;
    TOvcTableEx* grid_;
    int rows_ = 0;
    int cols_ = 0;
};

// Paints a cell's plan in a rectangle (the cell's own coordinates are in the plan).
void PaintCellPlan(QPainter* painter, const TCellPaint& plan, const QRect& rect,
                   const QPalette& palette);

class SheetDelegate : public QStyledItemDelegate {
  public:
    explicit SheetDelegate(TOvcTableEx* grid);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QWidget* OpenEditor() const { return editor_; }
    // Toggles an editable check-box cell as a click does (off and grey become on, on becomes
    // off, then done edit); false when the cell is no editable check box.
    bool ToggleCheckBox(const QModelIndex& index);
    // Stores the open editor's value; false (the editor stays) when the value is refused.
    bool Commit();
    // Closes the open editor, storing (keep) or dropping its value.
    void Close(bool keep);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    // A drawing fault is shown once (from the event loop), not on every repaint.
    void ReportFault(const std::string& message) const;
    TOvcTableEx* grid_;
    mutable QWidget* editor_ = nullptr;
    mutable QModelIndex editIndex_;
    mutable bool faultShown_ = false;
};

class SheetHeader : public QHeaderView {
  public:
    explicit SheetHeader(TOvcTableEx* grid);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    TOvcTableEx* grid_;
};

}  // namespace lyro::holdings
