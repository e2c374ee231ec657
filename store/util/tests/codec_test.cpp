#include "store/util/codec.h"

#include <gtest/gtest.h>

#include "store/util/utf8.h"

namespace lyro {
namespace {

TEST(Codec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252Length(utf8), 256u);
}

// Each byte's UTF-8 form is its code point's, alone and amid ASCII (the texts that convert as
// they stand), and given up to the converter or not.
TEST(Codec, EachByteGivesItsCodePointsForm) {
    for (int b = 0; b < 256; ++b) {
        std::string form;
        utf8::Append(form, Cp1252ToCodePoint(static_cast<unsigned char>(b)));
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Cp1252ToUtf8(one), form) << b;
        const std::string amid = "abcdefghij" + one + "klm";
        EXPECT_EQ(Cp1252ToUtf8(amid), "abcdefghij" + form + "klm") << b;
        EXPECT_EQ(Cp1252ToUtf8Owned(std::string(amid)), "abcdefghij" + form + "klm") << b;
    }
}

// A byte of 0x80 or above anywhere, in the words read whole or in the bytes after them, makes
// a text other than ASCII.
TEST(Codec, IsAsciiFindsAHighByteAnywhere) {
    const std::string plain = "Kunde nr. 1234567 A";
    EXPECT_TRUE(IsAscii(plain));
    EXPECT_TRUE(IsAscii(""));
    for (std::size_t at = 0; at < plain.size(); ++at)
        for (char high : {'\x80', '\xF8', '\xFF'}) {
            std::string text = plain;
            text[at] = high;
            EXPECT_FALSE(IsAscii(text)) << at;
            EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(text)), text) << at;
        }
}

TEST(Codec, KnownCharacters) {
    EXPECT_EQ(Utf8ToCp1252("Århus C"), std::string("\xC5\x72\x68\x75\x73\x20\x43"));
    EXPECT_EQ(Cp1252ToUtf8("\xE6\xF8\xE5"), "æøå");
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "€");
    EXPECT_EQ(Utf8ToCp1252("€ – „x“"), std::string("\x80 \x96 \x84x\x93"));
}

TEST(Codec, UndefinedBytesMapToC1Controls) {
    const struct {
        unsigned char byte;
        char32_t cp;
    } cases[] = {{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D}};
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToCodePoint(c.byte), c.cp);
        EXPECT_EQ(CodePointToCp1252(c.cp), c.byte);
    }
}

TEST(Codec, CharactersWithoutAFormBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\u0100b\u4e2d"), "a?b?");
    EXPECT_EQ(Utf8ToCp1252("x\xFFy"), "x?y");  // malformed UTF-8
    EXPECT_EQ(Cp1252Length("Ærø"), 3u);
}

}  // namespace
}  // namespace lyro
