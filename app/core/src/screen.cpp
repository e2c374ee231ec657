/*
 * Computes a scaling factor from pixel density, scales pixel counts by the shared DpiFactor, and
 * shortens text to a measured width.
 */
#include "app/core/screen.h"

#include <cmath>

#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::app {

double& DpiFactor() {
    static double factor = 1.0;
    return factor;
}

bool GetDpiFactor(int pixelsPerInch, double& factor) {
    factor = 1.0;
    if (pixelsPerInch <= 96) return false;
    factor = pixelsPerInch / 96.0;
    return true;
}

int ScaleByDpi(int pixels) {
    return static_cast<int>(std::lround(pixels * DpiFactor()));
}

std::string FitTextEllipsis(const std::string& text, int width,
                            const std::function<int(const std::string&)>& measure) {
    std::u32string chars = utf8::Decode(TrimBoth(text));
    // At width 100 a text measuring up to 95 stays whole; a wider one loses code points until it
    // measures at most 85, before the dots are added.
    if (width >= measure(utf8::Encode(chars)) + 5) return utf8::Encode(chars);
    while (!chars.empty() && width - 10 < measure(utf8::Encode(chars)) + 5) chars.pop_back();
    return utf8::Encode(chars) + "...";
}

}  // namespace lyro::app
