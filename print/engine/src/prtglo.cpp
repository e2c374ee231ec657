// Shared routines of the print engine.
#include "print/engine/prtglo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "print/engine/kvprint.h"
#include "print/engine/transobj.h"
#include "store/util/notifier.h"

namespace lyro {

// Small helpers the engine shares: notices to the user, checks on numbers, and a list of functions
// that put engine state back to its start between tests.
void PrtWarning(const std::string& msg) {
    Notify(NoticeKind::Warning, msg);
}

bool IsNearZero(double x) {
    return std::fabs(x) < 0.001;
}

// Looks at single characters only, so an empty string, "+-" and "1.2.3" all count as numbers.
void IsNumberString(const std::string& s, bool& isNumber) {
    isNumber = true;
    for (char c : s) {
        const bool ok =
            c == '%' || c == '+' || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9');
        if (!ok) {
            isNumber = false;
            return;
        }
    }
}

namespace {
std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void AddPrintEngineReset(void (*reset)()) {
    auto& r = Resets();
    // Registering a function twice keeps one entry, so it runs once per reset.
    if (std::find(r.begin(), r.end(), reset) == r.end()) r.push_back(reset);
}

void ResetPrintEngineForTesting() {
    ResetPrinterForTesting();
    IsotropicPreview = false;
    for (auto reset : Resets()) reset();
}

}  // namespace lyro
