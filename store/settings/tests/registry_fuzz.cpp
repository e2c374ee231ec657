// The registry file reader on arbitrary bytes: it either rejects them or gives a tree that
// writes back to text that reads as the same tree; what can be read of rejected bytes is such
// a tree too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/settings/src/regtree.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lyro::settings_detail;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const RegNode tree = ParseRegistry(bytes, "fuzz");
        const std::string text = SerializeRegistry(tree);
        if (SerializeRegistry(ParseRegistry(text, "fuzz")) != text) std::abort();
    } catch (const lyro::ERegistryException&) {
        const std::string text = SerializeRegistry(SalvageRegistry(bytes).root);
        if (SerializeRegistry(ParseRegistry(text, "fuzz")) != text) std::abort();
    }
    return 0;
}
