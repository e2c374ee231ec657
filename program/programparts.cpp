// The reports' and the holdings' parts of the main window.
#include "program/programparts.h"

#include "app/core/commandprovider.h"
#include "app/ui/mainhooks.h"
#include "holdings/ui/msgdlg.h"
#include "reports/excel/excelrows.h"
#include "reports/ui/tfprint.h"

namespace lyro {

// Sets just these three hooks and leaves the struct's other members as the caller had them.
void AddProgramHooks(app::MainWindowHooks& hooks) {
    hooks.RunPrintDialog = RunPrintDialog;
    hooks.ExportMovements = ExportBevaegelserToExcel;
    hooks.ExportAnnualData = ExportAarligOplToExcel;
}

void AddProgramCommands(app::TCommandProvider& commands) {
    // The handler captures nothing and ignores its host, so it can run after this function
    // returns.
    commands.Add(app::CommandKey::ShareTypesHelp, [](app::MainCommandHost&) {
        holdings::ShowTegningsretterFondsaktierNotice(true);
    });
}

}  // namespace lyro
