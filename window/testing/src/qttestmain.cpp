// The fresh folder of a Qt test program, the shots, and the one leak-suppression list of the
// Qt tests.
#include "window/testing/qttestmain.h"

#include <QDir>
#include <QString>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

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

namespace lyro::testing {

QtTestFolder::QtTestFolder() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyro_qttest_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
    root_ = pattern;
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("LYRO_WINDIR", (root_ + "/windows").c_str(), 1);
}

QtTestFolder::~QtTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void QtTestFolder::ClearSettings() const {
    std::error_code ignored;
    std::filesystem::remove_all(root_ + "/config", ignored);
    std::filesystem::remove_all(root_ + "/windows", ignored);
    // The settings code makes the Windows folder once per process and then relies on it.
    std::filesystem::create_directories(root_ + "/windows", ignored);
}

void SaveShot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("LYRO_UI_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace lyro::testing
