/*
 * Rounds by scaling with a power of ten, splitting off the fraction and scaling back; rounding
 * down reuses this on a shifted amount.
 */
#include "calclib/src/rounding.h"

#include <cmath>

namespace lyro::calc {

double Afrund(double x, int n) {
    long double p = 1.0L;
    for (int k = 0; k < n && k < 30; ++k) p *= 10.0L;
    for (int k = 0; k > n && k > -30; --k) p /= 10.0L;
    const long double y = static_cast<long double>(x) * p;
    long double w = 0.0L;
    const long double f = std::modf(y, &w);
    if (f >= 0.5L) {
        w += 1.0L;
    } else if (f <= -0.5L) {
        w -= 1.0L;
    }
    double r =
        n >= 0 ? static_cast<double>(w) / static_cast<double>(p) : static_cast<double>(w / p);
    if (r == 0.0) r = 0.0;
    return r;
}

double AfrundNed(double x) {
    const double a = Afrund(x, 2);
    if (a > 0.0) return Afrund(a - 0.5, 0);
    // Shifting by just under a half keeps whole negatives in place: -1.00 becomes -1.4999999 and
    // gives -1, while -1.01 gives -2.
    return Afrund(a - 0.4999999, 0);
}

}  // namespace lyro::calc
