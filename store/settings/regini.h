#pragma once
// The settings calls: a setting is read from the registry under the scope's key and, when
// the registry has no value, from an INI file; it is written to the registry and, unless
// told otherwise, into the INI file when the INI value differs. An INI file that cannot be
// written is reported once per series of writes through the notifier and clears Ok.
#include <cstdint>
#include <string>

#include "store/util/edition.h"

namespace lyro {

// 0 the product family's common key, 1 this program (the application title), 2 the program
// App, 3 App's common key; any other value gives an empty key path.
using TSettingScope = std::uint8_t;

std::string ScopeRegKey(TSettingScope Scope, const std::string& App, const std::string& Key);
// "Software\Tavlund Informatik\Fælles indstillinger\" + Key (scope 0).
std::string CommonRegKey(const std::string& Key);
// "Software\Tavlund Informatik\" + App + "\" + Key (scope 2).
std::string AppRegKey(const std::string& App, const std::string& Key);
// "Software\Tavlund Informatik\" + App + " Fælles indstillinger\" + Key (scope 3).
std::string AppCommonRegKey(const std::string& App, const std::string& Key);
// The scope-1 path: the application title and SubKey.
std::string RegDBAppKey(const std::string& SubKey);

// The registry value when it exists; else the INI entry when IniFile, IniSection and
// IniIdent are all given; else Default. With DeleteIni the INI entry is deleted afterwards.
bool ReadRegIniBool(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                    const std::string& RegKey, const std::string& RegValueName,
                    const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, bool DeleteIni, bool Default);
std::int32_t ReadRegIniInt(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                           const std::string& RegKey, const std::string& RegValueName,
                           const std::string& IniFile, const std::string& IniSection,
                           const std::string& IniIdent, bool DeleteIni, std::int32_t Default);
std::string ReadRegIniStr(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                          const std::string& RegKey, const std::string& RegValueName,
                          const std::string& IniFile, const std::string& IniSection,
                          const std::string& IniIdent, bool DeleteIni, const std::string& Default);

// Writes the registry value when WriteRegistry (a failure passes on as ERegistryException and
// the INI step is skipped); unless SkipIni, writes the INI entry when it differs. A failing INI
// write shows the warning when WarningShown is false, sets WarningShown and clears Ok; the
// caller sets WarningShown false and Ok true before a series of writes.
void WriteRegIniBool(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                     TSettingScope Scope, const std::string& RegKey,
                     const std::string& RegValueName, bool SkipIni, const std::string& IniFile,
                     const std::string& IniSection, const std::string& IniIdent, bool Value,
                     bool& WarningShown, bool& Ok);
void WriteRegIniInt(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                    TSettingScope Scope, const std::string& RegKey, const std::string& RegValueName,
                    bool SkipIni, const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, std::int32_t Value, bool& WarningShown, bool& Ok);
void WriteRegIniStr(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                    TSettingScope Scope, const std::string& RegKey, const std::string& RegValueName,
                    bool SkipIni, const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, const std::string& Value, bool& WarningShown,
                    bool& Ok);

// The warning that an INI file could not be changed, shown through the notifier.
void ShowIniWriteWarning(const std::string& IniFile, const std::string& IniSection,
                         const std::string& IniIdent, const std::string& OldValue,
                         const std::string& NewValue);

}  // namespace lyro
