#pragma once
// The delete dialog of the customer list (TfDeleteDlg, "Sletning af: ..."): all years, the
// current year or chosen run numbers of a customer's files, with the year named in the texts;
// and its Qt form of the core's delete-dialog port, which the customer list windows install.
#include <optional>
#include <string>

#include "app/core/customerarchive.h"
#include "window/basedlg.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace lyro::app {

class TfDeleteDlg : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfDeleteDlg(QWidget* parent = nullptr);
    // The caption "Sletning af: " + name, the year text in the choices' texts and the choices
    // enabled; the all-years choice is selected when the current year's is off.
    void Prepare(const std::string& yearText, const std::string& name, bool runNumbersEnabled,
                 bool currentYearEnabled);
    // 0 all years, 1 the current year, 2 run numbers.
    int Choice() const;

    QGroupBox* gbHvad;
    QRadioButton* radAll;
    QRadioButton* radAllAar;
    QRadioButton* radLbNr;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
};

// The delete dialog over the active window.
class QtDeleteChoiceDialog : public DeleteChoiceDialog {
  public:
    std::optional<int> ChooseDelete(const std::string& yearText, const std::string& name,
                                    bool runNumbersEnabled, bool currentYearEnabled) override;
};

}  // namespace lyro::app
