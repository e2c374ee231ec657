#pragma once
// The version check's windows: the fetch over HTTP (QtNetwork, bounded in time and size), the
// schedule dialog TfrmUpdateLY, the newer-version notice TVisVersionsInfo, the error notice
// TVisFejlInfo, and the main window's two commands: the check (at start and from the menu)
// with its busy popup and outcome, and the choice of the schedule.
#include <string>

#include "app/core/versionctrl.h"
#include "window/basedlg.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lyro::app {

// Fetches with a local event loop: no cache, redirects followed, the whole fetch ended after
// timeoutMs, a body longer than cap bytes refused. The messages as VersionDocumentFetcher says.
class QtVersionFetcher : public VersionDocumentFetcher {
  public:
    explicit QtVersionFetcher(int timeoutMs = kVersionFetchTimeoutMs,
                              long long cap = kVersionDocumentCap)
        : timeoutMs_(timeoutMs), cap_(cap) {}
    std::string Fetch(const std::string& url) override;

  private:
    int timeoutMs_;
    long long cap_;
};

// "Indstillinger for opdateringskontrol": the radio group "Hyppighed" with the schedules.
class TfrmUpdateLY : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TfrmUpdateLY(QWidget* parent = nullptr);
    // The six schedules as the group's items, the given one selected.
    void setData(int Schedule);
    // The selected schedule (-1 none).
    int Selected() const;

    QGroupBox* rgHyppighed;
    QButtonGroup* group;
    QPushButton* btnOk;
    QPushButton* btnAnnuller;
    QPushButton* btnHjaelp;
};

// "Opdateringskontrol": a newer program package exists.
class TVisVersionsInfo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TVisVersionsInfo(QWidget* parent = nullptr);
    // The three texts; every part shows as plain text.
    void SetTexts(const std::string& RemoteVersion, const std::string& ProgramTitle,
                  const std::string& LocalVersion);

    QLabel* labVersion;
    QLabel* lblVersionPaaNet;
    QLabel* lKontakt;
    QPushButton* btnLuk;
};

// "Opdateringskontrol": the web server could not be reached; the reason below.
class TVisFejlInfo : public TfGABaseDialog {
    Q_OBJECT
  public:
    explicit TVisFejlInfo(QWidget* parent = nullptr);
    // The text up to its first NUL, as plain text.
    void SetReason(const std::string& Text);

    QLabel* lblFast;
    QLabel* lblFejl;
    QLabel* lblReason;
    QPushButton* btnLuk;
};

// The version check of the main window (manual: from the menu): the busy popup while it runs,
// then the notice of a newer version, the message that the package is current (manual only),
// or the information that no check could be made. The fetch is the installed
// VersionDocumentFetcher, else a QtVersionFetcher.
void CheckVersionMessage(bool manual, QWidget* mainWindow);
// "Indstillinger for opdateringskontrol": the schedule dialog centred on the main window, its
// choice stored.
void ChooseVersionSchedule(QWidget* mainWindow);

}  // namespace lyro::app
