// The valuation dialog: three radio groups, their enabling rule and the three flags.
#include "app/ui/valuationdlg.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "app/core/screen.h"
#include "app/core/valuation.h"
#include "app/ui/commonui.h"
#include "domain/kunde.h"
#include "window/build.h"

namespace lyro::app {

namespace {

// Lets the operator edit three flags of a customer as three pairs of radio buttons, and enables or
// disables two of the pairs by a rule. ShowValuationDialog hands the customer to the dialog and
// runs it modally; the bindings made in the constructor carry the flags to and from the buttons.
// Loading a customer and toggling a button in the first two pairs both end in
// rbVurderingLavestClick, which applies the rule afresh from the buttons' present state.
void EnablePair(QRadioButton* a, QRadioButton* b, bool on) {
    for (QRadioButton* r : {a, b}) {
        if (on)
            EnableControl(r);
        else
            DisableControl(r, false);
    }
}

}  // namespace

TfVrdiAns::TfVrdiAns(QWidget* parent) : TfZazDlg(parent) {
    setObjectName(QStringLiteral("fVrdiAns"));
    resize(ScaleByDpi(310), ScaleByDpi(327));
    HelpContext = 1480;
    pnNy->hide();
    new QVBoxLayout(pnlClient);
    QGroupBox* principle =
        ColumnGroup(pnlClient, "gbVurdering", QStringLiteral(" Vurderingsprincip "));
    rbVurderingLavest = ColumnRadio(principle, "rbVurderingLavest",
                                    QStringLiteral("Laveste værdi af anskaffelse og ultimoværdi"));
    rbVurderingFast = ColumnRadio(principle, "rbVurderingFast", QStringLiteral("Fast princip"));
    QGroupBox* valuation =
        ColumnGroup(pnlClient, "gbKundelisten", QStringLiteral(" Værdiansættelse "));
    SetHelpContext(valuation, 51300);
    rbVrdiansAnskaf = ColumnRadio(valuation, "rbVrdiansAnskaf", QStringLiteral("Anskaffelsessum"));
    rbVrdiansSlutkurs =
        ColumnRadio(valuation, "rbVrdiansSlutkurs", QStringLiteral("Slutkurs ultimo året"));
    // The two buttons keep the form's help inside their group's own.
    SetHelpContext(rbVrdiansAnskaf, 1480);
    SetHelpContext(rbVrdiansSlutkurs, 1480);
    QGroupBox* acquisition =
        ColumnGroup(pnlClient, "gbPrincip", QStringLiteral(" Princip for anskaffelsessum"));
    rbPrincipFifo = ColumnRadio(acquisition, "rbPrincipFifo", QStringLiteral("FIFO"));
    rbPrincipGns = ColumnRadio(acquisition, "rbPrincipGns", QStringLiteral("GNS"));
    // The FIFO and GNS buttons are left out because the rule doesn't read them. One switch toggles
    // both buttons of a pair and so runs the handler twice, which is harmless since it keeps no
    // state of its own.
    for (QRadioButton* r : {rbVurderingLavest, rbVurderingFast, rbVrdiansAnskaf, rbVrdiansSlutkurs})
        connect(r, &QRadioButton::toggled, this, [this] { rbVurderingLavestClick(); });
    // Each choice is one flag of the customer: its first button shows the flag set, the second
    // the flag clear (checking one unchecks the other).
    Bind(rbVurderingFast, &TKunde::VurderingFast);
    // The inverted setter makes both buttons agree on one flag: with Lavest checked it stores 0,
    // with Lavest unchecked it stores 1, the value that stands for Fast.
    Bind(
        rbVurderingLavest, +[](const TKunde& k) { return k.VurderingFast == 0; },
        +[](TKunde& k, bool on) { k.VurderingFast = on ? 0 : 1; });
    Bind(rbVrdiansSlutkurs, &TKunde::VrdiansSlutkurs);
    Bind(
        rbVrdiansAnskaf, +[](const TKunde& k) { return k.VrdiansSlutkurs == 0; },
        +[](TKunde& k, bool on) { k.VrdiansSlutkurs = on ? 0 : 1; });
    Bind(rbPrincipGns, &TKunde::PrincipGns);
    Bind(
        rbPrincipFifo, +[](const TKunde& k) { return k.PrincipGns == 0; },
        +[](TKunde& k, bool on) { k.PrincipGns = on ? 0 : 1; });
}

void TfVrdiAns::ObjToControls(TBusinessObj& obj) {
    TfZazDlg::ObjToControls(obj);  // the bound choices
    // Needed after loading because toggled fires only on a change: if the loaded flags match what
    // the buttons already show, no signal would run the rule.
    rbVurderingLavestClick();
}

void TfVrdiAns::rbVurderingLavestClick() {
    const TValuationEnabling e =
        ValuationRule(rbVurderingLavest->isChecked(), rbVurderingFast->isChecked(),
                      rbVrdiansSlutkurs->isChecked());
    EnablePair(rbVrdiansAnskaf, rbVrdiansSlutkurs, e.ValuationEnabled);
    EnablePair(rbPrincipFifo, rbPrincipGns, e.AcquisitionEnabled);
}

int ShowValuationDialog(TKunde& kunde, QWidget* parent) {
    TfVrdiAns dlg(parent);
    dlg.SetBusinessObj(&kunde, 1, 0);
    dlg.setWindowTitle(QString::fromUtf8(kValuationCaption));
    return dlg.exec();
}

}  // namespace lyro::app
