// The subgroup editor's form: grid, buttons and popup menu forwarded to the sheet; OK's
// write-back into the customer.
#include "holdings/ui/subgroupdlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/ui/messagedlg.h"
#include "domain/kunde.h"
#include "domain/zazbasis.h"
#include "holdings/core/ports.h"
#include "holdings/ui/tableex.h"
#include "window/build.h"
#include "window/taborder.h"

namespace lyro::holdings {

// Shows a customer's subgroups in a grid where lines can be inserted, edited and deleted. The
// dialog is bound to the subgroup list, and the customer is found as that list's owner. The form
// holds little logic: buttons and popup menu call the sheet, which works on the manager's lines,
// while the grid shows them. LoadSubgroups fills the sheet once the dialog has its object, and OK
// has the sheet write its lines back after the base dialog has accepted.
TfTabUGrp::TfTabUGrp(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fTabUGrp"));
    setWindowTitle(QStringLiteral("Redigering af undergrupper"));
    HelpContext = 1481;
    ZazCloseCheckArmed = false;
    // No opener shows this dialog again for a next entry: "Ny" would only close it unsaved.
    pnNy->hide();
    resize(app::ScaleByDpi(360), app::ScaleByDpi(300));
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = Named(new TOvcTableEx(pnlClient), "OvcTable");
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(app::ScaleByDpi(8), app::ScaleByDpi(4), app::ScaleByDpi(8),
                                app::ScaleByDpi(4));
    bnOpretNy = Named(new QPushButton(QStringLiteral("Opret &ny"), pnlClient), "bnOpretNy");
    bnDelete = Named(new QPushButton(QStringLiteral("Sle&t"), pnlClient), "bnDelete");
    for (QPushButton* b : {bnOpretNy, bnDelete}) {
        b->setFixedSize(app::ScaleByDpi(75), app::ScaleByDpi(25));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    pmOvcTable = Named(new QMenu(this), "pmOvcTable");
    miIndsaet = MenuAction(this, pmOvcTable, "miIndsaet", QStringLiteral("&Indsæt"));
    miSlet = MenuAction(this, pmOvcTable, "miSlet", QStringLiteral("&Slet"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so the viewport and not
    // the grid maps it to the screen.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOvcTable->popup(grid_->viewport()->mapToGlobal(p)); });
    connect(miIndsaet, &QAction::triggered, this, [this] { miIndsaetClick(); });
    connect(miSlet, &QAction::triggered, this, [this] { miSletClick(); });
    connect(bnOpretNy, &QPushButton::clicked, this, [this] { bnOpretNyClick(); });
    connect(bnDelete, &QPushButton::clicked, this, [this] { bnDeleteClick(); });

    SetTableLook(grid_, false);
    // The grid is connected to the manager before the sheet is made on that same manager.
    grid_->Bind(manager_);
    sheet_ = std::make_unique<TSubgroupSheet>(manager_, this);
    // Tab in reading order, whatever order the controls were made in.
    OrderTabsByLayout(this);
}

TfTabUGrp::~TfTabUGrp() = default;

// Null when no object is bound; the callers test for it and then leave the sheet alone.
TKunde* TfTabUGrp::Customer() const {
    return BusinessObj() != nullptr ? GetOwnerKunde(BusinessObj()) : nullptr;
}

// Called after loading, inserting and deleting, since each of them can change whether a line may
// be deleted.
void TfTabUGrp::UpdateDelete() {
    bnDelete->setEnabled(sheet_->DeleteEnabled());
}

void TfTabUGrp::LoadSubgroups() {
    RequireObject();
    if (TKunde* c = Customer()) sheet_->LoadSubgroups(*c);
    UpdateDelete();
}

void TfTabUGrp::miIndsaetClick() {
    sheet_->Insert();
    UpdateDelete();
}

// Goes to the first line below the header, inserts, and then moves to column 1 of the last line.
// With a header and four subgroups LineCount is 5, so the last line is number 4. The focus returns
// to the grid so that the user can type at once.
void TfTabUGrp::bnOpretNyClick() {
    manager_.GoToCell(1, 0);
    miIndsaetClick();
    manager_.GoToCell(manager_.LineCount() - 1, 1);
    manager_.FitColumns();
    grid_->setFocus();
}

void TfTabUGrp::miSletClick() {
    if (TKunde* c = Customer()) sheet_->DeleteLine(grid_->ActiveRow(), *c);
    UpdateDelete();
}

void TfTabUGrp::bnDeleteClick() {
    miSletClick();
    manager_.FitColumns();
}

// Stores an open cell editor first, so that its value is among the lines written back. The
// write-back waits for mrOk, because the base class may leave the dialog open or end it with
// another result.
void TfTabUGrp::btnOKClick() {
    if (!grid_->StopEditing(true)) return;  // a refused value keeps its editor open
    TfZazDlg::btnOKClick();
    if (result() == mrOk)
        if (TKunde* c = Customer()) sheet_->WriteBack(*c);
}

void TfTabUGrp::reject() {
    manager_.GoToCell(0, 1);
    TfZazDlg::reject();
}

// Binds the customer's own subgroup list and returns the dialog's result. The loading callback
// runs LoadSubgroups, and any write-back has already been done by btnOKClick.
int SubgroupEditorWindow::EditSubgroups(TKunde& kunde) {
    TDialogOn request;
    request.Obj = kunde.UndergruppeList.get();
    return lyro::ShowDataDialog<TfTabUGrp>(
        request, [](TfTabUGrp& dlg) { dlg.LoadSubgroups(); },
        [](TfTabUGrp&, int result) { return result; });
}

}  // namespace lyro::holdings
