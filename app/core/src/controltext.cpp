/*
 * Helpers for the text and keys of input controls: flags as marker texts, key filters that clear a
 * rejected key to 0, and combo box lookup that ignores case and surrounding blanks.
 */
#include "app/core/controltext.h"

#include "store/util/strutil.h"

namespace lyro::app {

namespace {

std::string UpperTrim(const std::string& s) {
    return UpperStr(TrimBoth(s));
}

}  // namespace

std::string BoolToControlStr(bool value) {
    return value ? "@@TRUE@@" : "@@FALSE@@";
}

void RejectAmpersandKey(char32_t& key) {
    if (key == U'&') key = 0;
}

void RejectDigitKey(char32_t& key) {
    if (key >= U'0' && key <= U'9') key = 0;
}

int SelectComboIndex(const std::vector<std::string>& items, const std::string& text) {
    const std::string wanted = UpperTrim(text);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (UpperTrim(items[i]) == wanted) return static_cast<int>(i);
    return -1;
}

int PaperComboIndex(const std::vector<std::string>& isins, const std::vector<std::string>& names,
                    const std::string& text) {
    const int byIsin = SelectComboIndex(isins, text);
    // Falls back to the names only when no ISIN matches; index 0 is a valid hit, hence the test
    // against 0.
    return byIsin >= 0 ? byIsin : SelectComboIndex(names, text);
}

}  // namespace lyro::app
