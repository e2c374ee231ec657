#pragma once
// The program's version and the text that names it together with the calculation library's
// version ("1.20 build 17 (dll: 5.70)"), as the settings, the about box and the developer
// diagnostics show it.
#include <string>

#include "store/util/edition.h"

namespace lyro {

class TCallDll;

// "<version> build <build> (dll: <library version>)", the library's version with two decimals,
// no digit before the point when it is below 1, and "." as the decimal point. Asks the wrapper
// (Modtag_VersionsNummer); a failure of the standard exception family is reported
// (ReportCalcError) and gives "", anything else passes on. "" without a wrapper.
std::string GetVersionText(TCallDll* dll);

// The library version as in the version text: 5.7 -> "5.70", 0.25 -> ".25".
std::string DllVersionText(double version);

}  // namespace lyro
