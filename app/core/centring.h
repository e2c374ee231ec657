#pragma once
// Placement rules of the shell's small windows: a dialog centred over its owner, the width of
// the busy window, and the widening of the busy popup until its title fits.
#include <functional>
#include <string>

namespace lyro::app {

struct TRectI {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The top-left corner that centres a Width x Height window over owner: owner left + owner
// width div 2 - width div 2 (integer halves truncated toward zero), likewise for the top.
void CentreOver(const TRectI& owner, int width, int height, int& left, int& top);

// The busy window: text width + 50, at least 300 pixels.
int BusyWindowWidth(int textWidth);
// A length centred in another: outer div 2 - inner div 2.
int CentredOffset(int outer, int inner);

// The busy popup's client width: the label width + 36, then grown by 10 pixels while the
// caption does not fit in the window width - 60. frameExtra is what the window adds to the
// client width; captionWidth measures the caption in the title font.
int PopupClientWidth(int labelWidth, int frameExtra, const std::string& caption,
                     const std::function<int(const std::string&)>& captionWidth);

}  // namespace lyro::app
