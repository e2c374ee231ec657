#pragma once
// Paths: "\" and "/" both separate parts; an exact name that is missing is looked up
// case-insensitively among the existing names (files come from Windows shares).
#include <string>
#include <string_view>

namespace lyro {

// Both separators become "/".
std::string NormalizeSeparators(std::string_view path);
// The path with separators normalised and every part that does not exist with its exact
// spelling replaced by an existing entry that differs only in case. Parts that do not exist
// at all keep the spelling given (new files get the system's own spelling).
std::string ResolvePath(std::string_view path);
// Joins a directory and a name with one separator.
std::string JoinPath(std::string_view dir, std::string_view name);

}  // namespace lyro
