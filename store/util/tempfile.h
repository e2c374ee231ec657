#pragma once
// Temp siblings of atomic writes: a new file is written beside its target under a temp name
// and renamed over it. The temp is marked live (a record lock of its own, apart from the
// sharing locks of the file it becomes, so nobody waits on it after the rename) from the
// moment it exists until its descriptor is closed; a temp without the mark was left by a
// writer that is gone, and each new temp of a target sweeps those away.
//
// Temp names are hidden, hold no further "." and no letter D, so no mask of customer files
// ("*.9D*", "*.*D*", "<customer number>.*") ever matches one: "dir/12345.9D9" gets temps
// "dir/.12345_=9~tmp~" followed by six characters.
#include <string>

namespace lyro {

// The start of the temp names of target; kTempSuffixLength characters follow.
std::string TempFilePrefix(const std::string& target);
constexpr int kTempSuffixLength = 6;

struct TempSibling {
    int fd = -1;       // open for reading and writing, marked live until closed
    std::string path;  // its name beside the target
};

// Creates a new temp sibling of target (mode 0600 until the caller sets another), marked live
// before a sweep can take it; then removes the stale temps of the same target. Returns 0 or
// the errno of the failed creation.
int CreateTempSibling(const std::string& target, TempSibling& out);

// Removes the temps of target that no live writer holds, except own.
void RemoveStaleTempFiles(const std::string& target, const std::string& own);

}  // namespace lyro
