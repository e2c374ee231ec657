/*
 * Holds typed text to a mask and, while the field lacks the focus, paints a number with fixed
 * decimals in place of the raw text. The validator reads the mask and data type from the field at
 * each check, so changing them needs no new validator. Painting never alters the stored text:
 * CustomPaint decides between the two views from the focus flag that the focus handlers keep.
 */
#include "app/ui/picturefield.h"

#include <QStyleOptionFrame>
#include <QValidator>

#include "app/ui/controls.h"
#include "store/util/amount.h"
#include "store/util/utf8.h"

namespace lyro::app {
namespace {

// Keeps the entry within the field's mask.
class PictureValidator : public QValidator {
  public:
    explicit PictureValidator(TOvcPictureFieldEx* field) : QValidator(field), field_(field) {}
    State validate(QString& input, int&) const override {
        const TPictureMask& mask = field_->PictureMask();
        if (mask.Mask().empty()) return Acceptable;
        // A String field skips this branch even under a numeric mask and is checked character by
        // character.
        if (field_->DataType != TFieldDataType::String && mask.IsNumeric())
            return mask.AcceptsNumericEntry(input.toStdString()) ? Acceptable : Invalid;
        QString stored;
        int pos = 0;
        // Positions count whole code points, not UTF-16 units, so a character outside the basic
        // plane uses one mask place. The mask may hand back a different character, and input is
        // replaced only once all have passed.
        for (const uint ch : input.toUcs4()) {
            char32_t out = 0;
            if (!mask.AcceptTextChar(pos++, static_cast<char32_t>(ch), out)) return Invalid;
            stored += QString::fromUcs4(reinterpret_cast<const char32_t*>(&out), 1);
        }
        input = stored;
        return Acceptable;
    }

  private:
    TOvcPictureFieldEx* field_;
};

}  // namespace

TOvcPictureFieldEx::TOvcPictureFieldEx(QWidget* parent) : QLineEdit(parent) {
    setValidator(new PictureValidator(this));
}

void TOvcPictureFieldEx::SetPictureMask(const std::string& mask) {
    mask_ = TPictureMask(mask);
    setMaxLength(std::max(1, static_cast<int>(utf8::Length(mask))));
    update();
}

void TOvcPictureFieldEx::SetRightAligned(bool right) {
    rightAligned_ = right;
    setAlignment(right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void TOvcPictureFieldEx::SetDecimalPlacesFixed(bool value) {
    decimalPlacesFixed_ = value;
    // Separators depend on fixed decimals: switching these off clears the flag, and
    // SetDrawThousandSep is ignored until they are on again. Set the decimals first.
    if (!value) drawThousandSep_ = false;
    update();
}

void TOvcPictureFieldEx::SetDrawThousandSep(bool value) {
    if (decimalPlacesFixed_) drawThousandSep_ = value;
    update();
}

double TOvcPictureFieldEx::AsFloat() const {
    double v = 0;
    // Text that does not parse reads as 0, just like an entered zero.
    return ParsePictureNumber(text().toStdString(), v) ? v : 0;
}

void TOvcPictureFieldEx::SetAsFloat(double value) {
    setText(QString::fromStdString(FormatAmount(0, DecimalPlaces, false, value)));
}

bool TOvcPictureFieldEx::CustomPaint(double& value) const {
    return !hasFocus_ && decimalPlacesFixed_ && ParsePictureNumber(text().toStdString(), value);
}

QString TOvcPictureFieldEx::PaintedText() const {
    double v = 0;
    if (CustomPaint(v))
        return QString::fromStdString(FixedDecimalsText(v, DecimalPlaces, drawThousandSep_));
    return text();
}

void TOvcPictureFieldEx::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    if (!hasFocus_) {
        hasFocus_ = true;
        update();
    }
    // Queued, because the mouse press that gave the focus places the cursor afterwards and would
    // undo a selection made here.
    if (SelectAllOnFocus)
        QMetaObject::invokeMethod(
            this, [this] { selectAll(); }, Qt::QueuedConnection);
}

void TOvcPictureFieldEx::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (hasFocus_) {
        hasFocus_ = false;
        update();
    }
}

void TOvcPictureFieldEx::paintEvent(QPaintEvent* e) {
    double v = 0;
    if (!CustomPaint(v)) {
        QLineEdit::paintEvent(e);
        return;
    }
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    PaintShownText(*this, frame, PaintedText(), rightAligned_);
}

}  // namespace lyro::app
