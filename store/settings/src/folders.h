#pragma once
// The folders of the settings files on Linux.
#include <string>

namespace lyro::settings_detail {

// $XDG_CONFIG_HOME, else ~/.config (an empty variable counts as unset).
std::string ConfigHome();
// The folder standing in for the Windows folder, without trailing separator:
// $LYRO_WINDIR, else ConfigHome()/tavlund/windows.
std::string WindowsFolderFromEnvironment();
// Forgets the Windows folder read at the first call of WindowsDir, so the next call reads
// the environment again (tests).
void ResetWindowsDirForTesting();

}  // namespace lyro::settings_detail
