#pragma once
// TfSplash, the window shown while a stand-alone run starts: the program's picture with the
// version and the rights notice.
#include <QWidget>
#include <string>

class QLabel;

namespace lyro::app {

class TfSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TfSplash(QWidget* parent = nullptr);
    // labVersion "Version <version>" (the version cut to 12 characters), labCopy the rights
    // notice with the years it spans; painted at once.
    void ShowVersion(const std::string& version);

    QLabel* Image1;
    QLabel* labVersion;
    QLabel* labCopy;
};

// The rights notice of the splash window (two lines).
std::string SplashRightsNotice();

}  // namespace lyro::app
