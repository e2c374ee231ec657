#pragma once
// The operator's general preferences, as the system setup dialog edits them: the choice
// between the customer list and the ordinary file dialogs, how a customer is chosen from the
// list, whether table rows and report choices are remembered, whether the tree shows counts,
// and the free-space check of the file copy. Read from the registry with their INI fallbacks;
// written to the registry only.
#include <functional>
#include <string>

namespace lyro::app {

struct TSystemSetupValues {
    // The family's settings INI lets the operator choose between list and dialogs.
    bool ChoiceAllowed = true;
    bool BrugKundeliste = true;
    bool TastNummer = true;
    bool LbNrList = true;
    bool HuskTabel = true;
    bool HuskValgteUdskrifter = false;
    bool VisPapirantal = true;
};

// The family's settings INI: "Indstillinger/LY.INI" in the program folder.
std::string FamilySettingsIni();

// The stored preferences with their fallbacks and defaults. When the choice is not allowed,
// BrugKundeliste is the INI file's entry alone.
TSystemSetupValues LoadSystemSetup();

// Stores the preferences. With the customer list chosen and no income-year folder in the data
// folder, editPaths runs first (the data-paths dialog); the preferences are stored after it in
// any case. Report choices not to be remembered are forgotten in the registry and in the
// program's INI file; the obsolete value MomsBelob goes.
void StoreSystemSetup(const TSystemSetupValues& values, const std::string& dataPath,
                      const std::function<void()>& editPaths);

// "Undgå DiskFree check": the file copy makes no free-space check from now on.
void DisableFreeDiskCheck();

}  // namespace lyro::app
