#pragma once
// Control values as texts, key filters and the matching of a typed text against a combo's items.
#include <string>
#include <vector>

namespace lyro::app {

// "@@TRUE@@" or "@@FALSE@@": a check box's value as a control text.
std::string BoolToControlStr(bool value);
// key filters: "&", or a digit, becomes no key (0).
void RejectAmpersandKey(char32_t& key);
void RejectDigitKey(char32_t& key);
// The index of the first item whose text, trimmed and upper-cased, equals text trimmed and
// upper-cased; -1 when none.
int SelectComboIndex(const std::vector<std::string>& items, const std::string& text);

// The index the ISIN and name combos of a paper list select for text: the paper whose ISIN
// matches, else the one whose name matches (trimmed, upper-cased), else -1.
int PaperComboIndex(const std::vector<std::string>& isins, const std::vector<std::string>& names,
                    const std::string& text);

}  // namespace lyro::app
