// The link label (see linklabel.h).
#include "window/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace lyro {

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    // Markup in the text is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
    // Focus comes by Tab as well as by click, which keyPressEvent depends on.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The release must lie inside the label, so dragging off before letting go cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* e) {
    // Enter on the number pad carries KeypadModifier, which must not count as a held modifier.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (plain) {
                // A held key emits once; its repeats are still accepted, so they do not reach the
                // dialog, where Enter would click a button.
                if (!e->isAutoRepeat()) emit clicked();
                e->accept();
                return;
            }
            break;
        default:
            break;
    }
    QLabel::keyPressEvent(e);
}

void TLinkLabel::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    // The focus frame is drawn in paintEvent alone, so a focus change asks for a repaint.
    update();
}

void TLinkLabel::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    update();
}

void TLinkLabel::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus()) return;
    QStylePainter p(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(backgroundRole());
    p.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

}  // namespace lyro
