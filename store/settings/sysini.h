#pragma once
// The INI routines: one entry of an INI file per call, read and written by the rules of the
// Windows profile functions. INI files are Windows-1252 on disk; names and values are UTF-8
// here. A file name without a folder means a file in the Windows folder; an empty one means
// the default INI file. Every call opens and closes the file itself; every write replaces the
// file atomically under a lock.
#include <cstdint>
#include <string>

#include "store/util/exception.h"

namespace lyro {

// Raised when an INI file cannot be written.
LYRO_DECLARE_EXCEPTION(EIniFileException, Exception);

// The value, at most 100 characters; Default when the file, section or key is missing.
std::string ReadIniStr(const std::string& FileName, const std::string& Section,
                       const std::string& Ident, const std::string& Default);
void WriteIniStr(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 const std::string& Value);

// Decimal, or hexadecimal after "$" or "0x"; an entry that is no integer reads as Default.
std::int32_t ReadIniInt(const std::string& FileName, const std::string& Section,
                        const std::string& Ident, std::int32_t Default);
void WriteIniInt(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 std::int32_t Value);

// Read as an integer not equal to 0; written as "1" or "0".
bool ReadIniBool(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 bool Default);
void WriteIniBool(const std::string& FileName, const std::string& Section, const std::string& Ident,
                  bool Value);

// Removes the section with all its lines.
void EraseIniSection(const std::string& FileName, const std::string& Section);
// Deletes the entry when it exists and then the section when no entries remain in it.
void DeleteIniKey(const std::string& FileName, const std::string& Section,
                  const std::string& Ident);

// The folder standing in for the Windows folder, with a trailing "/": $LYRO_WINDIR, else
// $XDG_CONFIG_HOME/tavlund/windows (default ~/.config/tavlund/windows). Read at the first
// call and kept; the folder is created when missing.
std::string WindowsDir();
// The program file's name without its folder, with the extension changed to ".INI".
std::string DefaultIniName();
// WindowsDir followed by DefaultIniName; the file is created empty when missing. Empty when
// it can be neither found nor created.
std::string DefaultIniFile();
// FileName, or DefaultIniFile when it is empty.
std::string IniFileName(const std::string& FileName);

}  // namespace lyro
