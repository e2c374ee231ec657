/*
 * Exercises the text header of a PRVD file: building it, reading it, checking it and changing it.
 * The header is a list of fields: the magic, the file's own version, the file kind, one version
 * per block kind and, last, a description. A block name is first mapped to a kind, the kind picks
 * the version field to read or edit, and a range check then decides whether that version is
 * accepted. Most tests are tables, so a new rule usually means a new row. The tests share no state
 * and can run in any order.
 */
#include "store/prvd/prvdheader.h"

#include <gtest/gtest.h>

#include "store/prvd/tests/fixture.h"
#include "store/util/substrinstr.h"

namespace lyro {
namespace {

using fixture::Header;
using fixture::StdHeader;

TEST(PrvdHeader, NewHeaderIsThe57CharacterText) {
    // With an empty description the thirteen fields hold 45 characters (11 + 3 + 4 + nine versions
    // of 3), and the twelve separators between them bring the text to 57.
    const std::string h = NewPrvdHeader("");
    EXPECT_EQ(h.size(), 57u);
    EXPECT_EQ(h, StdHeader(""));
    EXPECT_EQ(NewPrvdHeader("Kunde"), StdHeader("Kunde"));
}

TEST(PrvdHeader, NewHeaderRefusesADescriptionBeyond240) {
    // The fixed part takes 57 of the 240 characters, so a description of 183 just fits and one of
    // 184 throws.
    EXPECT_EQ(NewPrvdHeader(std::string(240 - 57, 'x')).size(), 240u);
    EXPECT_THROW(NewPrvdHeader(std::string(240 - 56, 'x')), ESSISTooLong);
    // The limit counts Windows-1252 characters: "ø" is one.
    std::string d;
    // 183 of these letters are 366 bytes in UTF-8, so a limit counted in bytes would refuse this
    // description.
    for (int i = 0; i < 240 - 57; ++i) d += "\xC3\xB8";
    EXPECT_NO_THROW(NewPrvdHeader(d));
}

TEST(PrvdHeader, BlockKinds) {
    struct Case {
        const char* name;
        int kind;
    };
    // Names match by exact case: "STAMDATA" is kind 3, while "stamdata" falls to kind 2 like other
    // unknown names and the empty one. The Danish name is split into two literals because a hex
    // escape takes in every hex digit that follows, and the next letter is a D.
    const Case cases[] = {
        {"OPERATOERLIST", 1},
        {"STAMDATA", 3},
        {"stamdata", 2},
        {"SKATKUNDE", 4},
        {"UNDERSKUD", 4},
        {"VIRKKUNDE", 5},
        {"NQKUNDE", 6},
        {"D\xC3\x98"
         "DSBO",
         7},
        {"LBNRKOMMENTAR", 8},
        {"OVERFOERSEL", 9},
        {"ANLAEG2SK", 2},
        {"", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(PrvdBlockKind(c.name), c.kind) << c.name;
}

TEST(PrvdHeader, VersionTable) {
    struct Case {
        int version;
        int kind;
        bool ok;
    };
    // Rows sit on both sides of the limits. Kind 3 takes 100 and 120 but not 99 or 121, while kind
    // 6 has gaps: 110 and 150 pass, 105 and 152 do not. Kind 10 lies outside the table and is
    // refused even at 100.
    const Case cases[] = {
        {100, 0, true},  {101, 0, false},  {100, 1, true},  {102, 1, false}, {100, 2, true},
        {99, 3, false},  {100, 3, true},   {120, 3, true},  {121, 3, false}, {110, 4, true},
        {121, 4, false}, {100, 5, true},   {101, 5, false}, {100, 6, true},  {105, 6, false},
        {110, 6, true},  {150, 6, true},   {151, 6, true},  {152, 6, false}, {210, 6, true},
        {215, 6, false}, {102, 7, true},   {121, 7, false}, {100, 8, true},  {100, 9, true},
        {101, 9, false}, {100, 10, false}, {0, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrvdVersionOk(c.version, c.kind), c.ok) << c.version << " kind " << c.kind;
    // Indexed by kind, 0 to 9. Each version this program writes must also be one that it accepts,
    // or it could not read its own files.
    const int current[] = {100, 100, 100, 102, 100, 100, 210, 102, 100, 100};
    for (int k = 0; k <= 9; ++k) {
        EXPECT_EQ(PrvdCurrentVersion(k), current[k]);
        EXPECT_TRUE(PrvdVersionOk(current[k], k));
    }
}

TEST(PrvdHeader, ParseTable) {
    const std::string std0 = StdHeader("desc");
    // Kind 0 reads field 1 and kind k from 1 up reads field k + 2, so kind 3 finds 111 here. The
    // "x10" in field 1 is no number and reads as 0.
    std::vector<std::string> notNum = {"PRVD STREAM", "x10", "NORM", "100", "100", "111", "100",
                                       "100",         "210", "102",  "100", "100", ""};
    // One field short: the place of kind 9 holds the last field, which is the description, so kind
    // 9 falls back to 100 while kind 8 still reads 108.
    std::vector<std::string> twelve = {"PRVD STREAM", "100", "NORM", "100", "100", "103",
                                       "100",         "100", "210",  "102", "108", "tolv"};
    // Only three characters of a version field count, so "2100" reads as 210.
    std::vector<std::string> four = {"PRVD STREAM", "100", "NORM", "100", "100", "2100", "100",
                                     "100",         "210", "102",  "100", "100", "d"};
    struct Case {
        std::string header;
        int kind;
        int version;
        std::string desc;
        TPrvdFileKind fk;
    };
    // A header with a wrong magic or an unknown file kind, such as "norm" in lower case, gives the
    // defaults: version 100, no description, Norm. The magic is compared as a prefix, so "PRVD
    // STREAMXYZ" passes.
    const Case cases[] = {
        {"", 0, 100, "", TPrvdFileKind::Norm},
        {"", 3, 100, "", TPrvdFileKind::Norm},
        {"NOT A HEADER", 3, 100, "", TPrvdFileKind::Norm},
        {"PRVD STREA", 0, 100, "", TPrvdFileKind::Norm},  // field 0 shorter than the magic
        {std0, 0, 100, "desc", TPrvdFileKind::Norm},
        {std0, 3, 102, "desc", TPrvdFileKind::Norm},
        {std0, 6, 210, "desc", TPrvdFileKind::Norm},
        {Header(notNum), 0, 0, "", TPrvdFileKind::Norm},
        {Header(notNum), 3, 111, "", TPrvdFileKind::Norm},
        {Header(twelve), 9, 100, "tolv", TPrvdFileKind::Norm},
        {Header(twelve), 8, 108, "tolv", TPrvdFileKind::Norm},
        {Header(twelve), 3, 103, "tolv", TPrvdFileKind::Norm},
        {Header({"PRVD STREAM", "100", "NORM"}), 3, 100, "", TPrvdFileKind::Norm},
        {Header({"PRVD STREAM", "100", "SYST", "100", "101", "x"}), 2, 101, "x",
         TPrvdFileKind::Syst},
        {Header({"PRVD STREAM", "100", "norm", "100", "101", "x"}), 2, 100, "",
         TPrvdFileKind::Norm},
        {Header(four), 3, 210, "d", TPrvdFileKind::Norm},
        {Header({"PRVD STREAMXYZ", "105", "NORM", "100", "d"}), 0, 105, "d", TPrvdFileKind::Norm},
        {Header({"PRVD STREAM", "100", "NORM", "1a0", "100", "d"}), 1, 0, "d", TPrvdFileKind::Norm},
    };
    for (const Case& c : cases) {
        // The start values differ from the usual defaults, so an output that the parser leaves
        // unset shows up as a failure.
        std::int16_t v = -1;
        std::string d = "?";
        TPrvdFileKind fk = TPrvdFileKind::Syst;
        ParsePrvdHeader(c.header, c.kind, v, d, fk);
        EXPECT_EQ(v, c.version) << c.header << " kind " << c.kind;
        EXPECT_EQ(d, c.desc) << c.header << " kind " << c.kind;
        EXPECT_EQ(fk, c.fk) << c.header << " kind " << c.kind;
    }
    // The same text can be refused for one kind and accepted for another: kind 0 reads 0, kind 3
    // reads 111. An empty header reads as 100, which kind 6 accepts.
    EXPECT_FALSE(PrvdHeaderOk(Header(notNum), 0));
    EXPECT_TRUE(PrvdHeaderOk(Header(notNum), 3));
    EXPECT_TRUE(PrvdHeaderOk("", 6));
}

TEST(PrvdHeader, SetVersionTable) {
    // Twelve fields: the version of kind 9 is missing. The edit adds it as 100 and leaves the
    // stored 101s of the other kinds alone.
    std::vector<std::string> twelve = {"PRVD STREAM", "100", "NORM", "101", "101", "101",
                                       "101",         "101", "101",  "101", "101", "tolv"};
    // Two fields too many: the result is cut to thirteen, dropping "f12" and "f13" but keeping the
    // last field as the description.
    std::vector<std::string> fifteen = {"PRVD STREAM", "100", "NORM", "101", "101",
                                        "101",         "101", "101",  "101", "101",
                                        "101",         "101", "f12",  "f13", "last"};
    struct Case {
        std::string header;
        int kind;
        int version;
        std::vector<std::string> want;
    };
    // The result has thirteen fields whatever came in, with missing versions filled from the
    // current ones. The last stored field becomes the description, so in the three-field row
    // "NORM" appears twice.
    const Case cases[] = {
        {"",
         3,
         107,
         {"PRVD STREAM", "100", "NORM", "100", "100", "107", "100", "100", "210", "102", "100",
          "100", ""}},
        {Header(twelve),
         3,
         102,
         {"PRVD STREAM", "100", "NORM", "101", "101", "102", "101", "101", "101", "101", "101",
          "100", "tolv"}},
        {Header(fifteen),
         1,
         100,
         {"PRVD STREAM", "100", "NORM", "100", "101", "101", "101", "101", "101", "101", "101",
          "101", "last"}},
        {StdHeader("d"),
         0,
         105,
         {"PRVD STREAM", "105", "NORM", "100", "100", "102", "100", "100", "210", "102", "100",
          "100", "d"}},
        {Header({"PRVD STREAM", "100", "NORM"}),
         9,
         100,
         {"PRVD STREAM", "100", "NORM", "100", "100", "102", "100", "100", "210", "102", "100",
          "100", "NORM"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetPrvdHeaderVersion(c.header, c.kind, c.version), Header(c.want)) << c.header;
    // A file written by an older program gets this program's version for the kind.
    std::vector<std::string> old = {"PRVD STREAM", "100", "NORM", "100", "100", "101", "100",
                                    "100",         "200", "102",  "100", "100", ""};
    std::vector<std::string> updated = old;
    // Field 5 belongs to kind 3. The 200 of kind 6 is also behind the current 210 but stays, since
    // only the kind asked for is updated.
    updated[5] = "102";
    EXPECT_EQ(UpdatePrvdHeader(Header(old), 3), Header(updated));
}

}  // namespace
}  // namespace lyro
