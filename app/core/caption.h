#pragma once
// The main window's caption without a window: the program title with the customer file or
// the customer's number, "[NY]" for a customer not saved yet, the developer's file version,
// and a long path shortened with "..." until the caption fits the window.
#include <cstddef>
#include <functional>
#include <string>

namespace lyro::app {

using TextWidth = std::function<int(const std::string&)>;

// Shortens the path at the start of text until text fits width: the root stays and the first
// remaining folder after it is replaced by "..." ("/a/b/c/12345.9D1" gives "/.../b/c/12345.9D1",
// then "/.../c/12345.9D1"); only folders of the first pathLength characters are cut. The
// shortest form when nothing fits.
std::string CompactPath(const std::string& text, std::size_t pathLength, int width,
                        const TextWidth& measure);
// FitCaption: the caption for a window width; prefix + file when either is empty, else the
// folders of the file's path are cut so that file + prefix fit the width less 225 pixels.
std::string FitCaption(const std::string& prefix, const std::string& file, std::size_t pathLength,
                       int windowWidth, const TextWidth& measure);

struct TitleParts {
    std::string Caption;
    std::string TitlePrefix;
    std::string TitleFile;
    // The caption is refitted on every resize (FitCaption) when set.
    bool Fit = false;
    // How much of TitleFile is the path.
    std::size_t PathLength = 0;
    // Kept after a refitted caption (the developer's file version).
    std::string Suffix;
};
// UpdateTitleBar's composition of the caption.
TitleParts ComposeTitle(const std::string& customerFileName, bool customerListMode,
                        const std::string& person1Name, bool customerLoaded, bool testMode,
                        int loadedFileVersion);

}  // namespace lyro::app
