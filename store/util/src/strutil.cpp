/*
 * Edits, pads, trims, matches and splits UTF-8 text. Operations that count or replace characters
 * work in code points, while those that look for ASCII signs such as separators, colons and dots
 * scan bytes, since no byte of a multi-byte UTF-8 character is below 0x80. The padding functions
 * all measure in characters and never shorten a text. Pointer formatting alone keeps state between
 * calls: a process-wide numbering that must be switched on before it replaces real addresses.
 */
#include "store/util/strutil.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "store/util/codec.h"
#include "store/util/danish.h"
#include "store/util/utf8.h"

namespace lyro {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Pads a text on the left with a character up to n characters.
std::string PadLeftWith(std::string_view text, char32_t ch, int n) {
    // The length is signed so that a negative n compares correctly and returns the text unchanged.
    // With "42", '0' and n = 5, three zeros go in front, giving "00042".
    const auto len = static_cast<long long>(utf8::Length(text));
    if (len >= n) return std::string(text);
    return CharStr(ch, static_cast<int>(n - len)) + std::string(text);
}

}  // namespace

std::string ReplaceAtSign(std::string_view text, std::string_view insert) {
    std::string out(text);
    const std::size_t at = out.find('@');
    // Only the first "@" is replaced, and an "@" within the inserted text stays.
    if (at != std::string::npos) out.replace(at, 1, insert);
    return out;
}

std::string Spaces(int n) {
    return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : "";
}

std::string ZeroPad(std::string_view text, int width) {
    return PadLeftWith(text, U'0', width);
}

std::string ReplaceChar(std::string_view text, char32_t from, char32_t to) {
    std::u32string chars = utf8::Decode(text);
    for (char32_t& c : chars)
        if (c == from) c = to;
    return utf8::Encode(chars);
}

std::string OverlayStr(std::string_view text, std::string_view part, int column) {
    if (column < 1) column = 1;
    std::u32string chars = utf8::Decode(text);
    const std::u32string ins = utf8::Decode(part);
    const std::size_t from = static_cast<std::size_t>(column) - 1;
    // Padding first keeps replace() from throwing when the column lies past the end. "AB" with
    // "xy" at column 5 has from = 4, grows to six characters and becomes "AB  xy".
    if (chars.size() < from + ins.size()) chars.resize(from + ins.size(), U' ');
    chars.replace(from, ins.size(), ins);
    return utf8::Encode(chars);
}

std::string CopyBefore(std::string_view text, std::string_view separator) {
    const std::size_t at = text.find(separator);
    // Without the separator the whole text counts as before it, while CopyAfter then returns an
    // empty string.
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string CopyAfter(std::string_view text, std::string_view separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return {};
    return std::string(text.substr(at + separator.size()));
}

bool MemEqual(const void* a, const void* b, std::size_t n) {
    // A count of zero is reported as run error 255, although memcmp would call two empty ranges
    // equal.
    if (n == 0) RaiseRunError(255);
    return std::memcmp(a, b, n) == 0;
}

int IntMax(int a, int b) {
    return a > b ? a : b;
}

std::string UpperStr(std::string_view text) {
    std::u32string chars = utf8::Decode(text);
    for (char32_t& c : chars) {
        const unsigned char b = CodePointToCp1252(c);
        if (b == '?' && c != U'?') continue;  // no Windows-1252 form: left as it is
        c = Cp1252ToCodePoint(UpperCp1252(b));
    }
    return utf8::Encode(chars);
}

bool HasWildcards(std::string_view text) {
    return text.find('*') != std::string_view::npos || text.find('?') != std::string_view::npos;
}

bool MatchWildcard(std::string_view text, std::string_view mask) {
    if (mask == "*") return true;
    return MatchWildcardChars(utf8::Decode(text), utf8::Decode(mask));
}

bool MatchWildcardChars(std::u32string_view t, std::u32string_view m) {
    // Only the first 255 characters of text and mask take part, so differences beyond them do not
    // affect the result.
    if (t.size() > 255) t = t.substr(0, 255);
    if (m.size() > 255) m = m.substr(0, 255);
    // Greedy match that backtracks to the last "*".
    std::size_t ti = 0, mi = 0, starMi = std::u32string_view::npos, starTi = 0;
    while (ti < t.size()) {
        // The star is tested before the literal comparison; otherwise a "*" in the text would use
        // up the mask's star as an ordinary character.
        if (mi < m.size() && m[mi] == U'*') {
            starMi = mi++;
            starTi = ti;
        } else if (mi < m.size() && (m[mi] == U'?' || m[mi] == t[ti])) {
            ++mi;
            ++ti;
        } else if (starMi != std::u32string_view::npos) {
            // The last star takes one character more and the mask resumes just after it. For "aab"
            // and "*ab", the "b" fails against the second "a", so ti goes back to 1 and "ab" then
            // matches.
            mi = starMi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi] == U'*') ++mi;
    // Once the text is used up, only stars may remain in the mask: "ab" matches "ab*" but not
    // "ab?".
    return mi == m.size();
}

std::string WordToHex(std::uint16_t value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(value));
    return buf;
}

namespace {
struct PtrNumbering {
    bool on = false;
    std::unordered_map<const void*, std::uintptr_t> seen;
};
PtrNumbering& Numbering() {
    static PtrNumbering numbering;
    return numbering;
}
}  // namespace

void SetPtrToHexNumbering(bool on) {
    Numbering().on = on;
    // Cleared when switching either way, so each numbering starts again at 1.
    Numbering().seen.clear();
}

std::string PtrToHex(const void* pointer) {
    char buf[16];
    auto v = reinterpret_cast<std::uintptr_t>(pointer);
    // With numbering on, a pointer gets the next number at first sight and keeps it: the first
    // prints as ":00000001" on every later call too. Null is numbered like other values.
    if (PtrNumbering& n = Numbering(); n.on)
        v = n.seen.try_emplace(pointer, n.seen.size() + 1).first->second;
    // Only the low 32 bits are printed, so two different 64-bit addresses can give the same text.
    std::snprintf(buf, sizeof buf, ":%08X", static_cast<unsigned>(v & 0xFFFFFFFFu));
    return buf;
}

std::string LongToStr(long long value) {
    return std::to_string(value);
}

std::string CharStr(char32_t ch, int n) {
    std::string one;
    utf8::Append(one, ch);
    std::string out;
    for (int i = 0; i < n; ++i) out += one;
    return out;
}

std::string PadRight(std::string_view text, int n) {
    const auto len = static_cast<long long>(utf8::Length(text));
    if (len >= n) return std::string(text);
    return std::string(text) + Spaces(static_cast<int>(n - len));
}

std::string PadLeftCh(std::string_view text, char32_t ch, int n) {
    return PadLeftWith(text, ch, n);
}

std::string PadLeft(std::string_view text, int n) {
    return PadLeftWith(text, U' ', n);
}

// Control characters are trimmed along with spaces. The cast to unsigned char matters: where char
// is signed, UTF-8 bytes from 0x80 up would be negative and be cut off as blanks.
std::string TrimLeading(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && static_cast<unsigned char>(text[b]) <= 32) ++b;
    return std::string(text.substr(b));
}

std::string TrimTrailing(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
    return std::string(text.substr(0, e));
}

std::string TrimBoth(std::string_view text) {
    return TrimLeading(TrimTrailing(text));
}

std::string FileExtPart(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    // A dot in a folder name is no extension: "a.b/c" gives an empty result, as does "name.".
    const std::size_t sep = name.find_last_of("\\/:");
    if (sep != std::string_view::npos && sep > dot) return {};
    return std::string(name.substr(dot + 1));
}

std::string FileNamePart(std::string_view path) {
    const std::size_t sep = path.find_last_of("\\/:");
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

std::string DirPart(std::string_view path) {
    const std::size_t i = path.find_last_of("\\/:");
    if (i == std::string_view::npos) return {};
    if (i == 0) return std::string(path.substr(0, 1));  // the root, or a bare drive letter
    // Index i is above 0 here, so path[i - 1] exists. "C:\name" gives "C:\", but "C:\dir\name"
    // gives "C:\dir".
    if (IsSeparator(path[i])) {
        // The root of a drive keeps its separator; a sub-directory loses it.
        return std::string(path.substr(0, path[i - 1] == ':' ? i + 1 : i));
    }
    return std::string(path.substr(0, i + 1));  // "C:" of "C:name"
}

std::string AddBackSlash(std::string_view dir) {
    const std::size_t len = utf8::Length(dir);
    if (len == 2 && dir.back() == ':') return std::string(dir) + "\\";
    // The length test comes first because back() needs a non-empty text. It also leaves short
    // names such as "." or "ab" without a separator.
    if (len < 3 || IsSeparator(dir.back())) return std::string(dir);
    const bool linuxPath = dir.find('/') != std::string_view::npos;
    return std::string(dir) + (linuxPath ? "/" : "\\");
}

std::string TrimDirName(std::string_view text) {
    // Blanks go first, since a separator followed by a space would not be the last character.
    return DropBackSlash(TrimBoth(text));
}

std::string DropBackSlash(std::string_view text) {
    // One separator at most is removed, even from a root: "/" becomes empty and "C:\" becomes
    // "C:".
    if (!text.empty() && IsSeparator(text.back())) text.remove_suffix(1);
    return std::string(text);
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string CutAtNul(std::string_view text) {
    const std::size_t at = text.find('\0');
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

}  // namespace lyro
