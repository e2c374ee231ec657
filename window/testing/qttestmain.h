#pragma once
// What every Qt test program sets up before its tests: the offscreen platform (unless one is
// set) and the settings, INI files and registry in a fresh folder under $TMPDIR, removed when
// the program ends, so a run never sees what another run stored (window places above all).
// Shots asked for with LYRO_UI_SHOTS go to that folder and stay.
#include <string>

class QWidget;
class QString;

namespace lyro::testing {

class QtTestFolder {
  public:
    QtTestFolder();
    ~QtTestFolder();
    QtTestFolder(const QtTestFolder&) = delete;
    QtTestFolder& operator=(const QtTestFolder&) = delete;
    const std::string& Root() const { return root_; }
    // Removes what the tests stored in the settings, INI files and registry, so the next test
    // starts from none (InstallWindowTestListener calls it after every test).
    void ClearSettings() const;

  private:
    std::string root_;
};

// With LYRO_UI_SHOTS set, the widget's grab goes to that folder as <name>.png.
void SaveShot(QWidget* w, const QString& name);

}  // namespace lyro::testing
