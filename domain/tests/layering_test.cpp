// The domain stays below the windows and the bridge: no header of domain/ includes Qt or
// bridge/, and of the calculation library only its interface records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lyro {
namespace {

TEST(DomainLayering, HeadersIncludeNoUpperLayer) {
    const std::filesystem::path dir = std::filesystem::path(LYRO_SOURCE_DIR) / "domain";
    int headers = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".h") continue;
        if (entry.path().string().find("/tests/") != std::string::npos) continue;
        ++headers;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("#include", 0) != 0) continue;
            SCOPED_TRACE(entry.path().string() + ": " + line);
            EXPECT_EQ(line.find("<Q"), std::string::npos);
            EXPECT_EQ(line.find("bridge/"), std::string::npos);
            EXPECT_EQ(line.find("app/"), std::string::npos);
            if (line.find("calclib/") != std::string::npos) {
                EXPECT_NE(line.find("calclib/ro2009_records.h"), std::string::npos);
            }
        }
    }
    EXPECT_GT(headers, 5);
}

}  // namespace
}  // namespace lyro
