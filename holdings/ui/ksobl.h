#pragma once
// TfKSObl, the bond movement dialog: one purchase ("Køb") or sale or drawing ("Salg/udtrækning")
// of a bond, on the movement base. The amounts are nominal amounts with an index, the
// settlement amount includes the index, a value date is stored (an empty one gets the trade
// date the operator finished typing), and the accrued interest is computed by the calculation
// library unless it is entered by hand.
#include "holdings/ui/papermovementdlg.h"

class QCheckBox;

namespace lyro::holdings {

class TfKSObl : public TfPaperMovementDlg<TBondKind> {
  public:
    explicit TfKSObl(QWidget* parent = nullptr);

    // False while the controls are filled: the accrued interest is computed only when true.
    bool Loaded = false;
    // The nominal amount or the moment changed; the host recomputes the bond's accrued interest.
    bool RecalcInterest = false;

    app::TDateEd* deHandelsDato;
    app::TDateEd* deValoerDato;
    app::TPBNumEdit* pbNominel;
    app::TPBNumEdit* pbIndex;
    QCheckBox* cbHandelsrente;
    QFrame* PanelHandelsrente;
    app::TPBNumEdit* pbHandelsrente;
    QComboBox* cbBevType;
    QFrame* panelAfregningsbeloeb;

    void ObjToControls(TBusinessObj& obj) override;
    void ControlsToObj(TBusinessObj& obj) override;
    TMovementReport Report(int modalResult);

    void cbBevTypeChange();
    void cbHandelsrenteClick();
    // The sale information when the holding needs it; Pressed: "..." itself (then a holding
    // that needs none is told so).
    void SaleInfo(bool pressed);

  protected:
    void AfterIsinExit(bool created) override;
    void Recalc() override;
    bool DatesValid() override;
    bool NyThroughOk() const override { return false; }
    void CancelCleanUp() override;

  private:
    bool IsSale() const;
    double SignedNominal() const;
    void RecalcAccruedInterest();
    // The trade date typed and finished goes into an empty value date (one that is no date
    // counts as empty) when its field takes it.
    void deHandelsDatoChange();
};

}  // namespace lyro::holdings
