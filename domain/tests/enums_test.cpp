/*
 * Pins the Danish texts that the enum converters give and accept, and the messages they raise for
 * values or texts without a counterpart. The value-to-text tests run a table of converters through
 * one loop, which catches each exception with MessageOf and compares it with the wording NoText
 * builds. The text-to-value tests then feed converter output back in, so a changed text shows up
 * in both directions. The last test covers the shorter lists offered in dialogs, which have their
 * own order and selection.
 */
#include "domain/enums.h"

#include <gtest/gtest.h>

#include <functional>

#include "domain/testing/message_of.h"
#include "store/util/exception.h"

namespace lyro {
namespace {

using testing::MessageOf;

// Builds the whole expected message. The ToStr ending is fixed here, and the same wording is
// expected from UsePersonToBool and PersonNavnToInt, although they return no text.
std::string NoText(const char* type, const char* name) {
    return std::string(type) + "ToStr fejl: '" + name + "' har ingen streng-repræsentation.";
}

// Every value of every converter: its text, or the name the error message shows.
struct ToStrCase {
    std::function<std::string(std::uint8_t)> convert;
    const char* type;
    // The index in texts is the enum value itself, so a row must list its values from 0 without
    // gaps. names holds one entry per nullptr, in rising order of value.
    std::vector<const char*> texts;  // nullptr: raises with the name below
    std::vector<const char*> names;
};

TEST(EnumToStr, EveryValueAndOnePastTheLast) {
    const std::vector<ToStrCase> cases = {
        {KundeRegnskabPrincipToStr,
         "KundeRegnskabPrincip",
         {nullptr, "Kursværdi", "Anskaffelsessum efter gennemsnitsmetoden",
          "Anskaffelsessum efter Fifo-metoden", "Anskaffelsessum efter Lifo-metoden"},
         {"rpNoPrincip"}},
        {BeskatningToStr, "Beskatning", {nullptr, "Person", "Selskab"}, {"bNoBeskatning"}},
        {AnlagTypeToStr, "AnlagType", {nullptr, "Aktie", "Obligation"}, {"atNoType"}},
        {NoteringStatToStr, "NoteringStat", {"(ikke angivet)", "Ja", "Nej"}, {}},
        {AktionarStatToStr, "AktionarStat", {"(ikke angivet)", "Ja", "Nej"}, {}},
        {AktieTypeToStr,
         "AktieType",
         {"", "Fondsaktie, tildelt", "Tegningsret, tildelt", "Aktie", "Aktie, handelsnæring",
          "Fondsaktie, tilkøbt", "Tegningsret, tilkøbt", "Fondsaktie, tildelt og udnyttet",
          "Tegningsret, tildelt og udnyttet", "Aktie, vederlagsnæring"},
         {}},
        {TilskrivTypeToStr, "TilskrivType", {"", "Årlig", "Halvårlig", "Kvartal", "Måned"}, {}},
        {SalgSkatToStr,
         "SalgSkat",
         {"AI - Noteret, alm.", "AI - Unoteret, alm.", "KI - Noteret, alm.", nullptr,
          "PI - Næringsaktier", nullptr, nullptr, nullptr, "AI - Unoteret, ovg.", nullptr,
          "Skattefri", "Selskabsindkomst"},
         {"ssDummy1", "ssDummy2", "ssDummy3", "ssDummy4", "ssDummy5"}},
        {SalgSkatOblToStr,
         "SalgSkatObl",
         {"Kapitalindkomst", "Skattefrit", "Personlig indkomst", "Selskabsindkomst"},
         {}},
        {PersonNavnToStr, "PersonNavn", {"Person 1", "Person 2"}, {}},
        {PostTypeToStr,
         "PostType",
         {"Salg", "Køb", "Nedskrivning", "Opskrivning", "Tilbageført nedskrivning",
          "Tilbageført opskrivning", "Aktiesplit", "Kreditnota", "Ekspropriation",
          "Dræn/markvandingsanlæg", "Køb af mælkekvoter", "Salg af mælkekvoter",
          "Pålign. frigørelsesafgift", "Bortfald frigørelsesafgift", "Skader",
          "Substandsforbrug/værditab", "Salg/udtrækning"},
         {}},
    };
    for (const auto& c : cases) {
        // Counts the nullptr entries met so far and so picks the next name. For SalgSkat, values
        // 3, 5, 6, 7 and 9 take ssDummy1 to ssDummy5 in turn.
        std::size_t named = 0;
        for (std::size_t v = 0; v < c.texts.size(); ++v) {
            const auto value = static_cast<std::uint8_t>(v);
            if (c.texts[v] != nullptr) {
                EXPECT_EQ(c.convert(value), c.texts[v]) << c.type << " " << v;
            } else {
                EXPECT_EQ(MessageOf([&] { c.convert(value); }), NoText(c.type, c.names[named++]));
            }
        }
        // Catches a row with more names than nullptr entries, which the loop alone would pass
        // over.
        EXPECT_EQ(named, c.names.size()) << c.type;
        // The first value after the table has no name, so the message shows its number: SalgSkat
        // has 12 texts, and 12 must raise with '12'.
        const auto past = static_cast<std::uint8_t>(c.texts.size());
        EXPECT_EQ(MessageOf([&] { c.convert(past); }),
                  NoText(c.type, std::to_string(past).c_str()));
    }
}

TEST(EnumToStr, SmallConverters) {
    // The results for these wider integers follow the low byte: 256 gives 0, 257 gives 1 and 258
    // gives 2. A low byte without a text, such as 3, still raises.
    EXPECT_EQ(NoteringStatIntToStr(256), "(ikke angivet)");
    EXPECT_EQ(NoteringStatIntToStr(258), "Nej");
    EXPECT_EQ(AktionarStatIntToStr(257), "Ja");
    EXPECT_EQ(MessageOf([] { NoteringStatIntToStr(3); }), NoText("NoteringStat", "3"));
    // Any nonzero value counts as yes, and ByteToBool brings 7 down to exactly 1.
    EXPECT_EQ(JaNejToStr(2), "Ja");
    EXPECT_EQ(JaNejToStr(0), "Nej");
    EXPECT_EQ(ByteToBool(7), 1);
    EXPECT_EQ(ByteToBool(0), 0);
    EXPECT_FALSE(UsePersonToBool(0));
    EXPECT_TRUE(UsePersonToBool(1));
    // Values outside the two persons are named in the message as post types: 2 is ptNedskriv and
    // 16 is ptSalgUdt. 17 lies past the last post type and appears as a number.
    EXPECT_EQ(MessageOf([] { UsePersonToBool(2); }), NoText("UsePerson", "ptNedskriv"));
    EXPECT_EQ(PersonNavnToInt(1), 1);
    EXPECT_EQ(MessageOf([] { PersonNavnToInt(2); }), NoText("PersonNavn", "ptNedskriv"));
    EXPECT_EQ(MessageOf([] { PersonNavnToInt(16); }), NoText("PersonNavn", "ptSalgUdt"));
    EXPECT_EQ(MessageOf([] { PersonNavnToInt(17); }), NoText("PersonNavn", "17"));
}

TEST(EnumFromStr, ExactCaseSensitiveTexts) {
    EXPECT_EQ(StrToBeskatning("Person"), bPerson);
    EXPECT_EQ(StrToBeskatning("Selskab"), bSelskab);
    EXPECT_EQ(MessageOf([] { StrToBeskatning("person"); }),
              "StrToBeskatning fejl: 'person' er ikke en lovlig TBeskatning.");
    EXPECT_EQ(MessageOf([] { StrToBeskatning(""); }),
              "StrToBeskatning fejl: '' er ikke en lovlig TBeskatning.");
    // Starts at 1 because value 0 has the empty text, which the way back refuses.
    for (std::uint8_t v = 1; v <= 9; ++v) EXPECT_EQ(StrToAktieType(AktieTypeToStr(v)), v);
    EXPECT_EQ(MessageOf([] { StrToAktieType(""); }),
              "StrToAktieType fejl: '' er ikke en lovlig TAktieType.");
    for (std::uint8_t v = 1; v <= 4; ++v) EXPECT_EQ(StrToTilskrivType(TilskrivTypeToStr(v)), v);
    EXPECT_EQ(MessageOf([] { StrToTilskrivType("årlig"); }),
              "StrToTilskrivType fejl: 'årlig' er ikke en lovlig TTilskrivType.");
}

TEST(EnumFromStr, PostTypeToInt) {
    // Two values share one result here: the text of value 16 reads back as ptSalg, so 16 becomes 0
    // and then "Salg". That is why the round trip below stops at 15.
    EXPECT_EQ(PostTypeToInt("Salg/udtrækning"), ptSalg);
    EXPECT_EQ(PostTypeToStr(PostTypeToInt("Salg/udtrækning")), "Salg");
    for (std::uint8_t v = 0; v <= 15; ++v) EXPECT_EQ(PostTypeToInt(PostTypeToStr(v)), v);
    EXPECT_EQ(MessageOf([] { PostTypeToInt("salg"); }),
              "PostTypeToInt fejl: 'salg' har ingen integer-repræsentation.");
    EXPECT_EQ(MessageOf([] { PostTypeToInt(""); }),
              "PostTypeToInt fejl: '' har ingen integer-repræsentation.");
}

TEST(EnumFill, DialogListsReplaceWhatWasThere) {
    using L = std::vector<std::string>;
    // The same list goes through all the fill calls, so one that appended instead of replacing
    // would leave earlier entries in view.
    L list{"old"};
    FillBeskatningList(list);
    EXPECT_EQ(list, (L{"Person", "Selskab"}));
    FillAktieTypeList(list);
    // The order is that of the dialog, not of the enum values, and the two "udnyttet" types are
    // left out.
    EXPECT_EQ(list,
              (L{"Aktie", "Aktie, handelsnæring", "Aktie, vederlagsnæring", "Fondsaktie, tildelt",
                 "Fondsaktie, tilkøbt", "Tegningsret, tildelt", "Tegningsret, tilkøbt"}));
    FillTilskrivTypeList(list);
    // "Måned" is missing from the choices, although both converters know it.
    EXPECT_EQ(list, (L{"Årlig", "Halvårlig", "Kvartal"}));
    FillAktiePostTypeList(list);
    EXPECT_EQ(list, (L{"Køb", "Salg", "Aktiesplit"}));
    FillObligationPostTypeList(list);
    EXPECT_EQ(list, (L{"Køb", "Salg/udtrækning"}));
}

}  // namespace
}  // namespace lyro
