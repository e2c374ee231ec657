// The small file helpers of the string routines, ExistFile and EraseFile, and the existence
// tests with three answers behind ExistFile.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "store/util/exception.h"
#include "store/util/existence.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"
#include "store/util/paths.h"
#include "store/util/src/dirsearch.h"
#include "store/util/strutil.h"

namespace lyro {

// Only ENOENT and ENOTDIR leave the default result, as an empty path does. Another errno, such as
// EACCES from a parent folder, becomes CannotTell with the errno kept, so a failed look is not
// taken for a missing file.
PathPresence ProbePath(const std::string& path, bool followLinks) {
    PathPresence out;
    if (path.empty()) return out;
    struct stat st {};
    if (Fs().Status(path.c_str(), &st, followLinks) == 0) {
        out.State = Presence::Present;
        out.Folder = S_ISDIR(st.st_mode);
        // A link by itself: a folder when it leads to one.
        if (!followLinks && S_ISLNK(st.st_mode)) {
            struct stat target {};
            // A link whose target is gone is still Present; this stat then fails and Folder stays
            // false.
            out.Folder = ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode);
        }
        return out;
    }
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR) return out;
    out.State = Presence::CannotTell;
    out.Errno = err;
    return out;
}

PathPresence ProbeFile(std::string_view path) {
    if (path.empty()) return {};
    const std::string norm = NormalizeSeparators(path);
    const std::string name = FileNamePart(norm);
    if (HasWildcards(name)) {
        // The folder part keeps its separator: "in/a*.txt" with the name "a*.txt" leaves 9 - 6 = 3
        // characters, "in/".
        std::string dir = norm.substr(0, norm.size() - name.size());
        // Patterns are matched in the last part only, so one in the folder part ends the search
        // here.
        if (HasWildcards(dir)) return {};
        dir = dir.empty() ? std::string() : ResolvePath(dir);
        int err = 0;
        PathPresence out;
        if (!detail::MatchingEntries(dir, name, 1, &err).empty()) {
            out.State = Presence::Present;
        } else if (err != 0 && err != ENOENT && err != ENOTDIR) {
            // The error counts only when nothing matched; an unreadable folder must not pass for
            // one without matches.
            out.State = Presence::CannotTell;
            out.Errno = err;
        }
        return out;
    }
    // The link itself is tested, so a dangling one still occupies the name. A folder of that name
    // is Present too.
    return ProbePath(ResolvePath(norm), false);
}

PathPresence ProbeFolder(std::string_view path) {
    if (path.empty()) return {};
    PathPresence out = ProbePath(ResolvePath(path), true);
    // A file in the folder's place counts as no folder, while CannotTell passes through with its
    // errno.
    if (out.Present() && !out.Folder) out.State = Presence::Absent;
    return out;
}

std::string CannotTellCause(int err) {
    return IoCodeText(IoCodeFromErrno(err));
}

std::string CannotTellText(std::string_view what, const std::string& path, int err) {
    std::string text(what);
    text += ' ';
    text += path;
    text += " kan ikke læses, fordi ";
    text += CannotTellCause(err);
    text += '.';
    return text;
}

// Never returns, so callers go on without a branch of their own.
void RaiseCannotTell(std::string_view what, const std::string& path, int err) {
    throw ECannotTell(CannotTellText(what, path, err), IoCodeFromErrno(err), path);
}

bool ExistsForWrite(std::string_view path) {
    const PathPresence found = ProbeFile(path);
    if (found.CannotTell()) RaiseCannotTell("Filen", ResolvePath(path), found.Errno);
    return found.Present();
}

// Unlike ExistsForWrite, this takes the path as spelled and follows links, so a dangling link
// gives false.
bool ExistsOrRaise(const std::string& path, std::string_view what) {
    const PathPresence found = ProbePath(path, true);
    if (found.CannotTell()) RaiseCannotTell(what, path, found.Errno);
    return found.Present();
}

// "No" also where the test cannot tell: callers that must tell ask ProbeFile.
bool ExistFile(std::string_view path) {
    return ProbeFile(path).Present();
}

// False covers every failure, a file that was not there included.
bool EraseFile(std::string_view path) {
    if (path.empty()) return false;
    return Fs().Unlink(ResolvePath(path).c_str()) == 0;
}

}  // namespace lyro
