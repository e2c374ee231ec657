#include "store/util/codec.h"

#include <gtest/gtest.h>

namespace lyro {
namespace {

TEST(Codec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(Cp1252Length(utf8), 256u);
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
