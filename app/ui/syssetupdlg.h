#pragma once
// "Systemopsætning" (TfSystemSetup): the operator's general preferences (app/core/syssetup.h)
// as radio buttons and check boxes, stored on OK; its pop-up menu (right mouse button, or
// Alt+F10) turns the free-space check of the file copy off at once.
#include "window/basedlg.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace lyro::app {

class TAnSetupObj;

class TfSystemSetup : public TfGABaseDialog {
    Q_OBJECT
  public:
    // setup: whose data-paths dialog opens when the data folder lacks the income year's
    // folder (nullptr: none).
    explicit TfSystemSetup(TAnSetupObj* setup, QWidget* parent = nullptr);

    QGroupBox* gbKundedata;
    QRadioButton* rbKundeliste;
    QRadioButton* rbDialog;
    QCheckBox* ChkTastNr;
    QCheckBox* chkLbNrList;
    QGroupBox* gbTabeller;
    QCheckBox* chkHuskTabelopsaetning;
    QGroupBox* gbUdskrift;
    QCheckBox* chkHuskUdskrifter;
    QGroupBox* gbAntal;
    QCheckBox* chkVisPapirantal;
    QPushButton* KVOk1;
    QPushButton* KVCancel1;
    QPushButton* KVHelp1;
    QMenu* PopupMenu1;
    QAction* RetDisFreecheck1;

    void KVOk1Click();
    void RetDisFreecheck1Click();

  protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

  private:
    void UpdateListBoxes();
    TAnSetupObj* setup_;
};

}  // namespace lyro::app
