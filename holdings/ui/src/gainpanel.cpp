// The gain result table's form: the grid on pTab, the hourglass around a showing, Escape.
#include "holdings/ui/gainpanel.h"

#include <QApplication>
#include <QFrame>

#include "domain/kunde.h"
#include "domain/zazbasis.h"
#include "holdings/core/ports.h"
#include "holdings/ui/tableex.h"
#include "window/waitcursor.h"

namespace lyro::holdings {

namespace {

// Shows the gain table for the business object's customer and the persons ticked. The constructor
// ties grid, cell manager and gain table together, and Escape reaches CloseOnEscape from both the
// grid and the manager. ShowData and the resize handler share FitEnabled.
constexpr std::uint16_t kKeyEscape = 27;

}  // namespace

TfTabRes::TfTabRes(QWidget* parent) : TfTreePnl(parent) {
    setObjectName(QStringLiteral("fTabRes"));
    grid_ = FillWithGrid(this, "pTab", "OvcTable", pTab);
    grid_->OnResize = [this](TOvcTableEx*) {
        if (FitEnabled) manager_.FitColumns();
    };
    grid_->Hooks().KeyDown = [this](std::uint16_t& key, TShiftState) { CloseOnEscape(key); };
    SetTableLook(grid_, false);
    grid_->Bind(manager_);
    table_ = std::make_unique<TGainTable>(manager_, this);
    manager_.OnClick = [this](TCell&, int row, int col) {
        if (col == 0) manager_.ToggleSubLines(row);
    };
    manager_.OnKeyDown = [this](TTableManager&, TCell*, int, int, std::uint16_t& key, TShiftState) {
        CloseOnEscape(key);
    };
}

TfTabRes::~TfTabRes() = default;

void TfTabRes::CloseOnEscape(std::uint16_t key) {
    // Both hooks may pass on the same key press; the visibility test keeps a form already closed
    // from closing again.
    if (key == kKeyEscape && isVisible()) close();
}

void TfTabRes::ShowData() {
    TfTreePnl::ShowData();
    const WaitCursor hourglass;
    // Off while the table fills, so a resize meanwhile fits no columns; without a customer it
    // stays off.
    FitEnabled = false;
    const TKunde* customer = GetOwnerKunde(BusinessObj());
    if (customer == nullptr) return;
    table_->ShowData(Mode, *customer, {Person1Checked(), Person2Checked()});
    FitEnabled = true;
}

bool TfTabRes::CommitData(bool silent, bool focusOnError) {
    TfTreePnl::CommitData(silent, focusOnError);
    // A cell editor that will not close fails the commit before anything is validated.
    if (!grid_->StopEditing(true)) return false;
    int field = -1;
    const bool ok = ValidateFields(*BusinessObj(), {0}, 0, 0, silent, field);
    if (!ok && focusOnError) grid_->setFocus();
    return ok;
}

}  // namespace lyro::holdings
