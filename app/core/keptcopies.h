#pragma once
// The copies a command keeps of a customer file that had to give way and that nothing proved
// superseded: hidden beside the file under a dated name (".12345.9D1.20090514-090730.bevaret")
// that no list, rebuild, open or save takes for a customer file. One copy per content: the same
// bytes kept once already, at whatever moment, are not kept again. The operator finds them
// (KeptCopiesOf) and brings one back (RestoreKeptCopy); a Slet of the customer removes them.
#include <string>
#include <vector>

#include "store/util/sysutil.h"

namespace lyro::app {

inline constexpr const char* kKeptSuffix = ".bevaret";

// The name of the file a kept copy's name stands for ("12345.9D1" of
// ".12345.9D1.20090514-090730.bevaret" or of "....bevaret.2"); "" when the name is no kept
// copy's.
std::string KeptOriginalName(const std::string& keptFileName);
// Whether the path (any folder) names a kept copy.
bool IsKeptCopy(const std::string& path);

// Why a kept copy is not opened (saving: not saved into) as a customer, naming where the
// customer's file lies and how the copy is brought back.
std::string KeptCopyRefusedText(const std::string& path, bool saving);

// One kept copy: where it lies, the file it was kept for (same folder), and the moment its
// name gives (an OLE date; 0 when the name's moment cannot be read).
struct KeptCopy {
    std::string Path;
    std::string Original;
    double When = 0;
};

// The kept copies of a customer (by number) in root and its direct sub-folders, by original
// file and then oldest first. A folder that cannot be listed is never taken for one without
// copies: the failure names it (copies then holds what was found before).
ListingFailure KeptCopiesOf(const std::string& root, const std::string& kundeId,
                            std::vector<KeptCopy>& copies);

// Where file is kept, kept at the moment when: a kept copy of the file that holds its bytes
// already (of any moment), else the dated name, or the first free one after it. bytes: the
// file's fingerprint (FileFingerprint) when the caller has just taken it; else it is taken here.
std::string KeptName(const std::string& file, double when, const std::string& bytes = {});
// Copies file to its KeptName (nothing when the bytes are kept already); the kept copy's path,
// "" when it could not be made.
std::string KeepBeside(const std::string& file, double when);
// KeepBeside for a command that renames a copy over file next, under the file's lock: where file
// is a plain file and its file system makes links, the kept copy is a second name of its bytes
// (a hard link, synced into its folder), which the rename leaves the only name of the old bytes;
// else the checked copy of KeepBeside. No writer of the system changes a customer file where it
// lies (every save and copy writes a temp and renames it over the file), so until the rename
// both names hold the bytes that were kept. bytes: the file's fingerprint, taken under the same
// lock, or "" (then it is taken here). The kept copy's path, "" when it could not be made.
std::string KeepGivingWay(const std::string& file, double when, const std::string& bytes);

// What bringing back a kept copy did.
struct RestoredCopy {
    bool Restored = false;
    // Why not, one Danish sentence naming the files.
    std::string Cause;
    // Where the file it replaced is kept ("" when there was none or it held the same bytes).
    std::string KeptCurrent;
};
// Brings a kept copy back over its original file, through the one safe commit (a checked copy
// into a temp beside the file, synced, renamed over it): the file in its place, unless it holds
// the same bytes, is kept first (KeepBeside at the moment when), so no version is lost. The
// kept copy stays where it is. The caller holds the customer's lock.
RestoredCopy RestoreKeptCopy(const std::string& keptPath, double when);

}  // namespace lyro::app
