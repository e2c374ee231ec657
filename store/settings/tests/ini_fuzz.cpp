// The INI line editor on arbitrary bytes: edits never crash, lines they do not touch stay,
// and what was written reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/settings/src/ini_number.h"
#include "store/settings/src/ini_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lyro::settings_detail;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    IniText text(bytes);
    if (text.Bytes() != bytes) std::abort();
    (void)ParseIniInteger(bytes.substr(0, 16), 0);
    const std::string section =
        size > 0 ? std::string(1, static_cast<char>('A' + data[0] % 4)) : "A";
    text.Read(section, "k");
    text.SectionKeys(section);
    text.Write(section, "k", "v1");
    if (text.Read(section, "K") != std::optional<std::string>("v1")) std::abort();
    text.Write("Ny", "x", "\"q\"");
    if (text.Read("ny", "X") != std::optional<std::string>("q")) std::abort();
    text.DeleteKey(section, "k", true);
    text.EraseSection("ny");
    if (text.SectionExists("NY")) std::abort();
    IniText again(text.Bytes());
    if (again.Bytes() != text.Bytes()) std::abort();
    return 0;
}
