/*
 * Keeps a program-wide count and the latest text of the diagnostics noted, and echoes each one to
 * the standard log stream on arrival.
 */
#include "domain/diagnostics.h"

#include <iostream>

#include "store/util/edition.h"

namespace lyro {
namespace {

int g_count = 0;
std::string& Last() {
    static std::string last;
    return last;
}

}  // namespace

void NoteDiagnostic(const std::string& text) {
    ++g_count;
    Last() = text;
    std::clog << kProgramId << ": " << text << '\n';
}

int DiagnosticCount() {
    return g_count;
}
std::string LastDiagnostic() {
    return Last();
}

}  // namespace lyro
