// The copies kept beside a customer file that had to give way: their names, how they are found,
// kept once per content and brought back.
#include "app/core/keptcopies.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "app/core/customerlist.h"
#include "app/core/filecopy.h"
#include "app/core/fingerprint.h"
#include "store/util/clock.h"
#include "store/util/danish.h"
#include "store/util/dateconv.h"
#include "store/util/filecommit.h"
#include "store/util/fileops.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"

namespace lyro::app {

namespace {

// "yyyymmdd-hhnnss", the moment in a kept copy's name.
constexpr std::size_t kStampLength = 15;

bool IsStamp(const std::string& s) {
    if (s.size() != kStampLength || s[8] != '-') return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

int Digits(const std::string& s, std::size_t at, std::size_t n) {
    return std::stoi(s.substr(at, n));
}

// The moment of a stamp (0 when it is no date).
double StampMoment(const std::string& stamp) {
    try {
        return EncodeOleDate(Digits(stamp, 0, 4), Digits(stamp, 4, 2), Digits(stamp, 6, 2),
                             Digits(stamp, 9, 2), Digits(stamp, 11, 2), Digits(stamp, 13, 2));
    } catch (const std::exception&) {
        return 0;
    }
}

// What an earlier edition's Slet, cut off, left of a customer file it had set aside
// (".12345.9D1.slettes"): no command of this edition settles it, so it is a kept copy without a
// moment, found, brought back and removed with its customer like the others.
constexpr const char* kSetAsideSuffix = ".slettes";

// Splits a kept copy's name into its original and its stamp (empty for a file set aside);
// false when it is none.
bool SplitKeptName(const std::string& name, std::string& original, std::string& stamp) {
    if (name.size() < 2 || name.front() != '.') return false;
    std::string rest = name.substr(1);
    if (const std::string aside = kSetAsideSuffix;
        rest.size() > aside.size() &&
        rest.compare(rest.size() - aside.size(), aside.size(), aside) == 0) {
        original = rest.substr(0, rest.size() - aside.size());
        stamp.clear();
        return true;
    }
    const std::string suffix = kKeptSuffix;
    // A numbered copy of the same moment: ".bevaret.<n>".
    if (const std::size_t at = rest.rfind(suffix + ".");
        at != std::string::npos && at + suffix.size() + 1 < rest.size()) {
        const std::string n = rest.substr(at + suffix.size() + 1);
        if (std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            rest.resize(at + suffix.size());
    }
    if (rest.size() <= suffix.size() + kStampLength + 1 ||
        rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    rest.resize(rest.size() - suffix.size());
    stamp = rest.substr(rest.size() - kStampLength);
    if (!IsStamp(stamp) || rest[rest.size() - kStampLength - 1] != '.') return false;
    original = rest.substr(0, rest.size() - kStampLength - 1);
    return !original.empty();
}

// The kept copies of one file, in its folder (names; a folder that cannot be listed gives none).
std::vector<std::string> KeptCopiesOfFile(const std::string& file) {
    std::vector<std::string> names;
    const std::string name = FileNamePart(file);
    FindFiles(DirPart(file), "." + name + ".*", false, names, false, true);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& n) {
                                   return KeptOriginalName(FileNamePart(n)) != name;
                               }),
                names.end());
    return names;
}

}  // namespace

std::string KeptOriginalName(const std::string& keptFileName) {
    std::string original, stamp;
    return SplitKeptName(keptFileName, original, stamp) ? original : std::string();
}

bool IsKeptCopy(const std::string& path) {
    return !KeptOriginalName(FileNamePart(NormalizeSeparators(path))).empty();
}

std::string KeptCopyRefusedText(const std::string& path, bool saving) {
    const std::string name = FileNamePart(NormalizeSeparators(path));
    return "Filen " + path + " er en bevaret kopi af kundefilen " + KeptOriginalName(name) +
           (saving ? " og kan ikke gemmes ovenpå. Gem kunden under sit eget nummer."
                   : " og kan ikke åbnes som kunde.") +
           "\rEn bevaret kopi lægges tilbage fra kundelisten med \"Bevarede kopier...\" i "
           "menuen.";
}

ListingFailure KeptCopiesOf(const std::string& root, const std::string& kundeId,
                            std::vector<KeptCopy>& copies) {
    std::vector<std::string> found;
    const std::string mask = "." + kundeId + ".*";
    ListingFailure failure = FindFiles(root, mask, false, found, false, true);
    if (!failure.Failed()) failure = FindFiles(root, mask, false, found, true, true);
    const std::string key = DanishUpper(kundeId);
    for (const std::string& path : found) {
        std::string original, stamp;
        if (!SplitKeptName(FileNamePart(path), original, stamp) || KundeIdOfFile(original) != key)
            continue;
        copies.push_back({path, AddBackSlash(DirPart(path)) + original, StampMoment(stamp)});
    }
    std::stable_sort(copies.begin(), copies.end(), [](const KeptCopy& a, const KeptCopy& b) {
        return a.Original != b.Original ? a.Original < b.Original : a.When < b.When;
    });
    return failure;
}

namespace {

// Where file is kept at the moment when, and whether that copy holds its bytes already.
struct KeptPlace {
    std::string Path;
    bool Holds = false;
};

// Whether the file at path has the size a fingerprint gives: only then can it hold its bytes.
bool HasSizeOf(const std::string& path, const std::string& print) {
    struct stat st {};
    return Fs().Status(path.c_str(), &st, true) == 0 &&
           static_cast<long long>(st.st_size) == SizeOfFingerprint(print);
}

KeptPlace FindKeptPlace(const std::string& file, double when, const std::string& known) {
    const std::string bytes = known.empty() ? FileFingerprint(ResolvePath(file)) : known;
    const bool readable = bytes != kNoFile && bytes != kUnreadableFile;
    // The same bytes kept already, at any moment: that copy stands for them (a copy of another
    // size is not read).
    if (readable) {
        for (const std::string& kept : KeptCopiesOfFile(file)) {
            const std::string path = ResolvePath(kept);
            if (HasSizeOf(path, bytes) && FileFingerprint(path) == bytes) return {kept, true};
        }
    }
    const std::string base = AddBackSlash(DirPart(file)) + "." + FileNamePart(file) + "." +
                             FormatOleDate("yyyymmdd-hhnnss", when) + kKeptSuffix;
    // A copy of the same moment is never replaced: other bytes get a name of their own.
    for (int n = 1; n < 100; ++n) {
        const std::string kept = n == 1 ? base : base + "." + std::to_string(n);
        const std::string there = FileFingerprint(kept);
        if (there == kNoFile) return {kept, false};
        if (readable && there == bytes) return {kept, true};
    }
    return {base, false};
}

// Gives the plain file at path a second name, kept (a free name in the same folder), made
// durable before anything replaces the file; false when the file is no plain file (the file a
// symbolic link leads to is copied, never the link), the name is taken, or the file system
// makes no such link (a network share, another disk, too many names).
bool LinkBeside(const std::string& path, const std::string& kept) {
    struct stat st {};
    if (Fs().Status(path.c_str(), &st, false) != 0 || !S_ISREG(st.st_mode)) return false;
    if (Fs().Link(path.c_str(), kept.c_str()) != 0) return false;
    SyncFolderOf(kept);
    return true;
}

}  // namespace

std::string KeptName(const std::string& file, double when, const std::string& known) {
    return FindKeptPlace(file, when, known).Path;
}

std::string KeepBeside(const std::string& file, double when) {
    const KeptPlace place = FindKeptPlace(file, when, {});
    if (place.Holds) return place.Path;  // the same bytes, kept already
    const CopyOutcome copied = CheckedCopy(ResolvePath(file), place.Path, CopyTarget::NewOnly);
    return copied.Copied ? place.Path : std::string();
}

std::string KeepGivingWay(const std::string& file, double when, const std::string& bytes) {
    const KeptPlace place = FindKeptPlace(file, when, bytes);
    if (place.Holds) return place.Path;  // the same bytes, kept already
    const std::string path = ResolvePath(file);
    if (LinkBeside(path, ResolvePath(place.Path))) return place.Path;
    const CopyOutcome copied = CheckedCopy(path, place.Path, CopyTarget::NewOnly);
    return copied.Copied ? place.Path : std::string();
}

RestoredCopy RestoreKeptCopy(const std::string& keptPath, double when) {
    RestoredCopy out;
    const std::string original = KeptOriginalName(FileNamePart(keptPath));
    if (original.empty()) {
        out.Cause = "Filen " + keptPath + " er ingen bevaret kopi af en kundefil.";
        return out;
    }
    const std::string target = AddBackSlash(DirPart(keptPath)) + original;
    const std::string bringing = FileFingerprint(ResolvePath(keptPath));
    if (bringing == kNoFile || bringing == kUnreadableFile) {
        out.Cause = "Den bevarede kopi " + keptPath + " kan ikke læses.";
        return out;
    }
    const std::string current = FileFingerprint(ResolvePath(target));
    if (current == kUnreadableFile) {
        out.Cause = "Filen " + target +
                    " kan ikke læses, så den kan ikke bevares, før den bevarede kopi lægges "
                    "tilbage. Intet er ændret.";
        return out;
    }
    if (current != kNoFile && current != bringing) {
        out.KeptCurrent = KeepBeside(target, when);
        if (out.KeptCurrent.empty()) {
            out.Cause = "Filen " + target + " kan ikke bevares som " + KeptName(target, when) +
                        ". Intet er ændret.";
            return out;
        }
    }
    if (current == bringing) {
        out.Restored = true;
        return out;
    }
    const CopyOutcome copied = CheckedCopy(ResolvePath(keptPath), target, CopyTarget::Replace);
    if (!copied.Copied) {
        out.Cause = copied.Cause;
        return out;
    }
    out.Restored = true;
    return out;
}

}  // namespace lyro::app
