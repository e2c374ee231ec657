#pragma once
// The report list "Vis udskrift": with two or more reports selected, the report-selection
// dialog shows its selection here by title, and the operator previews or exports the picked
// report, one at a time. An export leaves the list open; a preview closes it only when the
// report was printed from the preview.
#include "window/basedlg.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace lyro {

class TfPrint;

class TfShowPrint : public TfGABaseDialog {
  public:
    // exportMode: true to export to a workbook, false to preview.
    TfShowPrint(TfPrint& dialog, bool exportMode, QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* PrintListBox;
    QPushButton *ShowBtn, *CloseBtn, *HelpBtn;

    TfPrint& Dialog;  // not owned
    bool ExportMode = false;

    void FormShow();
    void ShowBtnClick();

  protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace lyro
