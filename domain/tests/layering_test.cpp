// The folders of the whole tree keep to their order: every #include of every .h and .cpp file
// of every folder (tests included) names only what its folder may use, stated below as the
// allowed arrows of each folder; any other arrow fails. store <- domain <- bridge <- the
// shell's core; the window base and the print engine use only the store; the shell (app)
// uses neither the holdings nor the reports, which build on it; the program's entry
// (program/) joins them all; the calculation library uses nothing outside itself; Qt only in
// the window folders; a benchmark folder (bench/) uses what the folder it measures may use.
// It reads source files only, so it lives with the domain's tests and links nothing of the
// folders it checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace lyro {
namespace {

namespace fs = std::filesystem;

// The folders whose files may include Qt and the window folders' headers.
const std::vector<std::string> kQtFolders = {"window/",   "app/ui/",     "holdings/ui/",
                                             "print/qt/", "reports/ui/", "program/"};

struct Layer {
    std::string folder;                // the files of the folder: their path starts with this
    std::vector<std::string> allowed;  // what their project includes may start with
};

// Every folder of the tree with the arrows it may draw; a file under a "tests/" folder may
// also use its top folder's "testing/" folder. A file in no folder here fails.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"store/", {"store/"}},
        {"calclib/", {"calclib/"}},
        // Of the calculation library the domain and above see the interface records only.
        {"domain/", {"store/", "domain/", "calclib/ro2009_records.h"}},
        {"bridge/", {"store/", "domain/", "calclib/", "bridge/"}},
        {"print/engine/", {"store/", "print/engine/"}},
        {"window/", {"store/", "window/"}},
        {"print/qt/", {"store/", "print/engine/", "window/", "print/qt/"}},
        {"app/core/", {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "app/core/"}},
        {"app/ui/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/engine/", "print/qt/",
          "window/", "app/core/", "app/ui/"}},
        {"holdings/core/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "app/core/",
          "holdings/core/"}},
        {"holdings/testing/", {"store/", "domain/", "app/core/", "holdings/core/"}},
        {"holdings/ui/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/engine/", "print/qt/",
          "window/", "app/core/", "app/ui/", "holdings/core/", "holdings/ui/"}},
        {"reports/excel/", {"store/", "domain/", "reports/excel/"}},
        {"reports/programs/",
         {"store/", "domain/", "calclib/ro2009_records.h", "print/engine/", "reports/excel/",
          "reports/programs/"}},
        {"reports/selection/",
         {"store/", "domain/", "print/engine/", "reports/excel/", "reports/programs/",
          "reports/selection/"}},
        {"reports/testing/",
         {"store/", "domain/", "print/engine/", "reports/excel/", "reports/programs/",
          "reports/selection/", "reports/testing/"}},
        // The reports' tests also save a customer through the bridge, as the program does
        // after a report.
        {"reports/tests/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/engine/",
          "reports/excel/", "reports/programs/", "reports/selection/", "reports/tests/"}},
        {"reports/ui/",
         {"store/", "domain/", "calclib/ro2009_records.h", "bridge/", "print/engine/", "print/qt/",
          "window/", "app/core/", "app/ui/", "reports/excel/", "reports/programs/",
          "reports/selection/", "reports/ui/"}},
        {"program/",
         {"store/", "domain/", "bridge/", "print/", "window/", "app/", "holdings/", "reports/",
          "program/"}},
    };
    return layers;
}

// Each benchmark folder with the folder it measures: it may use what that folder may use (and,
// like a test, that folder's top folder's testing folder), and the benchmarks' shared support.
// A benchmark folder not named here fails as a folder with no stated arrows.
const std::vector<std::pair<std::string, std::string>> kBenchFolders = {
    {"bench/objstream/", "store/"},
    {"bench/prvd/", "store/"},
    {"bench/exception/", "store/"},
    {"bench/calclib_support/", "calclib/"},
    {"bench/calclib_shares/", "calclib/"},
    {"bench/calclib_bonds/", "calclib/"},
    {"bench/calclib_nq/", "calclib/"},
    {"bench/domain_customer/", "domain/"},
    {"bench/bridge_customerfile/", "bridge/"},
    {"bench/bridge_shares/", "bridge/"},
    {"bench/app_calc/", "app/core/"},
    {"bench/app_customerfile/", "app/core/"},
    {"bench/app_postcodes/", "app/core/"},
    {"bench/app_start/", "app/ui/"},
    {"bench/holdings/", "holdings/ui/"},
    {"bench/print/", "print/qt/"},
    {"bench/reports/", "reports/ui/"},
    {"bench/heapcount/", "store/"},
};
// The benchmarks' shared support: the calculation library's customers and the heap counter.
const std::vector<std::string> kBenchSupport = {"bench/calclib_support/", "bench/heapcount/"};

// The folder a benchmark file measures ("app/ui/" for "bench/app_start/start_bench.cpp"); ""
// for any other file.
std::string MeasuredFolderOf(const std::string& file) {
    for (const auto& [bench, measured] : kBenchFolders)
        if (file.rfind(bench, 0) == 0) return measured;
    return "";
}

// The project's top folders; an include starting with another name is a system header or a
// path relative to the including file.
const std::vector<std::string> kTopFolders = {"store/",   "calclib/", "domain/",   "bridge/",
                                              "window/",  "app/",     "holdings/", "print/",
                                              "reports/", "program/", "bench/"};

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
    const std::string measured = MeasuredFolderOf(file);
    for (const auto& layer : Layers())
        if ((measured.empty() ? file : measured).rfind(layer.folder, 0) == 0) return &layer;
    return nullptr;
}

// The file's top folder's test support ("holdings/testing/" for "holdings/ui/tests/x.cpp"),
// which a file in a tests folder may use; "" for any other file.
std::string TestSupportOf(const std::string& file) {
    if (const std::string measured = MeasuredFolderOf(file); !measured.empty())
        return measured.substr(0, measured.find('/') + 1) + "testing/";
    if (file.find("/tests/") == std::string::npos) return "";
    return file.substr(0, file.find('/') + 1) + "testing/";
}

// Why the file (a path from the repository root) may not include `target` (as written between
// the quotes or angle brackets; angle is true for <...>); "" when it may.
std::string ForbiddenInclude(const std::string& file, const std::string& target, bool angle) {
    if (!IsProjectPath(file)) return "";
    const Layer* layer = LayerOf(file);
    if (layer == nullptr) return "a folder with no stated arrows";
    const std::string measured = MeasuredFolderOf(file);
    const bool qtFolder = StartsWithAny(measured.empty() ? file : measured, kQtFolders);
    if (angle) {
        if (!target.empty() && target[0] == 'Q' && !qtFolder) return "Qt outside a window folder";
        return "";
    }
    if (!IsProjectPath(target)) return "";
    // Tests keep their helpers to themselves: what others share lives in a testing folder.
    if (const std::size_t tests = target.find("/tests/"); tests != std::string::npos)
        if (file.rfind(target.substr(0, tests + 7), 0) != 0) return "another folder's tests";
    const std::string support = TestSupportOf(file);
    if (!measured.empty() && StartsWithAny(target, kBenchSupport)) return "";
    if (!StartsWithAny(target, layer->allowed) &&
        (support.empty() || target.rfind(support, 0) != 0))
        return "an arrow " + layer->folder + " may not draw";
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
        // A benchmark uses what the folder it measures may use, and the benchmarks' support.
        {"bench/objstream/objstream_bench.cpp", "QWidget", true, true},
        {"bench/holdings/panel_bench.cpp", "QApplication", true, false},
        {"bench/holdings/panel_bench.cpp", "holdings/ui/tradepanel.h", false, false},
        {"bench/app_calc/calc_bench.cpp", "domain/testing/bulk_customer.h", false, false},
        {"bench/app_calc/calc_bench.cpp", "app/ui/treemain.h", false, true},
        {"bench/calclib_nq/nq_bench.cpp", "bench/calclib_support/kunder.h", false, false},
        {"bench/calclib_nq/nq_bench.cpp", "store/util/codec.h", false, true},
        {"bench/print/print_bench.cpp", "bench/heapcount/heapcount.h", false, false},
        {"bench/reports/selection_bench.cpp", "holdings/core/ports.h", false, true},
        {"bench/unnamed/x_bench.cpp", "store/util/codec.h", false, true},
        {"domain/src/kunde.cpp", "bench/calclib_support/kunder.h", false, true},
        {"store/util/src/codec.cpp", "vector", true, false},
        {"bridge/tests/calldll_test.cpp", "support/calldll_fixture.h", false, false},
        // The window base and the shell stay below what builds on them.
        {"window/src/basedlg.cpp", "store/settings/regini.h", false, false},
        {"window/src/basedlg.cpp", "app/ui/messagedlg.h", false, true},
        {"window/src/basedlg.cpp", "print/qt/qtcanvas.h", false, true},
        {"print/qt/src/headfootdlg.cpp", "window/basedlg.h", false, false},
        {"app/ui/treemain.h", "holdings/core/ports.h", false, true},
        {"app/ui/src/valuationdlg.cpp", "holdings/core/masterrules.h", false, true},
        {"app/core/src/setup.cpp", "reports/selection/dispatch.h", false, true},
        {"app/ui/src/forms.cpp", "window/build.h", false, false},
        {"holdings/core/src/tradecommands.cpp", "app/core/messages.h", false, false},
        {"holdings/core/src/tradecommands.cpp", "holdings/ui/movementdlg.h", false, true},
        {"holdings/ui/src/movementdlg.cpp", "app/ui/binding.h", false, false},
        {"holdings/ui/src/movementdlg.cpp", "reports/ui/tfprint.h", false, true},
        {"holdings/core/tests/tradecommands_test.cpp", "holdings/testing/portdoubles.h", false,
         false},
        {"holdings/core/src/tradecommands.cpp", "holdings/testing/portdoubles.h", false, true},
        {"holdings/ui/tests/panels_test.cpp", "holdings/core/tests/fakegrid.h", false, true},
        {"reports/programs/src/avance.cpp", "app/core/screen.h", false, true},
        {"reports/programs/src/avance.cpp", "reports/selection/dispatch.h", false, true},
        {"reports/ui/src/tfprint.cpp", "holdings/core/ports.h", false, true},
        {"reports/ui/tests/totals_pdf_test.cpp", "reports/testing/report_fixture.h", false, false},
        {"reports/ui/tests/totals_pdf_test.cpp", "reports/tests/xlsx_reader.h", false, true},
        {"program/main.cpp", "holdings/ui/holdingspanels.h", false, false},
        {"program/main.cpp", "QApplication", true, false},
        {"app/ui/src/programmain.cpp", "program/main.cpp", false, true},
        {"holdings/extra/x.cpp", "store/util/codec.h", false, true},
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
                // A line without the word cannot match: the pattern is tried on the few with it.
                if (line.find("include") == std::string::npos) continue;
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
