// The customer-number checks of the save and open dialogs, and the open dialogs' filter and
// preview lines.
#include "app/core/custnumber.h"

#include <gtest/gtest.h>

#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/util/cpr.h"
#include "store/util/worddate.h"

namespace lyro::app::test {
namespace {

// CoreTest supplies the root folder in which the number check finds existing customers and the
// preview finds its files.
class CustomerNumberTest : public CoreTest {};

TEST_F(CustomerNumberTest, NewNumbers) {
    const std::string dataYear = (Root() / "d").string();
    // Makes the number 12345 taken for the first case.
    Write(Root() / "d" / "12345.9D1");
    // A data path of 70 characters.
    const std::string longPath = "/" + std::string(69, 'p');
    struct Case {
        std::string typed, path;
        bool ok;
        std::string message, number;
    };
    const std::string forbidden =
        "Kundenummer må ikke indeholde følgende karakterer: \\ / : * ? \" < > |";
    // Points and outer blanks are dropped before the other checks, so "12.345" meets the existing
    // 12345.9D1 and "..." counts as empty. The length covers the whole file name: path 70,
    // separator 1, number 10 and ".9D1" 4 make 85, which is over 80. Letters keep their case.
    const std::vector<Case> cases = {
        {"12.345", dataYear, false,
         "Kunde med kundenummer '12345' er allerede oprettet. Indtast et andet kundenummer for "
         "at gemme.",
         "12345"},
        {"12.346", dataYear, true, "", "12346"},
        {" 123 ", dataYear, true, "", "123"},
        {"Abc", dataYear, true, "", "Abc"},
        {"", dataYear, false, "Kundenummer skal altid udfyldes.", ""},
        {"...", dataYear, false, "Kundenummer skal altid udfyldes.", ""},
        {" . ", dataYear, false, "Kundenummer skal altid udfyldes.", ""},
        {"1/2", dataYear, false, forbidden, ""},
        {"a|b", dataYear, false, forbidden, ""},
        {"1234567890", longPath, false,
         "Kundenummer incl. datasti må ikke fylde mere end 80 karakterer.\r\nDatasti: " + longPath +
             "\r\nDet valgte kundenummer fylder incl. datastien 85 karakterer",
         ""},
        // 70 + 1 + 5 + 4: exactly 80 is allowed.
        {"12346", longPath, true, "", "12346"},
    };
    for (const Case& c : cases) {
        // The "9" is the year digit that starts the extension, so the check looks for .9D1 files.
        const NewNumberCheck check = ValidateNewCustomerNumber(c.typed, c.path, "9");
        EXPECT_EQ(check.Ok, c.ok) << c.typed;
        EXPECT_EQ(check.Message, c.message) << c.typed;
        // Number is compared for accepted input only; callers should look at Ok before they use
        // it.
        if (c.ok) {
            EXPECT_EQ(check.Number, c.number) << c.typed;
        }
    }
    // A new customer's file starts with run number 1.
    EXPECT_EQ(NewCustomerFileName("12345", "9"), "12345.9D1");
}

TEST_F(CustomerNumberTest, TypedNumbersToOpen) {
    // Unlike a new number, one typed to open a file is put in upper case, and that includes Danish
    // letters: " æb " becomes "ÆB.9D1". Input with nothing left after trimming and dropping points
    // gives an empty name, not a bare extension.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc", "ABC.9D1"}, {"12.345", "12345.9D1"}, {"  ", ""},
        {"..", ""},         {" æb ", "ÆB.9D1"},      {"", ""}};
    for (const auto& [typed, name] : cases) EXPECT_EQ(TypedCustomerFileName(typed, "9"), name);
    // 76 characters plus the 4 of ".9D1" make 80, the limit the number check keeps for path and
    // name together.
    EXPECT_EQ(TastNrLayoutFor(true).MaxLength, 76);
    EXPECT_EQ(TastNrLayoutFor(false).FormWidth, 265);
}

TEST_F(CustomerNumberTest, PreviewFilter) {
    const PreviewFilter all = BuildPreviewFilter("LY:Duderuvavo", 2009, 2, {0, 1, 2, 3});
    EXPECT_EQ(all.Filter,
              "LY:Duderuvavo 2009 kundefil (*.9D*)|*.9D*|LY:Duderuvavo kundefil (*.*D*)|*.*D*|"
              "Alle filer (*.*)|*.*");
    // Ten year digits times nine run numbers make 90. Run number 0 is left out, so the list starts
    // at 0D1.
    ASSERT_EQ(all.Extensions.size(), 90u);
    EXPECT_EQ(all.Extensions.front(), "0D1");
    EXPECT_EQ(all.Extensions.back(), "9D9");
    // The year in the text and the digit in the pattern move together: 2008 goes with *.8D*.
    EXPECT_EQ(BuildPreviewFilter("LY:Duderuvavo", 2009, 1, {1}).Filter,
              "LY:Duderuvavo 2008 kundefil (*.8D*)|*.8D*|Alle filer (*.*)|*.*");
}

// The master data of a couple or a single person, as the preview shows it.
TEST_F(CustomerNumberTest, PreviewLines) {
    TPrvdStamdataObj master;
    InitNewStamdata(0, 0, "2009", 24.0, "ABC", master);
    master.SetPerson1Navn("Jens Hansen");
    master.SetPerson2Navn("Hanne Hansen");
    // An integer keeps no leading zero, so the preview has to fill the number up to ten digits
    // again, as in 010170-1234.
    SetRecInt32(master.Rec(), stamdata::Person1Cpr,
                static_cast<std::int32_t>(CprStrToLong("0101701234")));
    SetRecInt32(master.Rec(), stamdata::Person2Cpr,
                static_cast<std::int32_t>(CprStrToLong("0202702345")));
    // The extension supplies two of the lines: in 9D1 the 9 gives the year 2009 and the last digit
    // the run number.
    EXPECT_EQ(
        BuildCustomerPreview("LY:Duderuvavo", "12345", "9D1", master, "Første"),
        (std::vector<std::string>{"LY:Duderuvavo 2009 kundefil", "", "Filnavn:\t12345",
                                  "Løbenummer:\t1", "Kommentar:", "Første", "", "Civilstand: Gift",
                                  "", "Person 1", "Navn:\tJens Hansen", "Cpr:\t010170-1234", "",
                                  "Person 2", "Navn:\tHanne Hansen", "Cpr:\t020270-2345"}));

    master.Rec()[stamdata::CivilKode] = 2;
    // A single person gets no "Person" heading, and the Cpr number is shown without its hyphen. An
    // empty comment drops its heading too. The extension's d may be lower case, and year digit 0
    // is read as 2010 here, not 2000.
    EXPECT_EQ(BuildCustomerPreview("LY:Duderuvavo", "12345", "0d3", master, ""),
              (std::vector<std::string>{"LY:Duderuvavo 2010 kundefil", "", "Filnavn:\t12345",
                                        "Løbenummer:\t3", "", "Civilstand: Ugift", "",
                                        "Navn:\tJens Hansen", "Cpr:\t0101701234"}));
    // A code outside 1-3 names no status and shows both persons.
    master.Rec()[stamdata::CivilKode] = 7;
    // Without a comment the status line is at index 5.
    const auto other = BuildCustomerPreview("LY:Duderuvavo", "12345", "9D1", master, "");
    ASSERT_GE(other.size(), 6u);
    EXPECT_EQ(other[5], "Civilstand: ");
    EXPECT_EQ(other[7], "Person 1");

    // The extension must be exactly a digit, D and a digit. The rows break this with a wrong
    // middle letter, a letter in either digit's place, and one character too few or too many. Each
    // gives an empty list, not a partial preview.
    for (const char* ext : {"9X1", "AD1", "9DA", "9D", "9D12"})
        EXPECT_TRUE(BuildCustomerPreview("LY:Duderuvavo", "x", ext, master, "").empty()) << ext;
    // Master data without a start year gives no preview even with a valid extension. This comes
    // last for this record because it spoils it for further checks.
    SetRecWord(master.Rec(), stamdata::IndkomstStart, 0);
    EXPECT_TRUE(BuildCustomerPreview("LY:Duderuvavo", "x", "9D1", master, "").empty());

    // From a file: the master data and the run-number comment are read.
    TPrvdStamdataObj single;
    InitNewStamdata(0, 0, "2009", 24.0, "ABC", single);
    single.SetPerson1Navn("Ole");
    const std::string path = (Root() / "777.9D2").string();
    // Both writes go to the same path, so the comment must be added without losing the master data
    // already there.
    ASSERT_TRUE(WriteStamdata(path, single));
    TPrvdLbnrKommentarObj comment;
    comment.SetKommentar("Rettet kopi");
    ASSERT_TRUE(WriteLbnrKommentar(path, comment));
    // The customer number and the run number are taken from the path: 777.9D2 gives 777 and 2.
    const auto read = ReadCustomerPreview("LY:Duderuvavo", path);
    ASSERT_GE(read.size(), 6u);
    EXPECT_EQ(read[2], "Filnavn:\t777");
    EXPECT_EQ(read[3], "Løbenummer:\t2");
    EXPECT_EQ(read[5], "Rettet kopi");
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(ReadCustomerPreview("LY:Duderuvavo", (Root() / "none.9D1").string()).empty());
}

}  // namespace
}  // namespace lyro::app::test
