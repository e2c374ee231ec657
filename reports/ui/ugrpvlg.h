#pragma once
// The subgroup window: the operator limits the reports to some of the customer's subgroups
// (at most ten are offered, one check box each) or chooses all of them. It is bound to the
// customer's subgroup list and stores the selected flags on OK.
#include "app/ui/busianc.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace lyro {

inline constexpr const char* kIngenUndergrupperOprettet =
    "Der er ingen undergrupper oprettet, så alle oplysninger udskrives automatisk. Der kan "
    "oprettes undergrupper under System-menuen.";
inline constexpr const char* kIngenUndergrupperValgt = "Der er ikke valgt nogen undergrupper.";
inline constexpr int kSubgroupBoxes = 10;

class TfUGrpVlg : public app::TfZazDlg {
  public:
    explicit TfUGrpVlg(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QRadioButton *rbAlle, *rbDelgrupper;
    QCheckBox* CheckBoxes[kSubgroupBoxes];  // CheckBox1 .. CheckBox10

    void ObjToControls(TBusinessObj& obj) override;
    void ControlsToObj(TBusinessObj& obj) override;
    void rbAlleClick();
    // The check that some subgroup is ticked (on OK), then the family's close query.
    void done(int r) override;
};

}  // namespace lyro
