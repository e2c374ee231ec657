// The about box: the program's own picture with the version, the support telephone, the
// mail and web links over it, and the hints naming the calculation library's and the loaded
// file's versions. A contact detail the office has not set drops its line.
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "app/core/support.h"
#include "app/ui/dirdlg.h"
#include "app/ui/messagedlg.h"
#include "app/ui/notices.h"
#include "store/util/edition.h"
#include "window/build.h"

namespace lyro::app {
namespace {

constexpr int kAboutWidth = 434;
constexpr int kAboutHeight = 288;
// The contact lines stand below the picture's bars (which end at three fifths of its height).
constexpr int kContactTop = 190;

// `w` named `name` at left, top, width x height (each times the screen factor).
template <class W>
W* AboutPlaced(W* w, const char* name, int left, int top, int width, int height) {
    Named(w, name)->setGeometry(ScaleByDpi(left), ScaleByDpi(top), ScaleByDpi(width),
                                ScaleByDpi(height));
    return w;
}

// A line of text over the picture, 16 high.
QLabel* AboutLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                   int width) {
    auto* l = AboutPlaced(new QLabel(text, parent), name, left, top, width, 16);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The link colour of the about box.
void MakeLink(QLabel* l) {
    l->setStyleSheet(QStringLiteral("color: #000080;"));
}

}  // namespace

QPixmap SplashPicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1c, 0x3f, 0x6e));
    sky.setColorAt(0.55, QColor(0x6f, 0x9c, 0xc8));
    sky.setColorAt(1, QColor(0xf2, 0xf5, 0xf8));
    p.fillRect(picture.rect(), sky);
    // A rising line of bars: the securities the program follows.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const int barHeight = height / 10 + i * height / 28;
        p.setBrush(QColor(255, 255, 255, 40 + 12 * i));
        p.drawRect(width / 2 + i * width / 20, height * 3 / 5 - barHeight, width / 26, barHeight);
    }
    QFont title = p.font();
    title.setPixelSize(height / 9);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(width / 20, height / 14, width, height / 6), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8(kApplicationTitle));
    QFont sub = title;
    sub.setPixelSize(height / 20);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(width / 20, height / 14 + height / 6, width, height / 12),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Beskatning af værdipapirer, indkomståret ") +
                   QString::fromUtf8(kIncomeYearText));
    return picture;
}

TfAboutNy::TfAboutNy(const std::string& versionText, const std::string& fileVersion,
                     QWidget* parent)
    : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fAboutNy"));
    setWindowTitle(QStringLiteral("Om ") + QString::fromUtf8(kApplicationTitle) +
                   QStringLiteral("..."));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    HelpContext = 1451;
    setFixedSize(ScaleByDpi(kAboutWidth), ScaleByDpi(kAboutHeight));

    Image1 = AboutPlaced(new QLabel(this), "Image1", 4, 4, 427, 279);
    Image1->setPixmap(SplashPicture(ScaleByDpi(427), ScaleByDpi(279)));

    labVersion =
        AboutLabel(this, "labVersion",
                   QStringLiteral("Version %1 build %2")
                       .arg(QString::fromUtf8(kProgramVersion), QString::fromUtf8(kProgramBuild)),
                   24, 100, 200);
    labVersion->setStyleSheet(QStringLiteral("color: white;"));
    // The contact lines, each dropped when the office has not set it.
    const std::string phone = SupportPhone();
    const std::string mail = SupportMail();
    const std::string web = WebAddress();
    Label4 = AboutLabel(this, "Label4", QStringLiteral("Support:"), 232, kContactTop, 60);
    labTelefonnr =
        AboutLabel(this, "labTelefonnr", QStringLiteral("Tlf.  ") + QString::fromStdString(phone),
                   296, kContactTop, 130);
    Label1 = AboutLabel(this, "Label1", QStringLiteral("E-mail"), 232, kContactTop + 18, 60);
    labEmail = AboutPlaced(new TClickLabel(QString::fromStdString(mail), this), "labEmail", 296,
                           kContactTop + 18, 130, 16);
    MakeLink(labEmail);
    WWWlINK = AboutPlaced(new TClickLabel(QString::fromStdString(web), this), "WWWlINK", 232,
                          kContactTop + 36, 194, 16);
    WWWlINK->setToolTip(QStringLiteral("Gå til hjemmesiden ") + QString::fromStdString(web));
    MakeLink(WWWlINK);
    labTelefonnr->setVisible(!phone.empty());
    Label1->setVisible(!mail.empty());
    labEmail->setVisible(!mail.empty());
    WWWlINK->setVisible(!web.empty());
    Label4->setVisible(!phone.empty() || !mail.empty() || !web.empty());
    connect(labEmail, &TClickLabel::clicked, this,
            [this] { OpenUrl("mailto:" + labEmail->text().toStdString()); });
    connect(WWWlINK, &TClickLabel::clicked, this,
            [this] { OpenUrl(WWWlINK->text().toStdString()); });

    Image2 = AboutPlaced(new QLabel(this), "Image2", 13, 226, 188, 47);
    Image2->setToolTip(
        QStringLiteral("Benytter %1 version %2")
            .arg(QString::fromUtf8(kCalcLibraryFile), QString::fromStdString(versionText)));
    ImageHint = AboutPlaced(new QLabel(this), "ImageHint", 5, 226, 9, 48);
    ImageHint->setToolTip(QStringLiteral("Den loadede datafil blev loadet fra filversion %1")
                              .arg(QString::fromStdString(fileVersion)));
    CentreOverMainForm(this);
}

void ShowAboutBox(const std::string& versionText, const std::string& fileVersion) {
    TfAboutNy box(versionText, fileVersion, ProgramMainWindow());
    box.exec();
}

}  // namespace lyro::app
