// The program LyRo09, above the shell, the holdings and the reports: the main window with the
// holdings' panels docked, and the reports' print dialog and Excel export behind its commands.
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/ui/programmain.h"
#include "holdings/ui/holdingspanels.h"
#include "program/programparts.h"
#include "reports/ui/savefiledialog.h"
#include "store/util/port.h"

int main(int argc, char** argv) {
    const lyro::holdings::HoldingsPanels panels;
    // The Excel export asks for its workbook's name through the save dialog.
    lyro::QtSaveFileChooser saveDialog;
    const lyro::ScopedPort<lyro::SaveFileChooser> saveDialogInstalled(&saveDialog);
    lyro::app::ProgramOptions options;
    options.AddHooks = lyro::AddProgramHooks;
    options.AddCommands = lyro::AddProgramCommands;
    // The installation check of scripts/test starts the installed program without a display
    // and learns from this file that its main window is up.
    if (const char* ready = std::getenv("LYRO_READY_FILE"); ready && *ready)
        options.OnMainWindow = [path = std::string(ready)](lyro::app::TfTreeMain&) {
            std::ofstream(path) << "LyRo09\n";
        };
    return lyro::app::ProgramMain(argc, argv, options);
}
