/*
 * Implements Qt line edits, push buttons, a scroll area and a panel with behaviour the stock
 * widgets lack. The number edit stores plain text and formats it only while painting without
 * focus, so the text on screen can differ from text(). Bitmap buttons share one process-wide flag
 * that is read when a button loads, normally at its first show, so the flag has to be set before
 * that. The scroll area lets a callback change a position before the bar moves, and the panel runs
 * its children's rectangles through a layout object on each resize.
 */
#include "app/ui/controls.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include "app/core/picturemask.h"
#include "app/core/screen.h"
#include "store/util/amount.h"

namespace lyro::app {
namespace {

bool& GlyphsHidden() {
    static bool hidden = false;
    return hidden;
}

class UpperCaseValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // The text is rewritten in place, so "ab1" becomes "AB1". The result is Acceptable for
        // every input, so no key is refused.
        input = input.toUpper();
        return Acceptable;
    }
};

// Digits, "," and "." and, when allowed, a leading minus.
class NumValidator : public QValidator {
  public:
    explicit NumValidator(TPBNumEdit* edit) : QValidator(edit), edit_(edit) {}
    // Only characters are checked, not the number's form: "1.2.3" and an empty text pass, and
    // Value() decides later whether the text can be read. With AllowSign set, "-5" passes and "5-"
    // does not.
    State validate(QString& input, int&) const override {
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('.')) continue;
            if (c == QLatin1Char('-') && i == 0 && edit_->AllowSign) continue;
            return Invalid;
        }
        return Acceptable;
    }

  private:
    // Not owned: the edit is the validator's parent and deletes it. AllowSign is read through it
    // at each check, so a later change takes effect at once.
    TPBNumEdit* edit_;
};

}  // namespace

TPBEdit::TPBEdit(QWidget* parent) : QLineEdit(parent) {}

QValidator* NewUpperCaseValidator(QObject* parent) {
    return new UpperCaseValidator(parent);
}

void TPBEdit::SetUpperCase(bool upper) {
    setValidator(upper ? NewUpperCaseValidator(this) : nullptr);
}

void TPBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The selection is queued because the mouse press that gives focus goes on to place the
    // cursor, which would drop a selection made here.
    if (AutoSelect)
        QMetaObject::invokeMethod(
            this, [this] { selectAll(); }, Qt::QueuedConnection);
}

TPBNumEdit::TPBNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new NumValidator(this));
}

double TPBNumEdit::Value() const {
    double v = 0;
    // Text that cannot be parsed counts as 0, so a caller cannot tell it from a typed zero.
    return ParsePictureNumber(text().toStdString(), v) ? v : 0;
}

void TPBNumEdit::SetValue(double value) {
    setText(QString::fromStdString(FormatAmount(0, Decimals, ThousandSep, value)));
}

void TPBNumEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    QMetaObject::invokeMethod(
        this, [this] { selectAll(); }, Qt::QueuedConnection);
}

QString TPBNumEdit::PaintedText() const {
    double v = 0;
    // The raw text is shown while the user edits, when the field is blank, and when the text is no
    // number. A blank field therefore stays blank instead of showing a zero.
    if (hasFocus() || text().trimmed().isEmpty() || !ParsePictureNumber(text().toStdString(), v))
        return text();
    return QString::fromStdString(FormatAmount(0, Decimals, ThousandSep, v));
}

void TPBNumEdit::paintEvent(QPaintEvent* e) {
    const QString shown = PaintedText();
    // A focused edit takes this branch, since PaintedText() then returns text(). The cursor and
    // the selection are thus drawn by Qt, and the painting below needs neither.
    if (shown == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QStyleOptionFrame frame;
    // The option is filled here because initStyleOption is protected and PaintShownText is a free
    // function.
    initStyleOption(&frame);
    PaintShownText(*this, frame, shown, (alignment() & Qt::AlignRight) != 0);
}

void PaintShownText(QLineEdit& edit, const QStyleOptionFrame& frame, const QString& text,
                    bool right) {
    QPainter p(&edit);
    // The edit's own frame, the client area in the field's colour (or the disabled colours).
    edit.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, &edit);
    const QRect r = edit.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &edit);
    const QPalette::ColorGroup group = edit.isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.fillRect(r, edit.palette().color(group, QPalette::Base));
    p.setPen(edit.palette().color(group, QPalette::Text));
    p.setFont(edit.font());
    // The text starts 1 pixel in and ends 3 pixels short of the right edge, so contents 100 pixels
    // wide leave 96 for it.
    const QRect area = r.adjusted(1, 1, -3, 0);
    p.drawText(area, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
}

TKVBtn::TKVBtn(QWidget* parent) : QPushButton(parent) {
    SetBounds(0, 0, 75, 25);
}

void TKVBtn::SetBounds(int left, int top, int width, int height) {
    // The requested size counts only when both conditions hold. At factor 1.0, SetBounds(10, 10,
    // 90, 30) still gives a button of 75 by 25.
    if (DpiFactor() > 1.0 && OwnerScaled)
        setGeometry(left, top, width, height);
    else
        setGeometry(left, top, 75, 25);
}

void TKVBmpBtn::Loaded() {
    loaded_ = true;
    // The icon is dropped once. Clearing the flag later does not bring it back, and setting it
    // later leaves loaded buttons as they are.
    if (GlyphsHidden()) setIcon(QIcon());
}

void TKVBmpBtn::showEvent(QShowEvent* e) {
    if (!loaded_) Loaded();
    TKVBtn::showEvent(e);
}

void HideBitmapButtonGlyphs() {
    SetBitmapButtonGlyphsHidden(true);
}
void SetBitmapButtonGlyphsHidden(bool hidden) {
    GlyphsHidden() = hidden;
}
bool BitmapButtonGlyphsHidden() {
    return GlyphsHidden();
}

TScrlBx::TScrlBx(QWidget* parent) : QScrollArea(parent) {
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { Scrolled(true, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { Scrolled(false, action); });
}

void TScrlBx::Scrolled(bool vertical, int action) {
    if (!OnScrlBxScroll) return;
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    // At this moment sliderPosition() already holds the requested position, while value() is still
    // the old one.
    TScrollMessage msg{action, bar->sliderPosition()};
    OnScrlBxScroll(this, vertical, msg);
    // actionTriggered comes before the bar moves: the position set here is the one used.
    bar->setSliderPosition(msg.Position);
}

TProPanel::TProPanel(QWidget* parent, QSize reference)
    : QFrame(parent),
      layout_(
          reference.isValid() ? reference.width() : (parent ? parent->window()->width() : 0),
          reference.isValid() ? reference.height() : (parent ? parent->window()->height() : 0)) {}

void TProPanel::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // The children and their rectangles share an index, so both lists keep the same order. Child
    // widgets that are windows of their own, such as dialogs, are left out.
    std::vector<QWidget*> children;
    for (QObject* o : this->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.push_back(w);
    std::vector<TRectI> rects;
    for (QWidget* w : children) rects.push_back({w->x(), w->y(), w->width(), w->height()});
    layout_.Resize(PropMode, width(), window()->height(), rects);
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->setGeometry(rects[i].Left, rects[i].Top, rects[i].Width, rects[i].Height);
}

}  // namespace lyro::app
