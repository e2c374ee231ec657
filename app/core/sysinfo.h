#pragma once
// The facts of the system information window, without a window: the operating system's
// version record and its Windows name, the rows of the program/system page, and the rows of
// the disk page, one per real mount. Each reader of the machine has a pure part that takes the
// machine's text (uname, /proc/meminfo, /proc/self/mounts) so tests can give their own.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lyro::app {

// The platforms of the version record.
inline constexpr std::uint32_t VER_PLATFORM_WIN32s = 0;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;
// Not a Windows platform: the record was filled from uname.
inline constexpr std::uint32_t kPlatformLinux = 100;
inline constexpr std::uint8_t VER_NT_WORKSTATION = 1;

// The operating system's extended version record.
struct TOSVersionInfoEx {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    std::string szCSDVersion;  // the service-pack text
    std::uint8_t wProductType = 0;
    // The system metric of the Server 2003 R2 edition (89); 0 otherwise.
    int SmServerR2 = 0;
};

// The Windows name of the version; empty for any other platform or version.
std::string WindowsVersionName(const TOSVersionInfoEx& v);
// Fills the record; false (and the size field 0) when the system cannot give it. On Linux the
// platform is kPlatformLinux and the version the kernel release's numbers (the build the
// third).
bool ReadOSVersionInfo(TOSVersionInfoEx& v);
// The record from a kernel release text ("6.8.0-45-generic": 6, 8, build 0).
void FillFromKernelRelease(const std::string& release, TOSVersionInfoEx& v);
// The major and minor version of Windows; left unchanged on any other platform.
void GetWindowsVersion(std::uint32_t& major, std::uint32_t& minor);

// The compiler-switch text split over two rows: up to and including the first comma at or
// after the text's middle, and the rest with its first character replaced by "$".
std::pair<std::string, std::string> SplitCompilerText(const std::string& text);
// The fixed text describing how the program was built.
std::string CompilerSwitchText();

// "Total 16.000,00 MB (8.192,50 fri)".
std::string MemoryText(double totalBytes, double freeBytes);
// Total and free physical memory and swap from /proc/meminfo's text (bytes; 0 when missing).
struct TMemoryFacts {
    double PhysTotal = 0, PhysFree = 0, SwapTotal = 0, SwapFree = 0;
};
TMemoryFacts ParseMemInfo(const std::string& text);
// "386", "486", "Pentium eller bedre" for x86 of 586 and above, else "Ukendt"; by uname's
// machine name.
std::string CpuText(const std::string& machine);

// The distribution's name from the text of /etc/os-release: PRETTY_NAME, else NAME and
// VERSION; quotes and escapes removed; "" when the text names none.
std::string OsReleaseName(const std::string& osReleaseText);

// What the first page shows; the caller gathers it (GatherSystemFacts does for the machine).
struct TSystemFacts {
    std::string ProgramPath;
    bool ProgramFound = false;
    std::uint64_t ProgramSize = 0;
    std::string ProgramTime;  // "dd-mm-yyyy hh:mm:ss"
    std::string CurrentDir, WindowsDir, SystemDir;
    std::string VersionBuild;  // "1.20 build 17"
    bool OsRead = false;
    TOSVersionInfoEx Os;
    // On Linux: the distribution (OsReleaseName) and uname's whole kernel release.
    std::string OsName;
    std::string KernelRelease;
    std::string Cpu;
    TMemoryFacts Memory;
    int PixelsPerInch = 96;
};
// The machine's facts; systemDir and pixelsPerInch come from the windows.
TSystemFacts GatherSystemFacts(const std::string& systemDir, int pixelsPerInch);
// The 15 rows of the first page (label, value). On Linux the Windows rows name what they show
// here: "INI-bibliotek" (the folder of the INI files), "Delte biblioteker" (the system's
// shared-library folder) and "Styresystem" (the distribution and its kernel).
std::vector<std::pair<std::string, std::string>> SystemInfoRows(const TSystemFacts& f);

// One row of the disk page.
struct TDiskRow {
    std::string Vol, FileSystem, Free, Net, Alias;
};
// Free bytes of the file system at a mount point; false when they cannot be read.
using FreeSpaceReader = std::function<bool(const std::string& mountPoint, double& freeBytes)>;
// A row per real mount of the mount table's text (pseudo file systems left out).
std::vector<TDiskRow> DiskRows(const std::string& mountsText, const FreeSpaceReader& freeSpace);
// The machine's rows: /proc/self/mounts and statvfs.
std::vector<TDiskRow> ReadDiskRows();

}  // namespace lyro::app
