#include "store/util/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/foldernames.h"

namespace lyro {

std::string NormalizeSeparators(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    for (const char c : dir) out += c == '\\' ? '/' : c;
    if (out.back() != '/') out += '/';
    out += name;
    return out;
}

namespace {

// Whether a path names something that exists (a link by what it leads to), or whose status
// cannot be read: a name that may be there keeps its spelling, and the existence test after
// the lookup names the failure.
bool Exists(const char* path) {
    struct stat st {};
    if (Fs().Status(path, &st, true) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}
bool Exists(const std::string& path) {
    return Exists(path.c_str());
}

// Whether the first `end` bytes of `path` name something that exists, asked in place: the byte
// at `end` stands in for the name's end during the call.
bool PrefixExists(std::string& path, std::size_t end) {
    if (end == path.size()) return Exists(path);
    const char kept = path[end];
    path[end] = '\0';
    const bool found = Exists(path.c_str());
    path[end] = kept;
    return found;
}

bool IsDotPart(std::string_view part) {
    return part == "." || part == "..";
}

// The first entry of `dir` whose name is `part` up to case, in the listing's own order.
std::optional<std::string> FindCaseVariant(const std::string& dir, std::string_view part) {
    std::optional<std::string> found;
    ForEachFolderName(dir.c_str(), [&](std::string_view name) {
        if (!DanishSameText(name, part)) return true;
        found.emplace(name);
        return false;
    });
    return found;
}

}  // namespace

// A path that resolves exactly resolves through every prefix of it, so the walk starts from the
// longest prefix that exists with its exact spelling (most often the parent of a new file) and
// looks names up case-insensitively only from there on. "." and ".." are taken as given.
std::string ResolvePath(std::string_view path) {
    std::string norm = NormalizeSeparators(path);
    if (norm.empty() || Exists(norm)) return norm;

    // The parts without empty ones, and the path they spell with one separator between.
    const std::size_t most =
        static_cast<std::size_t>(std::count(norm.begin(), norm.end(), '/')) + 1;
    std::vector<std::string_view> parts;
    std::vector<std::size_t> ends;  // where the path up to each part ends in `exact`
    parts.reserve(most);
    ends.reserve(most);
    std::string exact = norm[0] == '/' ? "/" : "";
    exact.reserve(norm.size());
    for (std::size_t pos = 0; pos <= norm.size();) {
        std::size_t next = norm.find('/', pos);
        if (next == std::string::npos) next = norm.size();
        const std::string_view part = std::string_view(norm).substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        if (!exact.empty() && exact.back() != '/') exact += '/';
        exact += part;
        parts.push_back(part);
        ends.push_back(exact.size());
    }

    // The deepest part after which the path still exists exactly; every part from the next
    // checked one on is looked up among the names of its folder.
    std::size_t kept = 0;  // parts taken exactly
    std::size_t firstMissing = parts.size();
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (IsDotPart(parts[i])) continue;
        const bool whole = ends[i] == exact.size() && exact == norm;  // known not to exist
        if (!whole && PrefixExists(exact, ends[i])) {
            kept = i + 1;
            break;
        }
        firstMissing = i;
    }

    std::string result = kept > 0 ? exact.substr(0, ends[kept - 1]) : (norm[0] == '/' ? "/" : "");
    bool searching = true;  // once a part is missing, the rest is taken as given
    for (std::size_t i = kept; i < parts.size(); ++i) {
        std::string candidate = JoinPath(result, parts[i]);
        if (searching && !IsDotPart(parts[i]) && (i == firstMissing || !Exists(candidate))) {
            if (auto name = FindCaseVariant(result.empty() ? "." : result, parts[i]))
                candidate = JoinPath(result, *name);
            else
                searching = false;
        }
        result = std::move(candidate);
    }
    if (norm.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
    return result;
}

}  // namespace lyro
