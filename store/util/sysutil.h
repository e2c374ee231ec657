#pragma once
// System helpers: directories, file searches, drives, the error mode, versions and the
// start-up check of required files. (TrimDirName, DropBackSlash, IsDigits and CutAtNul are in
// strutil.h; ExistFile and EraseFile too.)
#include <string>
#include <string_view>
#include <vector>

#include "store/util/exception.h"

namespace lyro {

bool DirExists(std::string_view path);
// An existing entry: true only when it is a directory; otherwise creates the directory.
bool MakeDir(std::string_view path);
// No entry: true; not a directory: false; otherwise removes the (empty) directory.
bool RemoveDir(std::string_view path);
// Creates, closes and deletes "$A$B$C$D.TMP" in the directory; true when the creation worked.
bool DirWritable(std::string_view dir);
// Whether dir can hold the sub-directory sub (an existing one must be writable; otherwise a
// test directory is made and removed; for a dir that does not exist its nearest existing
// parent decides, and a network path's share root must exist).
bool CanCreateSubDir(std::string_view dir, std::string_view sub);
// Linux has no drive letters: true when the path (or its nearest existing parent) lies on a
// network file system (NFS, SMB/CIFS, AFS, Coda, 9P, Ceph ...). A bare drive letter ("F" or
// "F:") is never remote.
bool IsRemoteDrive(std::string_view path);

// The process error mode (kept for callers; Linux shows no critical-error box).
int ErrorModeOff();                 // sets fail-critical-errors, returns the previous mode
void RestoreErrorMode(int& saved);  // restores and clears the saved value

// A folder that could not be listed (a read error, no access): the folder, named as the caller
// named it (a sub-folder with its name added), and why, as an input-output code (IoCodeText).
// Code 0: every folder was listed. A folder that is not there is listed as empty.
struct ListingFailure {
    std::string Folder;
    int Code = 0;
    bool Failed() const { return Code != 0; }
};

// Adds the entries matching dir\mask (any attributes, case-insensitive as on the file
// servers, sorted by name), or with inSubDirs those matching dir\<each sub-directory>\mask,
// to the list, as full paths or as names. With stopAtFirst nothing happens when the list
// already holds entries, and the search ends at the first entry. A folder that cannot be
// listed is never taken for an empty one: the search stops there and names it (the list keeps
// what was found before); a caller that must not take "none" for an answer looks at it.
ListingFailure FindFiles(std::string_view dir, std::string_view mask, bool stopAtFirst,
                         std::vector<std::string>& list, bool inSubDirs, bool fullPath);
// The names of the sub-folders of dir, sorted (a link to a folder counts), or the failure that
// kept it from being listed.
ListingFailure SubFolders(std::string_view dir, std::vector<std::string>& names);

// No 8.3 names on Linux: the path as given.
std::string ShortPathName(std::string_view path);

// Windows version code: 0 Win32s ... 8 Windows XP, 9 Server 2003, 10 any other.
LYRO_DECLARE_EXCEPTION(EWinVersionException, Exception);
constexpr int kWinVersionOther = 10;
int GetWinVersionEx();  // always kWinVersionOther here
bool IsXPOrLater();     // always true here

// The program's own version (its "version resource").
constexpr int kProgramVersionMajor = 1;
constexpr int kProgramVersionMinor = 2;
constexpr int kProgramVersionRelease = 0;
constexpr int kProgramVersionBuild = 17;

// The four version parts of a file (of the running program when the name is empty). Only
// the running program carries version information; any other file gives 0.0.0.0 and false.
// With two or more names the list must be given (else Exception "String ikke initialiseret i
// GetBuildInfo!"), and each value the version information holds under a name is added to it.
bool GetBuildInfo(std::string_view file, int& major, int& minor, int& release, int& build,
                  const std::vector<std::string>& names, std::vector<std::string>* strings);
// "1.20 build 17" (major "." minor release " build " build); "NA" on any failure.
std::string BuildInfoStr(std::string_view file);

// True when every path is an existing file (a directory does not count); otherwise false
// and, unless silent, one error notice listing the missing paths.
bool CheckRequiredFiles(const std::vector<std::string>& files, bool silent);

}  // namespace lyro
