// The postcode register read from small fixtures (duplicates, the municipalities listed in a
// year, renumbering, rates, missing and malformed files, an external entity) and the shipped
// file; then the customer page's own rules (CVR, person-2 CPR, age, period end, the question on
// a changed period).
#include "app/core/postbykom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/core/kundepage.h"
#include "app/core/testing/fixture.h"
#include "domain/kunde.h"
#include "domain/person.h"
#include "store/testing/countingops.h"
#include "store/util/clock.h"
#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

const char* const kRegister = R"(<?xml version="1.0" encoding="UTF-8"?>
<PostByKom>
  <Version versno="2007.3"/>
  <Postnumre>
    <Postnummer postnr="8000"><ByNavn> Århus C </ByNavn><KommuneNr komnr="751"/></Postnummer>
    <Postnummer postnr="800"><ByNavn>Høje Taastrup</ByNavn></Postnummer>
    <Postnummer postnr="5000"><ByNavn>Odense C</ByNavn>
      <Kommuner><KommuneNr komnr="461"/><KommuneNr komnr="420"/></Kommuner></Postnummer>
    <Postnummer postnr="5000"><ByNavn>Odense Centrum</ByNavn></Postnummer>
    <Postnummer postnr="2100"><ByNavn>København Ø</ByNavn></Postnummer>
    <Postnummer postnr="2150"><ByNavn>KØBENHAVN Ø</ByNavn></Postnummer>
    <Postnummer postnr="9999"/>
  </Postnumre>
  <Kommune komnr="751" startAar="2007"><KommuneNavn>Aarhus</KommuneNavn>
    <KomPct aarstal="2009" kommunePct="24.4" kirkePct="0,7" amtPct="x"/>
    <KomPct aarstal="2008" kommunePct="24.0"/>
    <KomPct aarstal="2009" kommunePct="99"/></Kommune>
  <Kommune komnr="461" startAar="2007"><KommuneNavn>Odense</KommuneNavn></Kommune>
  <Kommune komnr="420" startAar="2007"><KommuneNavn>Assens</KommuneNavn></Kommune>
  <Kommune komnr="100" startAar="2000"><KommuneNavn>Gammel2000</KommuneNavn></Kommune>
  <Kommune komnr="101" startAar="0"><KommuneNavn>Gammel0</KommuneNavn></Kommune>
  <Kommune komnr="102" startAar="2007" foersteAar="2008"><KommuneNavn>Lagt sammen</KommuneNavn></Kommune>
  <Kommune komnr="103" startAar="2007" foersteAar="2010"><KommuneNavn>Senere</KommuneNavn></Kommune>
  <Kommune komnr="200" nytnr="751" foersteAar="2007"><KommuneNavn>Omnummereret</KommuneNavn></Kommune>
  <Kommune komnr="201" startAar="2007"><KommuneNavn>Delt</KommuneNavn><NytNr komnr="461" foersteAar="2007"/></Kommune>
</PostByKom>
)";

class RegisterTest : public CoreTest {
  protected:
    std::string WriteRegister(const std::string& text, const char* name = "pbk.xml") {
        return Write(Root() / name, text);
    }
    // A register read from the text with the year 2009.
    void ReadFixture(TPostByKomLink& link, const std::string& text = kRegister) {
        link.SetXMLFile(WriteRegister(text));
        link.SetAppYear(2009);
        link.ActivateLink();
    }
    static std::vector<std::string> Items(const TSortedObjList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list.ItemAs<TBaseObj>(i)->ObjToStr());
        return out;
    }
};

TEST_F(RegisterTest, PostcodesAndTownsKeepTheFirstOfEqualItems) {
    TPostByKomLink link;
    ReadFixture(link);
    EXPECT_EQ(link.Version(), "2007.3");
    EXPECT_FALSE(link.MustRead());
    // One item per postcode, in number order, the first town of a repeated postcode winning;
    // a postcode without a town has an empty one.
    EXPECT_EQ(
        Items(link.PostList()),
        (std::vector<std::string>{"0800 Høje Taastrup", "2100 København Ø", "2150 KØBENHAVN Ø",
                                  "5000 Odense C", "8000 Århus C", "9999 "}));
    // Towns in Danish order ignoring case: a town twice keeps its first postcode; both towns of
    // the repeated postcode are listed and point to it.
    EXPECT_EQ(Items(link.CityList()),
              (std::vector<std::string>{"9999 ", "0800 Høje Taastrup", "2100 København Ø",
                                        "5000 Odense C", "5000 Odense Centrum", "8000 Århus C"}));
    EXPECT_EQ(PostNrText(800), "0800");
    EXPECT_EQ(link.ByOfPostNr(800), "Høje Taastrup");
    EXPECT_EQ(link.ByOfPostNr(4321), "");
    EXPECT_EQ(link.PostNrOfBy("københavn ø"), 2100);
    EXPECT_EQ(link.PostNrOfBy("Odense Centrum"), 5000);
    EXPECT_EQ(link.PostNrOfBy("Ingenby"), -1);
    const auto* odense = link.PostList().ItemAs<TPostNrByNavnObj>(3);
    EXPECT_EQ(Items(odense->KomNrList), (std::vector<std::string>{"420", "461"}));
}

TEST_F(RegisterTest, MunicipalitiesListedInTheYearAndRenumbered) {
    TPostByKomLink link;
    ReadFixture(link);
    struct Case {
        int komNr;
        bool current;
    } cases[] = {
        {751, true},   // startAar 2007
        {100, false},  // startAar 2000
        {101, false},  // startAar 0
        {102, false},  // foersteAar 2008
        {103, true},   // foersteAar 2010
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.komNr);
        const TKomObj* kom = nullptr;
        for (int i = 0; i < link.NumberList().Count(); ++i)
            if (link.NumberList().ItemAs<TKomObj>(i)->KomNr == c.komNr)
                kom = link.NumberList().ItemAs<TKomObj>(i);
        ASSERT_NE(kom, nullptr);
        EXPECT_EQ(link.IsCurrent(*kom), c.current);
    }
    // A renumbered municipality (nytnr or NytNr) is only a renumbering.
    EXPECT_EQ(link.KomNavnOfNr(200), "");
    EXPECT_EQ(link.KomNrOfNavn("Omnummereret"), -1);
    EXPECT_EQ(link.KomNrOfNavn("Delt"), -1);
    EXPECT_EQ(link.NameList().Count(), 7);
    EXPECT_EQ(Items(link.SkiftList()),
              (std::vector<std::string>{"100 -> 100", "101 -> 101", "102 -> 102", "103 -> 103",
                                        "200 -> 751", "201 -> 461", "420 -> 420", "461 -> 461",
                                        "751 -> 751"}));
    // A new number from 2008 that the register lacks: nothing from 2008 on, itself before.
    EXPECT_EQ(link.KomNavnOfNr(102), "");
    EXPECT_EQ(link.KomNrOfNavn("lagt sammen"), -1);
    EXPECT_EQ(link.KomNavnOfNr(103), "Senere");
    EXPECT_EQ(link.KomNrOfNavn("Odense"), 461);
    TPostByKomLink early;
    early.SetAppYear(2007);
    early.SetXMLFile(link.XMLFile());
    early.ActivateLink();
    EXPECT_EQ(early.KomNavnOfNr(102), "Lagt sammen");
    // Years up to 2000 are ignored.
    early.SetAppYear(1999);
    EXPECT_EQ(early.AppYear(), 2007);
}

TEST_F(RegisterTest, RatesReadWithADecimalPointOnly) {
    TPostByKomLink link;
    ReadFixture(link);
    const TKomObj* aarhus = link.NumberList().ItemAs<TKomObj>(link.NumberList().Count() - 1);
    ASSERT_EQ(aarhus->KomNr, 751);
    ASSERT_EQ(aarhus->SatsList.Count(), 2);  // the repeated 2009 discarded
    const auto* r2008 = aarhus->SatsList.ItemAs<TSatserObj>(0);
    const auto* r2009 = aarhus->SatsList.ItemAs<TSatserObj>(1);
    EXPECT_EQ(r2008->Aar, 2008);
    EXPECT_DOUBLE_EQ(r2008->KommunePct, 24.0);
    EXPECT_DOUBLE_EQ(r2009->KommunePct, 24.4);
    EXPECT_DOUBLE_EQ(r2009->KirkePct, 0);  // "0,7"
    EXPECT_DOUBLE_EQ(r2009->AmtPct, 0);    // "x"
}

TEST_F(RegisterTest, ParseTypeReadsOnlyItsPart) {
    TPostByKomLink link;
    link.XMLParseType = xmlptPostCity;
    ReadFixture(link);
    EXPECT_EQ(link.PostList().Count(), 6);
    EXPECT_EQ(link.NameList().Count(), 0);
    EXPECT_EQ(link.SkiftList().Count(), 0);
    TPostByKomLink kom;
    kom.XMLParseType = xmlptMunicipality;
    ReadFixture(kom);
    EXPECT_EQ(kom.PostList().Count(), 0);
    EXPECT_EQ(kom.NameList().Count(), 7);
}

TEST_F(RegisterTest, MissingAndMalformedFiles) {
    TPostByKomLink link;
    const std::string missing = (Root() / "ingen.xml").string();
    try {
        link.SetXMLFile(" " + missing);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "TPostByKomLink.SetXMLFile: XML file not found. Filename = ' " + missing + "'.");
    }
    link.SetXMLFile(missing, true);  // the form's own setting is taken as it is
    try {
        link.ActivateLink();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "TPostByKomLink.ActivateLink: XML file not found. Filename = '" + missing + "'.");
    }
    // Malformed XML raises and leaves the register unread; the next activation reads again.
    const std::string path = WriteRegister("<PostByKom><Postnummer postnr=\"1\"></PostByKom>");
    link.SetXMLFile(path);
    EXPECT_THROW(link.ActivateLink(), Exception);
    EXPECT_TRUE(link.MustRead());
    WriteRegister(kRegister);
    link.ActivateLink();
    EXPECT_FALSE(link.MustRead());
    EXPECT_EQ(link.PostList().Count(), 6);
    // Read once: a later change of the file is not seen.
    WriteRegister("<PostByKom/>");
    link.ActivateLink();
    EXPECT_EQ(link.PostList().Count(), 6);
}

TEST_F(RegisterTest, AnExternalEntityStaysUnresolved) {
    const std::string secret = Write(Root() / "hemmelig.txt", "HEMMELIGT");
    TPostByKomLink link;
    ReadFixture(link, "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY ext SYSTEM \"file://" +
                          secret +
                          "\">]>\n<r><Postnummer postnr=\"1234\"><ByNavn>&ext;</ByNavn>"
                          "</Postnummer></r>");
    ASSERT_EQ(link.PostList().Count(), 1);
    EXPECT_EQ(link.ByOfPostNr(1234).find("HEMMELIGT"), std::string::npos);
}

TEST_F(RegisterTest, SortKeyOfTheOtherClassRaises) {
    try {
        TKomObj a(lstPost), b(lstPost);
        (void)a.Less(b);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  "TKomObj.Less: Value of \"SortBy\" is invalid. \"SortBy\" = lstPost.");
    }
    EXPECT_THROW(TPostNrByNavnObj(lstName, 1, "x"), Exception);
    EXPECT_THROW(TKomObj(lstCity).AssignFields("x", 1, 0, 0, 0, 0), Exception);
    // A copy takes its sub-list along.
    TPostByKomLink link;
    ReadFixture(link);
    const auto copy = link.PostList().ItemAs<TPostNrByNavnObj>(3)->MakeCopy();
    EXPECT_EQ(static_cast<const TPostNrByNavnObj&>(*copy).KomNrList.Count(), 2);
}

#ifdef LYRO_SOURCE_DIR
TEST_F(RegisterTest, TheShippedFileHoldsEveryPostcodeWithItsTown) {
    const std::string path = std::string(LYRO_SOURCE_DIR) + "/app/data/pbk2007.xml";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    TPostByKomLink link;
    link.XMLParseType = xmlptPostCity;
    link.ReadDocument(text.str());
    // Every Danish postcode, from Copenhagen's street codes to the islands.
    EXPECT_GT(link.PostList().Count(), 1100);
    EXPECT_EQ(link.ByOfPostNr(8000), "Århus C");
    EXPECT_EQ(link.ByOfPostNr(9990), "Skagen");
    EXPECT_EQ(link.ByOfPostNr(5970), "Ærøskøbing");
    EXPECT_EQ(link.ByOfPostNr(3700), "Rønne");
    EXPECT_EQ(link.ByOfPostNr(1050), "København K");
    // No postcode was dropped as a duplicate, and every one has a town.
    const std::string all = text.str();
    std::size_t elements = 0;
    for (std::size_t at = all.find("<Postnummer "); at != std::string::npos;
         at = all.find("<Postnummer ", at + 1))
        ++elements;
    EXPECT_EQ(static_cast<std::size_t>(link.PostList().Count()), elements);
    for (int i = 0; i < link.PostList().Count(); ++i)
        EXPECT_FALSE(link.PostList().ItemAs<TPostNrByNavnObj>(i)->ByNavn.empty());
}
#endif

// --- the customer page's rules ---

// What the page stores of a CPR edit: a valid number, or for person 1 an empty edit; never an
// invalid one, which leaves the stored number as it was.
TEST(KundePageRules, AnInvalidCprNumberIsNeverStored) {
    const struct {
        const char* typed;
        const char* person1;
        const char* person2;
    } cases[] = {
        {"0101501234", "0101501234", "0101501234"},  // valid: stored
        {"3201701234", "0202552345", "0303603456"},  // no such date of birth: kept
        {"01015012", "0202552345", "0303603456"},    // too short: kept
        {"01a1501234", "0202552345", "0303603456"},  // not digits: kept
        {"", "", "0303603456"},                      // empty: person 1 emptied, person 2 kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->GetPerson1().CprNr = "0202552345";
        kunde->GetPerson2().CprNr = "0303603456";
        SetPerson1Cpr(*kunde, c.typed);
        SetPerson2Cpr(*kunde, c.typed);
        EXPECT_EQ(kunde->GetPerson1().CprNr, c.person1);
        EXPECT_EQ(kunde->GetPerson2().CprNr, c.person2);
    }
}

TEST(KundePageRules, CvrAndPersonTwoCpr) {
    const struct {
        const char* in;
        const char* stored;
        const char* exit;
    } cvr[] = {
        {"", "00000000", "00000000"},
        {"0", "00000000", "00000000"},
        {"1 2 3 4 5", "1 2 3 4 5", "12345"},
        {" 12 34 56 78 ", " 12 34 56 78 ", "12345678"},
        {"00 00 00 00", "00 00 00 00", "00000000"},
    };
    for (const auto& c : cvr) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(StoredSeNrShown(c.in), c.stored);
        EXPECT_EQ(SeNrOnExit(c.in), c.exit);
    }
    const struct {
        const char* stored;
        const char* shown;
    } cpr[] = {{"", ""},
               {"010150123", ""},
               {"0101000000", ""},
               {"0101501234", "0101501234"},
               {"01015012345", "0101501234"}};
    for (const auto& c : cpr) EXPECT_EQ(Person2CprShown(c.stored), c.shown) << c.stored;
}

TEST(KundePageRules, PersonsAndDatesAsThePageBindsThem) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    kunde->GetPerson1().CprNr = "01015012345";
    kunde->GetPerson2().CprNr = "0202552345";
    kunde->StartDato = -1;
    kunde->SlutDato = EncodeOleDate(2009, 12, 31);
    EXPECT_EQ(Person1CprOf(*kunde), "0101501234");
    EXPECT_EQ(Person2CprOf(*kunde), "0202552345");
    EXPECT_EQ(StartDatoOf(*kunde), 0);
    EXPECT_EQ(SlutDatoOf(*kunde), EncodeOleDate(2009, 12, 31));
    // Person 2's edit: empty (or blanks of the mask) keeps the number, a typed one loses its
    // dashes; person 1's is stored as typed.
    const std::pair<std::string, std::string> cpr2[] = {{"", "0202552345"},
                                                        {"          ", "0202552345"},
                                                        {"0303601234", "0303601234"},
                                                        {"030360-1234", "0303601234"}};
    for (const auto& [typed, stored] : cpr2) {
        kunde->GetPerson2().CprNr = "0202552345";
        SetPerson2Cpr(*kunde, typed);
        EXPECT_EQ(kunde->GetPerson2().CprNr, stored) << '"' << typed << '"';
    }
    SetPerson1Cpr(*kunde, "          ");
    EXPECT_EQ(kunde->GetPerson1().CprNr, "          ");
    // A customer file gives an unknown number the placeholder: shown empty, not as a number
    // with an age, and kept while the edit stays empty.
    kunde->GetPerson1().CprNr = "0101000000";
    EXPECT_EQ(Person1CprOf(*kunde), "");
    SetPerson1Cpr(*kunde, "");
    EXPECT_EQ(kunde->GetPerson1().CprNr, "0101000000");
    SetPerson1Cpr(*kunde, "0101501234");
    EXPECT_EQ(kunde->GetPerson1().CprNr, "0101501234");
    SetStartDato(*kunde, EncodeOleDate(2009, 7, 1));
    SetSlutDato(*kunde, EncodeOleDate(2010, 6, 30));
    EXPECT_EQ(kunde->StartDato, EncodeOleDate(2009, 7, 1));
    EXPECT_EQ(kunde->SlutDato, EncodeOleDate(2010, 6, 30));
}

TEST(KundePageRules, AgeIsTheDifferenceOfYears) {
    EXPECT_EQ(AgeText("0101501234"), "Alder: 59 år");
    EXPECT_EQ(AgeText("3112501234"), "Alder: 59 år");
    EXPECT_EQ(AgeText("0101054234"), "Alder: 4 år");  // century digit 4, year 05: 2005
    EXPECT_EQ(AgeText(""), "");
    EXPECT_EQ(AgeText("      -    "), "");
    EXPECT_EQ(AgeText("3201701234"), "");  // no such date of birth: no age
}

TEST(KundePageRules, PeriodEnd) {
    const struct {
        double start;
        double end;
    } cases[] = {
        {EncodeOleDate(2009, 1, 1), EncodeOleDate(2009, 12, 31)},
        {EncodeOleDate(2009, 7, 1), EncodeOleDate(2010, 6, 30)},
        {EncodeOleDate(2008, 2, 29), EncodeOleDate(2009, 2, 28)},
        {EncodeOleDate(2008, 3, 1), EncodeOleDate(2009, 2, 28)},
        {0, EncodeOleDate(1900, 12, 29)},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodEndOf(c.start), c.end) << c.start;
    EXPECT_EQ(PeriodEndDdmm(EncodeOleDate(2009, 7, 1)), "3006");
}

TEST(KundePageRules, PeriodChangeQuestion) {
    TModifiedPricePapers papers;
    papers.AktierNy = {"DK0010244508", "DK0060102614"};
    papers.ObligationerGammel = {"DK0009918138"};
    EXPECT_EQ(PeriodChangeQuestion(EncodeOleDate(2009, 1, 1), EncodeOleDate(2009, 7, 1), papers),
              "Ændring af regnskabsperiode fra 01.01.2009-31.12.2009 til 01.07.2009-30.06.2010 "
              "medfører at\r\nnedenstående parpirs modificeret lagerkurser ændres."
              "\r\n\r\nFølgende aktiers modificeret lagerkurser slettes, da kursen nu tages fra "
              "de årlige oplysninger:\r\nDK0010244508, DK0060102614, "
              "\r\n\r\nFølgende obligationers modificeret lagerkurser mangler, da de ikke længere "
              "tages fra de årlige oplysninger:\r\nDK0009918138, "
              "\r\n\r\nØnsker du alligevel at ændre regnskabsperioden?");
    EXPECT_FALSE(papers.Empty());
    EXPECT_TRUE(TModifiedPricePapers{}.Empty());
}

// A register whose status call fails is no missing one: the raise names the file and the cause.
TEST_F(RegisterTest, ARegisterThatCannotBeSeenIsNamedAsSuch) {
    const std::string file = (Root() / "postnr.xml").string();
    Write(file, "<x/>");
    lyro::testing::CountingOps ops;
    ops.failStatusOf = file;
    ScopedFileOps install(ops);
    TPostByKomLink link;
    try {
        link.SetXMLFile(file);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(),
                  "Filen " + file + " kan ikke læses, fordi " + IoCodeText(kIoReadFault) + ".");
    }
}

}  // namespace
}  // namespace lyro::app::test
