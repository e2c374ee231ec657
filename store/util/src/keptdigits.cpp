#include "store/util/keptdigits.h"

#include <algorithm>

namespace lyro {

void RoundKeptUp(char* kept, int& keptCount, int& intDigits) {
    int i = keptCount - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
        ++kept[i];
        return;
    }
    std::copy_backward(kept, kept + keptCount, kept + keptCount + 1);
    kept[0] = '1';
    ++keptCount;
    ++intDigits;
}

std::string KeptDigitsText(const char* kept, int keptCount, int intDigits, int decimals,
                           bool thousands, bool negative) {
    const auto at = [&](int pos) { return pos >= 0 && pos < keptCount ? kept[pos] : '0'; };
    // Built in a fixed buffer: the sheets and lists ask for a text for every cell. The largest
    // double has 309 digits before the point, one more after a carry, a separator for each
    // three, a sign and at most 18 decimals.
    char text[512];
    int n = 0;
    text[n++] = '-';
    bool nonZero = false;
    if (intDigits <= 0) {
        text[n++] = '0';
    } else {
        int first = 0;
        while (first < intDigits - 1 && at(first) == '0') ++first;
        for (int pos = first; pos < intDigits; ++pos) {
            if (thousands && pos > first && (intDigits - pos) % 3 == 0) text[n++] = '.';
            text[n] = at(pos);
            nonZero = nonZero || text[n] != '0';
            ++n;
        }
    }
    if (decimals > 0) {
        text[n++] = ',';
        for (int pos = intDigits; pos < intDigits + decimals; ++pos) {
            text[n] = at(pos);
            nonZero = nonZero || text[n] != '0';
            ++n;
        }
    }
    const int from = negative && nonZero ? 0 : 1;
    return std::string(text + from, text + n);
}

}  // namespace lyro
