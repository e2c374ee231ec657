/*
 * Works out the settings folders from the environment, read afresh at each call. The registry
 * folder lies below the configuration folder, and so does the Windows folder unless its own
 * variable names another.
 */
#include "store/settings/src/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "store/settings/registry.h"
#include "store/util/paths.h"

namespace lyro {
namespace settings_detail {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // The home path points into buf, so it is copied into the returned string before buf is freed.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return "/";
}

// The size test keeps a lone "/" whole, so the root does not become an empty path; "/a//" gives
// "/a".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string ConfigHome() {
    const std::string xdg = Env("XDG_CONFIG_HOME");
    if (!xdg.empty()) return WithoutTrailingSlash(NormalizeSeparators(xdg));
    return JoinPath(HomeFolder(), ".config");
}

std::string WindowsFolderFromEnvironment() {
    const std::string dir = Env("LYRO_WINDIR");
    if (!dir.empty()) return WithoutTrailingSlash(NormalizeSeparators(dir));
    return JoinPath(ConfigHome(), "tavlund/windows");
}

}  // namespace settings_detail

std::string RegistryFolder() {
    return JoinPath(settings_detail::ConfigHome(), "tavlund/registry");
}

}  // namespace lyro
