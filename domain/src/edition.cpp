#include "domain/edition.h"

namespace lyro {

std::uint8_t TestSwitch = 0;
bool FileVersionNotePending = false;
std::uint8_t AutoLibraryMemory = 1;

}  // namespace lyro
