/*
 * Splits a text at a delimiter into numbered fields, lets single fields be changed and joins them
 * again. Indexes start at 0. SetText and GetText are inverses: "a;;b;" split at ";" gives "a", "",
 * "b" and "", and joins to the same text. An empty text gives no fields at all.
 */
#include "store/util/substrinstr.h"

#include "store/util/codec.h"

namespace lyro {

TSubStrInStr::TSubStrInStr(char delim, std::uint8_t maxLen, std::string_view text)
    : delim_(delim), maxLen_(maxLen) {
    SetText(text);
}

std::string TSubStrInStr::GetText() const {
    std::string out;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) out += delim_;
        out += fields_[i];
    }
    return out;
}

void TSubStrInStr::SetText(std::string_view text) {
    fields_.clear();
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t p = rest.find(delim_);
        if (p == std::string_view::npos) {
            fields_.emplace_back(rest);
            rest = {};
        } else {
            fields_.emplace_back(rest.substr(0, p));
            rest = rest.substr(p + 1);
        }
    }
    // The loop stops once the rest is empty, so the empty field after a final delimiter has to be
    // added here.
    if (!text.empty() && text.back() == delim_) fields_.emplace_back();
}

const std::string& TSubStrInStr::GetSubStr(int index) const {
    if (index < 0 || index >= Count())
        throw ESSISIndexError("GetSubStr:Index out of range:" + std::to_string(index));
    return fields_[static_cast<std::size_t>(index)];
}

void TSubStrInStr::SetSubStr(int index, std::string_view value) {
    if (index < 0 || index >= Count())
        throw ESSISIndexError("SetSubStr:Index out of range:" + std::to_string(index));
    // The joined length starts with one delimiter between neighbouring fields. Setting index 1 of
    // "ab;c" to "xyz" counts 1 + 2 + 3 = 6. The limit is tested before the assignment, so a value
    // that is too long leaves the fields unchanged.
    std::size_t length = fields_.empty() ? 0 : fields_.size() - 1;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        length += static_cast<int>(i) == index ? Cp1252Length(value) : Cp1252Length(fields_[i]);
    if (length > maxLen_) throw ESSISTooLong("SetSubStr:String too long");
    fields_[static_cast<std::size_t>(index)] = std::string(value);
}

void TSubStrInStr::SetCount(int n) {
    if (n < 0) throw ESSISCountError("SetCount:Value out of range:" + std::to_string(n));
    // Growing appends empty fields; shrinking drops fields from the end.
    fields_.resize(static_cast<std::size_t>(n));
}

}  // namespace lyro
