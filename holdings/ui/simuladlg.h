#pragma once
// TfSimula, "Simulation efter avance": the input of a simulated sale of one share, bound to the
// customer's share list. The share is chosen by ISIN or by name (the two lists go together);
// then an expected sale price or a wanted gain, the sale date and a price or nominal
// interval. OK stores the inputs in the chosen share's simulation block; while one of OK's
// checks fails (holdings/core/resultrules.h) the dialog closes with result 4, so that the main
// window shows it again, bound afresh. One instance serves the whole simulation flow.
#include <QComboBox>
#include <QRadioButton>
#include <string>

#include "app/ui/busianc.h"
#include "app/ui/controls.h"
#include "app/ui/dateedits.h"

namespace lyro {
class TAktie;
}

namespace lyro::holdings {

struct TSimulationForm;

// The dialog's result when it is to be shown again.
inline constexpr int kSimulationAgain = 4;

class TfSimula : public app::TfZazDlg {
  public:
    explicit TfSimula(QWidget* parent = nullptr);

    QComboBox* cbFondskode;
    QComboBox* cbNavn;
    QRadioButton* rbForventetKurs;
    app::TPBNumEdit* pbKursSalg;
    QRadioButton* rbOnsketAvan;
    app::TPBNumEdit* pbAvance;
    app::TDateEd* deSimDato;
    QRadioButton* rbKursInterval;
    app::TPBNumEdit* pbKursInterval;
    QRadioButton* rbNominelInterval;
    app::TPBNumEdit* pbNominelInterval;

    // "<ISIN>: <name>" of the chosen list entry.
    std::string Title;
    // The share the inputs were stored in (none before storing).
    TAktie* ChosenShare = nullptr;
    std::string ChosenIsin() const;
    bool KeepOpen = false;

    // The lists of the shares with movements of the ticked persons, the first chosen, and the
    // radio choices "Forventet kurs ved salg" and "Nominel interval"; the edits keep their
    // values except where the radio rules clear them.
    void ObjToControls(TBusinessObj& obj) override;
    // The inputs into the share with the chosen ISIN; nothing without one.
    void ControlsToObj(TBusinessObj& obj) override;
    bool IsModified() override;
    // Escape and the title bar cancel as the Annuller button does.
    void reject() override;
    // Closes; the result becomes 4 while KeepOpen is set.
    void done(int r) override;

    void cbFondskodeChange();
    void cbNavnChange();
    void rbForventetKursClick();
    void rbOnsketAvanClick();
    void rbKursIntervalClick();
    void rbNominelIntervalClick();

  protected:
    void btnOKClick() override;

  private:
    void btnCancelClick();
    TSimulationForm Form() const;
    void ShowForm(const TSimulationForm& f);
    void RunRule(void (*rule)(TSimulationForm&));
    // Finishes the date edit in place when it has the focus (silently: the checks of OK
    // report).
    void LeaveDateEdit();
    TAktie* FindChosen() const;
};

}  // namespace lyro::holdings
