// Reads arbitrary bytes as a customer data file, a customer list and an operator file: every
// damaged file must end in one of the system's exceptions, never a crash, a hang or a huge
// allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "store/prvd/kundelist.h"
#include "store/prvd/oprlist.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = "/tmp/lyro-prvd-fuzz-" + std::to_string(getpid()) + ".9D1";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    using namespace lyro;
    try {
        TPrivDataObj store;
        store.ReadAllBlocks(file);
    } catch (const Exception&) {
    }
    try {
        TPrvdKundeListObj list;
        list.LoadFromFile(file, nullptr);
    } catch (const Exception&) {
    }
    try {
        ReadStamdata(file);
    } catch (const Exception&) {
    }
    try {
        ReadOprList(file);
    } catch (const Exception&) {
    }
    try {
        ReadOverfoersel(file);
    } catch (const Exception&) {
    }
    std::remove(file.c_str());
    return 0;
}
