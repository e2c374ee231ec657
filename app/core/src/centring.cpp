#include "app/core/centring.h"

#include <algorithm>

namespace lyro::app {

void CentreOver(const TRectI& Owner, int Width, int Height, int& Left, int& Top) {
    Left = Owner.Left + Owner.Width / 2 - Width / 2;
    Top = Owner.Top + Owner.Height / 2 - Height / 2;
}

int BusyWindowWidth(int TextWidth) {
    return std::max(TextWidth + 50, 300);
}

int CentredOffset(int Outer, int Inner) {
    return Outer / 2 - Inner / 2;
}

int PopupClientWidth(int LabelWidth, int FrameExtra, const std::string& Caption,
                     const std::function<int(const std::string&)>& CaptionWidth) {
    int client = LabelWidth + 36;
    const int needed = CaptionWidth(Caption);
    // A title wider than any screen would never fit; the bound keeps the loop finite.
    while (needed > client + FrameExtra - 60 && client < 100000) client += 10;
    return client;
}

}  // namespace lyro::app
