#pragma once
// Developer diagnostics of the domain layer: things that should not happen in a complete
// program (a port used before anything was installed) are noted here rather than raised.
// Each note goes to the standard error stream and is kept for tests to read.
#include <string>

namespace lyro {

void NoteDiagnostic(const std::string& text);
// The number of notes since start and the last one (tests).
int DiagnosticCount();
std::string LastDiagnostic();

}  // namespace lyro
