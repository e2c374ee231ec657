#pragma once
// Whole-file rewrites for files the program keeps outside the settings: the new bytes go to a
// temp sibling that is synced and renamed over the file under an exclusive lock, so a reader
// sees the old or the new contents whole and a failed write leaves the old file byte-identical.
#include <string>

namespace lyro {

// Replaces (or creates) the file with the bytes; the folder must exist. Failures raise
// EInOutError.
void ReplaceWholeFile(const std::string& path, const std::string& bytes);

}  // namespace lyro
