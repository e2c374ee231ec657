#pragma once
// Whole-file reads and locked, atomic whole-file rewrites of the settings files.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace lyro::settings_detail {

// The bytes of a file; nullopt when it does not exist (or a folder on its path is missing).
// Other failures, and files larger than maxBytes, raise EInOutError.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Replaces a file's contents under an exclusive lock on the file itself. `change` receives
// the current bytes, read under the lock, and returns the new bytes or nullopt for no change.
// The new bytes go to a temp sibling that is synced and renamed over the file, so readers
// see the old or the new contents whole and a failure leaves the file as it was. A missing
// file is created when createMissing is set (and removed again when nothing is written);
// otherwise nothing happens and false is returned. Returns whether the file was replaced.
// Failures raise EInOutError; an exception from `change` passes on.
bool UpdateFileLocked(const std::string& path, bool createMissing,
                      const std::function<std::optional<std::string>(const std::string&)>& change);

// The names a settings file the program cannot read is kept under, beside it and dated:
// "<path>.<yyyymmdd-hhnnss>.beskadiget", then that name with ".2", ".3" ... (the installed
// clock's time).
std::string DamagedName(const std::string& path, double when, int n);

// Keeps bytes (a damaged file's, read under its lock) beside path under the first DamagedName
// that nothing has, made new and synced, never over another file; a copy of these very bytes
// kept there already (by a write that failed after it) is used as it is. The name. Failures
// raise EInOutError.
std::string KeepCopyBeside(const std::string& path, const std::string& bytes);

// Renames what stands at path (a folder, or a file too large to be read) to the first
// DamagedName that nothing has, never over another. The name; empty when nothing stands at path
// any more. Failures raise EInOutError.
std::string MoveAside(const std::string& path);

}  // namespace lyro::settings_detail
