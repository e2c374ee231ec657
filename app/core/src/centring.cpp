#include "app/core/centring.h"

#include <algorithm>

namespace lyro::app {

void CentreOver(const TRectI& owner, int width, int height, int& left, int& top) {
    left = owner.Left + owner.Width / 2 - width / 2;
    top = owner.Top + owner.Height / 2 - height / 2;
}

int BusyWindowWidth(int textWidth) {
    return std::max(textWidth + 50, 300);
}

int CentredOffset(int outer, int inner) {
    return outer / 2 - inner / 2;
}

int PopupClientWidth(int labelWidth, int frameExtra, const std::string& caption,
                     const std::function<int(const std::string&)>& captionWidth) {
    int client = labelWidth + 36;
    const int needed = captionWidth(caption);
    // A title wider than any screen would never fit; the bound keeps the loop finite.
    while (needed > client + frameExtra - 60 && client < 100000) client += 10;
    return client;
}

}  // namespace lyro::app
