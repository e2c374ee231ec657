#include "store/util/sysutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "store/util/existence.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"
#include "store/util/paths.h"
#include "store/util/src/dirsearch.h"
#include "store/util/src/fstypes.h"
#include "store/util/strutil.h"

namespace lyro {
namespace fs = std::filesystem;

namespace {

constexpr int kFailCriticalErrors = 1;
int g_errorMode = 0;

bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// The directory as the caller wrote it, ending in one separator ("/" for a path that uses
// "/", else "\\"), to put in front of a found name.
std::string DirPrefix(std::string_view dir) {
    if (dir.empty() || IsPathSeparator(dir.back())) return std::string(dir);
    return std::string(dir) + (dir.find('/') != std::string_view::npos ? "/" : "\\");
}

// Directory and name joined with one separator, in the file system's form.
std::string Join(std::string_view dir, std::string_view name) {
    return JoinPath(ResolvePath(dir), name);
}

// The program's version information, compiled in (Linux files carry no version resource).
struct VersionString {
    const char* name;
    const char* value;
};
constexpr VersionString kProgramStrings[] = {
    {"CompanyName", "Tavlund Informatik"},
    {"FileVersion", "1.2.0.17"},
    {"ProductVersion", "1.2.0.17"},
};

bool IsRunningProgram(std::string_view file) {
    if (file.empty()) return true;
    std::error_code ec;
    return fs::equivalent(fs::path(ResolvePath(file)), fs::path("/proc/self/exe"), ec) && !ec;
}

}  // namespace

// "No" also where the test cannot tell: callers that must tell ask ProbeFolder.
bool DirExists(std::string_view path) {
    return ProbeFolder(path).Present();
}

bool MakeDir(std::string_view path) {
    if (path.empty()) return false;
    const std::string p = ResolvePath(path);
    const PathPresence there = ProbePath(p, true);
    if (there.Present()) return there.Folder;
    // An entry that cannot be seen is not made over: false, as for one that is no folder.
    if (there.CannotTell()) return false;
    return ::mkdir(p.c_str(), 0777) == 0;
}

bool RemoveDir(std::string_view path) {
    const std::string p = ResolvePath(path);
    if (p.empty()) return true;
    const PathPresence there = ProbePath(p, false);
    // A folder that cannot be seen is not taken for one that is gone.
    if (there.CannotTell()) return false;
    if (there.Absent()) return true;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(fs::path(p), ec))) return false;
    return ::rmdir(p.c_str()) == 0;
}

bool DirWritable(std::string_view dir) {
    int saved = ErrorModeOff();
    const std::string probe = Join(dir, "$A$B$C$D.TMP");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    RestoreErrorMode(saved);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool CanCreateSubDir(std::string_view dir, std::string_view sub) {
    if (DirExists(dir)) {
        const std::string full = Join(dir, sub);
        if (DirExists(full)) return DirWritable(full);
        if (::mkdir(full.c_str(), 0777) != 0) return false;
        ::rmdir(full.c_str());
        return true;
    }
    std::string p(dir);
    // A network path: the share root (\\server\share\) must exist.
    if (p.size() > 2 && IsPathSeparator(p[0]) && IsPathSeparator(p[1])) {
        std::size_t cut = p.find_first_of("\\/", 2);
        if (cut != std::string::npos) cut = p.find_first_of("\\/", cut + 1);
        const std::string root = cut == std::string::npos ? p : p.substr(0, cut + 1);
        if (!DirExists(root)) return false;
    }
    while (!p.empty() && !DirExists(p)) {
        const std::size_t cut = p.find_last_of("\\/");
        if (cut == std::string::npos)
            p.clear();
        else if (cut == 0)
            p = p.substr(0, 1);  // the root of the file system
        else
            p = p.substr(0, cut);
    }
    return !p.empty() && DirWritable(p);
}

bool IsRemoteDrive(std::string_view path) {
    if (path.empty()) return false;
    const bool letter = (path.size() == 1 || (path.size() == 2 && path[1] == ':')) &&
                        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (letter) return false;
    fs::path p(ResolvePath(path));
    std::error_code ec;
    // The nearest folder that is there decides; one that cannot be seen is passed over for its
    // parent, which lies on the same drive.
    while (!p.empty() && !fs::exists(p, ec)) {
        const fs::path parent = p.parent_path();
        if (parent == p) break;
        p = parent;
    }
    if (p.empty()) p = ".";
    const std::string type = detail::MountTypeOf(p.string());
    if (!type.empty()) return detail::IsNetworkFsType(type);
    struct statfs info {};
    if (::statfs(p.c_str(), &info) != 0) return false;
    return detail::IsNetworkFsMagic(static_cast<unsigned long>(info.f_type));
}

int ErrorModeOff() {
    const int previous = g_errorMode;
    g_errorMode = kFailCriticalErrors;
    return previous;
}

void RestoreErrorMode(int& saved) {
    g_errorMode = saved;
    saved = 0;
}

namespace {

// The failure of a listing that gave err (0, or a missing folder: none).
ListingFailure ListingFailed(std::string_view shown, int err) {
    ListingFailure failure;
    if (err == 0 || err == ENOENT || err == ENOTDIR) return failure;
    failure.Folder = TrimDirName(std::string(shown));
    failure.Code = IoCodeFromErrno(err);
    return failure;
}

}  // namespace

ListingFailure FindFiles(std::string_view dir, std::string_view mask, bool stopAtFirst,
                         std::vector<std::string>& list, bool inSubDirs, bool fullPath) {
    if (stopAtFirst && !list.empty()) return {};
    const std::string base = dir.empty() ? std::string() : ResolvePath(dir);
    const std::string shown = DirPrefix(dir);
    // Whether the search ends: at the first entry, or at a folder that cannot be listed.
    ListingFailure failure;
    auto addFrom = [&](const std::string& searchDir, const std::string& prefix) {
        int err = 0;
        const std::vector<std::string> names =
            detail::MatchingEntries(searchDir, mask, stopAtFirst ? 1 : 0, &err);
        failure = ListingFailed(prefix, err);
        if (failure.Failed()) return true;
        for (const std::string& name : names) {
            list.push_back(fullPath ? prefix + name : name);
            if (stopAtFirst) return true;
        }
        return false;
    };
    if (!inSubDirs) {
        addFrom(base, shown);
        return failure;
    }
    int err = 0;
    const std::vector<std::string> subs = detail::SubDirectories(base, &err);
    if (const ListingFailure top = ListingFailed(shown, err); top.Failed()) return top;
    for (const std::string& sub : subs) {
        const std::string prefix = DirPrefix(shown + sub);
        if (addFrom(JoinPath(base.empty() ? "." : base, sub), prefix)) break;
    }
    return failure;
}

ListingFailure SubFolders(std::string_view dir, std::vector<std::string>& names) {
    int err = 0;
    names = detail::SubDirectories(dir.empty() ? std::string() : ResolvePath(dir), &err);
    return ListingFailed(DirPrefix(dir), err);
}

std::string ShortPathName(std::string_view path) {
    return std::string(path);
}

int GetWinVersionEx() {
    return kWinVersionOther;
}

bool IsXPOrLater() {
    return true;
}

bool GetBuildInfo(std::string_view file, int& major, int& minor, int& release, int& build,
                  const std::vector<std::string>& names, std::vector<std::string>* strings) {
    major = minor = release = build = 0;
    if (names.size() >= 2 && strings == nullptr)
        throw Exception("String ikke initialiseret i GetBuildInfo!");
    if (!IsRunningProgram(file)) return false;
    major = kProgramVersionMajor;
    minor = kProgramVersionMinor;
    release = kProgramVersionRelease;
    build = kProgramVersionBuild;
    if (names.size() >= 2) {
        for (const std::string& name : names)
            for (const auto& s : kProgramStrings)
                if (name == s.name) strings->push_back(s.value);
    }
    return true;
}

std::string BuildInfoStr(std::string_view file) {
    try {
        int major, minor, release, build;
        GetBuildInfo(file, major, minor, release, build, {"FileVersion"}, nullptr);
        return std::to_string(major) + "." + std::to_string(minor) + std::to_string(release) +
               " build " + std::to_string(build);
    } catch (...) {
        return "NA";
    }
}

bool CheckRequiredFiles(const std::vector<std::string>& files, bool silent) {
    std::string missing;
    std::vector<std::string> missingFiles;
    bool all = true;
    for (const std::string& file : files) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(ResolvePath(file)), ec)) {
            all = false;
            missing += file + "\r";
            missingFiles.push_back(file);
        }
    }
    if (!all && !silent)
        NotifyFiles(NoticeKind::Error,
                    "Følgende nødvendige fil(er) kunne ikke findes: \r" + missing, missingFiles);
    return all;
}

namespace detail {

bool IsNetworkFsType(std::string_view type) {
    static constexpr std::array<std::string_view, 14> kNetworkTypes = {
        "nfs", "nfs4", "smbfs", "smb3", "cifs", "afs",    "coda",
        "9p",  "ceph", "ncpfs", "ncp",  "gpfs", "lustre", "fuse.sshfs"};
    for (std::string_view t : kNetworkTypes)
        if (t == type) return true;
    return false;
}

bool IsNetworkFsMagic(unsigned long magic) {
    switch (magic) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x5346414FUL:  // AFS
        case 0x6B414653UL:  // kAFS
        case 0x73757245UL:  // Coda
        case 0x01021997UL:  // 9P
        case 0x00C36400UL:  // Ceph
        case 0x564C4D46UL:  // NCP
        case 0x47504653UL:  // GPFS
        case 0x0BD00BD0UL:  // Lustre
            return true;
        default:
            return false;
    }
}

std::string MountTypeOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    const std::string device =
        std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    // The table read whole, then taken apart in place: it is read at each copy.
    std::string table;
    const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    // A table is a few kilobytes: read in pieces of a page, each appended as it came.
    char piece[4096];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        table.append(piece, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A line: id parent major:minor root mount-point options [optional fields] - type source ...
    std::string_view rest(table), type;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto field = [&line]() {
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string_view::npos) return line = std::string_view();
            line.remove_prefix(start);
            const std::size_t stop = std::min(line.find_first_of(" \t"), line.size());
            const std::string_view word = line.substr(0, stop);
            line.remove_prefix(stop);
            return word;
        };
        field();  // id
        field();  // parent
        if (field() != device) continue;
        for (std::string_view f = field(); !f.empty() && f != "-"; f = field()) {
        }
        const std::string_view found = field();
        if (!found.empty()) type = found;  // a later mount over the same device wins
    }
    return std::string(type);
}

}  // namespace detail
}  // namespace lyro
