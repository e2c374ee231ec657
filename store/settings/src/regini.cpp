/*
 * Reads and writes settings that may stand in the registry, in an INI file or in both. A scope
 * picks the registry key through ScopeRegKey; the typed reads then pass through ReadSetting, which
 * prefers the registry, and the typed writes do the registry step first and the INI step after it.
 * Callers pass the same WarningShown and Ok through a series of writes, so the user is warned once
 * and the caller can still see at the end that something failed.
 */
#include "store/settings/regini.h"

#include <exception>

#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/notifier.h"
#include "store/util/stringwarnings.h"

namespace lyro {
namespace {

constexpr const char* kMaker = "Software\\Tavlund Informatik\\";
constexpr const char* kCommon = "Fælles indstillinger";

// All three names are needed before an INI read is tried; otherwise ReadSetting keeps the default.
bool IniGiven(const std::string& file, const std::string& section, const std::string& ident) {
    return !file.empty() && !section.empty() && !ident.empty();
}

// The read of every type: registry value, else INI entry, else Default; then the INI delete.
// The registry is read once: the value found is the one taken.
template <typename T, typename AsValue, typename ReadIni>
T ReadSetting(std::uint8_t root, const std::string& app, TSettingScope scope,
              const std::string& regKey, const std::string& valueName, const std::string& iniFile,
              const std::string& iniSection, const std::string& iniIdent, bool deleteIni,
              const T& def, AsValue asValue, ReadIni readIni) {
    // Stays the result when the registry has no value and the INI names are incomplete.
    T result = def;
    const std::string key = ScopeRegKey(scope, app, regKey);
    if (const std::optional<RegValue> value = RegDBValue(root, key, valueName))
        result = asValue(*value, valueName);
    else if (IniGiven(iniFile, iniSection, iniIdent))
        result = readIni(iniFile, iniSection, iniIdent, def);
    // Comes after the read, so the entry's value is already in result, and an exception from the
    // read leaves the entry alone. It also runs when the registry supplied the value. Nothing is
    // stored in the registry here; a caller that moves a setting over must write the returned
    // value itself.
    if (deleteIni) DeleteIniKey(iniFile, iniSection, iniIdent);
    return result;
}

// The INI step of a write: the entry is written when it differs; a failure is reported once
// per series and clears Ok.
template <typename T, typename ReadIni, typename WriteIni, typename AsText>
void WriteIniStep(const std::string& iniFile, const std::string& iniSection,
                  const std::string& iniIdent, const T& value, const T& iniDefault,
                  bool& warningShown, bool& ok, ReadIni readIni, WriteIni writeIni, AsText asText) {
    // An entry without section or key would only put a stray line into the file.
    if (iniSection.empty() || iniIdent.empty()) return;
    // Set before the try so that the warning has an old value to show even when the read itself
    // fails.
    T old = iniDefault;
    try {
        old = readIni(iniFile, iniSection, iniIdent, iniDefault);
        // A missing entry reads as iniDefault, so a value equal to that default is not written:
        // setting 0 where no entry exists leaves the file as it is.
        if (old != value) writeIni(iniFile, iniSection, iniIdent, value);
    } catch (const std::exception&) {
        // The flag belongs to the caller and is only ever set here, so later failures in the same
        // series stay silent.
        if (!warningShown) {
            ShowIniWriteWarning(iniFile, iniSection, iniIdent, asText(old), asText(value));
            warningShown = true;
        }
        // Cleared on every failure, warned about or not, and never set to true, so the caller must
        // start it as true.
        ok = false;
    }
}

std::string IniWriteWarningText(const std::string& IniFile, const std::string& IniSection,
                                const std::string& IniIdent, const std::string& OldValue,
                                const std::string& NewValue) {
    const std::string nl = "\r\n";
    return "Programmet har forsøgt at ændre" + nl + nl + "Feltet: " + IniIdent + nl +
           "I section: " + IniSection + nl + "I filen: " + IniFile + nl + "Fra: " + OldValue + nl +
           "Til: " + NewValue + nl + nl +
           "Pga. manglende adgang til filen kunne ændringen ikke gennemføres." + nl +
           "Ændringen bør foretages af en bruger med administrator-rettigheder." + nl;
}

// Gives the text shown in the warning: true is "-1", false "0".
std::string BoolText(bool b) {
    return b ? "-1" : "0";
}
std::string IntText(std::int32_t i) {
    return std::to_string(i);
}
std::string StrText(const std::string& s) {
    return s;
}

}  // namespace

LYRO_STRING_FALSE_WARNINGS_OFF
std::string CommonRegKey(const std::string& Key) {
    // Starting from a std::string makes each "+" a string concatenation; two char pointers could
    // not be added.
    return std::string(kMaker) + kCommon + "\\" + Key;
}
LYRO_STRING_FALSE_WARNINGS_ON

std::string AppRegKey(const std::string& App, const std::string& Key) {
    return std::string(kMaker) + App + "\\" + Key;
}

std::string AppCommonRegKey(const std::string& App, const std::string& Key) {
    // The space makes this a key beside the application's own, not below it: App "X" and Key "K"
    // give "X Fælles indstillinger\K" under kMaker.
    return std::string(kMaker) + App + " " + kCommon + "\\" + Key;
}

std::string RegDBAppKey(const std::string& SubKey) {
    return AppRegKey(kApplicationTitle, SubKey);
}

// App counts only for scopes 2 and 3. With App "X" and Key "K", scope 2 gives "X\K" under kMaker,
// while scope 1 puts kApplicationTitle in place of "X" whatever App holds.
std::string ScopeRegKey(TSettingScope Scope, const std::string& App, const std::string& Key) {
    switch (Scope) {
        case 0:
            return CommonRegKey(Key);
        case 1:
            return RegDBAppKey(Key);
        case 2:
            return AppRegKey(App, Key);
        case 3:
            return AppCommonRegKey(App, Key);
        default:
            // An unknown scope raises nothing; the empty key goes on to the registry call.
            return std::string();
    }
}

bool ReadRegIniBool(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                    const std::string& RegKey, const std::string& RegValueName,
                    const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, bool DeleteIni, bool Default) {
    // RegValueAsBool converts a value already fetched, while ReadIniBool does its own lookup;
    // ReadSetting calls at most one of them.
    return ReadSetting<bool>(Root, App, Scope, RegKey, RegValueName, IniFile, IniSection, IniIdent,
                             DeleteIni, Default, RegValueAsBool, ReadIniBool);
}

std::int32_t ReadRegIniInt(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                           const std::string& RegKey, const std::string& RegValueName,
                           const std::string& IniFile, const std::string& IniSection,
                           const std::string& IniIdent, bool DeleteIni, std::int32_t Default) {
    return ReadSetting<std::int32_t>(Root, App, Scope, RegKey, RegValueName, IniFile, IniSection,
                                     IniIdent, DeleteIni, Default, RegValueAsInteger, ReadIniInt);
}

std::string ReadRegIniStr(std::uint8_t Root, const std::string& App, TSettingScope Scope,
                          const std::string& RegKey, const std::string& RegValueName,
                          const std::string& IniFile, const std::string& IniSection,
                          const std::string& IniIdent, bool DeleteIni, const std::string& Default) {
    return ReadSetting<std::string>(Root, App, Scope, RegKey, RegValueName, IniFile, IniSection,
                                    IniIdent, DeleteIni, Default, RegValueAsString, ReadIniStr);
}

void WriteRegIniBool(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                     TSettingScope Scope, const std::string& RegKey,
                     const std::string& RegValueName, bool SkipIni, const std::string& IniFile,
                     const std::string& IniSection, const std::string& IniIdent, bool Value,
                     bool& WarningShown, bool& Ok) {
    // Stands outside the try in WriteIniStep: an exception from the registry write goes to the
    // caller, the INI step is then skipped, and WarningShown and Ok stay as they were.
    if (WriteRegistry) WriteBoolToRegDB(Root, ScopeRegKey(Scope, App, RegKey), RegValueName, Value);
    if (!SkipIni)
        WriteIniStep<bool>(IniFile, IniSection, IniIdent, Value, false, WarningShown, Ok,
                           ReadIniBool, WriteIniBool, BoolText);
}

void WriteRegIniInt(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                    TSettingScope Scope, const std::string& RegKey, const std::string& RegValueName,
                    bool SkipIni, const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, std::int32_t Value, bool& WarningShown, bool& Ok) {
    if (WriteRegistry) WriteIntToRegDB(Root, ScopeRegKey(Scope, App, RegKey), RegValueName, Value);
    // The registry and INI steps are chosen independently, so a call may do both, one or neither.
    if (!SkipIni)
        WriteIniStep<std::int32_t>(IniFile, IniSection, IniIdent, Value, 0, WarningShown, Ok,
                                   ReadIniInt, WriteIniInt, IntText);
}

void WriteRegIniStr(bool WriteRegistry, std::uint8_t Root, const std::string& App,
                    TSettingScope Scope, const std::string& RegKey, const std::string& RegValueName,
                    bool SkipIni, const std::string& IniFile, const std::string& IniSection,
                    const std::string& IniIdent, const std::string& Value, bool& WarningShown,
                    bool& Ok) {
    if (WriteRegistry) WriteStrToRegDB(Root, ScopeRegKey(Scope, App, RegKey), RegValueName, Value);
    // The INI default is the empty string, so writing "" where no entry exists adds none.
    if (!SkipIni)
        WriteIniStep<std::string>(IniFile, IniSection, IniIdent, Value, std::string(), WarningShown,
                                  Ok, ReadIniStr, WriteIniStr, StrText);
}

// Leaves the once-per-series rule to the caller: each call sends a notice.
void ShowIniWriteWarning(const std::string& IniFile, const std::string& IniSection,
                         const std::string& IniIdent, const std::string& OldValue,
                         const std::string& NewValue) {
    Notify(NoticeKind::Warning,
           IniWriteWarningText(IniFile, IniSection, IniIdent, OldValue, NewValue));
}

}  // namespace lyro
