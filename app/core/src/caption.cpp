// The main window's caption: its composition and the path shortened to fit.
#include "app/core/caption.h"

#include <algorithm>

#include "domain/edition.h"
#include "store/util/edition.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

std::string CompactPath(const std::string& text, std::size_t pathLength, int width,
                        const TextWidth& measure) {
    if (measure(text) <= width) return text;
    pathLength = std::min(pathLength, text.size());
    // The root: a drive ("C:") or nothing, then the first separator.
    std::size_t rootEnd = 0;
    if (pathLength >= 2 && text[1] == ':') rootEnd = 2;
    if (rootEnd >= pathLength || !IsSeparator(text[rootEnd])) return text;
    ++rootEnd;  // after the root's separator
    // The last separator of the path: the file name after it stays whole.
    std::size_t last = std::string::npos;
    for (std::size_t i = pathLength; i-- > rootEnd;)
        if (IsSeparator(text[i])) {
            last = i;
            break;
        }
    if (last == std::string::npos) return text;
    const std::string head = text.substr(0, rootEnd);
    std::string best = text;
    std::size_t from = rootEnd;  // start of the folders still shown
    while (from < last) {
        std::size_t next = from;
        while (next < last && !IsSeparator(text[next])) ++next;
        from = next + 1;  // drop one more folder
        best = head + "..." + text.substr(from - 1);
        if (measure(best) <= width) return best;
        if (next >= last) break;
    }
    return best;
}

std::string FitCaption(const std::string& prefix, const std::string& file, std::size_t pathLength,
                       int windowWidth, const TextWidth& measure) {
    if (prefix.empty() || file.empty()) return prefix + file;
    const std::string fitted = CompactPath(file + prefix, pathLength, windowWidth - 225, measure);
    // The prefix was appended only to reserve its width.
    const std::string shortened = fitted.substr(0, fitted.size() - prefix.size());
    return prefix + shortened;
}

TitleParts ComposeTitle(const std::string& customerFileName, bool customerListMode,
                        const std::string& person1Name, bool customerLoaded, bool testMode,
                        int loadedFileVersion) {
    TitleParts t;
    const std::string title = kApplicationTitle;
    if (!TrimBoth(customerFileName).empty()) {
        t.TitlePrefix = title + "    Fil: ";
        const std::string name = person1Name.empty() ? "" : " (" + person1Name + ")";
        if (customerListMode) {
            t.Caption = t.TitlePrefix + FileNamePart(customerFileName) + name;
        } else {
            t.TitleFile = customerFileName + name;
            t.PathLength = customerFileName.size();
            t.Caption = t.TitlePrefix + t.TitleFile;
            t.Fit = true;
        }
    } else {
        t.Caption = customerLoaded ? title + " [NY]" : title;
    }
    if (testMode) {
        t.Suffix = " .. Filversion: " + std::to_string(loadedFileVersion) +
                   " (Aktuel program filversion: " + std::to_string(kCustomerFileVersion) + ")";
        t.Caption += t.Suffix;
    }
    return t;
}

}  // namespace lyro::app
