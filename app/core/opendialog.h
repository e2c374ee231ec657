#pragma once
// The open dialog with a preview of customer files, as the earlier-year dialogs browse with it:
// the caller sets the year offset of the files it wants (the filter's year is the income year
// + offset - 2), the set of offsets it accepts, the preset file name and the folder to start
// in, runs it, and reads the chosen file back. The windows install the factory that makes the
// real dialogs; with none installed no dialog is made and browsing does nothing.
#include <memory>
#include <set>
#include <string>

#include "store/util/port.h"

namespace lyro::app {

class TOpenPreviewDialog {
  public:
    virtual ~TOpenPreviewDialog() = default;

    void SetPreviewYearOffset(int offset) { YearOffset = offset; }
    void SetPreviewYearSet(std::set<int> offsets) { YearSet = std::move(offsets); }

    int YearOffset = 0;
    std::set<int> YearSet;
    // In: the file preset in the dialog; out (after Execute gave true): the chosen file.
    std::string FileName;
    // Where the dialog starts; empty: the preset file's folder, else where the dialog likes.
    std::string InitialDir;
    // The window title; empty: the dialog's own.
    std::string Title;

    // Shows the dialog modally; true when a file was chosen.
    virtual bool Execute() = 0;
};

// The two open dialogs: the plain one, and the one whose preview shows the selected customer
// file's master data.
enum class TOpenDialogKind { Plain, CustomerPreview };

class OpenDialogFactory {
  public:
    virtual ~OpenDialogFactory() = default;
    virtual std::unique_ptr<TOpenPreviewDialog> CreateOpenDialog(TOpenDialogKind kind) = 0;
};

// A new dialog from the installed factory; nullptr when none is installed.
inline std::unique_ptr<TOpenPreviewDialog> CreateOpenPreviewDialog(TOpenDialogKind kind) {
    if (OpenDialogFactory* f = InstalledPort<OpenDialogFactory>()) return f->CreateOpenDialog(kind);
    return nullptr;
}

using ScopedOpenDialogFactory = ScopedPort<OpenDialogFactory>;

}  // namespace lyro::app
