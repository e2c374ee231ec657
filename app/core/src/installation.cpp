/*
 * Settles whether the customer list is used, by LY.INI alone unless that file lets the user
 * choose, when ReadRegIniBool gives the answer, and supplies a fixed text as the Excel path, with
 * a result of true.
 */
#include "app/core/installation.h"

#include "store/settings/appfolders.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/util/paths.h"

namespace lyro::app {

bool UseCustomerList() {
    const std::string ini = ResolvePath(ProgramFolder() + "Indstillinger/LY.INI");
    const bool userMayChoose = ReadIniBool(ini, "Kundeliste", "VaelgBrugKundeliste", true);
    if (userMayChoose)
        return ReadRegIniBool(0, "", 0, "Kundeliste", "BrugKundeliste", ini, "Kundeliste",
                              "BrugKundeliste", false, true);
    return ReadIniBool(ini, "Kundeliste", "BrugKundeliste", true);
}

bool GetExcelPath(std::string& path) {
    path = "libxlsxwriter";
    return true;
}

}  // namespace lyro::app
