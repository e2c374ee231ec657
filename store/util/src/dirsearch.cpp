#include "store/util/src/dirsearch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "store/util/danish.h"
#include "store/util/strutil.h"

namespace lyro::detail {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = DanishCompare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

}  // namespace

bool MaskMatches(std::string_view name, std::string_view mask) {
    if (mask == "*.*") return true;
    return MatchWildcard(UpperStr(name), UpperStr(mask));
}

std::vector<std::string> MatchingEntries(const std::string& dir, std::string_view mask,
                                         std::size_t limit) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (MaskMatches(name, mask)) names.push_back(std::move(name));
    }
    names = Sorted(std::move(names));
    if (limit != 0 && names.size() > limit) names.resize(limit);
    return names;
}

std::vector<std::string> SubDirectories(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sec;
        if (it->is_directory(sec)) names.push_back(it->path().filename().string());
    }
    return Sorted(std::move(names));
}

}  // namespace lyro::detail
