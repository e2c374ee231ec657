#pragma once
// The screen factor of the windows and the fitting of a text into a width.
#include <functional>
#include <string>

namespace lyro::app {

// The program-wide screen factor, 1.0 until start-up sets it.
double& DpiFactor();
// factor := 1.0, or pixels per inch / 96 above 96 (then true).
bool GetDpiFactor(int pixelsPerInch, double& factor);
// pixels times the screen factor, rounded to the nearest integer.
int ScaleByDpi(int pixels);
// The text trimmed; when it does not fit in width (its measured width + 5), characters are
// dropped from the end and "..." appended. measure gives a text's width in pixels.
std::string FitTextEllipsis(const std::string& text, int width,
                            const std::function<int(const std::string&)>& measure);

}  // namespace lyro::app
