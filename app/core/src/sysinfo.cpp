// The system information's facts and rows. The machine is read through uname, /proc/meminfo,
// /proc/self/mounts and statvfs; everything that turns those into texts is plain functions.
#include "app/core/sysinfo.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "store/settings/sysini.h"
#include "store/util/amount.h"
#include "store/util/dateconv.h"
#include "store/util/src/fstypes.h"
#include "store/util/strutil.h"
#include "store/util/sysutil.h"

namespace lyro::app {
namespace {

namespace fs = std::filesystem;

// 1024 * 1024, so the MB figures for memory and disks are binary megabytes.
constexpr double kMegabyte = 1048576.0;

// Gives an empty string when the file cannot be opened, which the parsers below take as text
// without entries. It reads to the end of the stream and does not ask for a size, since files
// under /proc report a size of 0.
std::string ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The index counts from 0; a text too short for it gives a NUL, which matches none of the letters
// compared with.
char CsdChar(const TOSVersionInfoEx& v, std::size_t i) {
    return v.szCSDVersion.size() > i ? v.szCSDVersion[i] : '\0';
}

// A mount table field with its octal escapes ("\040" for a blank) undone.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash. In "\040" alone, i is 0 and 3 < 4 holds; a
        // shorter tail is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && digits.find_first_not_of("01234567") == std::string::npos) {
                // "040" read in base 8 is 32, the blank.
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// The kernel's own file systems, which hold no user data.
bool IsPseudoFs(const std::string& type) {
    // The type must match exactly. tmpfs is absent from the list on purpose of the rows: DiskRows
    // shows it as a RAM disk.
    static const std::set<std::string> kPseudo = {
        "proc",       "sysfs",     "devtmpfs",  "devpts",          "cgroup",      "cgroup2",
        "securityfs", "pstore",    "bpf",       "tracefs",         "debugfs",     "configfs",
        "fusectl",    "hugetlbfs", "mqueue",    "autofs",          "binfmt_misc", "rpc_pipefs",
        "nsfs",       "efivarfs",  "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return kPseudo.count(type) != 0;
}

// With 0 as the last allowed start, rfind tries the match at the front only and does not search
// the rest of the text.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

// Platform first, then major and minor. Pairs not listed, such as 6.2, and other platform ids give
// an empty string, so a caller must be ready for a missing name.
std::string WindowsVersionName(const TOSVersionInfoEx& v) {
    const std::uint32_t major = v.dwMajorVersion, minor = v.dwMinorVersion;
    const bool workstation = v.wProductType == VER_NT_WORKSTATION;
    switch (v.dwPlatformId) {
        case VER_PLATFORM_WIN32s:
            return "Windows 3.1";
        case VER_PLATFORM_WIN32_WINDOWS:
            if (major == 4 && minor == 0) {
                // The letter is the second character of the service pack text: " B" gives "Windows
                // 95 OSR2".
                const char c = CsdChar(v, 1);
                return std::string("Windows 95") + (c == 'B' || c == 'C' ? " OSR2" : "");
            }
            if (major == 4 && minor == 10)
                return std::string("Windows 98") + (CsdChar(v, 1) == 'A' ? " SE" : "");
            if (major == 4 && minor == 90) return "Windows Millennium Edition";
            return "";
        case VER_PLATFORM_WIN32_NT:
            if (major == 5 && minor == 0) return "Windows 2000";
            if (major == 5 && minor == 1) return "Windows XP";
            if (major == 5 && minor == 2)
                return v.SmServerR2 != 0 ? "Windows Server 2003 R2" : "Windows Server 2003";
            if (major == 6 && minor == 0)
                return workstation ? "Windows Vista" : "Windows Server 2008";
            if (major == 6 && minor == 1)
                return workstation ? "Windows 7" : "Windows Server 2008 R2";
            return "";
        default:
            return "";
    }
}

// Takes up to three numbers separated by points and stops at the first other character:
// "6.8.0-45-generic" gives 6, 8 and 0, while "5.15" leaves the build at 0. A text that does not
// begin with a digit gives 0 for all three.
void FillFromKernelRelease(const std::string& release, TOSVersionInfoEx& v) {
    unsigned parts[3] = {0, 0, 0};
    std::size_t pos = 0;
    for (int i = 0; i < 3 && pos < release.size(); ++i) {
        std::size_t end = pos;
        while (end < release.size() && release[end] >= '0' && release[end] <= '9') ++end;
        if (end == pos) break;
        parts[i] = static_cast<unsigned>(std::stoul(release.substr(pos, end - pos)));
        if (end >= release.size() || release[end] != '.') break;
        pos = end + 1;
    }
    v.dwOSVersionInfoSize = sizeof(TOSVersionInfoEx);
    v.dwPlatformId = kPlatformLinux;
    v.dwMajorVersion = parts[0];
    v.dwMinorVersion = parts[1];
    v.dwBuildNumber = parts[2];
    // Linux has no service pack or R2 edition; these fields are reset so that nothing from an
    // earlier use of v remains.
    v.szCSDVersion.clear();
    v.wProductType = VER_NT_WORKSTATION;
    v.SmServerR2 = 0;
}

// When uname fails, only the size field is changed, to 0. The other fields keep what the caller
// had, so the result must be checked before they are used.
bool ReadOSVersionInfo(TOSVersionInfoEx& v) {
    utsname u{};
    if (::uname(&u) != 0) {
        v.dwOSVersionInfoSize = 0;
        return false;
    }
    FillFromKernelRelease(u.release, v);
    return true;
}

// Both arguments stay untouched when the version cannot be read or the platform id lies above
// VER_PLATFORM_WIN32_NT, so the caller must give them values beforehand.
void GetWindowsVersion(std::uint32_t& major, std::uint32_t& minor) {
    TOSVersionInfoEx v;
    if (!ReadOSVersionInfo(v) || v.dwPlatformId > VER_PLATFORM_WIN32_NT) return;
    major = v.dwMajorVersion;
    minor = v.dwMinorVersion;
}

// Cuts at the first comma at or after the middle, to fill two rows. "$A=1, B=2, C=3" has 14
// characters, so the search starts at 7 and finds the comma at 9: the parts are "$A=1, B=2," and
// "$C=3". Without such a comma, the whole text is the first part.
std::pair<std::string, std::string> SplitCompilerText(const std::string& text) {
    const std::size_t comma = text.find(',', text.size() / 2);
    if (comma == std::string::npos) return {text, ""};
    std::string rest = text.substr(comma + 1);
    // The character after the comma is the separating blank; overwriting it makes the second part
    // a directive list of its own. It would cost a letter if the entries were joined by a comma
    // alone.
    if (!rest.empty()) rest[0] = '$';
    return {text.substr(0, comma + 1), rest};
}

std::string CompilerSwitchText() {
    // Written as a directive list: "$" once, in front.
    std::string text = "$CXX=g++ " __VERSION__ ", STD=C++20, FP-CONTRACT=off";
#ifdef NDEBUG
    text += ", NDEBUG+";
#else
    text += ", NDEBUG-";
#endif
#ifdef __OPTIMIZE__
    text += ", OPTIMIZE+";
#else
    text += ", OPTIMIZE-";
#endif
#if defined(__x86_64__)
    text += ", ARCH=x86_64";
#elif defined(__aarch64__)
    text += ", ARCH=aarch64";
#endif
    return text;
}

// Takes bytes: 8589934592 is shown as 8192 MB.
std::string MemoryText(double totalBytes, double freeBytes) {
    return "Total " + FormatFloat15(totalBytes / kMegabyte, 2, true) + " MB (" +
           FormatFloat15(freeBytes / kMegabyte, 2, true) + " fri)";
}

// Matches the names with their colon, as the first field of the line holds them. Lines without a
// number in second place are skipped, and a name that does not occur leaves its field at the
// default of TMemoryFacts.
TMemoryFacts ParseMemInfo(const std::string& text) {
    TMemoryFacts m;
    std::istringstream in(text);
    std::string name;
    double kb = 0;
    std::string unit;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (!(l >> name >> kb)) continue;
        // The kernel gives these figures in units of 1024 bytes: 2048 becomes 2097152.
        const double bytes = kb * 1024.0;
        if (name == "MemTotal:") m.PhysTotal = bytes;
        // MemAvailable is the kernel's estimate of what programs can still get, including
        // reclaimable cache; MemFree would be far lower on a machine that has run for a while.
        if (name == "MemAvailable:") m.PhysFree = bytes;
        if (name == "SwapTotal:") m.SwapTotal = bytes;
        if (name == "SwapFree:") m.SwapFree = bytes;
    }
    return m;
}

// Takes the machine name from uname. Others, such as "aarch64", and the empty text of a failed
// call give "Ukendt".
std::string CpuText(const std::string& machine) {
    if (machine == "i386") return "386";
    if (machine == "i486") return "486";
    if (machine == "i586" || machine == "i686" || machine == "x86_64" || machine == "amd64")
        return "Pentium eller bedre";
    return "Ukendt";
}

// Collects everything SystemInfoRows needs, so that the rows can be built without touching the
// machine. A fact that cannot be read does not stop the others.
TSystemFacts GatherSystemFacts(const std::string& systemDir, int pixelsPerInch) {
    TSystemFacts f;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    f.ProgramPath = ec ? std::string() : exe.string();
    // If the program file was replaced while running, the link's text ends in " (deleted)" and
    // names no file. The path is then still shown, but ProgramFound is not set here.
    if (!f.ProgramPath.empty() && fs::is_regular_file(exe, ec)) {
        f.ProgramFound = true;
        f.ProgramSize = fs::file_size(exe, ec);
        struct stat st {};
        if (::stat(f.ProgramPath.c_str(), &st) == 0) {
            std::tm tm{};
            localtime_r(&st.st_mtime, &tm);
            f.ProgramTime = FormatDateTime("dd-mm-yyyy hh:nn:ss", DateTimePartsOf(tm));
        }
    }
    // On failure this overload returns an empty path, so the row is blank and nothing is thrown.
    f.CurrentDir = fs::current_path(ec).string();
    f.WindowsDir = WindowsDir();
    f.SystemDir = systemDir;
    f.VersionBuild = BuildInfoStr("");
    f.OsRead = ReadOSVersionInfo(f.Os);
    f.OsName = OsReleaseName(ReadWholeFile("/etc/os-release"));
    // The second place is the standard fallback; it is also tried when the first file exists but
    // yields no name.
    if (f.OsName.empty()) f.OsName = OsReleaseName(ReadWholeFile("/usr/lib/os-release"));
    utsname u{};
    if (::uname(&u) == 0) f.KernelRelease = u.release;
    f.Cpu = CpuText(::uname(&u) == 0 ? u.machine : "");
    f.Memory = ParseMemInfo(ReadWholeFile("/proc/meminfo"));
    f.PixelsPerInch = pixelsPerInch;
    return f;
}

// Prefers PRETTY_NAME, otherwise joins NAME and VERSION. The result is empty when none of them has
// a value, which GatherSystemFacts uses to try its next file.
std::string OsReleaseName(const std::string& osReleaseText) {
    std::map<std::string, std::string> values;
    std::istringstream in(osReleaseText);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first "=", so a value may itself contain that sign.
        const std::size_t eq = line.find('=');
        // An empty line has no "=", so the first test ends the condition before line[0] is read.
        if (eq == std::string::npos || line[0] == '#') continue;
        std::string value = line.substr(eq + 1);
        // A value may be quoted, with backslash escapes inside the quotes.
        if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
            const char quote = value[0];
            std::string plain;
            for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
                // Steps over the backslash so the next character is taken literally: "a\"b" in
                // double quotes gives a"b, and the inner quote does not end the value.
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                plain += value[i];
            }
            value = plain;
        }
        values[line.substr(0, eq)] = TrimBoth(value);
    }
    if (!values["PRETTY_NAME"].empty()) return values["PRETTY_NAME"];
    // Trimming removes the joining blank when either part is missing.
    return TrimBoth(values["NAME"] + " " + values["VERSION"]);
}

// Rows are label and value in display order. An empty label continues the row above or makes a
// blank line. The platform id decides between the Linux and the Windows labels, and an unread
// system version leaves that value empty.
std::vector<std::pair<std::string, std::string>> SystemInfoRows(const TSystemFacts& f) {
    const auto [switches1, switches2] = SplitCompilerText(CompilerSwitchText());
    std::string program = "?";
    if (f.ProgramFound)
        program = FileNamePart(f.ProgramPath) + "  " +
                  FormatFloat15(static_cast<double>(f.ProgramSize), 0, true) + " bytes,  " +
                  f.ProgramTime;
    const bool linux = f.Os.dwPlatformId == kPlatformLinux;
    std::string windows;
    if (f.OsRead && linux) {
        const std::string name = f.OsName.empty() ? std::string("Linux") : f.OsName;
        windows = f.KernelRelease.empty() ? name : name + " (kerne " + f.KernelRelease + ")";
    } else if (f.OsRead) {
        // The fixed text takes 19 characters and three 32-bit numbers at most 30, so 64 bytes hold
        // it with the ending NUL.
        char buf[64];
        std::snprintf(buf, sizeof buf, " (version %u.%u build %u)", f.Os.dwMajorVersion,
                      f.Os.dwMinorVersion, f.Os.dwBuildNumber);
        windows = WindowsVersionName(f.Os) + buf;
    }
    return {
        {"Program", program},
        {"Programsti", f.ProgramPath},
        {"LIB Build", "1.00"},
        {"Compiler direktiver", switches1},
        {"", switches2},
        {"Nuværende bibliotek", f.CurrentDir},
        {linux ? "INI-bibliotek" : "Windows bibliotek", f.WindowsDir},
        {linux ? "Delte biblioteker" : "System bibliotek", f.SystemDir},
        {"Version/build", f.VersionBuild},
        {"", ""},
        {linux ? "Styresystem" : "Windows version", windows},
        {"CPU", f.Cpu},
        {"Fysisk hukommelse", MemoryText(f.Memory.PhysTotal, f.Memory.PhysFree)},
        {"Virtuel hukommelse", MemoryText(f.Memory.SwapTotal, f.Memory.SwapFree)},
        {"\"Pixels pr tomme\"", std::to_string(f.PixelsPerInch)},
    };
}

// Makes one row per mounted file system outside the pseudo list, in table order. The free space
// comes through freeSpace, so the sorting into kinds works on text alone.
std::vector<TDiskRow> DiskRows(const std::string& mountsText, const FreeSpaceReader& freeSpace) {
    std::vector<TDiskRow> rows;
    std::istringstream in(mountsText);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string source, point, type;
        if (!(l >> source >> point >> type)) continue;
        if (IsPseudoFs(type)) continue;
        // Unescaping must wait until the fields are split, or a blank inside a path would be taken
        // as a separator.
        source = Unescape(source);
        point = Unescape(point);
        TDiskRow row;
        row.Vol = point;
        row.Net = "Nej";
        // The tests go from type to mount point: a disc of type iso9660 under /media/ is a CD-ROM,
        // and only other types there are REMOVABLE.
        if (detail::IsNetworkFsType(type)) {
            row.FileSystem = "REMOTE";
            row.Net = "Ja";
            row.Alias = source.empty() ? "Ukendt" : source;
        } else if (type == "tmpfs" || type == "ramfs") {
            row.FileSystem = "RAM-DISK";
        } else if (type == "iso9660" || type == "udf") {
            row.FileSystem = "CD-ROM";
        } else if (StartsWith(point, "/media/") || StartsWith(point, "/run/media/")) {
            row.FileSystem = "REMOVABLE";
        } else {
            row.FileSystem = "FIXED";
        }
        // Only these two kinds have their space read; the others show "-".
        if (row.FileSystem == "FIXED" || row.FileSystem == "REMOTE") {
            double bytes = 0;
            // Whole megabytes, rounded down: 1572864 bytes is 1.5 and shows "1 MB". An empty
            // reader or a failed read gives "Ukendt".
            row.Free =
                freeSpace && freeSpace(point, bytes)
                    ? std::to_string(static_cast<long long>(std::floor(bytes / kMegabyte))) + " MB"
                    : "Ukendt";
        } else {
            row.Free = "-";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TDiskRow> ReadDiskRows() {
    return DiskRows(ReadWholeFile("/proc/self/mounts"), [](const std::string& point, double& b) {
        struct statvfs s {};
        if (::statvfs(point.c_str(), &s) != 0) return false;
        // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are
        // converted before multiplying, so the product cannot overflow an integer.
        b = static_cast<double>(s.f_bavail) * static_cast<double>(s.f_frsize);
        return true;
    });
}

}  // namespace lyro::app
