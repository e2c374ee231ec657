#pragma once
// The names and numbers by which this program signs the blocks it writes into a customer data
// file. The sibling programs read them from the block headers. The title and the program id
// are the edition's (store/util/edition.h).
#include <cstdint>

#include "store/util/edition.h"

namespace lyro {

// The writing program's version in every block header this edition writes.
inline constexpr std::int32_t kWrProgVersion = 840;

// The name the program signs its blocks with (kProgramId), where the system speaks of the
// program file's base name.
const char* ProgramBaseName();

}  // namespace lyro
