#pragma once
// The fault log's installation on the application: the main window calls InstallExHook once
// it exists, so every exception that reaches the application is written to the fault log
// before the window's handler shows it (see app/core/faultlog.h).
namespace lyro::app {

void InstallExHook();

}  // namespace lyro::app
