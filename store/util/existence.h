#pragma once
// Existence tests with three answers: an entry is there, none is, or the test cannot tell (its
// status call failed for another cause than a missing name, or the folder to be searched could
// not be listed). "Cannot tell" is never "no": a caller names it as the failure it is, or, where
// nothing is lost by it, says so where it decides. The status calls go through the installed file
// calls (fileops.h), so tests can make one of them fail.
#include <string>
#include <string_view>
#include <utility>

#include "store/util/exception.h"

namespace lyro {

// An existence test that could not tell: an input-output error with the read code of its errno,
// whose message names the file ("... kan ikke læses, fordi ...").
class ECannotTell : public EInOutError {
  public:
    LYRO_EXCEPTION_CONSTRUCTOR ECannotTell(std::string message, int code, std::string path)
        : EInOutError(std::move(message), code), Path(std::move(path)) {}
    const char* ClassName() const noexcept override { return "ECannotTell"; }
    std::string Path;  // the file or folder the test was about
};

enum class Presence { Absent, Present, CannotTell };

struct PathPresence {
    Presence State = Presence::Absent;
    int Errno = 0;  // why the test cannot tell; 0 otherwise
    // Whether it is a folder (a link to one counts); only for an entry that is there.
    bool Folder = false;

    bool Present() const { return State == Presence::Present; }
    bool Absent() const { return State == Presence::Absent; }
    bool CannotTell() const { return State == Presence::CannotTell; }
};

// The status of one path as it is spelt (no wildcards, no lookup of a case variant); a link by
// itself (followLinks false) or by what it leads to. ENOENT and ENOTDIR (a part of the path is
// a file) are "absent"; every other error of the status call is "cannot tell".
PathPresence ProbePath(const std::string& path, bool followLinks = false);

// ExistFile's test with its third answer: the path is resolved as ResolvePath does (a case
// variant of a missing name), and a name with wildcards matches the entries of its folder; a
// folder that cannot be listed, where nothing matched, cannot tell.
PathPresence ProbeFile(std::string_view path);

// A folder: present only for a folder (a link to one counts); a file of the name is absent as
// a folder. The path is resolved as ResolvePath does.
PathPresence ProbeFolder(std::string_view path);

// Why an existence test cannot tell, as a clause to follow "fordi" (IoCodeText of the errno's
// read code).
std::string CannotTellCause(int err);
// "<what> <path> kan ikke læses, fordi <cause>." — what is "Filen", "Mappen", "Kundefilen" ...
std::string CannotTellText(std::string_view what, const std::string& path, int err);
// Raises ECannotTell with the read code of err and CannotTellText's text.
[[noreturn]] void RaiseCannotTell(std::string_view what, const std::string& path, int err);

// A plain path (followed as a link, as a list or a record is read): true when an entry is there,
// false when none is; a test that cannot tell raises ECannotTell naming it with what.
bool ExistsOrRaise(const std::string& path, std::string_view what = "Filen");

// For a writer that must know whether it rewrites a file or makes a new one: true when an entry
// is there, false when none is; a test that cannot tell raises as RaiseCannotTell does ("Filen").
bool ExistsForWrite(std::string_view path);

}  // namespace lyro
