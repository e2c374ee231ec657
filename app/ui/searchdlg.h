#pragma once
// The portal search's dialog TfSearchTavlund ("Søg faglig information ..."): the area, the
// search term with its placeholder "Indtast søgeord", and the exclusion of external sources;
// and the function the core's TSearchTavlund.Execute shows it through.
#include "app/core/search.h"
#include "window/basedlg.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace lyro::app {

class TfSearchTavlund : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfSearchTavlund(QWidget* parent = nullptr);

    // The values the dialog starts with (the list on its first entry) and those OK leaves.
    void SetValues(const SearchDialogValues& values);
    SearchDialogValues Values() const;

    QComboBox* cbPerspective;
    QLineEdit* eSoegeord;
    QCheckBox* cbEkskluderEksterne;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHelp;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// The search dialog of TSearchTavlund.Execute, centred on the main window.
SearchDialog SearchTavlundDialog();

}  // namespace lyro::app
