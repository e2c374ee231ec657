/*
 * Turns a fixed-width Windows-1252 field into UTF-8 text, ending at the first zero byte or,
 * without one, at the full width.
 */
#include "bridge/recordtext.h"

#include <cstring>
#include <string_view>

#include "store/util/codec.h"

namespace lyro {

std::string RecordText(const char* field, std::size_t n) {
    const void* nul = std::memchr(field, 0, n);
    const std::size_t len =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : n;
    return Cp1252ToUtf8(std::string_view(field, len));
}

}  // namespace lyro
