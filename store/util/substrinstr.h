#pragma once
// The fields of one text joined by a delimiter character, with a limit on the joined length.
// Texts are UTF-8; lengths count Windows-1252 characters. The delimiter is an ASCII character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/util/exception.h"

namespace lyro {

LYRO_DECLARE_EXCEPTION(ESubStrInStr, EObjError);
LYRO_DECLARE_EXCEPTION(ESSISTooLong, ESubStrInStr);
LYRO_DECLARE_EXCEPTION(ESSISIndexError, ESubStrInStr);
LYRO_DECLARE_EXCEPTION(ESSISCountError, ESubStrInStr);

class TSubStrInStr {
  public:
    TSubStrInStr(char delim, std::uint8_t maxLen, std::string_view text);

    // The fields joined, with the delimiter between neighbours.
    std::string GetText() const;
    // Replaces all fields by those of the text.
    void SetText(std::string_view text);
    int Count() const { return static_cast<int>(fields_.size()); }
    const std::string& GetSubStr(int index) const;
    // Replaces one field; refused with ESSISTooLong when the joined text would exceed MaxLen.
    void SetSubStr(int index, std::string_view value);
    // N fields, removing fields at the end or appending empty ones.
    void SetCount(int n);

    char Delim() const { return delim_; }
    std::uint8_t MaxLen() const { return maxLen_; }

  private:
    char delim_;
    std::vector<std::string> fields_;
    std::uint8_t maxLen_;
};

}  // namespace lyro
