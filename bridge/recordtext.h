#pragma once
// The text of a fixed character field of a library record: the bytes up to the first zero byte
// (all of them when there is none), converted from Windows-1252 to UTF-8.
#include <cstddef>
#include <string>

namespace lyro {

std::string RecordText(const char* field, std::size_t n);
template <std::size_t N>
std::string RecordText(const char (&field)[N]) {
    return RecordText(field, N);
}

}  // namespace lyro
