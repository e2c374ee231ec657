/*
 * Exercises a delimited string seen as a list of fields: text is split on a delimiter, fields are
 * read and replaced by index, and the whole is joined again. The tests cover the round trip, the
 * limit on the joined length, and the errors for a bad index or count. Indexes start at 0.
 */
#include "store/util/substrinstr.h"

#include <gtest/gtest.h>

#include <vector>

namespace lyro {
namespace {

std::vector<std::string> Fields(const TSubStrInStr& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s.GetSubStr(i));
    return out;
}

TEST(SubStrInStr, SplitTable) {
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        V fields;
        std::string joined;
    };
    // Each delimiter adds a field, so ";" gives two empty ones, while an empty text gives none at
    // all.
    const Case cases[] = {
        {"", {}, ""},
        {";", {"", ""}, ";"},
        {"a;b;", {"a", "b", ""}, "a;b;"},
        {"a;;b", {"a", "", "b"}, "a;;b"},
        {";a", {"", "a"}, ";a"},
        {"abc", {"abc"}, "abc"},
        {"\xC3\xA6;\xC3\xB8", {"\xC3\xA6", "\xC3\xB8"}, "\xC3\xA6;\xC3\xB8"},
    };
    for (const Case& c : cases) {
        TSubStrInStr s(';', 255, c.text);
        EXPECT_EQ(Fields(s), c.fields) << c.text;
        EXPECT_EQ(s.GetText(), c.joined) << c.text;
    }
}

TEST(SubStrInStr, ASingleEmptyFieldIsLostOnJoinAndSplit) {
    TSubStrInStr s(';', 255, "");
    // One empty field joins to the same text as no fields, so the count of 1 cannot survive the
    // round trip.
    s.SetCount(1);
    EXPECT_EQ(s.GetText(), "");
    s.SetText(s.GetText());
    EXPECT_EQ(s.Count(), 0);
}

TEST(SubStrInStr, SetSubStrChecksTheJoinedLength) {
    // 13 fields joined to exactly 240 characters: 12 delimiters and 228 characters.
    TSubStrInStr s('\x02', 240, "");
    s.SetCount(13);
    // 12 fields of 18 are 216 characters; the last field's 12 make 228, and 12 delimiters bring it
    // to 240.
    for (int i = 0; i < 12; ++i) s.SetSubStr(i, std::string(18, 'a'));
    s.SetSubStr(12, std::string(12, 'b'));
    ASSERT_EQ(s.GetText().size(), 240u);
    // With the text full, one more character must fail at every index, while an equal length
    // passes because the old field's length is given back first.
    for (int i = 0; i < 13; ++i) {
        const std::size_t len = s.GetSubStr(i).size();
        EXPECT_THROW(s.SetSubStr(i, std::string(len + 1, 'z')), ESSISTooLong) << i;
        EXPECT_EQ(s.GetSubStr(i).size(), len);  // left as it was
        EXPECT_NO_THROW(s.SetSubStr(i, std::string(len, 'z'))) << i;
    }
    try {
        s.SetSubStr(0, std::string(19, 'x'));
        FAIL();
    } catch (const ESSISTooLong& e) {
        EXPECT_STREQ(e.what(), "SetSubStr:String too long");
    }
    // Windows-1252 characters count, not UTF-8 bytes.
    std::string oe;
    // 18 characters in 36 bytes: field 0 keeps its length of 18 and the total stays at 240.
    for (int i = 0; i < 18; ++i) oe += "\xC3\xB8";
    EXPECT_NO_THROW(s.SetSubStr(0, oe));
}

TEST(SubStrInStr, IndexAndCountErrors) {
    TSubStrInStr s(',', 10, "a,b");
    try {
        // Two fields make 1 the last valid index, so 2 is the first to fail.
        s.GetSubStr(2);
        FAIL();
    } catch (const ESSISIndexError& e) {
        EXPECT_STREQ(e.what(), "GetSubStr:Index out of range:2");
    }
    try {
        s.SetSubStr(5, "x");
        FAIL();
    } catch (const ESSISIndexError& e) {
        EXPECT_STREQ(e.what(), "SetSubStr:Index out of range:5");
    }
    try {
        s.SetCount(-1);
        FAIL();
    } catch (const ESSISCountError& e) {
        EXPECT_STREQ(e.what(), "SetCount:Value out of range:-1");
        const ESubStrInStr& base = e;  // the family
        EXPECT_STREQ(base.ClassName(), "ESSISCountError");
    }
    // Raising the count appends empty fields, which show up as trailing delimiters.
    s.SetCount(4);
    EXPECT_EQ(s.GetText(), "a,b,,");
    s.SetCount(0);
    EXPECT_EQ(s.Count(), 0);
}

}  // namespace
}  // namespace lyro
