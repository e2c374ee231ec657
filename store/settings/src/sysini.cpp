#include "store/settings/sysini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "store/settings/src/folders.h"
#include "store/settings/src/ini_number.h"
#include "store/settings/src/ini_text.h"
#include "store/settings/src/locked_file.h"
#include "store/util/codec.h"
#include "store/util/edition.h"
#include "store/util/paths.h"

namespace lyro {
namespace {
namespace fs = std::filesystem;
using settings_detail::IniText;

constexpr std::size_t kMaxIniBytes = 16u << 20;
constexpr std::size_t kMaxReadChars = 100;

std::mutex g_windowsDirMutex;
std::optional<std::string> g_windowsDir;

// Where the profile functions look for a file: a name without a full path is taken in the
// Windows folder; an existing name differing only in case is used.
std::string IniPath(const std::string& fileName) {
    // The default file comes found (and made) already.
    if (fileName.empty()) return DefaultIniFile();
    const std::string& name = fileName;
    if (name.front() == '/' || name.front() == '\\') return ResolvePath(name);
    return ResolvePath(JoinPath(WindowsDir(), name));
}

// The entry as Windows-1252 bytes, or nullopt. A file that cannot be read has no entries.
std::optional<std::string> ReadEntry(const std::string& fileName, const std::string& section,
                                     const std::string& ident) {
    const std::string path = IniPath(fileName);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> bytes;
    try {
        bytes = settings_detail::ReadWholeFile(path, kMaxIniBytes);
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (!bytes) return std::nullopt;
    return IniText(*bytes).Read(Utf8ToCp1252(section), Utf8ToCp1252(ident));
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// Applies an edit to the file under its lock. `createMissing` makes a missing file.
template <typename Edit>
void UpdateIni(const std::string& fileName, bool createMissing, Edit edit) {
    const std::string path = IniPath(fileName);
    if (path.empty()) throw EIniFileException("Unable to write to the default INI file");
    try {
        settings_detail::UpdateFileLocked(
            path, createMissing, [&](const std::string& current) -> std::optional<std::string> {
                IniText text(current);
                if (!edit(text)) return std::nullopt;
                return text.Bytes();
            });
    } catch (const EInOutError& e) {
        throw EIniFileException("Unable to write to " + path + ": " + e.Message());
    }
}

void WriteEntry(const std::string& fileName, const std::string& section, const std::string& ident,
                const std::string& value) {
    // A line break would split the entry into lines the file never meant to hold.
    if (HasLineBreak(section) || HasLineBreak(ident) || HasLineBreak(value))
        throw EIniFileException("Unable to write to " + fileName +
                                ": line break in section, key or value");
    const std::string sec = Utf8ToCp1252(section);
    const std::string key = Utf8ToCp1252(ident);
    const std::string val = Utf8ToCp1252(value);
    UpdateIni(fileName, true, [&](IniText& text) { return text.Write(sec, key, val); });
}

}  // namespace

namespace settings_detail {
void ResetWindowsDirForTesting() {
    std::lock_guard<std::mutex> lock(g_windowsDirMutex);
    g_windowsDir.reset();
}
}  // namespace settings_detail

std::string WindowsDir() {
    std::lock_guard<std::mutex> lock(g_windowsDirMutex);
    if (!g_windowsDir) {
        const std::string dir = settings_detail::WindowsFolderFromEnvironment();
        std::error_code ec;
        fs::create_directories(dir, ec);
        g_windowsDir = dir == "/" ? dir : dir + "/";
    }
    return *g_windowsDir;
}

// The running program's file does not change while it runs: its name is read once.
std::string DefaultIniName() {
    static const std::string name = [] {
        std::error_code ec;
        std::string program = fs::read_symlink("/proc/self/exe", ec).filename().string();
        if (ec || program.empty()) program = kProgramId;
        const auto dot = program.rfind('.');
        if (dot != std::string::npos && dot > 0) program.erase(dot);
        return program + ".INI";
    }();
    return name;
}

std::string DefaultIniFile() {
    const std::string path = ResolvePath(WindowsDir() + DefaultIniName());
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return std::string();
    ::close(fd);
    return path;
}

std::string IniFileName(const std::string& FileName) {
    return FileName.empty() ? DefaultIniFile() : FileName;
}

std::string ReadIniStr(const std::string& FileName, const std::string& Section,
                       const std::string& Ident, const std::string& Default) {
    std::optional<std::string> raw = ReadEntry(FileName, Section, Ident);
    std::string bytes = raw ? *raw : Utf8ToCp1252(Default);
    if (bytes.size() > kMaxReadChars) bytes.resize(kMaxReadChars);
    return Cp1252ToUtf8(bytes);
}

void WriteIniStr(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 const std::string& Value) {
    WriteEntry(FileName, Section, Ident, Value);
}

std::int32_t ReadIniInt(const std::string& FileName, const std::string& Section,
                        const std::string& Ident, std::int32_t Default) {
    const std::optional<std::string> raw = ReadEntry(FileName, Section, Ident);
    if (!raw) return Default;
    return settings_detail::ParseIniInteger(*raw, Default);
}

void WriteIniInt(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 std::int32_t Value) {
    WriteEntry(FileName, Section, Ident, std::to_string(Value));
}

bool ReadIniBool(const std::string& FileName, const std::string& Section, const std::string& Ident,
                 bool Default) {
    return ReadIniInt(FileName, Section, Ident, Default ? 1 : 0) != 0;
}

void WriteIniBool(const std::string& FileName, const std::string& Section, const std::string& Ident,
                  bool Value) {
    WriteEntry(FileName, Section, Ident, Value ? "1" : "0");
}

void EraseIniSection(const std::string& FileName, const std::string& Section) {
    const std::string sec = Utf8ToCp1252(Section);
    UpdateIni(FileName, false, [&](IniText& text) { return text.EraseSection(sec); });
}

void DeleteIniKey(const std::string& FileName, const std::string& Section,
                  const std::string& Ident) {
    const std::string sec = Utf8ToCp1252(Section);
    const std::string key = Utf8ToCp1252(Ident);
    // Like the profile functions' delete, a file that cannot be written keeps its entry
    // without complaint; the section then still holds it and stays too.
    try {
        UpdateIni(FileName, false, [&](IniText& text) { return text.DeleteKey(sec, key, true); });
    } catch (const EIniFileException&) {
    }
}

}  // namespace lyro
