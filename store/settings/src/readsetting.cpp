/*
 * Reads the program's own settings, taking the registry value first and the entry in the program's
 * INI file second. The typed functions differ only in the registry reader and the INI fallback
 * they hand to ReadProgramSetting, which decides between the two. Nothing is written or cached
 * here, so each call looks the setting up again.
 */
#include "store/settings/readsetting.h"

#include <exception>

#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/util/constants.h"
#include "store/util/dateconv.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// The registry value when it exists (Default when it cannot be read), else readIni().
template <typename T, typename ReadReg, typename ReadIni>
T ReadProgramSetting(std::uint8_t root, const std::string& section, const std::string& name,
                     const T& def, ReadReg readReg, ReadIni readIni) {
    const std::string key = RegDBAppKey(section);
    bool exists = false;
    try {
        exists = RegDBValueExists(root, key, name);
    } catch (const std::exception&) {
        // A registry that can't be asked counts as having no value, so the INI entry still gets
        // its turn.
        exists = false;
    }
    if (exists) {
        try {
            return readReg(root, key, name, def);
        } catch (const std::exception&) {
            // A value that exists but can't be read gives the default; the INI entry is not
            // consulted, as the registry has precedence.
            return def;
        }
    }
    // Runs outside both try blocks, so an exception from the INI read reaches the caller.
    return readIni();
}

}  // namespace

bool ReadSettingBool(std::uint8_t Root, const std::string& Section, const std::string& Name,
                     bool Default) {
    return ReadProgramSetting<bool>(Root, Section, Name, Default, ReadBoolFromRegDB, [&] {
        return ReadIniBool(kProgramIniName, Section, Name, Default);
    });
}

std::int32_t ReadSettingInt(std::uint8_t Root, const std::string& Section, const std::string& Name,
                            std::int32_t Default) {
    return ReadProgramSetting<std::int32_t>(Root, Section, Name, Default, ReadIntFromRegDB, [&] {
        return ReadIniInt(kProgramIniName, Section, Name, Default);
    });
}

std::string ReadSettingStr(std::uint8_t Root, const std::string& Section, const std::string& Name,
                           const std::string& Default) {
    return ReadProgramSetting<std::string>(Root, Section, Name, Default, ReadStrFromRegDB, [&] {
        return ReadIniStr(kProgramIniName, Section, Name, Default);
    });
}

double ReadSettingDate(std::uint8_t Root, const std::string& Section, const std::string& Name,
                       double Default) {
    return ReadProgramSetting<double>(Root, Section, Name, Default, ReadDateFromRegDB, [&] {
        const std::string text = ReadIniStr(kProgramIniName, Section, Name, "");
        // A missing entry and an empty one both arrive as "" and give Default without parsing.
        return text.empty() ? Default : ParseDateText(text, Default);
    });
}

std::string SupportTelephone() {
    // The trim comes after the lookup and so applies to the built-in number too.
    return TrimBoth(ReadSettingStr(0, "Support", "Telefon", kSupportTelephone));
}

}  // namespace lyro
