/*
 * Builds the version line from the program's version and build and the number the library reports;
 * without a library, or when a standard exception is raised, the text is empty.
 */
#include "bridge/versiontext.h"

#include <exception>

#include "bridge/calcerror.h"
#include "bridge/calldll.h"
#include "store/util/codes.h"

namespace lyro {

std::string DllVersionText(double version) {
    std::string text = FormatDecimals(2, version);
    // "#.00": no digit is forced before the decimal point.
    const std::size_t digits = text.front() == '-' ? 1 : 0;
    // So 0,50 ends as .50 and -0,50 as -.50, while 10,50 keeps its zero.
    if (text.compare(digits, 2, "0,") == 0) text.erase(digits, 1);
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

std::string GetVersionText(TCallDll* dll) {
    if (!dll) return {};
    try {
        return std::string(kProgramVersion) + " build " + kProgramBuild +
               " (dll: " + DllVersionText(dll->Modtag_VersionsNummer()) + ")";
    } catch (const std::exception& e) {
        ReportCalcError(e);
        return {};
    }
}

}  // namespace lyro
