// Reads arbitrary bytes as a customer data file through the customer-block and transfer-block
// readers: every damaged file must end in one of the system's exceptions, never a crash, a
// hang or a huge allocation.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/loaders.h"
#include "bridge/stamdataconv.h"
#include "domain/kunde.h"
#include "store/prvd/prvdstream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lyro;
    static const bool registered = [] {
        CreatePrvdLoadList();
        RegisterCustomerFileLoaders();
        return true;
    }();
    (void)registered;
    static const std::string file =
        "/tmp/lyro-customerfile-fuzz-" + std::to_string(getpid()) + ".9D1";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        if (auto kunde = ReadCustomerFile(file)) ReadStamdataIntoKunde(file, *kunde);
    } catch (const Exception&) {
    }
    try {
        PeekAnlaegVersion(file);
    } catch (const Exception&) {
    }
    try {
        TAPData2NqValidatorObj validator;
        ReadData2NqBlock(file, &validator);
    } catch (const Exception&) {
    }
    try {
        TASData2SkValidatorObj validator;
        ReadData2SkBlock(file, &validator);
    } catch (const Exception&) {
    }
    std::remove(file.c_str());
    return 0;
}
