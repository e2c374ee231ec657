#pragma once
// The registry routines: one registry value or key per call, each through a registry object
// of its own. Root 0 is HKEY_CURRENT_USER, 1 HKEY_LOCAL_MACHINE; any other value keeps the
// registry object's default, HKEY_CURRENT_USER. Failures of creating, opening, testing or
// deleting raise ERegistryException with a text beginning "SysRegi.".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/settings/registry.h"

namespace lyro {

// A registry object on the hive.
std::unique_ptr<TRegistry> CreateRegDB(std::uint8_t Root);
// Mode 0 opens Key, creating it when missing; mode 1 opens Key read-only, only when it holds
// ValueName. Null when that fails and for any other mode.
std::unique_ptr<TRegistry> GetRegDB(std::uint8_t Root, const std::string& Key,
                                    const std::string& ValueName, int Mode);

bool RegDBKeyExists(std::uint8_t Root, const std::string& Key);
bool RegDBValueExists(std::uint8_t Root, const std::string& Key, const std::string& ValueName);
// The value, from one read of the registry; nullopt when the key or the value is missing.
std::optional<RegValue> RegDBValue(std::uint8_t Root, const std::string& Key,
                                   const std::string& ValueName);
// Delete the key (with its subkeys) or the value; return whether it was deleted.
bool DeleteRegDBKey(std::uint8_t Root, const std::string& Key);
bool DeleteRegDBValue(std::uint8_t Root, const std::string& Key, const std::string& ValueName);

// Open Key, creating it when missing, and write the value (a Boolean as the integer 1 or 0,
// a date as an 8-byte binary value).
void WriteBoolToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                      bool Value);
void WriteIntToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                     std::int32_t Value);
void WriteStrToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                     const std::string& Value);
void WriteDateToRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                      double Value);

// The value, or Default when the key or the value is missing. A value of another type raises
// ERegistryException.
bool ReadBoolFromRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                       bool Default);
std::int32_t ReadIntFromRegDB(std::uint8_t Root, const std::string& Key,
                              const std::string& ValueName, std::int32_t Default);
std::string ReadStrFromRegDB(std::uint8_t Root, const std::string& Key,
                             const std::string& ValueName, const std::string& Default);
double ReadDateFromRegDB(std::uint8_t Root, const std::string& Key, const std::string& ValueName,
                         double Default);

}  // namespace lyro
