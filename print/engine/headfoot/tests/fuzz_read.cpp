// Reads a header or footer definition made of arbitrary bytes: whatever the bytes, the reader
// gives a whole definition or refuses, and never crashes, hangs or allocates without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "print/engine/headfoot/headfootfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    lyro::THeadFootData def;
    if (lyro::ReadHeadFootBytes(bytes, def)) {
        // What was read writes back in the current layout.
        if (lyro::HeadFootBytes(def).size() != lyro::kHeadFootFileSize) __builtin_trap();
    }
    return 0;
}
