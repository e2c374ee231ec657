/*
 * Replaces a file's contents through the locked update, with a callback that ignores the old
 * bytes.
 */
#include "store/settings/atomicfile.h"

#include "store/settings/src/locked_file.h"

namespace lyro {

void ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    settings_detail::UpdateFileLocked(path, true, [&](const std::string&) { return bytes; });
}

}  // namespace lyro
