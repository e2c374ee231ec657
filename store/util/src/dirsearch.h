#pragma once
// Directory searches with file-server masks, shared by ExistFile and FindFiles.
#include <string>
#include <string_view>
#include <vector>

namespace lyro::detail {

// True when a name matches a mask as the file servers match them: case-insensitive, "*"
// and "?" wildcards, and "*.*" matching every name.
bool MaskMatches(std::string_view name, std::string_view mask);
// The names of the entries of a directory (any kind, "." and ".." left out) matching the
// mask, sorted by name; at most `limit` of them (0: all). A missing directory gives none.
std::vector<std::string> MatchingEntries(const std::string& dir, std::string_view mask,
                                         std::size_t limit = 0);
// The names of the sub-directories of a directory, sorted.
std::vector<std::string> SubDirectories(const std::string& dir);

}  // namespace lyro::detail
