// The small file helpers of the string routines: ExistFile and EraseFile.
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "store/util/fileops.h"
#include "store/util/paths.h"
#include "store/util/src/dirsearch.h"
#include "store/util/strutil.h"

namespace lyro {
namespace fs = std::filesystem;

bool ExistFile(std::string_view path) {
    if (path.empty()) return false;
    const std::string norm = NormalizeSeparators(path);
    const std::string name = FileNamePart(norm);
    if (HasWildcards(name)) {
        std::string dir = norm.substr(0, norm.size() - name.size());
        if (HasWildcards(dir)) return false;
        dir = dir.empty() ? std::string() : ResolvePath(dir);
        return !detail::MatchingEntries(dir, name, 1).empty();
    }
    std::error_code ec;
    return fs::exists(fs::symlink_status(fs::path(ResolvePath(norm)), ec));
}

bool EraseFile(std::string_view path) {
    if (path.empty()) return false;
    return Fs().Unlink(ResolvePath(path).c_str()) == 0;
}

}  // namespace lyro
