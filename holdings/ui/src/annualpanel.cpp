// The annual data panel: the grid on pPanel, the popup menu, F1 and the remembered position,
// forwarded to the sheet of holdings/core.
#include "holdings/ui/annualpanel.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QVariant>

#include "holdings/ui/tableex.h"
#include "window/basedlg.h"

namespace lyro::holdings {

namespace {

constexpr std::uint16_t kAnnualKeyF1 = 112;

}  // namespace

TfTabEAO::TfTabEAO(QWidget* parent) : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fTabEAO"));
    grid_ = FillWithGrid(this, "pPanel", "Grid", pPanel);

    pmOvcTable = new QMenu(this);
    pmOvcTable->setObjectName(QStringLiteral("pmOvcTable"));
    AddExpandActions(this, pmOvcTable, miUdfold, miSammenfold);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(grid_->viewport()->mapToGlobal(p)); });
    connect(miUdfold, &QAction::triggered, this, [this] { sheet_->ExpandAll(); });
    connect(miSammenfold, &QAction::triggered, this, [this] { sheet_->CollapseAll(); });

    // The grid's own handlers run after the manager's.
    SetTableLook(grid_, false);
    grid_->OnResize = [this](TOvcTableEx*) {
        if (sheet_ && sheet_->GridShown) manager_.FitColumns();
    };
    grid_->Hooks().KeyDown = [this](std::uint16_t& key, TShiftState) { TableHelpKey(key); };
    grid_->Hooks().ActiveCellMoving = [this](int, int& row, int& col) {
        sheet_->RememberTablePos(row, col);
    };
    grid_->Bind(manager_);
    sheet_ = std::make_unique<TAnnualSheet>(manager_, this, this);
}

TfTabEAO::~TfTabEAO() = default;

void TfTabEAO::SetBusinessObj(TBusinessObj* obj, std::uint8_t mode, std::int32_t param) {
    const QVariant view = property("AnnualMode");
    if (view.isValid()) sheet_->Mode = static_cast<std::uint8_t>(view.toInt());
    TfTreePnl::SetBusinessObj(obj, mode, param);
}

void TfTabEAO::ShowData() {
    TfTreePnl::ShowData();
    sheet_->ShowData(BusinessObj());
}

bool TfTabEAO::CommitData(bool silent, bool focusOnError) {
    TfTreePnl::CommitData(silent, focusOnError);
    bool ok = grid_->StopEditing(true);
    if (ok) {
        int field = -1;
        ok = ValidateFields(*BusinessObj(), {0}, 0, 0, silent, field);
    }
    if (!ok && focusOnError) grid_->setFocus();
    return ok;
}

void TfTabEAO::RefreshRows() {
    TfTreePnl::RefreshRows();
    sheet_->RefreshRows();
}

void TfTabEAO::TableHelpKey(std::uint16_t& key) {
    if (key != kAnnualKeyF1) return;
    // A mode without a topic of its own leaves the key to the window around the table.
    const int topic = sheet_->HelpContext();
    if (topic == 0) return;
    OpenHelp(topic);
    key = 0;
}

}  // namespace lyro::holdings
