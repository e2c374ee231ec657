#pragma once
// Directory searches with file-server masks, shared by ExistFile and FindFiles.
#include <string>
#include <string_view>
#include <vector>

namespace lyro::detail {

// True when a name matches a mask as the file servers match them: case-insensitive, "*"
// and "?" wildcards, and "*.*" matching every name.
bool MaskMatches(std::string_view name, std::string_view mask);

// One entry of a folder: its name and whether it is a folder (a link to one counts).
struct FolderEntry {
    std::string Name;
    bool Folder = false;
};
// The entries of a folder ("." and ".." left out), through the installed file calls: 0, or the
// errno of the open or the read that failed (ENOENT: there is no such folder); entries then
// holds what was read before.
int ReadFolder(const std::string& dir, std::vector<FolderEntry>& entries);

// The names of the entries of a directory (any kind, "." and ".." left out) matching the
// mask, sorted by name; at most `limit` of them (0: all). A missing directory gives none. With
// err, the errno of a listing that failed (ReadFolder) is put there, 0 otherwise.
std::vector<std::string> MatchingEntries(const std::string& dir, std::string_view mask,
                                         std::size_t limit = 0, int* err = nullptr);
// The names of the sub-directories of a directory, sorted; err as for MatchingEntries.
std::vector<std::string> SubDirectories(const std::string& dir, int* err = nullptr);

}  // namespace lyro::detail
