/*
 * Finds the program's folder and the per-user folder, and picks which of them serves a file the
 * program keeps beside itself. Reads prefer the user folder's copy and fall back to the program
 * folder, while writes go to the user folder alone. A non-empty test override is looked up at each
 * call and wins over the real folder.
 */
#include "store/settings/appfolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

namespace fs = std::filesystem;

std::string& ProgramFolderOverride() {
    static std::string folder;
    return folder;
}

std::string& UserFolderOverride() {
    static std::string folder;
    return folder;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string ProgramFolder() {
    if (!ProgramFolderOverride().empty()) return WithSlash(ProgramFolderOverride());
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the link to the executable cannot be read, the current folder stands in for it.
    if (ec || exe.empty()) return WithSlash(fs::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

std::string UserFolder() {
    if (!UserFolderOverride().empty()) return DropBackSlash(UserFolderOverride());
    const char* home = std::getenv("HOME");
    const std::string base = (home && *home) ? std::string(home) : std::string(".");
    return JoinPath(base, ".tavlund");
}

std::string UserFileForRead(const std::string& name) {
    const std::string own = ResolvePath(JoinPath(UserFolder(), name));
    // The user's own copy that cannot be seen gives the program folder's: only read from.
    if (ExistFile(own)) return own;
    return ResolvePath(ProgramFolder() + name);
}

std::string UserFileForWrite(const std::string& name) {
    std::error_code ec;
    // With the error code passed in, a folder that cannot be created raises nothing here, and the
    // path is returned all the same.
    fs::create_directories(UserFolder(), ec);
    return ResolvePath(JoinPath(UserFolder(), name));
}

void SetProgramFolderForTesting(const std::string& folder) {
    ProgramFolderOverride() = folder;
}
void SetUserFolderForTesting(const std::string& folder) {
    UserFolderOverride() = folder;
}

}  // namespace lyro
