#pragma once
// Case folding of registry names: letters with a Windows-1252 form are upper-cased by the
// Danish rules; any other character is kept as it is, so distinct names never fold together
// merely because the code page lacks them.
#include <string>
#include <string_view>

namespace lyro::settings_detail {

std::string FoldName(std::string_view utf8);

}  // namespace lyro::settings_detail
