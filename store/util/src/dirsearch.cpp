/*
 * Lists folders and filters their entries by mask or by kind. ReadFolder collects the raw entries
 * through the installed file calls; MatchingEntries and SubDirectories pick names from them and
 * sort them in Danish order. A failed listing is reported through err, and the names read before
 * the failure are still returned.
 */
#include "store/util/src/dirsearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "store/util/danish.h"
#include "store/util/fileops.h"
#include "store/util/folderlisting.h"
#include "store/util/strutil.h"
#include "store/util/utf8.h"

namespace lyro::detail {

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = DanishCompare(a, b);
        // DanishCompare ignores case, so "a.txt" and "A.TXT" tie; comparing the bytes gives them a
        // fixed order, which std::sort alone does not promise.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// A mask as MaskMatches takes it, upper-cased and read into characters once for all the names
// of a folder.
class FolderMask {
  public:
    explicit FolderMask(std::string_view mask)
        : all_(mask == "*.*" || mask == "*"), chars_(utf8::Decode(UpperStr(mask))) {}
    bool Matches(std::string_view name) const {
        return all_ || MatchWildcardChars(utf8::Decode(UpperStr(name)), chars_);
    }

  private:
    bool all_;
    std::u32string chars_;
};

}  // namespace

// Prepares the mask anew on each call; for many names keep one FolderMask, as MatchingEntries
// does.
bool MaskMatches(std::string_view name, std::string_view mask) {
    return FolderMask(mask).Matches(name);
}

// Appends to entries without clearing them first.
int ReadFolder(const std::string& dir, std::vector<FolderEntry>& entries) {
    const std::string base = dir.empty() ? std::string(".") : dir;
    const int fd = Fs().OpenDir(base.c_str());
    // EIO stands in for an unset errno, so a failed open cannot return 0.
    if (fd < 0) return errno != 0 ? errno : EIO;
    FolderListing listing(fd);
    std::string_view name;
    unsigned char type = DT_UNKNOWN;
    while (listing.Next(name, type)) {
        if (name == "." || name == "..") continue;
        bool isFolder = type == DT_DIR;
        // Some file systems report no type, and a link's own type says nothing of its target.
        // fstatat follows the link, and one that leads nowhere counts as no folder.
        if (type == DT_UNKNOWN || type == DT_LNK) {
            struct stat st {};
            isFolder = ::fstatat(fd, std::string(name).c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({std::string(name), isFolder});
    }
    return listing.Error();
}

std::vector<std::string> MatchingEntries(const std::string& dir, std::string_view mask,
                                         std::size_t limit, int* err) {
    std::vector<FolderEntry> entries;
    const int failed = ReadFolder(dir, entries);
    if (err != nullptr) *err = failed;
    std::vector<std::string> names;
    const FolderMask folderMask(mask);
    for (FolderEntry& e : entries)
        if (folderMask.Matches(e.Name)) names.push_back(std::move(e.Name));
    names = Sorted(std::move(names));
    // Cut only after sorting, so the limit keeps the first names in order and not whichever the
    // folder listed first.
    if (limit != 0 && names.size() > limit) names.resize(limit);
    return names;
}

std::vector<std::string> SubDirectories(const std::string& dir, int* err) {
    std::vector<FolderEntry> entries;
    const int failed = ReadFolder(dir, entries);
    if (err != nullptr) *err = failed;
    std::vector<std::string> names;
    for (FolderEntry& e : entries)
        if (e.Folder) names.push_back(std::move(e.Name));
    return Sorted(std::move(names));
}

}  // namespace lyro::detail
