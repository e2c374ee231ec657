// The test program of the windows: offscreen Qt, settings and registry in a fresh folder, the
// program's own application object (so exceptions leaving a slot reach its handler).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/ui/treeanc.h"

// Under LeakSanitizer: what Qt and fontconfig keep for the life of the process (font caches,
// plugin and platform singletons) is not ours to free. Nothing else is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    if (std::getenv("LYRO_LSAN_ALL")) return "";  // to see every leak once
    return "leak:libfontconfig.so\n"
           "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libqoffscreen.so\n";
}

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char dir[] = "/tmp/lyro_appui_XXXXXX";
    if (!mkdtemp(dir)) return 2;
    const std::string root = dir;
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("LYRO_WINDIR", (root + "/windows").c_str(), 1);
    lyro::app::TApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    std::system(("rm -rf '" + root + "'").c_str());
    return rc;
}
