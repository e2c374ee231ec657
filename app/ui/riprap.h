#pragma once
// The fault-log browser: TRipRap runs one browsing of the fault log in its window TfMA, which
// shows the log as a report with every stack address resolved through the program's map file,
// prints it, offers to delete the report when it closes, and afterwards the log is trimmed.
// The rules live in app/core/riprap.h; the window shows and forwards.
#include <QString>

#include "app/core/riprap.h"
#include "app/ui/basedlg.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace lyro::app {

class TfMA : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfMA(bool lookLocal, QWidget* parent = nullptr);

    // Finds the log and the map (telling the user when one is missing) and starts the timer
    // that runs the processing once the window is open.
    bool Prepare();
    // The number of the viewer's lines that make the report (the log's number of lines).
    int ViewerLines = 0;
    const TFaultLogBrowser& Browser() const { return browser_; }

    QPlainTextEdit* Viewer;
    QFrame* pnlBottom;
    QPushButton* btnLuk;
    QPushButton* btnPrint;
    QTimer* Timer;

    // Closing asks whether to delete the report.
    void done(int r) override;
    void reject() override { done(mrCancel); }

  private:
    void Process();
    void btnPrintClick();

    TFaultLogBrowser browser_;
    bool closing_ = false;
};

class TRipRap {
  public:
    // Read the log beside the program instead of from the user folder.
    bool LookLocal = false;
    // The size in bytes above which the log is trimmed after browsing.
    int MaxSize = 30000;
    // How long after the window opens the processing starts (tests shorten it).
    int ProcessDelayMs = 1000;

    // One browsing: true when the window closed with the OK result.
    bool Execute();
};

}  // namespace lyro::app
