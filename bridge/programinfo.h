#pragma once
// The names and numbers by which this program signs the blocks it writes into a customer data
// file. The sibling programs read them from the block headers.
#include <cstdint>

namespace lyro {

// The program's title, as the sibling programs know it.
inline constexpr const char* kApplicationTitle = "LY:Duderuvavo 2009";
// The writing program's name: the program file's base name, fixed so that a renamed or
// relocated executable still signs its blocks the same way.
inline constexpr const char* kProgramId = "LyRo09";
// The writing program's version in every block header this edition writes.
inline constexpr std::int32_t kWrProgVersion = 840;

// The name the program signs its blocks with (kProgramId), where the system speaks of the
// program file's base name.
const char* ProgramBaseName();

}  // namespace lyro
