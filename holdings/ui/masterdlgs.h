#pragma once
// The master data dialogs of one paper: TfAktie (a share) and TfObligat (a bond), both on
// TfPaperDlg. The share page adds "Noteret" (unticking it opens the listing-change dialog),
// "Hovedaktionær", "Investeringsbevis" and "Placeret i dansk depot "; the bond page the rate,
// crediting period, term date and six marks, and tells its opener whether the interest terms
// changed. Storing never renames the share limits: the opener does that once the edited copy
// is taken over. RegisterMasterDataDialogs fills the table's rows Share, Bond and ModiPrices.
#include "app/ui/controls.h"
#include "holdings/ui/paperdlg.h"

namespace lyro::holdings {

class DataDialogTable;

class TfAktie : public TfPaperDlg {
  public:
    explicit TfAktie(QWidget* parent = nullptr);

    QCheckBox* cbNoteret;
    QCheckBox* cbHovedaktionaer;
    QCheckBox* cbInvBevis;
    QCheckBox* cbDanskDepot;

    void ObjToControls(TBusinessObj& obj) override;
    // Raises EBusinessObjError (nothing stored) for another share's ISIN.
    void ControlsToObj(TBusinessObj& obj) override;
    void cbNoteretClick();

  protected:
    void btnOKClick() override;
};

class TfObligat : public TfPaperDlg {
  public:
    explicit TfObligat(QWidget* parent = nullptr);

    app::TPBNumEdit* pbRentesats;
    QComboBox* cbTilskrivning;
    app::TPBMaskEdit* pbTerminsdato;
    QCheckBox* cbOpfMinRente;
    QCheckBox* cbErhvFLaan;
    QCheckBox* cbErhvVVederl;
    QCheckBox* cbPlaceriDepot;
    QCheckBox* cbInvBevis;
    QCheckBox* cbVPRegistret;
    // Set when storing changed the rate, the crediting period or the term date.
    bool InterestChanged = false;

    void ObjToControls(TBusinessObj& obj) override;
    // Raises EBusinessObjError (nothing stored) for another bond's ISIN or a crediting period
    // the list does not hold.
    void ControlsToObj(TBusinessObj& obj) override;
    void cbInvBevisClick();
    // Cancel: the focus moves to Annuller first, so that the field being left is checked.
    void reject() override;

  protected:
    // The term date must be a real day and month before the dialog may close (not for "Ny").
    void btnOKClick() override;
};

// The rows Share, Bond and ModiPrices of the holdings' dialog table.
void RegisterMasterDataDialogs(DataDialogTable& table);

}  // namespace lyro::holdings
