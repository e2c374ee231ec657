/*
 * Shows two kinds of notice while long work runs, both centred on the primary screen under a wait
 * cursor. TfMessage sizes a frameless panel to its text, and TfPopup is a titled window that also
 * closes itself when it loses activation. Qt keeps override cursors on a stack, so each class has
 * to balance what it pushes: TfMessage empties the stack on hiding, while TfPopup tracks its
 * single entry in cursorSet_.
 */
#include "app/ui/busy.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/core/centring.h"
#include "app/core/constants.h"
#include "app/core/screen.h"

namespace lyro::app {
namespace {

// Uses the available area, which excludes space reserved for things like a taskbar. Without a
// screen the window keeps its position.
void CentreOnScreen(QWidget* w) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        int left = 0, top = 0;
        CentreOver({s.left(), s.top(), s.width(), s.height()}, w->width(), w->height(), left, top);
        w->move(left, top);
    }
}

}  // namespace

TfMessage::TfMessage(QWidget* parent) : TfGABaseDialog(parent, bsNone) {
    setObjectName(QStringLiteral("fMessage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(ScaleByDpi(292), ScaleByDpi(63));
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel->setLineWidth(2);
    lblMessage = new QLabel(Panel);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
}

// Every call pushes another wait cursor, also when only the text changes. The label gets exactly
// the measured text size and is then centred inside the panel's frame.
void TfMessage::ShowText(const QString& text) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblMessage->setText(text);
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(text);
    const int textHeight = fm.height();
    resize(BusyWindowWidth(textWidth), height());
    Panel->setGeometry(rect());
    const QRect client = Panel->contentsRect();
    lblMessage->setGeometry(CentredOffset(client.width(), textWidth) + client.left(),
                            CentredOffset(client.height(), textHeight) + client.top(), textWidth,
                            textHeight);
    CentreOnScreen(this);
    show();
    // Paints at once, because the caller's work may keep the event loop from running.
    repaint();
}

// Pops until no override cursor is left, because several ShowText calls may have come before.
void TfMessage::HideText() {
    hide();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

TfPopup::TfPopup(QWidget* parent) : TfGABaseDialog(parent, bsDialog) {
    setObjectName(QStringLiteral("fPopup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    resize(ScaleByDpi(375), ScaleByDpi(68));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Raised);
    Bevel1->setGeometry(8, 8, 360, 52);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(10);
    Label1->setFont(f);
    Label1->setStyleSheet(QStringLiteral("color: black"));
    Label1->move(18, 25);
}

// Covers a popup destroyed without HideMessage, which would otherwise leave the wait cursor on.
TfPopup::~TfPopup() {
    if (cursorSet_) QApplication::restoreOverrideCursor();
}

// May be called repeatedly to change the text: the cursor is pushed only the first time, and width
// and position are worked out anew.
void TfPopup::ShowMessage(const QString& text) {
    if (!cursorSet_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet_ = true;
    }
    Label1->setText(text);
    Label1->adjustSize();
    winId();  // the frame is known once the window exists
    const QFontMetrics titleMetrics(QApplication::font());
    const int frameExtra = frameGeometry().width() - width();
    const int client = PopupClientWidth(
        Label1->width(), frameExtra, windowTitle().toStdString(), [&](const std::string& s) {
            return titleMetrics.horizontalAdvance(QString::fromStdString(s));
        });
    resize(client, height());
    // Leaves 8 on each side: a client width of 376 gives a bevel of 360.
    Bevel1->setGeometry(8, Bevel1->y(), client - 16, Bevel1->height());
    Label1->move(Bevel1->x() + 10, Label1->y());
    CentreOnScreen(this);
    show();
    // Lets the window appear before the caller goes on working. Other pending events are handled
    // here too, so slots may run during this call.
    QCoreApplication::processEvents();
}

// Can be called twice, for example by changeEvent and then by the owner; cursorSet_ ensures the
// cursor is popped only once.
void TfPopup::HideMessage() {
    hide();
    wasActive_ = false;
    if (cursorSet_) {
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
}

// Losing activation counts only after the popup has been active, so an activation change that
// comes before that does not hide it.
void TfPopup::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            wasActive_ = true;
        else if (wasActive_ && isVisible())
            HideMessage();
    }
    TfGABaseDialog::changeEvent(e);
}

}  // namespace lyro::app
