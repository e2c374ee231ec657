#pragma once
// TfVrdiAns, "Værdiansættelse, værdipapirer": the customer's valuation of securities in the
// accounts. The lowest of acquisition value and year-end value, or a fixed principle valued at
// the acquisition sum or the year-end price, and the acquisition sum by FIFO or GNS. The menu
// command "mmiVurderingsprincip" opens it on the open customer (ShowValuationDialog). Choices
// the rule greys out keep and store the state they show.
#include <QRadioButton>

#include "app/ui/busianc.h"

namespace lyro {
class TKunde;
}

namespace lyro::app {

inline constexpr const char* kValuationCaption = "Værdiansættelse, værdipapirer";

class TfVrdiAns : public TfZazDlg {
    Q_OBJECT
  public:
    explicit TfVrdiAns(QWidget* parent = nullptr);

    QRadioButton* rbVurderingLavest;
    QRadioButton* rbVurderingFast;
    QRadioButton* rbVrdiansAnskaf;
    QRadioButton* rbVrdiansSlutkurs;
    QRadioButton* rbPrincipFifo;
    QRadioButton* rbPrincipGns;

    void ObjToControls(TBusinessObj& obj) override;
    // The enabling rule, run by the first four buttons and at binding.
    void rbVurderingLavestClick();
};

// Binds the customer (assign mode 1) and shows the dialog modally over parent; its result.
int ShowValuationDialog(TKunde& kunde, QWidget* parent);

}  // namespace lyro::app
