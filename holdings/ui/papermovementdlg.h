#pragma once
// The movement dialog of one paper kind (domain/paperkind.h): TfKSAktie over the shares,
// TfKSObl over the bonds. The kind gives the paper made on the fly (its master data dialog,
// making, adding and deleting it); the caption of that dialog is the movement dialog's own
// text. What the two dialogs do alike after loading and on leaving a date lives here too.
#include <memory>
#include <utility>

#include "app/ui/dateedits.h"
#include "domain/bevagelse.h"
#include "domain/paperkind.h"
#include "holdings/ui/movementdlg.h"

namespace lyro::holdings {

template <class Kind>
class TfPaperMovementDlg : public TfMovementDlg {
  protected:
    using Paper = typename Kind::Paper;

    // paperCaption: the caption of the paper's master data dialog opened from here.
    TfPaperMovementDlg(QWidget* parent, const char* paperCaption)
        : TfMovementDlg(parent, Kind::kShares), paperCaption_(paperCaption) {}

    TDataDialog PaperDialog() const final {
        return Kind::kShares ? TDataDialog::Share : TDataDialog::Bond;
    }
    const char* PaperCaption() const final { return paperCaption_; }
    std::unique_ptr<TZuvedoZoruz> NewPaper(TKunde& customer) const final {
        return Kind::New(customer);
    }
    void AddPaper(TKunde& customer, std::unique_ptr<TZuvedoZoruz> paper) const final {
        Kind::Add(customer, std::unique_ptr<Paper>(static_cast<Paper*>(paper.release())));
    }
    void DeletePaper(TKunde& customer, TZuvedoZoruz* paper) const final {
        Kind::Delete(customer, static_cast<Paper*>(paper));
    }

    // The paper of the ISIN shown; nullptr when unknown.
    Paper* CurrentKindPaper() const { return dynamic_cast<Paper*>(CurrentPaper()); }

    // The rows both kinds open with: ISIN, owner, voucher number, trade date and time.
    void AddLeadingRows() {
        AddRow(QStringLiteral("ISIN-kode"), {panelIsinkode});
        AddRow(QStringLiteral("Ejer"), {panelPerson});
        AddRow(QStringLiteral("Bilagsnr."), {pbBilagsnr});
        AddRow(QStringLiteral("Handelsdato / klokkeslæt"), {tradeDate_, pbTime},
               QStringLiteral("(optionel)"));
    }

    // The moment and owner as loaded, for the duplicate-moment check.
    static void KeepLoadedMoment(TBevagelse& m) {
        m.DatoFoerRet = m.Dato;
        m.EjerFoerRet = m.Ejer;
    }
    // The focus on the first open field of ISIN, owner and voucher number.
    void FocusFirstOpenField() {
        if (panelIsinkode->isEnabled())
            cbIsinkode->setFocus(Qt::OtherFocusReason);
        else if (panelPerson->isEnabled())
            cbPerson->setFocus(Qt::OtherFocusReason);
        else
            pbBilagsnr->setFocus(Qt::OtherFocusReason);
    }

    // A date field left towards Annuller or Hjælp with a text that is no date is emptied and
    // not validated.
    void EmptyBadDateOnCancel(app::TDateEd* date, bool& doValidate) const {
        QWidget* target = LeavingFor();
        if ((target == btnCancel || target == btnHelp) && !date->CheckDate(true)) {
            date->SetDate(0);
            doValidate = false;
        }
    }

  private:
    const char* paperCaption_;
};

}  // namespace lyro::holdings
