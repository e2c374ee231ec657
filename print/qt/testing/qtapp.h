#pragma once
// The one application object of the Qt tests, made on first use on the offscreen platform,
// and the fresh folder each test writes its PDF files and grabs to.
#include <QString>
#include <QTemporaryDir>

namespace lyro::testing {
void EnsureQtApp();

// A fresh folder for one test's files, under the temporary folder (TMPDIR) and removed with
// everything in it afterwards. With LYRO_PRINT_SHOTS naming a folder, the test's folder is
// made there instead and kept, so a person can look at the PDF files and grabs of a run.
class OutputFolder {
  public:
    OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};
}  // namespace lyro::testing
