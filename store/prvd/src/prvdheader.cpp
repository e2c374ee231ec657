/*
 * Builds, parses and rewrites the delimited text header that carries one version number per block
 * kind. Field 0 holds the magic text, field 1 the version of kind 0, field 2 the file kind, fields
 * 3 to 11 the versions of kinds 1 to 9, and field 12 the description. A block's name gives its
 * kind, the kind picks the field, and the version found there is checked against what that kind
 * accepts. Parsing raises nothing of its own: it stops at the first field it cannot use and
 * returns what it has by then.
 */
#include "store/prvd/prvdheader.h"

#include <charconv>

#include "store/util/substrinstr.h"

namespace lyro {
namespace {

// Indexed by kind. Each entry must also pass PrvdVersionOk for its kind, or PrvdHeaderOk would
// refuse the headers built here; kind 6 writes 210, the top of its accepted range.
constexpr std::int16_t kCurrentVersion[10] = {100, 100, 100, 102, 100, 100, 210, 102, 100, 100};

// The integer value of the first three characters of a field; false when they are no integer.
bool LeadingInt(std::string_view field, int& value) {
    std::string_view s = field.substr(0, 3);
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, value);
    // The whole piece must be digits: "12x" fails although value then already holds 12, so use
    // value only on true.
    return ec == std::errc() && p == end;
}

}  // namespace

// The match is exact and case-sensitive. Any other name, the empty one included, is kind 2; kind 0
// is never returned, as it stands for the header's own version.
TPrvdBlockKind PrvdBlockKind(std::string_view name) {
    if (name == "OPERATOERLIST") return 1;
    if (name == "STAMDATA") return 3;
    if (name == "SKATKUNDE" || name == "UNDERSKUD") return 4;
    if (name == "VIRKKUNDE") return 5;
    if (name == "NQKUNDE") return 6;
    // The literal is split because D is a hex digit: in one piece the last escape would run on
    // into the next letter.
    if (name ==
        "D\xC3\x98"
        "DSBO")
        return 7;  // DØDSBO
    if (name == "LBNRKOMMENTAR") return 8;
    if (name == "OVERFOERSEL") return 9;
    return 2;
}

std::int16_t PrvdCurrentVersion(TPrvdBlockKind kind) {
    // The 0 for an unknown kind is a version PrvdVersionOk refuses.
    return kind >= 0 && kind <= 9 ? kCurrentVersion[kind] : 0;
}

bool PrvdVersionOk(int version, TPrvdBlockKind kind) {
    switch (kind) {
        case 0:
        case 1:
        case 2:
        case 5:
        case 8:
        case 9:
            return version == 100;
        case 3:
        case 4:
        case 7:
            return version >= 100 && version <= 120;
        case 6:
            // Multiples of five from 110 to 210 pass, so 115 does and 112 does not; 100 and 151
            // lie outside that pattern and are named singly.
            return version == 100 || version == 151 ||
                   (version >= 110 && version <= 210 && version % 5 == 0);
        default:
            return false;
    }
}

std::string NewPrvdHeader(std::string_view descStr) {
    TSubStrInStr s(kPrvdHeaderDelim, kPrvdHeaderMaxLen, "");
    s.SetCount(kPrvdHeaderFields);
    s.SetSubStr(0, kPrvdMagic);
    s.SetSubStr(1, std::to_string(PrvdCurrentVersion(0)));
    s.SetSubStr(2, "NORM");
    for (int k = 1; k <= 9; ++k) s.SetSubStr(k + 2, std::to_string(PrvdCurrentVersion(k)));
    s.SetSubStr(12, descStr);
    return s.GetText();
}

PrvdHeaderInfo ParsePrvdHeader(std::string_view header, TPrvdBlockKind kind) {
    PrvdHeaderInfo r;
    const TSubStrInStr s(kPrvdHeaderDelim, 255, header);
    const int n = s.Count();
    if (n == 0 || s.GetSubStr(0).substr(0, 11) != kPrvdMagic) return r;
    if (n < 2) return r;
    int v = 0;
    if (kind == 0) {
        if (!LeadingInt(s.GetSubStr(1), v)) {
            r.Version = 0;
            return r;
        }
        r.Version = static_cast<std::int16_t>(v);
    }
    // For kind 0 the version is already set here, so a header that breaks off after field 1 still
    // yields it.
    if (n < 3) return r;
    const std::string& fk = s.GetSubStr(2);
    if (fk == "NORM") {
        r.FileKind = TPrvdFileKind::Norm;
    } else if (fk == "SYST") {
        r.FileKind = TPrvdFileKind::Syst;
    } else {
        return r;
    }
    if (n > 3) {
        if (kind != 0) {
            // The kind's field, kind + 2, must exist and must not be the last one, which is the
            // description. Kind 6 uses field 8 and so needs ten fields; with nine, field 8 is the
            // description and the version is taken as 100.
            if (kind < 0 || n < kind + 4) {
                r.Version = 100;
            } else {
                r.Version = LeadingInt(s.GetSubStr(kind + 2), v) ? static_cast<std::int16_t>(v) : 0;
            }
        }
        r.DescStr = s.GetSubStr(n - 1);
    }
    return r;
}

void ParsePrvdHeader(std::string_view header, TPrvdBlockKind kind, std::int16_t& version,
                     std::string& descStr, TPrvdFileKind& fileKind) {
    PrvdHeaderInfo r = ParsePrvdHeader(header, kind);
    version = r.Version;
    descStr = std::move(r.DescStr);
    fileKind = r.FileKind;
}

std::string SetPrvdHeaderVersion(std::string_view header, TPrvdBlockKind kind, int version) {
    TSubStrInStr s(kPrvdHeaderDelim, kPrvdHeaderMaxLen, header);
    const int n = s.Count();
    // Taken before SetCount, because widening the header moves the last field.
    const std::string desc = n > 0 ? s.GetSubStr(n - 1) : std::string();
    s.SetCount(kPrvdHeaderFields);
    if (n == 0) s.SetSubStr(0, kPrvdMagic);
    if (n <= 1) s.SetSubStr(1, std::to_string(PrvdCurrentVersion(0)));
    if (n <= 2) s.SetSubStr(2, "NORM");
    for (int k = 1; k <= 9; ++k) {
        const int f = k + 2;
        // Fields from the old description onwards get current versions, earlier ones keep theirs.
        // With eight fields, 3 to 6 stay and 7, the old description, to 11 are filled.
        if (f >= n - 1) s.SetSubStr(f, std::to_string(PrvdCurrentVersion(k)));
    }
    s.SetSubStr(12, desc);
    if (kind == 0) {
        s.SetSubStr(1, std::to_string(version));
    } else if (kind >= 1 && kind <= 9) {
        s.SetSubStr(kind + 2, std::to_string(version));
    }
    return s.GetText();
}

std::string UpdatePrvdHeader(std::string_view header, TPrvdBlockKind kind) {
    return SetPrvdHeaderVersion(header, kind, PrvdCurrentVersion(kind));
}

bool PrvdHeaderOk(std::string_view header, TPrvdBlockKind kind) {
    return PrvdVersionOk(ParsePrvdHeader(header, kind).Version, kind);
}

}  // namespace lyro
