#pragma once
// Short string and file-name routines. Texts are UTF-8; lengths, widths and columns count
// characters (one Windows-1252 character each), never bytes. Both "\" and "/" separate
// path parts.
#include <cstdint>
#include <string>
#include <string_view>

#include "store/util/exception.h"  // RaiseRunError

namespace lyro {

// Small helpers.
std::string ReplaceAtSign(std::string_view text, std::string_view insert);  // first "@"
std::string Spaces(int n);
// "0" in front up to the width; unchanged when already as long.
std::string ZeroPad(std::string_view text, int width);
std::string ReplaceChar(std::string_view text, char32_t from, char32_t to);
// The text, first extended with blanks to column + length(part) - 1 when shorter, with the
// part written from the 1-based column on.
std::string OverlayStr(std::string_view text, std::string_view part, int column);
// The part before the first separator (the whole text when it does not occur).
std::string CopyBefore(std::string_view text, std::string_view separator);
// The part after the first separator (empty when it does not occur).
std::string CopyAfter(std::string_view text, std::string_view separator);
// True when the first n bytes are equal; n = 0 raises RunError:255.
bool MemEqual(const void* a, const void* b, std::size_t n);
int IntMax(int a, int b);
// True when an entry (file or directory) matches the path; wildcards allowed in the name. A
// test that cannot tell (a failed status call or listing) gives false: ProbeFile (existence.h)
// tells it apart.
bool ExistFile(std::string_view path);
// Deletes a file; true when no error occurred.
bool EraseFile(std::string_view path);
// Upper case by the Windows-1252 code page (Danish letters included, locale-independent).
std::string UpperStr(std::string_view text);
bool HasWildcards(std::string_view text);  // "*" or "?"
// "*" matches any run of characters (also none), "?" any one, others themselves
// (case-sensitive); the mask "*" matches everything; both taken up to 255 characters.
bool MatchWildcard(std::string_view text, std::string_view mask);
// The same match of text and mask given as characters (each cut at 255 as there).
bool MatchWildcardChars(std::u32string_view text, std::u32string_view mask);

// String and file-name routines.
std::string WordToHex(std::uint16_t value);  // four upper-case hex digits
std::string PtrToHex(const void* pointer);   // ":" and eight hex digits
// Test mode of PtrToHex: addresses are numbered in the order first seen (":00000001", ...),
// so that dumps holding addresses can be compared with golden texts. Each switch (on or off)
// forgets the numbers given so far.
void SetPtrToHexNumbering(bool on);
std::string LongToStr(long long value);
std::string CharStr(char32_t ch, int n);
std::string PadRight(std::string_view text, int n);
std::string PadLeftCh(std::string_view text, char32_t ch, int n);
std::string PadLeft(std::string_view text, int n);
// Characters with codes 0 to 32 removed at the start, the end or both.
std::string TrimLeading(std::string_view text);
std::string TrimTrailing(std::string_view text);
std::string TrimBoth(std::string_view text);
// The extension without the point; empty when none.
std::string FileExtPart(std::string_view name);
// The part after the last separator or ":".
std::string FileNamePart(std::string_view path);
// The directory without its trailing separator; a root keeps it ("C:\" and "/" stay).
std::string DirPart(std::string_view path);
// "X:" gets "\"; a name of three or more characters gets a trailing separator unless it ends
// in one; empty names and other names of one or two characters stay. The separator added is
// "/" when the name already uses "/" (a Linux path), else "\".
std::string AddBackSlash(std::string_view dir);

// Text helpers of the system helpers.
std::string TrimDirName(std::string_view text);    // TrimBoth, then one trailing separator off
std::string DropBackSlash(std::string_view text);  // one trailing separator off (also a root)
bool IsDigits(std::string_view text);              // not empty and only 0-9
std::string CutAtNul(std::string_view text);       // the part before the first NUL

}  // namespace lyro
