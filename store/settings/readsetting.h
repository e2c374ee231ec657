#pragma once
// Readers of the program's own settings: a value under the program's registry key
// "Software\Tavlund Informatik\LY:Duderuvavo 2009\<Section>" when it exists there, else the
// entry of the program's INI file "ZUZAZ09.ini" in the Windows folder, else Default.
#include <cstdint>
#include <string>

#include "store/util/edition.h"

namespace lyro {

// Root 0 is HKEY_CURRENT_USER, 1 HKEY_LOCAL_MACHINE. A registry value that cannot be read
// (another type) gives Default. ReadSettingStr reads at most 100 characters from the INI file.
bool ReadSettingBool(std::uint8_t Root, const std::string& Section, const std::string& Name,
                     bool Default);
std::int32_t ReadSettingInt(std::uint8_t Root, const std::string& Section, const std::string& Name,
                            std::int32_t Default);
std::string ReadSettingStr(std::uint8_t Root, const std::string& Section, const std::string& Name,
                           const std::string& Default);
// The registry's date value; else the INI entry read as text and converted by ParseDateText
// with Default; an entry missing from both places gives Default.
double ReadSettingDate(std::uint8_t Root, const std::string& Section, const std::string& Name,
                       double Default);

// The support telephone number: the setting "Telefon" of section "Support", by default
// kSupportTelephone (none). Trimmed; empty when none is set up.
std::string SupportTelephone();

}  // namespace lyro
