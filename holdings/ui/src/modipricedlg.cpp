// The modified-price dialog: the grid on pnlClient, OK's write-back, Cancel.
#include "holdings/ui/modipricedlg.h"

#include <QVBoxLayout>

#include "app/core/helppages.h"
#include "app/core/screen.h"
#include "domain/businessobjlist.h"
#include "holdings/ui/tableex.h"
#include "window/taborder.h"

namespace lyro::holdings {

TfTabModiLager::TfTabModiLager(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fTabModiLager"));
    resize(app::ScaleByDpi(320), app::ScaleByDpi(200));
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new TOvcTableEx(pnlClient);
    grid_->setObjectName(QStringLiteral("OvcTable"));
    layout->addWidget(grid_);
    grid_->OnResize = [this](TOvcTableEx*) {
        if (FitEnabled) manager_.FitColumns();
    };
    SetTableLook(grid_, false);
    grid_->Bind(manager_);
    sheet_ = std::make_unique<TModiPriceSheet>(manager_, this);
    setWindowTitle(QStringLiteral("Kurser til modificeret lagerprincip"));
    HelpContext = app::kModifiedPricesHelpContext;
    // No opener shows this dialog again for a next entry: "Ny" would only close it unsaved.
    pnNy->hide();
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

TfTabModiLager::~TfTabModiLager() = default;

void TfTabModiLager::Prepare() {
    RequireObject();
    FitEnabled = false;
    sheet_->Prepare(*static_cast<TBusinessObjList*>(BusinessObj()));
    FitEnabled = true;
    // The dialog opens in its first price (the line under the header), so the price typed
    // first lands there.
    if (manager_.LineCount() > 1) manager_.GoToCell(1, 1);
}

void TfTabModiLager::btnOKClick() {
    if (!grid_->StopEditing(true)) return;  // a refused value keeps its editor open
    TfZazDlg::btnOKClick();
    if (result() == mrOk && BusinessObj() != nullptr)
        sheet_->WriteBack(*static_cast<TBusinessObjList*>(BusinessObj()));
}

void TfTabModiLager::reject() {
    manager_.GoToCell(0, 1);
    TfZazDlg::reject();
}

}  // namespace lyro::holdings
