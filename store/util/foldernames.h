#pragma once
// The names in a folder, read one by one without a path or a string made for each.
#include <string_view>

#include "store/util/folderlisting.h"

namespace lyro {

// Calls visit with the name of each entry of dir ("." and ".." left out), in the listing's own
// order, until it returns false or the listing ends. A folder that cannot be opened, or whose
// listing fails part way, gives no more names; false when it could not be opened.
template <typename Visit>
bool ForEachFolderName(const char* dir, Visit&& visit) {
    const int fd = OpenFolder(dir);
    if (fd < 0) return false;
    FolderListing listing(fd);
    std::string_view name;
    unsigned char type = 0;
    while (listing.Next(name, type)) {
        if (name == "." || name == "..") continue;
        if (!visit(name)) break;
    }
    return true;
}

}  // namespace lyro
