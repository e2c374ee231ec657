// The system setup's settings: where each preference is read from and written to.
#include "app/core/syssetup.h"

#include "app/core/startup.h"
#include "store/settings/appfolders.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/edition.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

constexpr std::uint8_t kSetupRoot = 0;
constexpr const char* kDefaultSetting = "DefaultSetting";
constexpr const char* kKundeliste = "Kundeliste";

bool ReadDefault(const char* name, bool fallback) {
    return ReadSettingBool(kSetupRoot, kDefaultSetting, name, fallback);
}

void WriteDefault(const char* name, bool value) {
    WriteBoolToRegDB(kSetupRoot, RegDBAppKey(kDefaultSetting), name, value);
}

}  // namespace

std::string FamilySettingsIni() {
    return ResolvePath(ProgramFolder() + "Indstillinger/LY.INI");
}

// Every value has a fallback, so an installation without stored settings still gets a full set.
TSystemSetupValues LoadSystemSetup() {
    TSystemSetupValues v;
    const std::string ini = FamilySettingsIni();
    v.ChoiceAllowed = ReadIniBool(ini, kKundeliste, "VaelgBrugKundeliste", true);
    // ChoiceAllowed must be read first. When it is false, the user's own stored choice is passed
    // over and the ini file alone decides, with true as the fallback.
    v.BrugKundeliste = v.ChoiceAllowed
                           ? ReadRegIniBool(kSetupRoot, "", 0, kKundeliste, "BrugKundeliste", ini,
                                            kKundeliste, "BrugKundeliste", false, true)
                           : ReadIniBool(ini, kKundeliste, "BrugKundeliste", true);
    v.TastNummer = ReadDefault("TastNummer", true);
    v.LbNrList = ReadDefault("LbNrList", true);
    v.HuskTabel = ReadDefault("HuskTabel", true);
    v.HuskValgteUdskrifter = ReadDefault("HuskValgteUdskrifter", false);
    v.VisPapirantal = ReadDefault("VisPapirantal", true);
    return v;
}

// Does not write ChoiceAllowed, which is only read from the ini file.
void StoreSystemSetup(const TSystemSetupValues& values, const std::string& dataPath,
                      const std::function<void()>& editPaths) {
    // With the customer list in use but no folder for the income year under dataPath, the user is
    // sent to the paths before anything is stored. An empty editPaths skips this, and the settings
    // are stored whatever the outcome.
    if (values.BrugKundeliste && !DirExists(JoinPath(dataPath, kIncomeYearText)) && editPaths)
        editPaths();
    WriteDefault("TastNummer", values.TastNummer);
    WriteDefault("LbNrList", values.LbNrList);
    WriteDefault("HuskTabel", values.HuskTabel);
    // LoadSystemSetup does not read this value; it is removed from the registry on each store.
    DeleteRegDBValue(kSetupRoot, RegDBAppKey(kDefaultSetting), "MomsBelob");
    WriteDefault("VisPapirantal", values.VisPapirantal);
    WriteDefault("HuskValgteUdskrifter", values.HuskValgteUdskrifter);
    // Switching the memory of chosen printouts off also drops the choices already kept, from both
    // the ini file and the registry.
    if (!values.HuskValgteUdskrifter) {
        EraseIniSection(GetProgramIniName(), "Printvalg");
        DeleteRegDBKey(kSetupRoot, RegDBAppKey("Printvalg"));
    }
    // This one goes under the common key, not the program's own key that WriteDefault uses.
    WriteBoolToRegDB(kSetupRoot, CommonRegKey(kKundeliste), "BrugKundeliste",
                     values.BrugKundeliste);
}

void DisableFreeDiskCheck() {
    WriteDefault("CheckFreeDisk", false);
}

}  // namespace lyro::app
