#pragma once
// TfKSAktie, the share movement dialog: one purchase ("Køb"), sale ("Salg") or unit-size change
// ("Aktiesplit") of a share, on the movement base. Count, unit size and currency rate give the
// nominal amount; the settlement amount follows count, Kurs and costs; a split carries only the
// new unit size; choosing a share type of subscription rights or bonus shares shows the notice.
#include "holdings/ui/papermovementdlg.h"

class QCheckBox;

namespace lyro::holdings {

class TfKSAktie : public TfPaperMovementDlg<TShareKind> {
  public:
    explicit TfKSAktie(QWidget* parent = nullptr);

    // When the movement was shown its count and corrected count were equal.
    bool CountsEqual = false;

    app::TDateEd* dePDato;
    QCheckBox* cbHovedaktionaer;
    QFrame* panelAktietype;
    QComboBox* cbAktietype;
    QFrame* panelStykStr;
    app::TPBNumEdit* exStykStr;
    QComboBox* cbBevType;
    app::TPBNumEdit* pbAntal;
    QFrame* panelSubtotal;

    void ObjToControls(TBusinessObj& obj) override;
    void ControlsToObj(TBusinessObj& obj) override;

    void cbBevTypeChange();
    void cbAktietypeChange();
    void bNomBelobClick();

  protected:
    void AfterIsinExit(bool created) override;
    void Recalc() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    std::uint8_t PostType() const;
    // The unit size of the known share for the owner at the moment typed.
    void UpdateUnitSize();
    void exAntalExit(bool changed);
};

}  // namespace lyro::holdings
