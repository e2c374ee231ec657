// The harness window's rules.
#include "app/core/devtest.h"

#include <cctype>
#include <limits>

#include "store/util/exception.h"

namespace lyro::app {

// Accepts leading blanks, one sign and then digits to the end of the text; anything else throws
// EConvertError.
int RepetitionsOf(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    const std::size_t digits = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stops long before value can overflow. The limit is one above the largest int so that
        // -2147483648 still gets through; the range test below refuses the same number without a
        // minus.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) break;
    }
    const long long signedValue = negative ? -value : value;
    // i == digits means that no digit was read, as for an empty text or "-".
    if (i == digits || i != text.size() || signedValue > std::numeric_limits<int>::max() ||
        signedValue < std::numeric_limits<int>::min())
        throw EConvertError("'" + text + "' er ikke en gyldig heltalsværdi");
    return static_cast<int>(signedValue);
}

std::string ProgressText(int k, const std::string& text) {
    return std::to_string(k) + " af " + text;
}

bool InGroup(TDllTestGroup group, TDllTestKind kind) {
    // The ranges rest on the order of TDllTestKind's enumerators, so a new kind must be placed
    // inside its group's range.
    switch (group) {
        case TDllTestGroup::Aktie:
            return kind >= dtNyeStykvaerdier && kind <= dtTotalOvsAktie;
        case TDllTestGroup::Obligation:
            return kind >= dtAarlObligation && kind <= dtTotalOvsObligation;
    }
    return false;
}

TDllTestSelection InitialDllTestSelection() {
    TDllTestSelection selection;
    selection.Tests[dtOverfoerNQSkat] = true;
    selection.AllPapers = true;
    return selection;
}

}  // namespace lyro::app
