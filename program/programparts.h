#pragma once
// What the program joins to the shell's main window from the parts above it: the reports' print
// dialog and Excel export behind the window's hooks, and the holdings' commands in the window's
// command provider. The program installs them through its options (main.cpp); the wiring test
// installs the same, so a row whose command nothing supplies fails there.
namespace lyro::app {
class TCommandProvider;
struct MainWindowHooks;
}  // namespace lyro::app

namespace lyro {

// The print dialog and the two Excel exports.
void AddProgramHooks(app::MainWindowHooks& hooks);
// The holdings' notice on share types ("Hjælp til aktietyper").
void AddProgramCommands(app::TCommandProvider& commands);

}  // namespace lyro
