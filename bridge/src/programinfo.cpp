// The program's signature in block headers.
#include "bridge/programinfo.h"

namespace lyro {

const char* ProgramBaseName() {
    return kProgramId;
}

}  // namespace lyro
