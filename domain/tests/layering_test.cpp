// The layers of the whole tree keep to their order: every #include of every .h and .cpp file of
// every layer (tests included) names only what its layer may use. store <- domain <- bridge <-
// app, holdings, reports; the print engine uses only the store; the calculation library uses
// nothing outside itself; Qt only in the window folders. It reads source files only, so it
// lives with the domain's tests and links nothing of the layers it checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace lyro {
namespace {

namespace fs = std::filesystem;

// The folders whose files may include Qt and the window folders' headers.
const std::vector<std::string> kQtFolders = {"app/ui/", "holdings/ui/", "print/qt/", "reports/ui/"};

struct Layer {
    std::string folder;                // the files of the layer: their path starts with this
    std::vector<std::string> allowed;  // what their project includes may start with
};

// Most specific folder first. What lies outside every layer (bench/, scripts/) is not checked.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"store/", {"store/"}},
        {"calclib/", {"calclib/"}},
        // Of the calculation library the domain sees the interface records only.
        {"domain/", {"store/", "domain/", "calclib/ro2009_records.h"}},
        {"bridge/", {"store/", "domain/", "calclib/", "bridge/"}},
        {"print/engine/", {"store/", "print/engine/"}},
        {"print/qt/", {"store/", "print/engine/", "print/qt/"}},
        {"app/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/", "app/", "holdings/",
          "reports/"}},
        {"holdings/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/", "app/", "holdings/",
          "reports/"}},
        {"reports/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/", "app/", "holdings/",
          "reports/"}},
    };
    return layers;
}

// The project's top folders; an include starting with another name is a system header or a
// path relative to the including file.
const std::vector<std::string> kTopFolders = {"store/", "calclib/",  "domain/", "bridge/",
                                              "app/",   "holdings/", "print/",  "reports/"};

bool IsProjectPath(const std::string& path) {
    for (const auto& top : kTopFolders)
        if (path.rfind(top, 0) == 0) return true;
    return false;
}

bool StartsWithAny(const std::string& text, const std::vector<std::string>& prefixes) {
    for (const auto& p : prefixes)
        if (text.rfind(p, 0) == 0) return true;
    return false;
}

const Layer* LayerOf(const std::string& file) {
    for (const auto& layer : Layers())
        if (file.rfind(layer.folder, 0) == 0) return &layer;
    return nullptr;
}

// Why the file (a path from the repository root) may not include `target` (as written between
// the quotes or angle brackets; angle is true for <...>); "" when it may.
std::string ForbiddenInclude(const std::string& file, const std::string& target, bool angle) {
    const Layer* layer = LayerOf(file);
    if (layer == nullptr) return "";
    const bool qtFolder = StartsWithAny(file, kQtFolders);
    if (angle) {
        if (!target.empty() && target[0] == 'Q' && !qtFolder) return "Qt outside a window folder";
        return "";
    }
    if (!IsProjectPath(target)) return "";
    if (!StartsWithAny(target, layer->allowed)) return "a layer " + layer->folder + " may not use";
    if (!qtFolder && StartsWithAny(target, kQtFolders)) return "a window folder from a Qt-free one";
    return "";
}

TEST(Layering, RulesTellAllowedFromForbidden) {
    struct Case {
        const char* file;
        const char* target;
        bool angle;
        bool forbidden;
    } cases[] = {
        {"store/util/src/codec.cpp", "store/util/codec.h", false, false},
        {"store/prvd/src/prvd.cpp", "domain/kunde.h", false, true},
        {"calclib/src/exports.cpp", "calclib/ro2009.h", false, false},
        {"calclib/src/exports.cpp", "store/util/codec.h", false, true},
        {"domain/aktie.h", "calclib/ro2009_records.h", false, false},
        {"domain/aktie.h", "calclib/ro2009.h", false, true},
        {"domain/src/kunde.cpp", "bridge/calldll.h", false, true},
        {"domain/src/kunde.cpp", "QString", true, true},
        {"domain/tests/kunde_test.cpp", "app/core/setup.h", false, true},
        {"bridge/src/calldll.cpp", "calclib/ro2009.h", false, false},
        {"bridge/src/calldll.cpp", "app/core/constants.h", false, true},
        {"print/engine/src/kvprint.cpp", "domain/kunde.h", false, true},
        {"print/engine/src/kvprint.cpp", "print/qt/qtcanvas.h", false, true},
        {"print/qt/src/qtcanvas.cpp", "QPainter", true, false},
        {"print/qt/src/qtcanvas.cpp", "bridge/calldll.h", false, true},
        {"app/core/src/setup.cpp", "bridge/calldll.h", false, false},
        {"app/core/src/setup.cpp", "app/ui/forms.h", false, true},
        {"app/core/src/setup.cpp", "QWidget", true, true},
        {"app/ui/src/forms.cpp", "app/ui/forms.h", false, false},
        {"app/ui/src/forms.cpp", "QWidget", true, false},
        {"app/ui/src/forms.cpp", "calclib/ro2009.h", false, true},
        {"reports/ui/src/report.cpp", "print/qt/preview.h", false, false},
        {"bench/objstream/bench.cpp", "QWidget", true, false},
        {"store/util/src/codec.cpp", "vector", true, false},
        {"bridge/tests/calldll_test.cpp", "support/calldll_fixture.h", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        EXPECT_EQ(!ForbiddenInclude(c.file, c.target, c.angle).empty(), c.forbidden);
    }
}

TEST(Layering, EveryIncludeKeepsToItsLayer) {
    const fs::path root = LYRO_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int files = 0;
    for (const auto& top : kTopFolders) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            const std::string file = entry.path().lexically_relative(root).generic_string();
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                const std::string why = ForbiddenInclude(file, m[2], m[1] == "<");
                EXPECT_EQ(why, "") << file << ": " << line;
            }
        }
    }
    // Every layer's files were read, not a folder that happens to be empty.
    EXPECT_GT(files, 500);
}

}  // namespace
}  // namespace lyro
