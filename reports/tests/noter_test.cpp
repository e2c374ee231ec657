// The notes reports on the report customer: the section lists against golden texts, the
// columns each principle gives, what the report leaves in the customer, a customer with only
// the other person's papers, the titles, the section layouts and the rows in a sheet.
#include "reports/programs/noter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "domain/enums.h"
#include "reports/excel/msexcel.h"
#include "reports/programs/reportframe.h"
#include "reports/testing/report_fixture.h"
#include "store/prvd/prvdstream.h"
#include "store/testing/settings_fixture.h"
#include "store/testing/tempdir.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

// Note figures start, additions, disposals, end and adjustment.
void SetNote(TDekOvsKursOvsNomNoteOutput& o, double primo, double tilgang, double afgang,
             double ultimo, double kursReg) {
    // Five plain assignments into the entry that the map's operator[] hands over, so the caller's
    // object is changed in place. The argument order matters, as all five are doubles and a swap
    // would compile.
    o.NotePrimo = primo;
    o.NoteTilgang = tilgang;
    o.NoteAfgang = afgang;
    o.NoteUltimo = ultimo;
    o.NoteKursReg = kursReg;
}

// Settings of the test's own: reading a customer file back notes its version there.
class Noter : public testing::SettingsTest {
  protected:
    // Runs before each test and fills the calculated figures by ISIN code, so the reports have
    // known numbers to show. The first two codes are the share rows that the sheet test expects,
    // the last two feed the bond report. The figures are picked for edge cases: 0.0004 vanishes
    // when rounded, 79200.5 lies exactly between two whole numbers and one bond starts at 0.
    void SetUp() override {
        auto& o = f.Calc.Oversigter;
        SetNote(o["DK0010244508"], 1000.4, 250.5, -100, 1200.6, 777);
        SetNote(o["DK0060036564"], 0.0004, 3.5, 0, 3.5, 888);
        // The share sheet test expects sums without these nines, so an entry that wrongly got into
        // the person's list would show up in the totals.
        SetNote(o["DK0099999999"], 9, 9, 9, 9, 9);
        SetNote(o["DK0009922320"], 98000, 0, -19500, 79200.5, 700.5);
        SetNote(o["DK0009765432"], 0, 5001, 0, 5001, 0);
        // Mid-2010 lies outside the 2009 report year, so a run that overwrote the to date with a
        // date of its own would be noticed.
        f.Kunde->BeregnTilDato = kToDate;
    }

    // Runs one report and returns its text dump. Every run goes through the same hp and switches,
    // so a test sets switches beforehand and can look up section layouts in hp afterwards. Without
    // an excel object no sheet is filled.
    std::string Run(int kind, std::uint8_t principle, std::uint8_t person = 0,
                    TMSExcel* excel = nullptr) {
        // From and To are not set here, so the notes runs take the defaults of the fixture's
        // parameter struct; the gain overview further down sets its own period.
        return f.Run(hp, {.Kind = kind,
                          .Person = person,
                          .Principle = principle,
                          .Excel = excel,
                          .Switches = switches});
    }

    const double kToDate = EncodeOleDate(2010, 6, 30);
    test::ReportCustomer f;
    TReportSwitches switches;  // what the runs are given
    THiPrintNT hp;
};

TEST_F(Noter, SectionListsOfBothKinds) {
    struct Case {
        int kind;
        std::uint8_t principle;
        std::uint8_t decimals;
        const char* golden;
    } cases[] = {
        {12, rpKursvardi, 0, "kind12.txt"},
        {12, rpAnskafSumGns, 2, "kind12_gns.txt"},
        {27, rpKursvardi, 0, "kind27.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        // The switches outlive a pass of the loop, so each case must set its decimals or it would
        // inherit those of the case before.
        switches.Decimals = c.decimals;
        const std::string dump = Run(c.kind, c.principle);
        EXPECT_EQ(dump, test::Golden(c.golden, dump));
    }
}

// The principle decides the columns; the adjustment (777 and 888 in the shares' figures)
// shows only under market value; the customer keeps its own principle, the from date is the
// report's.
TEST_F(Noter, ThePrincipleChoosesTheColumnsAndTheCustomerKeepsItsOwn) {
    // Kind 12 has seven columns under market value and six under the cost principles, where the
    // adjustment column drops out. Kind 27 keeps all seven under average cost as well, hence the
    // true in the last row.
    struct Case {
        int kind;
        std::uint8_t principle;
        std::size_t headCells;
        bool adjustmentShown;
        const char* basis;
    } cases[] = {
        {12, rpKursvardi, 7, true, "Kursværdi"},
        {12, rpAnskafSumGns, 6, false, "Anskaffelsessum efter gennemsnitsmetoden"},
        {12, rpAnskafSumFifo, 6, false, "Anskaffelsessum efter Fifo-metoden"},
        {27, rpAnskafSumGns, 7, true, "Anskaffelsessum efter gennemsnitsmetoden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basis);
        // The customer is given a principle that differs from the requested one in each case. If
        // both were equal, a run that overwrote the customer's value, or ignored the request,
        // would pass unnoticed.
        f.Kunde->Regnskabsprincip = c.principle == rpKursvardi ? rpAnskafSumGns : rpKursvardi;
        // Zeroed so that the date checked after the run can only have been set by the run itself.
        f.Kunde->BeregnFraDato = 0;
        // The call log is emptied per case; otherwise the calculation call found below could stem
        // from an earlier case.
        f.Calc.Calls.clear();
        const std::uint8_t own = f.Kunde->Regnskabsprincip;
        const std::string dump = Run(c.kind, c.principle);
        EXPECT_EQ(f.Kunde->Regnskabsprincip, own);
        EXPECT_EQ(f.Kunde->BeregnFraDato, EncodeOleDate(2009, 12, 31));
        EXPECT_EQ(f.Kunde->BeregnTilDato, kToDate) << "the to date is left alone";
        EXPECT_NE(dump.find(c.basis), std::string::npos);
        const TSectionDef& body = *hp.FindSectionDef("Body");
        EXPECT_EQ(static_cast<std::size_t>(body.CellCount()), c.headCells);
        EXPECT_EQ(dump.find("Regulering") != std::string::npos, c.adjustmentShown);
        if (c.kind == 12) {
            EXPECT_EQ(dump.find("777") != std::string::npos, c.adjustmentShown) << dump;
            // 777 + 888 = 1665, written with a point as thousands separator. The search is for a
            // part of the text, so decimals after it would not matter.
            EXPECT_EQ(dump.find("1.665") != std::string::npos, c.adjustmentShown)
                << "777 + 888 in the sum row";
            EXPECT_NE(std::find(f.Calc.Calls.begin(), f.Calc.Calls.end(), "BeregnOvsOgNoteAktie"),
                      f.Calc.Calls.end());
        }
    }
}

// A report is a reading: after notes under market value, a gain overview of the same run and
// the next save see the customer's own principle (average cost), also after a notes run that
// failed half way.
TEST_F(Noter, AReportRunLeavesTheCustomersPrincipleForTheNextReportAndTheSave) {
    f.Kunde->Regnskabsprincip = rpAnskafSumGns;
    Run(12, rpKursvardi);
    Run(27, rpKursvardi);
    // The throw comes in the middle of a run, so the customer's principle must be put back on the
    // error path too, which the next line checks.
    EXPECT_THROW(Run(12, rpNoPrincip), Exception) << "no principle chosen: the basis line fails";
    EXPECT_EQ(f.Kunde->Regnskabsprincip, rpAnskafSumGns);

    // No principle is passed here, so the basis line has to come from the customer. It would name
    // market value if one of the three runs above had left its own principle behind.
    const std::string overview = f.Run(hp, {.Kind = 25,
                                            .From = EncodeOleDate(2009, 1, 1),
                                            .To = EncodeOleDate(2009, 12, 31),
                                            .Switches = switches});
    EXPECT_NE(overview.find("Oversigten er baseret på: Anskaffelsessum efter gennemsnitsmetoden"),
              std::string::npos)
        << overview;
    EXPECT_EQ(overview.find("Kursværdi"), std::string::npos) << overview;

    // The next save writes the customer's own principle: saved through the real writer and
    // read back from the file.
    EXPECT_EQ(f.Kunde->Regnskabsprincip, rpAnskafSumGns);
    // The customer data store reads a block through the loaders the program registers at
    // start-up.
    CreatePrvdLoadList();
    RegisterCustomerFileLoaders();
    // Frees the list when the test ends, also when an ASSERT below returns early. Being declared
    // before the directory and the customer read back, it is destroyed after them.
    struct Loaders {
        ~Loaders() { FreePrvdLoadList(); }
    } loaders;
    const testing::TempDir dir;
    const std::string file = dir / "12345678.9D1";
    bool transferFailed = false;
    // The result is a set of flags, so only the bit for the customer block is tested and others
    // may be set too.
    ASSERT_NE(WriteCustomerFile(file, *f.Kunde, false, transferFailed) & cfCustomerBlockWritten,
              0u);
    const std::unique_ptr<TKunde> saved = ReadCustomerFile(file);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Regnskabsprincip, rpAnskafSumGns);
}

TEST_F(Noter, OnlyTheOtherPersonsPapersGiveTitlesHeadAndEmptySums) {
    f.Kunde->DeletePersonData(0);
    // Shares and bonds must still be there after the deletion; otherwise the empty lists below
    // would only prove that the customer owns nothing, not that the report filters by person.
    ASSERT_GT(f.Kunde->AktieCount(), 0);
    ASSERT_GT(f.Kunde->ObligationCount(2), 0);
    // The whole dump is compared, so it also fixes the order of gaps and sections. With no rows
    // the sum cells are blank, not zero.
    EXPECT_EQ(Run(12, rpAnskafSumGns),
              "[Body]\n"
              "B 0.01\n"
              "S EnkeltLinie: #BNoter for aktier for indkomståret 2009 for Anna Andersen#b\n"
              "B 0.1\n"
              "S EnkeltLinie: #BOversigten er baseret på: Anskaffelsessum efter "
              "gennemsnitsmetoden#b\n"
              "B 0.25\n"
              "SH BodyHeader: ISIN-kode | Navn | Primo | Tilgang | Afgang | Ultimo\n"
              "S BodyHeader: ISIN-kode | Navn | Primo | Tilgang | Afgang | Ultimo\n"
              "B 0.5\n"
              "S BodySum: #BI alt#b | #B#b | #B#b | #B#b | #B#b | #B#b\n"
              "B 0.01\n"
              "[FormFooter]\n"
              "B 0.1\n"
              "S Fod: LY:Duderuvavo 2009 - version: 1.20 (build: 17)\n");
    // The colon in the search text matters: "S Body:" matches detail rows only, not "S
    // BodyHeader:" or "S BodySum:".
    const std::string bonds = Run(27, rpKursvardi);
    EXPECT_EQ(bonds.find("S Body:"), std::string::npos);
    EXPECT_NE(bonds.find("S BodySum: #BI alt#b | #B#b | #B#b | #B#b | #B#b | #B#b | #B#b\n"),
              std::string::npos);
}

TEST_F(Noter, TitlesInASheet) {
    f.Kunde->GetPerson1().Navn = "Jens Hansen";
    struct Case {
        int kind;
        std::uint8_t principle;
        // Expected text of column 1 from row 1 down. Kind 12 puts the basis in a row of its own,
        // so the head lands in row 3; kind 27 joins it to the title and the head moves up to row
        // 2.
        std::vector<std::string> lines;
    } cases[] = {
        {12,
         rpAnskafSumGns,
         {"Noter for aktier for indkomståret 2009 for Jens Hansen",
          "Oversigten er baseret på: Anskaffelsessum efter gennemsnitsmetoden", "ISIN-kode"}},
        {27,
         rpKursvardi,
         {"Noter for obligationer for indkomståret 2009 for Jens Hansen baseret på Kursværdi",
          "ISIN-kode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TMSExcel excel;
        excel.Connect();
        Run(c.kind, c.principle, 0, &excel);
        const TSheetCells& cells = *excel.ActiveSheet();
        // Sheet cells are keyed by row and column counted from 1, hence r + 1. A missing cell or
        // one that holds no string throws and fails the test.
        for (std::size_t r = 0; r < c.lines.size(); ++r)
            EXPECT_EQ(std::get<std::string>(cells.at({int(r) + 1, 1}).Value), c.lines[r]);
    }
    // Another person value names nobody.
    hp.ClearBody();
    Run(12, rpKursvardi, 2);
    // Element 0 is the small gap before the title, so the title is element 1; the cast relies on
    // that order.
    const auto& first = static_cast<const TSection&>(*hp.Body()[1]);
    EXPECT_EQ(first.Texts[0], "#BNoter for aktier for indkomståret 2009#b");
}

TEST_F(Noter, ShareRowsInASheetAreUnroundedValuesBondRowsText) {
    // With no decimals 1000.4 would turn into 1000 and 0.0004 into 0 if the rounding for print
    // reached the sheet.
    switches.Decimals = 0;
    TMSExcel excel;
    excel.Connect();
    Run(12, rpAnskafSumGns, 0, &excel);
    const TSheetCells& cells = *excel.ActiveSheet();
    // Comparing the variants checks the type as well as the value, so amounts must arrive as
    // doubles. The sums are added here in row order to give the same double exactly.
    const std::vector<std::vector<TExportValue>> rows = {
        {std::string("DK0010244508"), std::string("Alfa Bank"), 1000.4, 250.5, -100.0, 1200.6},
        {std::string("DK0060036564"), std::string("Beta Invest"), 0.0004, 3.5, 0.0, 3.5},
        {std::string("I alt"), std::string(""), 1000.4 + 0.0004, 250.5 + 3.5, -100.0 + 0,
         1200.6 + 3.5},
    };
    // Two title rows and the head come first, so r = 0 is sheet row 4 and the sum row is row 6.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(cells.at({int(r) + 4, int(c) + 1}).Value, rows[r][c])
                << "row " << r + 4 << " column " << c + 1;
    EXPECT_EQ(cells.count({4, 7}), 0u) << "six columns";

    TMSExcel bonds;
    bonds.Connect();
    Run(27, rpKursvardi, 0, &bonds);
    const TSheetCells& b = *bonds.ActiveSheet();
    // The bond report has one title row less, so its rows start at 3. The first bond starts at 0,
    // which becomes an empty text.
    EXPECT_EQ(b.at({3, 3}).Value, TExportValue(std::string("")));
    EXPECT_EQ(b.at({4, 3}).Value, TExportValue(std::string("98.000")));
    // The tie goes to the even number: 79200 + 5001 = 84201. Summing first would give 84201.5,
    // which rounds to 84202.
    EXPECT_EQ(b.at({5, 7}).Value, TExportValue(std::string("84.201")))
        << "79200.5 rounds to 79200 before it is summed";
}

TEST_F(Noter, SumRowFramesAndTheWrappingTitle) {
    for (bool noGraphics : {false, true}) {
        SCOPED_TRACE(noGraphics);
        switches.NoGraphics = noGraphics;
        Run(12, rpAnskafSumGns);
        const TSectionDef& sum6 = *hp.FindSectionDef("BodySum");
        if (noGraphics) {
            // Without graphics only the four amount cells get a line above; code and name have
            // none, and there is no frame at the sides.
            EXPECT_EQ(sum6.TopLines, (std::vector<std::int32_t>{0, 0, 1, 1, 1, 1}));
            EXPECT_EQ(sum6.LeftLines, (std::vector<std::int32_t>(6, 0)));
        } else {
            EXPECT_EQ(sum6.TopLines, (std::vector<std::int32_t>(6, 1)));
            EXPECT_EQ(sum6.BotLines, (std::vector<std::int32_t>(6, 1)));
            // With graphics the six cells share one outer frame: the left line sits on the first
            // cell only and the right line on the last.
            EXPECT_EQ(sum6.LeftLines, (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0}));
            EXPECT_EQ(sum6.RightLines, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1}));
        }
        Run(12, rpKursvardi);
        const TSectionDef& sum7 = *hp.FindSectionDef("BodySum");
        // Under market value there is a seventh cell, and with graphics the top line has the value
        // 2 instead of 1.
        EXPECT_EQ(sum7.TopLines, noGraphics ? (std::vector<std::int32_t>{0, 0, 1, 1, 1, 1, 1})
                                            : std::vector<std::int32_t>(7, 2));
        EXPECT_TRUE(hp.FindSectionDef("EnkeltLinie")->Clips[0]);
        EXPECT_FALSE(hp.FindSectionDef("EnkeltLinie")->Wraps[0]);
        Run(27, rpKursvardi);
        const TSectionDef& line = *hp.FindSectionDef("EnkeltLinie");
        // Kind 27 carries the basis in its title, which makes the line longer, so here it wraps;
        // the kind 12 title above only clips.
        EXPECT_TRUE(line.Wraps[0]);
        EXPECT_TRUE(line.Clips[0]);
        EXPECT_EQ(line.Shades[0], 0xFFFFFF);
        EXPECT_EQ(line.LeftMargins[0], 0.1);
        EXPECT_EQ(line.RightMargins[0], 0.1);
    }
}

}  // namespace
}  // namespace lyro
