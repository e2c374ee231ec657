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

// The top-left corner that centres a Width x Height window over Owner: owner left + owner
// width div 2 - width div 2 (integer halves truncated toward zero), likewise for the top.
void CentreOver(const TRectI& Owner, int Width, int Height, int& Left, int& Top);

// The busy window: text width + 50, at least 300 pixels.
int BusyWindowWidth(int TextWidth);
// A length centred in another: Outer div 2 - Inner div 2.
int CentredOffset(int Outer, int Inner);

// The busy popup's client width: the label width + 36, then grown by 10 pixels while the
// caption does not fit in the window width - 60. FrameExtra is what the window adds to the
// client width; CaptionWidth measures the caption in the title font.
int PopupClientWidth(int LabelWidth, int FrameExtra, const std::string& Caption,
                     const std::function<int(const std::string&)>& CaptionWidth);

}  // namespace lyro::app
