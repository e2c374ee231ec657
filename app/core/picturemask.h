#pragma once
// The picture masks of the entry fields ("9" a digit, "i" a digit or minus sign, "A" an
// upper-case letter, "X" any character, "," a thousands separator's place, "." the decimal
// point) and the texts a picture field shows: the raw entry while it is edited and the
// formatted number ("1.234.567,50") while it is not. Danish separators whatever the locale.
#include <string>

namespace lyro::app {

class TPictureMask {
  public:
    explicit TPictureMask(std::string mask = "");
    const std::string& Mask() const { return mask_; }
    // Only "9", "i", "," and "." in the mask: the field holds a number.
    bool IsNumeric() const { return numeric_; }
    int IntegerDigits() const { return integerDigits_; }
    int Decimals() const { return decimals_; }
    bool AllowsSign() const { return sign_; }
    bool HasThousands() const { return thousands_; }
    int Length() const { return static_cast<int>(mask_.size()); }

    // Whether a numeric field may hold the entry as typed so far: an optional "-" first when
    // the mask allows a sign, at most IntegerDigits digits, and after one "," at most
    // Decimals digits. "." thousands separators are ignored.
    bool AcceptsNumericEntry(const std::string& entry) const;
    // A text field: the character typed at the 0-based position, as stored ("A" makes a
    // letter upper case); false when the mask refuses it there.
    bool AcceptTextChar(int pos, char32_t ch, char32_t& stored) const;
    // The entry of a value while editing: Decimals decimals, "," as decimal point, no
    // thousands separators ("1234567,50").
    std::string RawEntry(double value) const;
    // The value shown by the mask: Decimals decimals, "." between thousands when the mask
    // has "," ("1.234.567,50").
    std::string MaskedText(double value) const;

  private:
    std::string mask_;
    bool numeric_ = false;
    int integerDigits_ = 0;
    int decimals_ = 0;
    bool sign_ = false;
    bool thousands_ = false;
};

// An entry read as a number: trimmed, "." thousands separators dropped, "," as decimal
// point; false when it is no number (empty, or other characters).
bool ParsePictureNumber(const std::string& text, double& value);
// The text of a picture field with fixed decimals: Decimals decimals, "." thousands
// separators when thousandSep: FormatFloat15 (15 significant digits, the decimals padded).
std::string FixedDecimalsText(double value, int decimals, bool thousandSep);

}  // namespace lyro::app
