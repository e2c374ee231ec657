// The start-up window.
#include "app/ui/splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/core/screen.h"
#include "app/core/support.h"
#include "app/ui/notices.h"
#include "store/util/edition.h"

namespace lyro::app {

// Shows a borderless picture with the version and the rights notice while the program starts. The
// constructor lays out the picture and two empty labels, and ShowVersion fills them, taking the
// notice from SplashRightsNotice, which leaves out the space before the company name when that
// name is empty.
std::string SplashRightsNotice() {
    const std::string company = CompanyName();
    return std::string("Copyright © ") + kYearSpan + (company.empty() ? "" : " " + company) +
           "\nAlle rettigheder forbeholdes.";
}

TfSplash::TfSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fSplash"));
    const int w = ScaleByDpi(434);
    const int h = ScaleByDpi(288);
    setFixedSize(w, h);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, w, h);
    Image1->setPixmap(SplashPicture(w, h));
    // The picture turns almost white towards its foot: the lines there are dark.
    const QString dark = QStringLiteral("color: #102a4c; background: transparent");
    labVersion = new QLabel(this);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    labVersion->setStyleSheet(dark);
    labVersion->setGeometry(ScaleByDpi(16), h - ScaleByDpi(64), w - ScaleByDpi(32), ScaleByDpi(18));
    labCopy = new QLabel(this);
    labCopy->setObjectName(QStringLiteral("labCopy"));
    labCopy->setStyleSheet(dark);
    labCopy->setGeometry(ScaleByDpi(16), h - ScaleByDpi(42), w - ScaleByDpi(32), ScaleByDpi(34));
    // Centres on the full screen area: at 1920 x 1080 an unscaled 434 x 288 window lands at (743,
    // 396).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TfSplash::ShowVersion(const std::string& version) {
    labVersion->setText(
        QStringLiteral("Version %1").arg(QString::fromStdString(version.substr(0, 12))));
    labCopy->setText(QString::fromStdString(SplashRightsNotice()));
    // Paints the texts at once, without waiting for an event loop to run.
    QApplication::processEvents();
}

}  // namespace lyro::app
