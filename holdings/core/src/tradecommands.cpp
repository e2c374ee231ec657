// The purchase/sale panels' dialog commands and their remembered table positions.
#include "holdings/core/tradecommands.h"

#include <exception>
#include <memory>

#include "app/core/tablepos.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/businessobjlist.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/undergruppe.h"
#include "domain/userinteraction.h"
#include "holdings/core/ports.h"
#include "holdings/core/splitrecalc.h"
#include "holdings/core/tablepositions.h"

namespace lyro::holdings {

namespace {

constexpr const char* kInsertShareCaption = "Aktier - køb og salg m.v. (indsæt bevægelse)";
constexpr const char* kInsertBondCaption = "Obligationer - køb og salg m.v. (indsæt bevægelse)";
constexpr const char* kEditShareMovementCaption = "Aktier - køb og salg m.v. (rediger bevægelse)";
constexpr const char* kEditBondMovementCaption =
    "Obligationer - køb og salg m.v. (rediger bevægelse)";
constexpr const char* kEditShareCaption = "Aktier - køb og salg m.v. (rediger)";
constexpr const char* kEditBondCaption = "Obligationer - køb og salg m.v. (rediger)";
constexpr const char* kSplitCaption =
    "Opsplitning af aktie: Opgørelse af den nye dels andel af nuværende værdier";
constexpr const char* kExchangeCaption = "Skattefri aktieombytning";
constexpr const char* kSplitMovement = "Du kan ikke splitte en bevægelse det skal være en aktie.";
constexpr const char* kExchangeMovement =
    "Du kan ikke aktieombytte en bevægelse det skal være en aktie.";

// The accrued interest of the bond's movements; a failing calculation is reported.
void UpdateInterest(TObligation& bond) {
    // Stopping the exception here lets EditMovement and EditPaper carry on with the steps that
    // follow, such as marking the paper with Genberegnes.
    try {
        bond.OpdaterHandelsrenter();
    } catch (const std::exception& e) {
        Ui().ReportCalcError(e);
    }
}

// Shares and bonds have separate slots, so remembering one table's position does not overwrite the
// other's. Saving and restoring must both go through this.
int TableIndex(TTradeKind kind) {
    return kind == TTradeKind::Shares ? kShareTradeTablePos : kBondTradeTablePos;
}

}  // namespace

TTradeCommands::TTradeCommands(TTableManager& manager, TTradeKind kind, TKunde& customer,
                               app::MessageOwner owner)
    : manager_(&manager), kind_(kind), customer_(&customer), owner_(owner) {}

// This is the customer's own list, not a copy: the dialogs are given it, and Insert adds movements
// to the papers in it.
TBusinessObjList& TTradeCommands::Papers() const {
    return kind_ == TTradeKind::Shares ? *customer_->AktieList : *customer_->ObligationList;
}

// The paper is found by the text of the row's first cell, so movement rows must carry the ISIN
// there as well. Rows outside the table, without Data or without cells give null, as may the
// search itself; callers must test for it.
TZuvedoZoruz* TTradeCommands::PaperAt(int row) const {
    if (row < 0 || row >= manager_->LineCount()) return nullptr;
    const TLine& line = manager_->Line(row);
    if (line.Data == nullptr || line.Cells.empty()) return nullptr;
    const std::string isin = manager_->GetCellText(*line.Cells[0]);
    if (kind_ == TTradeKind::Shares) return customer_->FindAktie(isin);
    return customer_->FindObligation(isin);
}

void TTradeCommands::ShowFailure(const std::exception& e) const {
    app::ShowMessageDlgCentered(e.what(), mtError, mbOK, owner_);
}

// Insert's answer is ignored on purpose of the loop inside it: movements may have been added
// before a cancel or a failure, so the node counts are updated in all cases and the result is
// true.
bool TTradeCommands::InsertMovement() {
    try {
        Insert();
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
    UpdateNodeCounts();
    return true;
}

// Runs the dialog until it is closed with something other than mrNy. False does not mean that
// nothing was added: after one round with mrNy, a cancel in the second leaves the first movement
// in place.
bool TTradeCommands::Insert() {
    const bool shares = kind_ == TTradeKind::Shares;
    std::unique_ptr<TBevagelse> movement;
    if (shares)
        movement = TBusinessObj::Create<TBevagelseAktie>(nullptr);
    else
        movement = TBusinessObj::Create<TBevagelseObligation>(nullptr);
    TMovementRequest request;
    request.Dialog = shares ? TDataDialog::ShareMovement : TDataDialog::BondMovement;
    request.AssignMode = 1;
    request.Caption = shares ? kInsertShareCaption : kInsertBondCaption;
    request.Papers = &Papers();
    for (;;) {
        // Set again in each round, since the previous movement has been handed to its paper and
        // replaced by a new one.
        request.Obj = movement.get();
        const TMovementReport report = RunDialog(request);
        if (report.ModalResult != mrOk && report.ModalResult != mrNy) return false;
        const int index = TKunde::IndexOfIsin(Papers(), report.ChosenIsin);
        if (index < 0) return false;  // the dialog makes sure the paper exists
        auto* paper = Papers().ItemAs<TZuvedoZoruz>(index);
        // The paper takes ownership here and movement becomes empty. Before this point, a cancel
        // or an unknown ISIN simply destroys the new movement.
        TBevagelse* added = paper->AddBevagelse(std::move(movement));
        paper->Genberegnes = 1;
        if (shares) {
            auto* share = static_cast<TAktie*>(paper);
            // The movements are sorted before PropagateStykStr runs over them, and the
            // recalculation after a split comes last, as in EditMovement.
            share->SortBevagelser();
            share->PropagateStykStr();
            if (added != nullptr) RecalcAfterSplit(*customer_, *share, *added);
        }
        if (report.ModalResult == mrOk) return true;
        // The next movement is made by the paper just chosen, unlike the first, which is created
        // before any paper is known.
        movement = paper->NewBevagelse();
    }
}

bool TTradeCommands::EditCurrent(int row) {
    TZuvedoZoruz* paper = PaperAt(row);
    if (paper == nullptr) return false;
    try {
        // A row without a movement stands for the paper itself and opens the paper's dialog.
        // Exceptions from either edit are shown here and count as no change.
        if (TBevagelse* movement = TTradeSheet::MovementOf(manager_->Line(row)))
            return EditMovement(*paper, *movement);
        return EditPaper(*paper);
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
}

// The dialog works on the movement itself, not on a copy as in EditPaper. The follow-up steps run
// only when it was closed with OK and reports a change.
bool TTradeCommands::EditMovement(TZuvedoZoruz& paper, TBevagelse& movement) {
    const bool shares = kind_ == TTradeKind::Shares;
    TMovementRequest request;
    request.Dialog = shares ? TDataDialog::ShareMovement : TDataDialog::BondMovement;
    request.Obj = &movement;
    request.AssignMode = 1;
    request.Caption = shares ? kEditShareMovementCaption : kEditBondMovementCaption;
    request.Papers = &Papers();
    request.EditMode = true;
    const TMovementReport report = RunDialog(request);
    if (report.ModalResult != mrOk || !report.IsModified) return false;
    // The edit may have changed where the movement belongs in the order, so sorting precedes the
    // steps that work on the whole paper.
    paper.SortBevagelser();
    if (shares) static_cast<TAktie&>(paper).PropagateStykStr();
    paper.DropGamleAarligOpl();
    paper.Genberegnes = 1;
    if (!shares && report.RecalcInterest) UpdateInterest(static_cast<TObligation&>(paper));
    UpdateNodeCounts();
    if (shares) RecalcAfterSplit(*customer_, static_cast<TAktie&>(paper), movement);
    return true;
}

// The dialog edits a copy, so a cancel leaves the customer's paper as it was. On OK the copy is
// assigned back with the same arguments. The result is true even if nothing was modified, but
// Genberegnes is set only for a real change.
bool TTradeCommands::EditPaper(TZuvedoZoruz& paper) {
    const bool shares = kind_ == TTradeKind::Shares;
    std::unique_ptr<TZuvedoZoruz> copy;
    if (shares)
        copy = customer_->NewAktie();
    else
        copy = customer_->NewObligation();
    copy->Assign(paper, true, 1, 0);
    TPaperRequest request;
    request.Dialog = shares ? TDataDialog::Share : TDataDialog::Bond;
    request.Obj = copy.get();
    request.Caption = shares ? kEditShareCaption : kEditBondCaption;
    request.Papers = &Papers();
    const TPaperReport report = RunDialog(request);
    if (report.ModalResult != mrOk) return false;
    // The share limits follow a changed ISIN before the share takes it.
    if (shares && copy->FondsKode != paper.FondsKode)
        customer_->RenameGraenseIsin(paper.FondsKode, copy->FondsKode);
    paper.Assign(*copy, true, 1, 0);
    // Must follow the assignment, so that the interest is worked out from the paper's new values.
    if (!shares && report.InterestChanged) UpdateInterest(static_cast<TObligation&>(paper));
    if (report.IsModified) paper.Genberegnes = 1;
    return true;
}

bool TTradeCommands::SplitShare(int row) {
    if (kind_ != TTradeKind::Shares) return false;
    TZuvedoZoruz* paper = PaperAt(row);
    if (paper == nullptr) return false;
    if (TTradeSheet::MovementOf(manager_->Line(row)) != nullptr) {
        app::ShowMessageDlgCentered(kSplitMovement, mtError, mbOK, owner_);
        return false;
    }
    try {
        // The new share belongs to this function while the dialog fills it through a plain
        // pointer. Only OK moves it to the customer; a cancel or an exception destroys it.
        std::unique_ptr<TAktie> newShare = customer_->NewAktie();
        TPartialSaleRequest request;
        request.Obj = paper;
        request.AssignMode = 1;
        request.Caption = kSplitCaption;
        request.NewShare = newShare.get();
        request.SetupValue = kSplitSetup;
        if (RunDialog(request).ModalResult != mrOk) return false;
        customer_->AddAktie(std::move(newShare));
        // Counted after the share has joined the customer's list, so that it is included.
        UpdateNodeCounts();
        return true;
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
}

bool TTradeCommands::ExchangeShare(int row) {
    if (kind_ != TTradeKind::Shares) return false;
    TZuvedoZoruz* paper = PaperAt(row);
    if (paper == nullptr) return false;
    // PaperAt finds a paper for movement rows too, so these have to be turned away separately with
    // a message.
    if (TTradeSheet::MovementOf(manager_->Line(row)) != nullptr) {
        app::ShowMessageDlgCentered(kExchangeMovement, mtError, mbOK, owner_);
        return false;
    }
    try {
        TObjectRequest request;
        request.Dialog = TDataDialog::ShareExchange;
        request.Obj = paper;
        request.AssignMode = 1;
        request.Caption = kExchangeCaption;
        // The request carries the customer's own paper and nothing is copied back afterwards, so
        // what the dialog changes on it stands.
        return RunDialog(request).ModalResult == mrOk;
    } catch (const std::exception& e) {
        ShowFailure(e);
        return false;
    }
}

void RememberTradePosition(TKunde& customer, TTradeKind kind, const TTableManager& manager, int row,
                           int col) {
    // The kept position stays untouched while PanelSkift is set or when HuskTabel is 0, so an
    // earlier one survives.
    if (customer.PanelSkift != 0 || customer.HuskTabel == 0) return;
    const std::unique_ptr<THuskTabObj> saved = app::SaveTablePos(manager, row, col);
    // The slot belongs to the customer and is filled field by field; the saved object is temporary
    // and goes when the function returns.
    THuskTabObj& kept = customer.HuskTab(TableIndex(kind));
    kept.TopRow = saved->TopRow;
    kept.LeftCol = saved->LeftCol;
    kept.CurRow = saved->CurRow;
    kept.CurCol = saved->CurCol;
}

// Reads the same slot that RememberTradePosition fills. HuskTabel is passed on as a switch rather
// than tested here.
void RestoreTradePosition(TKunde& customer, TTradeKind kind, TTableManager& manager) {
    app::RestoreTablePos(manager, customer.HuskTabel != 0, customer.HuskTab(TableIndex(kind)));
}

}  // namespace lyro::holdings
