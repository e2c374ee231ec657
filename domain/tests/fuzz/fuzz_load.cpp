// Reads one tagged object of the customer block through the domain's factory at a file version
// the input chooses (its first two bytes, little-endian), with recording and scripted stand-ins
// for the calculation and the user, and stores what it read: whatever the bytes and the
// version, the load answers with the system's own exceptions and never crashes, hangs or
// allocates without bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "domain/calcservice.h"
#include "domain/testing/domain_stream.h"
#include "domain/testing/recording_calc.h"
#include "domain/testing/scripted_ui.h"
#include "domain/userinteraction.h"
#include "store/testing/bytes.h"
#include "store/util/exception.h"
#include "store/util/port.h"

namespace {

std::filesystem::path g_dir;

std::filesystem::path ScratchRoot() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Loading a customer writes two settings: keep them out of the real home folder.
    g_dir = ScratchRoot() / ("lyro_domain_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_dir / "windows");
    ::setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
    ::setenv("LYRO_WINDIR", (g_dir / "windows").c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int32_t version = data[0] | (data[1] << 8);
    const std::string objects(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::filesystem::path in = g_dir / "in.str";
    const std::filesystem::path out = g_dir / "out.str";
    lyro::testing::writeFile(in, lyro::testing::file("U", {{"", 0, objects}}));

    lyro::testing::RecordingCalcService calc;
    lyro::testing::ScriptedUserInteraction ui;
    lyro::ScopedPort<lyro::CalcService> calcPort(&calc);
    lyro::ScopedPort<lyro::UserInteraction> uiPort(&ui);
    try {
        std::unique_ptr<lyro::TObjStrmBase> obj;
        {
            lyro::testing::DomainTestStream s;
            s.OpenReadStrm(in);
            s.ReadHeaderStr();
            lyro::TBlockVersionScope blockVersion(s, version);
            obj = s.ReadNext();
            s.Close();
        }
        if (obj) {
            lyro::testing::DomainTestStream w;
            w.OpenWriteStrm(out);
            w.WriteHeaderStr("U");
            obj->Store(w);
            w.Close();
        }
    } catch (const lyro::Exception&) {
    }
    return 0;
}
