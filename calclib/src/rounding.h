#pragma once
// Rounding of amounts.

namespace lyro::calc {

// x rounded to n decimals, half away from zero. The product x * 10^n is formed in long double,
// so 2.675 at 2 decimals gives 2.67 (the double 2.675 lies just below the half). A result of
// -0 is returned as 0.
double Afrund(double x, int n);

// x rounded down to a whole number: positive amounts lose their fraction, a negative amount
// with a fraction goes to the next lower whole number. The amount is first rounded to 2
// decimals, so 1849.9999999999998 counts as 1850.
double AfrundNed(double x);

}  // namespace lyro::calc
