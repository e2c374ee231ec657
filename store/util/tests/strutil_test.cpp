/*
 * Checks the string helpers by comparing literal inputs with exact results; the tests do not
 * depend on each other. Positions, widths and wildcards count characters of UTF-8 text, so several
 * cases use æ, ø or å, two bytes each, which byte counting would get wrong. Other cases pin the
 * edges: empty text, a missing delimiter, a width already exceeded. Pointer numbering is a setting
 * that outlives the call, so its test switches it off again.
 */
#include "store/util/strutil.h"

#include <gtest/gtest.h>

namespace lyro {
namespace {

TEST(StrUtil, SmallHelpers) {
    EXPECT_EQ(ReplaceAtSign("Kunde @ findes", "Hansen"), "Kunde Hansen findes");
    // Only the first @ is replaced.
    EXPECT_EQ(ReplaceAtSign("a@b@c", "X"), "aXb@c");
    EXPECT_EQ(ReplaceAtSign("intet", "X"), "intet");
    EXPECT_EQ(Spaces(3), "   ");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(ZeroPad("42", 4), "0042");
    // The width is a minimum: a longer text is never cut.
    EXPECT_EQ(ZeroPad("12345", 4), "12345");
    EXPECT_EQ(ReplaceChar("a\\b\\c", '\\', '/'), "a/b/c");
    EXPECT_EQ(ReplaceChar("bøf og øl", U'ø', U'o'), "bof og ol");
    EXPECT_EQ(CopyBefore("navn=værdi", "="), "navn");
    // Without the delimiter the two halves differ: CopyBefore gives the whole text, CopyAfter
    // nothing. With several, both split at the first one.
    EXPECT_EQ(CopyBefore("navn", "="), "navn");
    EXPECT_EQ(CopyAfter("navn=værdi=x", "="), "værdi=x");
    EXPECT_EQ(CopyAfter("navn", "="), "");
    EXPECT_EQ(IntMax(3, -7), 3);
    EXPECT_EQ(IntMax(-3, 7), 7);
}

TEST(StrUtil, OverlayCountsCharacters) {
    // Positions start at 1, so XY laid at 3 covers c and d.
    EXPECT_EQ(OverlayStr("abcdef", "XY", 3), "abXYef");
    // A start beyond the end is reached with blanks: positions 3 and 4 are filled before XY goes
    // in at 5.
    EXPECT_EQ(OverlayStr("ab", "XY", 5), "ab  XY");
    EXPECT_EQ(OverlayStr("abc", "XYZ", 2), "aXYZ");
    EXPECT_EQ(OverlayStr("æøå", "X", 2), "æXå");
}

TEST(StrUtil, MemEqual) {
    EXPECT_TRUE(MemEqual("abcd", "abce", 3));
    EXPECT_FALSE(MemEqual("abcd", "abce", 4));
    // A zero length raises a run error rather than counting as equal.
    try {
        MemEqual("a", "a", 0);
        FAIL();
    } catch (const ERunError& e) {
        EXPECT_STREQ(e.what(), "RunError:255");
    }
}

TEST(StrUtil, UpperStrByTheCodePage) {
    EXPECT_EQ(UpperStr("århus æble ø é ÿ š"), "ÅRHUS ÆBLE Ø É Ÿ Š");
    // The code page holds no capital form of ß or µ, so both stay as they are.
    EXPECT_EQ(UpperStr("straße µ"), "STRAßE µ");
    EXPECT_EQ(UpperStr("ж x"), "ж X");  // no Windows-1252 form: unchanged
}

TEST(StrUtil, Wildcards) {
    EXPECT_TRUE(HasWildcards("*.9D1"));
    EXPECT_TRUE(HasWildcards("a?c"));
    EXPECT_FALSE(HasWildcards("abc"));
    // The mask must cover the whole text, and case counts. In abcbc against a*bc the first bc
    // leaves text over, so the star has to take in more and match the last bc instead.
    const struct {
        const char* text;
        const char* mask;
        bool match;
    } cases[] = {
        {"", "*", true},
        {"anything", "*", true},
        {"HANSEN.9D1", "*.9D?", true},
        {"HANSEN.9D1", "*.9d?", false},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"abcbc", "a*bc", true},
        {"abcbd", "a*bc", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"", "", true},
        {"", "?", false},
        {"æble", "?ble", true},
        {"a*b", "a*b", true},
        {"xyz", "**z", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.text, c.mask), c.match) << c.text << " / " << c.mask;
    // Only the first 255 characters take part.
    EXPECT_TRUE(MatchWildcard(std::string(255, 'a') + "b", std::string(255, 'a')));
}

TEST(StrUtil, NumbersAndPadding) {
    EXPECT_EQ(WordToHex(0xBEEF), "BEEF");
    EXPECT_EQ(WordToHex(10), "000A");
    const std::string hex = PtrToHex(reinterpret_cast<const void*>(0x12AB));
    EXPECT_EQ(hex, ":000012AB");
    // Test numbering: first-seen order, the same address keeps its number, off gives addresses.
    int a = 0, b = 0;
    SetPtrToHexNumbering(true);
    EXPECT_EQ(PtrToHex(&b) + PtrToHex(&a) + PtrToHex(&b), ":00000001:00000002:00000001");
    SetPtrToHexNumbering(false);
    EXPECT_EQ(PtrToHex(reinterpret_cast<const void*>(0x12AB)), ":000012AB");
    EXPECT_EQ(LongToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(CharStr('*', 3), "***");
    EXPECT_EQ(CharStr(U'ø', 2), "øø");
    EXPECT_EQ(PadRight("æø", 4), "æø  ");
    EXPECT_EQ(PadRight("abcde", 4), "abcde");
    EXPECT_EQ(PadLeft("æø", 4), "  æø");
    EXPECT_EQ(PadLeftCh("7", '0', 3), "007");
}

TEST(StrUtil, Trimming) {
    // Control characters such as \x01 are trimmed like blanks, and the far end is left alone.
    EXPECT_EQ(TrimLeading("\t \x01 ab c \n"), "ab c \n");
    EXPECT_EQ(TrimTrailing("\t ab c \r\n"), "\t ab c");
    EXPECT_EQ(TrimBoth("  æ ø  "), "æ ø");
    EXPECT_EQ(TrimBoth(" \t "), "");
    EXPECT_EQ(TrimDirName("  C:\\Data\\  "), "C:\\Data");
    // Even a drive root loses its separator here, whereas DirPart below keeps it.
    EXPECT_EQ(DropBackSlash("C:\\"), "C:");
    EXPECT_EQ(DropBackSlash("/data/"), "/data");
    EXPECT_EQ(DropBackSlash("data"), "data");
    EXPECT_TRUE(IsDigits("0123456789"));
    // An empty text is not a number, although it holds no wrong character.
    EXPECT_FALSE(IsDigits(""));
    EXPECT_FALSE(IsDigits("12a"));
    EXPECT_FALSE(IsDigits("-1"));
    // The explicit length 7 keeps the part after the NUL in the string; without it the constructor
    // would stop at abc and leave nothing to cut.
    EXPECT_EQ(CutAtNul(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(CutAtNul("abc"), "abc");
}

TEST(StrUtil, FileNameParts) {
    const struct {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\Data\\2009\\HANSEN.9D1", "C:\\Data\\2009", "HANSEN.9D1", "9D1"},
        {"C:\\HANSEN.9D1", "C:\\", "HANSEN.9D1", "9D1"},
        {"C:HANSEN", "C:", "HANSEN", ""},
        {"HANSEN", "", "HANSEN", ""},
        {"/home/x/kunde.lst", "/home/x", "kunde.lst", "lst"},
        {"/kunde", "/", "kunde", ""},
        {"C:\\dir.d\\file", "C:\\dir.d", "file", ""},
        {"\\\\srv\\share\\a.b", "\\\\srv\\share", "a.b", "b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirPart(c.path), c.dir) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(FileExtPart(c.path), c.ext) << c.path;
    }
}

TEST(StrUtil, AddBackSlash) {
    // Texts of one or two characters stay unchanged unless they are a drive such as C:, and æø
    // counts as two. Longer ones gain the separator they already use, / for /data, and never a
    // second one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:", "C:\\"},     {"C", "C"},          {"ab", "ab"},         {"abc", "abc\\"}, {"", ""},
        {"abc\\", "abc\\"}, {"/data", "/data/"}, {"/data/", "/data/"}, {"æø", "æø"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddBackSlash(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace lyro
