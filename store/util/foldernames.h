#pragma once
// The names in a folder, read one by one without a path or a string made for each.
#include <dirent.h>

#include <string_view>

namespace lyro {

// Calls visit with the name of each entry of dir ("." and ".." left out), in the listing's own
// order, until it returns false or the listing ends. A folder that cannot be opened, or whose
// listing fails part way, gives no more names; false when it could not be opened.
template <typename Visit>
bool ForEachFolderName(const char* dir, Visit&& visit) {
    DIR* folder = ::opendir(dir);
    if (folder == nullptr) return false;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (!visit(name)) break;
    }
    ::closedir(folder);
    return true;
}

}  // namespace lyro
