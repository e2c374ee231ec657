#include "store/util/paths.h"

#include <filesystem>
#include <system_error>

#include "store/util/danish.h"

namespace lyro {
namespace fs = std::filesystem;

std::string NormalizeSeparators(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    std::string d = NormalizeSeparators(dir);
    if (d.empty()) return std::string(name);
    if (d.back() != '/') d += '/';
    return d + std::string(name);
}

std::string ResolvePath(std::string_view path) {
    const std::string norm = NormalizeSeparators(path);
    std::error_code ec;
    if (norm.empty() || fs::exists(fs::path(norm), ec)) return norm;

    std::string result;
    std::size_t pos = 0;
    if (norm[0] == '/') {
        result = "/";
        pos = 1;
    }
    bool searching = true;  // once a part is missing, the rest is taken as given
    while (pos <= norm.size()) {
        std::size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        const std::string part = norm.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) {
            if (next == norm.size()) break;
            continue;
        }
        std::string candidate =
            result.empty() ? part : (result.back() == '/' ? result + part : result + "/" + part);
        if (searching && part != "." && part != ".." && !fs::exists(fs::path(candidate), ec)) {
            const fs::path dir = result.empty() ? fs::path(".") : fs::path(result);
            bool found = false;
            for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = it->path().filename().string();
                if (DanishSameText(name, part)) {
                    candidate = result.empty()
                                    ? name
                                    : (result.back() == '/' ? result + name : result + "/" + name);
                    found = true;
                    break;
                }
            }
            if (!found) searching = false;
        }
        result = candidate;
        if (next == norm.size()) break;
    }
    if (!norm.empty() && norm.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

}  // namespace lyro
