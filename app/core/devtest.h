#pragma once
// The rules of the harness window of the developer menu: the number of repetitions read from
// its edit, the progress text of a repetition, the tests each group box ticks, and the
// selection the window opens with. The harness itself is bridge/dlltest.h.
#include <string>

#include "bridge/dlltest.h"

namespace lyro::app {

// The repetitions the window opens with.
inline constexpr const char* kDefaultRepetitions = "25";

// The number the text holds: a whole number, blanks before it and a sign allowed. Any other
// text raises EConvertError "'<text>' er ikke en gyldig heltalsværdi".
int RepetitionsOf(const std::string& text);
// The progress label of repetition k: "<k> af <text>".
std::string ProgressText(int k, const std::string& text);

// The two module boxes and the tests each one sets to its own state ("Test alle" sets both
// module boxes and the NQ test, and so every test).
enum class TDllTestGroup { Aktie, Obligation };
bool InGroup(TDllTestGroup group, TDllTestKind kind);

// What the window opens with: only "BeregnOverfoerNQSkat" ticked, every paper.
TDllTestSelection InitialDllTestSelection();

}  // namespace lyro::app
