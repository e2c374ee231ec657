// The customer list window's rules against real files in a temporary data folder: the rebuild
// and its merge rules, the archive purge, the layouts, sorting and its saved settings, the
// choice of a file with run numbers, jump, search and marks, the entry update after a save and
// the printed lines. Customer files are written through the store's writers.
#include "app/core/customerlist.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/core/testing/customerlists.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/otherprogram.h"
#include "app/core/testing/recording_services.h"
#include "app/core/useraction.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/stamdatarec.h"
#include "store/settings/regini.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"
#include "store/testing/listbytes.h"
#include "store/testing/locale.h"
#include "store/util/clock.h"
#include "store/util/worddate.h"

namespace lyro::app::test {
namespace {

using lyro::testing::ListArgs;
using lyro::testing::ListDay;
using lyro::testing::ListEntry;
using lyro::testing::MakeMasterFile;
using lyro::testing::WriteList;

class RecordingProgress : public CustomerListProgress {
  public:
    void Show(const std::string& caption) override { Caption = caption; }
    void SetProgress(int position, int total) override {
        Steps.push_back(std::to_string(position) + "/" + std::to_string(total));
    }
    void Hide() override { Hidden = true; }
    std::string Caption;
    std::vector<std::string> Steps;
    bool Hidden = false;
};

class CustomerListTest : public CoreTest {
  protected:
    CustomerListTest() : progress_(&progress), chooser_(&chooser) {
        CreatePrvdLoadList();
        fs::create_directories(Data());
    }
    ~CustomerListTest() override { FreePrvdLoadList(); }

    fs::path Data() const { return Root() / "data"; }
    fs::path Archive() const { return Root() / "arkiv"; }

    CustomerListArgs Args(bool withArchive = true) const {
        return ListArgs(Data(), withArchive ? Archive() : fs::path());
    }
    using EntryPtr = std::unique_ptr<TPrvdKundeBlockObj>;

    static std::vector<std::string> Column(const TKundeValgCore& core, int column) {
        std::vector<std::string> texts;
        for (int r = 0; r < core.RowCount(); ++r) texts.push_back(core.CellText(r, column));
        return texts;
    }

    RecordingProgress progress;
    lyro::testing::RecordingRunNumberChooser chooser;

  private:
    ScopedPort<CustomerListProgress> progress_;
    ScopedPort<RunNumberChooser> chooser_;
};

// The merge rules over one data folder: the newest year names the customer, the later change
// gives the change data, only run-number-1 files of digit folders count, files at the root
// have year 0, an unreadable file is reported and skipped.
TEST_F(CustomerListTest, RebuildMergesTheFilesOfTheDataFolder) {
    MakeMasterFile(Data() / "2008" / "a1.8D1", "Gammelt Navn", ListDay(1, 1, 2010));
    MakeMasterFile(Data() / "2009" / "A1.9D1", "Nyt Navn", ListDay(1, 1, 2009));
    MakeMasterFile(Data() / "2009" / "B2.9D1", "Bent", ListDay(1, 3, 2009), "EAR");
    MakeMasterFile(Data() / "2009" / "B2.8D1", "Bent", ListDay(1, 5, 2009), "LAT");
    MakeMasterFile(Data() / "R0.9D1", "Rod", ListDay(1, 1, 2009));
    MakeMasterFile(Data() / "20x9" / "X9.9D1", "Bogstav", ListDay(1, 1, 2009));
    MakeMasterFile(Data() / "2009" / "RUN2.9D2", "Kun to", ListDay(1, 1, 2009));
    const std::string bad = Write(Data() / "2009" / "AAA.9D1", "no master data here");
    MakeMasterFile(Data() / "2009" / "AAB.9D1", "Efter fejl", ListDay(1, 1, 2009));

    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    core.RebuildList();

    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Stamdata til kunde: " + bad +
                  " kunne ikke læses.\r\n\r\nKunden er kun med i kundelisten, hvis stamdata "
                  "findes i et \r\nandet indkomst år end det hvor fejlen er sket.");
    EXPECT_EQ(ui.Messages[0].Type, mtError);

    TPrvdKundeListObj read;
    ASSERT_TRUE(read.LoadFromFile(core.LocalListPath(), {}));
    struct Want {
        const char* id;
        const char* navn;
        const char* retOpr;
        int year;
    };
    const Want wants[] = {
        {"A1", "Nyt Navn", "RR", 2009},  // the name of 2009, the change data of the later file
        {"B2", "Bent", "LAT", 2009},
        {"R0", "Rod", "RR", 0},
        {"AAB", "Efter fejl", "RR", 2009},
    };
    EXPECT_EQ(read.Count(), 4);
    for (const Want& w : wants) {
        SCOPED_TRACE(w.id);
        const int i = read.IndexOfKey(w.id);
        ASSERT_GE(i, 0);
        const TPrvdKundeBlockObj& e = *read.GetItem(i);
        EXPECT_EQ(e.Navn, w.navn);
        EXPECT_EQ(e.RetOpr, w.retOpr);
        EXPECT_EQ(e.Year, w.year);
        EXPECT_EQ(e.LoebeNr, 1);
        EXPECT_EQ(e.OprOpr, "OP");
        EXPECT_EQ(e.OprDato, ListDay(1, 2, 2009));
    }
    // A1's change data come from 2008's later change; its name stays that of 2009.
    EXPECT_EQ(read.GetItem(read.IndexOfKey("A1"))->RetDato, ListDay(1, 1, 2010));

    core.LoadList();
    EXPECT_TRUE(core.HasEntries());
    EXPECT_EQ(core.RowCount(), 4);
}

// The archive rebuild drops entries without a run-number-1 file in any year folder of the
// archive, keeps a fetched entry's fields and points it at run number 1.
TEST_F(CustomerListTest, ArchiveRebuildPurgesEntriesWithoutFiles) {
    fs::create_directories(Archive() / "2009");
    EntryPtr kept = ListEntry("K1", "Hentet");
    kept->LoebeNr = 3;
    kept->OptOpr = "XY";
    kept->RetDato = ListDay(1, 1, 2009);
    WriteList((Archive() / "ARKIVLST.LST").string(), std::move(kept), ListEntry("K2", "Uden fil"),
              ListEntry("K3", "Ogsaa uden"));
    MakeMasterFile(Archive() / "2008" / "k1.8D1", "Fra filen", ListDay(1, 6, 2009), "NEW");

    TKundeValgCore core(Args());
    core.PrepareList(kArchiveList, 2009, "9");
    ASSERT_EQ(core.RowCount(), 3);
    core.RebuildList();

    EXPECT_EQ(progress.Caption, "Undersøger kundeliste...");
    EXPECT_EQ(progress.Steps, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_TRUE(progress.Hidden);
    EXPECT_TRUE(ui.Messages.empty());

    TPrvdKundeListObj read;
    ASSERT_TRUE(read.LoadFromFile(core.ArchiveListPath(), {}));
    ASSERT_EQ(read.Count(), 1);
    const TPrvdKundeBlockObj& e = *read.GetItem(0);
    EXPECT_EQ(e.KundeId, "K1");
    EXPECT_EQ(e.LoebeNr, 1);
    EXPECT_EQ(e.OptOpr, "XY");
    EXPECT_EQ(e.RetOpr, "RR");    // taken out of the archive: the change data stay
    EXPECT_EQ(e.Navn, "Hentet");  // same year rule: the listed year is newer
    EXPECT_EQ(e.Year, 2009);
}

TEST_F(CustomerListTest, LayoutsOfTheTwoLists) {
    struct Case {
        int mode;
        std::vector<std::string> headers;
        std::vector<int> widths;
        std::vector<int> kinds;
    };
    const std::string navn = "Navn" + std::string(26, ' ');
    const Case cases[] = {
        {kLocalList,
         {"", "Kunde", navn, "Oprettet", "Dato", "Rettet", "Dato"},
         {10, 130, 150, 78, 66, 70, 66},
         {-1, 0, 2, 3, 4, 5, 6}},
        {kArchiveList,
         {"", "Kunde", navn, "Optaget", "Dato"},
         {10, 130, 150, 78, 90},
         {-1, 0, 2, 7, 8}},
    };
    TKundeValgCore core(Args());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        core.PrepareList(c.mode, 2009, "9");
        const ListLayout layout = core.LayoutColumns(1);
        std::vector<std::string> headers;
        std::vector<int> widths, kinds;
        int sum = 0;
        for (const ListColumn& col : layout.Columns) {
            headers.push_back(col.Header);
            widths.push_back(col.Width);
            kinds.push_back(col.Kind);
            sum += col.Width + 1;
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(layout.WindowWidth, sum + 25);
        // The header buttons sit side by side from the grid's left edge.
        EXPECT_EQ(layout.Columns[2].ButtonLeft, 10 + 1 + 130 + 1);
        EXPECT_EQ(layout.Columns[2].ButtonWidth, 151);
    }
    // Measured in the grid's font, a date column shows its widest date whole: the fetch date
    // with its time (16 characters at 7 pixels) needs 112 + 8; narrower fonts keep the widths.
    const auto sevenPixels = [](const std::string& t) { return static_cast<int>(t.size()) * 7; };
    EXPECT_EQ(core.LayoutColumns(1, sevenPixels).Columns[4].Width, 120);
    EXPECT_EQ(core.LayoutColumns(1, sevenPixels).Columns[3].Width, 78);
    EXPECT_EQ(core.LayoutColumns(1, [](const std::string&) { return 40; }).Columns[4].Width, 90);
    core.PrepareList(kLocalList, 2009, "9");
    EXPECT_EQ(core.LayoutColumns(1, sevenPixels).Columns[4].Width, 78);  // 10 * 7 + 8
    EXPECT_EQ(core.LayoutColumns(1, sevenPixels).Columns[6].Width, 78);
    core.PrepareList(kArchiveList, 2009, "9");
    EXPECT_EQ(core.ColumnDialogNames(),
              (std::vector<std::string>{"Kundenr.", "Navn", "Hentet af", "Hentet dato"}));
    EXPECT_EQ(core.Caption(), "A R K I V Kundeliste");
    EXPECT_EQ(core.HelpContext(), 53211);
    EXPECT_EQ(ColumnHeader(9), "Undefined");
    EXPECT_TRUE(core.HasArchive());
    EXPECT_TRUE(fs::is_directory(Archive() / "2009"));  // made with its parents

    TKundeValgCore local(Args(false));
    EXPECT_FALSE(local.HasArchive());
    EXPECT_EQ(local.LocalListPath(), (Data() / "KUNDELST.LST").string());
}

// The cell texts of every kind, dates with "-", an undefined date as stars.
TEST_F(CustomerListTest, CellTexts) {
    EntryPtr p = ListEntry("77", "Navn");
    TPrvdKundeBlockObj& e = *p;
    e.OptOpr = "ABC";
    e.OptDato = EncodeOleDate(2009, 3, 4, 5, 6, 7);
    e.RetDato = kNoWordDate;
    EXPECT_EQ(ColumnText(e, 0), "77");
    EXPECT_EQ(ColumnText(e, 4), "01-02-2009");
    EXPECT_EQ(ColumnText(e, 6), "**********");
    EXPECT_EQ(ColumnText(e, 7), "ABC");
    EXPECT_EQ(ColumnText(e, 8), "04-03-2009 05:06");
    e.OptDato = 0;
    EXPECT_EQ(ColumnText(e, 8), "");
}

TEST_F(CustomerListTest, SavedSortAndHeaderClicks) {
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 105);
    EntryPtr a = ListEntry("A", "Anna"), b = ListEntry("B", "Bo"), c = ListEntry("C", "Carl");
    a->OprDato = ListDay(3, 1, 2009);
    b->OprDato = ListDay(1, 1, 2009);
    c->OprDato = ListDay(2, 1, 2009);
    WriteList((Data() / "KUNDELST.LST").string(), std::move(a), std::move(b), std::move(c));

    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    EXPECT_EQ(core.SortKind(), 4);
    EXPECT_EQ(core.ButtonGlyph(105), "PILNED");
    EXPECT_EQ(core.ButtonGlyph(102), "TOMPIL");
    EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"B", "C", "A"}));

    core.HeaderClicked(105);
    EXPECT_TRUE(core.SortDescending());
    EXPECT_EQ(core.ButtonGlyph(105), "PILOP");
    EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"A", "C", "B"}));

    core.SaveSortSettings();
    EXPECT_EQ(ReadIntFromRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 0), 105);
    EXPECT_TRUE(ReadBoolFromRegDB(0, RegDBAppKey("Kundeliste"), "SortDesc", false));
    EXPECT_EQ(Read(DefaultIniFile()).find("Valgt"), std::string::npos);

    core.HeaderClicked(103);  // another column: ascending by name
    EXPECT_FALSE(core.SortDescending());
    EXPECT_EQ(core.ButtonGlyph(105), "TOMPIL");
    EXPECT_EQ(Column(core, 2), (std::vector<std::string>{"Anna", "Bo", "Carl"}));

    const std::pair<int, int> table[] = {{101, 0}, {102, 0}, {103, 2}, {104, 3}, {105, 4},
                                         {106, 5}, {107, 6}, {108, 0}, {999, 0}};
    for (const auto& [tag, kind] : table) EXPECT_EQ(SortKindOfTag(tag), kind) << tag;
    for (int kind : {2, 3, 4, 5, 6}) EXPECT_EQ(SortKindOfTag(TagOfSortKind(kind)), kind);
    EXPECT_EQ(TagOfSortKind(7), 102);
}

TEST_F(CustomerListTest, SortSettingsFallBackToTheIniFile) {
    Write(DefaultIniFile(), "[KundeListe]\r\nValgt=104\r\nSortering=1\r\n");
    TKundeValgCore core(Args());
    EXPECT_EQ(core.SortButtonTag(), 104);
    EXPECT_EQ(core.SortKind(), 3);
    EXPECT_TRUE(core.SortDescending());
}

// OK in the local list: the run-number-1 name, the selection dialog for several files, its
// Cancel keeping the window open; LbNrList off skips the dialog.
TEST_F(CustomerListTest, OkGivesTheFileName) {
    WriteList((Data() / "KUNDELST.LST").string(), ListEntry("12345", "Kunde"));
    MakeMasterFile(Data() / "2009" / "12345.9D1", "Kunde");

    {
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ASSERT_TRUE(core.OkClicked(0));
        std::string file;
        EXPECT_EQ(core.GetResult(file), kListChosen);
        EXPECT_EQ(file, "12345.9D1");
        EXPECT_EQ(chooser.Calls, 0);
    }

    const std::string second = MakeMasterFile(Data() / "2009" / "12345.9D2", "Kunde");
    TPrvdLbnrKommentarObj comment;
    comment.SetKommentar("Ægtefælle");
    ASSERT_TRUE(WriteLbnrKommentar(second, comment));
    {
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        EXPECT_FALSE(core.OkClicked(0));  // the dialog is cancelled: the window stays
        EXPECT_EQ(chooser.Items, (std::vector<std::string>{"1#Ingen kommentar", "2#Ægtefælle"}));
        EXPECT_EQ(chooser.Caption, "Vælg specifikt løbenummer");
        EXPECT_FALSE(chooser.Multiple || chooser.DeleteRule);  // one number, for opening
        std::string file = "x";
        core.GetResult(file);
        EXPECT_EQ(file, "");
        chooser.Answer = "2";
        ASSERT_TRUE(core.DoubleClicked(0));
        EXPECT_EQ(core.GetResult(file), kListChosen);
        EXPECT_EQ(file, "12345.9D2");
        EXPECT_FALSE(core.OkClicked(5));  // no entry
        core.CancelClicked();
        EXPECT_EQ(core.GetResult(file), kListCancelled);
        core.GotoClicked(kArchiveList);
        EXPECT_EQ(core.GetResult(file), kListGotoArchive);
    }

    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "LbNrList", false);
    chooser.Calls = 0;
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    ASSERT_TRUE(core.OkClicked(0));
    std::string file;
    core.GetResult(file);
    EXPECT_EQ(file, "12345.9D1");
    EXPECT_EQ(chooser.Calls, 0);

    core.PrepareList(kArchiveList, 2009, "9");
    EXPECT_TRUE(core.OkClicked(0));
    EXPECT_EQ(core.GetResult(file), kListChosen);
    EXPECT_EQ(file, "");
    EXPECT_FALSE(core.DoubleClicked(0));
}

// An entry the list file no longer holds gives no file name, but the cause and the list read
// again.
TEST_F(CustomerListTest, OkOnAnEntryGoneFromTheFile) {
    const std::string path = (Data() / "KUNDELST.LST").string();
    WriteList(path, ListEntry("1", "En"), ListEntry("2", "To"));
    Write(Data() / "2009" / "2.9D1");
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    WriteList(path, ListEntry("2", "To"));
    EXPECT_FALSE(core.OkClicked(0));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Kunde 1 findes ikke længere i det lokale "
                                                    "dataområde, fordi kunden er slettet."}));
    EXPECT_TRUE(core.TakeListReloaded());
    EXPECT_EQ(core.RowCount(), 1);
    EXPECT_TRUE(core.OkClicked(0));
}

// The search folds case by the Danish rules, the letters æ, ø, å and the other Latin-1 letters
// of the names included.
TEST_F(CustomerListTest, SearchFoldsDanishLetters) {
    WriteList((Data() / "KUNDELST.LST").string(), ListEntry("1", "Ærø Invest ApS"),
              ListEntry("2", "Søren Ågård"), ListEntry("3", "Café Noël"));
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 103);
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {{"ærø", "Ærø Invest ApS"},  {"ÆRØ INV", "Ærø Invest ApS"},
                 {"søren å", "Søren Ågård"}, {"ÅGÅRD", "Søren Ågård"},
                 {"CAFÉ NOËL", "Café Noël"}, {"noël", "Café Noël"}};
    const std::vector<std::string> names = Column(core, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const int row = core.FindText(c.typed, 2, 0);
        ASSERT_GE(row, 0);
        EXPECT_EQ(names[static_cast<std::size_t>(row)], c.found);
    }
    EXPECT_EQ(core.FindText("aero", 2, 0), -1);
}

TEST_F(CustomerListTest, JumpSearchAndMarks) {
    WriteList((Data() / "KUNDELST.LST").string(), ListEntry("1", "Jens Hansen"),
              ListEntry("2", "anne"), ListEntry("3", "jacob"), ListEntry("4", "Karl"));
    WriteIntToRegDB(0, RegDBAppKey("Kundeliste"), "SortKey", 103);
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    ASSERT_EQ(Column(core, 2), (std::vector<std::string>{"anne", "jacob", "Jens Hansen", "Karl"}));

    int row = core.JumpToInitial("j", 0);
    EXPECT_EQ(row, 1);
    row = core.JumpToInitial("j", row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(core.JumpToInitial("J", row), 1);  // another character starts from the top
    EXPECT_EQ(core.JumpToInitial("q", 1), -1);

    row = core.Search("  ans ", 2, false, 0);
    EXPECT_EQ(row, 2);
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_EQ(core.Search("ans", 2, true, row), -1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "Der er ikke flere kunder med det navn");
    EXPECT_EQ(ui.Messages[0].Type, mtInformation);
    core.StartSearchDialog();  // a new dialog: "Find next" starts from the top
    EXPECT_EQ(core.Search("ans", 2, true, 3), 2);
    EXPECT_EQ(core.Search("9", 0, false, 0), -1);
    EXPECT_EQ(ui.Messages.back().Text, "Der findes ingen kunde med det kundenummer");
    EXPECT_EQ(core.FindText("KARL", 2, 0), 3);

    core.ToggleMark(1);
    core.ToggleMark(3);
    core.ToggleMark(3);
    core.ToggleMark(0);
    EXPECT_EQ(Column(core, 0), (std::vector<std::string>{"X", "X", "", ""}));
    EXPECT_EQ(core.MarkedRows(), (std::vector<int>{0, 1}));
    core.LoadList();
    core.FillGrid();  // the refresh
    EXPECT_TRUE(core.MarkedRows().empty());
}

// The shapes of a list file the window meets, as one table, in the local list and in the
// archive list's rebuild. A key twice is damage: the message names the file as damaged. A
// header this program does not accept (another edition of the program sharing the folder)
// gives error 2, "Kan ikke læse fra lokal kundeliste" (the archive list's: "... arkiv
// kundeliste"), and never the damaged list's text, which
// tells the user to rebuild it. Either way no entry is shown, the list is not written (the
// entry update, the archive rebuild), and the file is byte for byte as it was.
TEST_F(CustomerListTest, ListShapesAreNamedDamagedOrRefusedAndLeftAlone) {
    namespace t = lyro::testing;
    const t::ListEntryFields one{.id = "1", .navn = "En", .retDato = 39000};
    const t::ListEntryFields oneLater{.id = "1", .navn = "En senere", .retDato = 39900};
    const t::ListEntryFields two{.id = "2", .navn = "To", .retDato = 39000};
    t::Bytes damagedInside = t::listFile({one, two});
    damagedInside[268] ^= 0x01;  // the first entry's class id
    struct Case {
        const char* what;
        t::Bytes bytes;
        bool damaged;  // else refused
    };
    const Case cases[] = {
        {"a key twice", t::listFile({one, two, oneLater}), true},
        {"damaged inside an entry", damagedInside, true},
        {"the format version refused", t::listFile({one, two}, t::prvdHeaderText("999")), false},
        {"another edition's header", t::listFile({one, two}, t::prvdHeaderText("200", "200")),
         false},
    };
    const std::string local = (Data() / "KUNDELST.LST").string();
    const std::string archive = (Archive() / "ARKIVLST.LST").string();
    fs::create_directories(Archive() / "2009");
    MakeMasterFile(Archive() / "2009" / "3.9D1", "Tre");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {local, archive}) {
            const bool isLocal = path == local;
            SCOPED_TRACE(isLocal ? "local" : "archive");
            const std::string told = c.damaged
                                         ? KundeListDamagedText(path)
                                         : std::string("Kan ikke l\xC3\xA6se fra ") +
                                               (isLocal ? "lokal" : "arkiv") + " kundeliste\r";
            Write(path, c.bytes);
            ui.Messages.clear();
            TKundeValgCore core(Args());
            core.PrepareList(isLocal ? kLocalList : kArchiveList, 2009, "9");
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text, told);
            EXPECT_EQ(ui.Messages[0].Type, mtError);
            EXPECT_FALSE(core.HasEntries());
            EXPECT_TRUE(core.ListDamaged());
            if (isLocal) {
                for (const char* key : {"1", "3"}) {
                    EntryPtr e = ListEntry(key, "Ny");
                    if (c.damaged) {
                        EXPECT_FALSE(core.UpdateCustomer(*e)) << key;
                        EXPECT_EQ(e->ErrorText, KundeListDamagedText(path)) << key;
                    } else {
                        // Another edition's list: left to it, with nothing to report.
                        EXPECT_TRUE(core.UpdateCustomer(*e)) << key;
                        EXPECT_EQ(e->ErrorText, "") << key;
                    }
                }
            } else {
                // The archive list keeps who fetched each customer, which the files cannot
                // give back: its rebuild says why it stops and leaves the list alone.
                ui.Messages.clear();
                core.RebuildList();
                ASSERT_EQ(ui.Messages.size(), 1u);
                EXPECT_EQ(ui.Messages[0].Text, told);
            }
            EXPECT_EQ(Read(path), c.bytes);
            fs::remove(path);
        }
    }
}

// A list whose end was lost is reported as damaged, naming the file, instead of showing no
// customers; the entry update after a save leaves it as it was and says why.
TEST_F(CustomerListTest, ADamagedListIsReportedByNameAndNotWritten) {
    const std::string path = (Data() / "KUNDELST.LST").string();
    WriteList(path, ListEntry("1", "En"), ListEntry("2", "To"));
    const std::string bytes = Read(path);
    const std::string cut = bytes.substr(0, bytes.size() - 10);
    Write(path, cut);
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, KundeListDamagedText(path));
    EXPECT_EQ(ui.Messages[0].Type, mtError);
    EXPECT_TRUE(core.ListDamaged());
    EXPECT_FALSE(core.HasEntries());
    EntryPtr e = ListEntry("3", "Tre");
    EXPECT_FALSE(core.UpdateCustomer(*e));
    EXPECT_EQ(e->ErrorText, KundeListDamagedText(path));
    EXPECT_EQ(Read(path), cut);
    // Rebuilt on request, it reads whole again.
    core.RebuildList();
    core.LoadList();
    EXPECT_FALSE(core.ListDamaged());
}

// One byte changed inside an entry (its class id, a length, the key's text): loading fails, and
// that is damage as a lost end is: the message names the file, the list shows no entries, and
// the entry update after a save leaves the file as it was and says why.
TEST_F(CustomerListTest, AListDamagedInsideAnEntryIsReportedByNameAndNotWritten) {
    const std::string path = (Data() / "KUNDELST.LST").string();
    WriteList(path, ListEntry("1", "En"), ListEntry("2", "To"));
    const std::string whole = Read(path);
    // The first entry: class id at 268, the key "1" (length byte, text), LoebeNr, the name.
    struct Case {
        const char* what;
        std::size_t at;
        char mask;
    };
    const Case cases[] = {
        {"the class id", 268, 0x01},     {"the class id's high byte", 269, 0x40},
        {"the key's length", 270, 0x02}, {"the name's length", 274, 0x10},
        {"the key's text", 271, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = whole;
        bytes[c.at] = static_cast<char>(bytes[c.at] ^ c.mask);
        Write(path, bytes);
        ui.Messages.clear();
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, KundeListDamagedText(path));
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        EXPECT_TRUE(core.ListDamaged());
        EXPECT_FALSE(core.HasEntries());
        for (const char* key : {"1", "3"}) {
            EntryPtr e = ListEntry(key, "Ny");
            EXPECT_FALSE(core.UpdateCustomer(*e));
            EXPECT_EQ(e->ErrorText, KundeListDamagedText(path));
        }
        EXPECT_EQ(Read(path), bytes);
    }
}

// A list that another user holds past the wait is busy, not damaged and not another edition's:
// the window says so with the list's busy text (the local and the archive list, and the archive
// rebuild, which leaves the list as it was). A window made for the update after a save says
// nothing as it loads; its update answers with the busy text at once, without a second wait.
TEST_F(CustomerListTest, AListHeldByAnotherUserIsReportedAsBusy) {
    lyro::testing::ScopedProcessLocale danish;
    if (!danish.Set()) GTEST_SKIP() << "da_DK.UTF-8 is not installed (scripts/setup makes it)";
    const std::string busy = "Kundelisten opdateres i \xC3\xB8jeblikket af en anden bruger.";
    const std::string local = (Data() / "KUNDELST.LST").string();
    const std::string archive = (Archive() / "ARKIVLST.LST").string();
    fs::create_directories(Archive() / "2009");
    MakeMasterFile(Archive() / "2009" / "1.9D1", "En");
    for (const std::string& path : {local, archive}) {
        WriteList(path, ListEntry("1", "En"));
        const std::string bytes = Read(path);
        const bool isLocal = path == local;
        SCOPED_TRACE(isLocal ? "local" : "archive");
        lyro::testing::ListHeldByAnotherUser other(path, 60000);
        ui.Messages.clear();
        TKundeValgCore core(Args());
        core.PrepareList(isLocal ? kLocalList : kArchiveList, 2009, "9");
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, busy);
        EXPECT_EQ(ui.Messages[0].Type, mtError);
        EXPECT_TRUE(core.ListBusy());
        EXPECT_FALSE(core.ListDamaged());
        EXPECT_FALSE(core.HasEntries());
        if (!isLocal) {
            ui.Messages.clear();
            core.RebuildList();
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text, busy);
        }
        EXPECT_EQ(Read(path), bytes);
    }

    lyro::testing::ListHeldByAnotherUser other(local, 60000);
    ui.Messages.clear();
    CustomerListArgs args = Args();
    args.ForEntryUpdate = true;
    TKundeValgCore core(args);
    core.PrepareList(kLocalList, 2009, "9");
    EXPECT_TRUE(ui.Messages.empty());
    EXPECT_TRUE(core.ListBusy());
    const long loadWaited = other.total;
    EntryPtr e = ListEntry("2", "To");
    EXPECT_FALSE(core.UpdateCustomer(*e));
    EXPECT_EQ(e->ErrorText, busy);
    EXPECT_EQ(other.total, loadWaited);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(CustomerListTest, UpdateCustomerWritesTheEntry) {
    const std::string path = (Data() / "KUNDELST.LST").string();
    fs::create_directories(Data());
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    EntryPtr first = ListEntry("1", "Ny");
    ASSERT_TRUE(core.UpdateCustomer(*first));  // a new file

    WriteList(path, ListEntry("1", "Ny"), ListEntry("2", "Senere aar", ListDay(1, 2, 2009), 2010));
    core.LoadList();
    EntryPtr e = ListEntry("2", "Fra 2009");
    ASSERT_TRUE(core.UpdateCustomer(*e));
    TPrvdKundeListObj read;
    auto stored = read.ReadKunde(path, "2");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Navn, "Senere aar");
    EXPECT_EQ(stored->Year, 2010);

    Write(path, std::string(100, 0x55));
    EntryPtr failing = ListEntry("3", "Fejl");
    EXPECT_FALSE(core.UpdateCustomer(*failing));
    EXPECT_FALSE(failing->ErrorText.empty());
}

TEST_F(CustomerListTest, PrintLines) {
    const std::pair<const char*, int> pads[] = {
        {"", 3}, {"ab", 3}, {"abc", 3}, {"abcdef", 3}, {"æø", 4}};
    const char* const padded[] = {"   ", "ab ", "abc", "abcdef", "æø  "};
    for (std::size_t i = 0; i < std::size(pads); ++i)
        EXPECT_EQ(PadRight(pads[i].first, pads[i].second), padded[i]) << i;

    EntryPtr longName = ListEntry("A-VERY-LONG-NUMBER", std::string(40, 'N'));
    WriteList((Data() / "KUNDELST.LST").string(), ListEntry("12", "Ib"), std::move(longName));
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    const auto lines = core.PrintLines(EncodeOleDate(2009, 12, 24, 13, 14, 15));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Udskrift af kundeliste fra LY:Duderuvavo 2009. 24-12-2009 13:14:15");
    EXPECT_EQ(lines[1], "Kundenummer    Navn                              Oprettet af  Rettet    ");
    EXPECT_EQ(lines[2], std::string(13, '=') + "  " + std::string(32, '=') + "  " +
                            std::string(11, '=') + "  " + std::string(10, '='));
    EXPECT_EQ(lines[3], "12             Ib                                OP           03-04-2009");
    EXPECT_EQ(lines[4],
              "A-VERY-LONG-NUMBER  " + std::string(40, 'N') + "  OP           03-04-2009");
}

TEST(ProgressGauge, PercentOfTotal) {
    struct Case {
        int value, total, current, gauge;
    };
    const Case cases[] = {
        {50, 200, 0, 25},   {1, 3, 0, 33},      {2, 3, 0, 67},
        {100, 100, 5, 100}, {150, 100, 40, 40},  // above 100: ignored
        {5, 0, 40, 40},                          // no total: nothing changes (no division by zero)
        {5, -2, 40, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercent(c.value, c.total, c.current), c.gauge)
            << c.value << "/" << c.total;
}

TEST(RunNumberDialogRules, ItemsChoiceAndDeleteRule) {
    const std::vector<std::string> items = {"1#Ingen kommentar", "2#Salg", "3#"};
    EXPECT_EQ(RunNumberItemText(items[0]), "      1          Ingen kommentar");
    EXPECT_EQ(RunNumberChoice(items, {2, 0}), "13");
    EXPECT_EQ(RunNumberChoice(items, {1}), "2");
    struct Case {
        const char* digits;
        int count;
        bool refused;
    };
    const Case cases[] = {
        {"1", 3, true}, {"12", 3, true}, {"123", 3, false}, {"23", 3, false}, {"1", 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(RunNumberDeleteRefused(c.digits, c.count), c.refused) << c.digits;
}

}  // namespace
}  // namespace lyro::app::test

namespace lyro::app::test {
namespace {

// A local rebuild while another program holds a customer file past the wait: the box names the
// file as busy with its holder (as the lock file says, when its holder wrote it; after a crash
// the lock file left behind names nobody), the customer keeps its entry, and the
// rebuild's reads and its write together wait once. A list another user writes is waited for
// before it is rewritten (not given up at once), and named busy only after the wait.
TEST_F(CustomerListTest, GenopbygKeepsTheEntryOfAFileAnotherProgramHolds) {
    MakeMasterFile(Data() / "2009" / "1.9D1", "En");
    const std::string two = MakeMasterFile(Data() / "2009" / "2.9D1", "To nyt");
    MakeMasterFile(Data() / "2009" / "3.9D1", "Tre");
    const std::string list = (Data() / "KUNDELST.LST").string();
    WriteList(list, ListEntry("1", "En"), ListEntry("2", "To"), ListEntry("3", "Tre"));
    {
        lyro::testing::OtherProgramLock lock((Data() / "2009" / "2.LCK").string(), "KLM");
        lyro::testing::ListHeldByAnotherUser other(two, 600000);
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ui.Messages.clear();
        RunUserAction([&] { core.RebuildList(); });
        // One wait of the action's budget (the clock's own milliseconds may take a few of it).
        EXPECT_LE(other.total, 5000);
        EXPECT_GE(other.total, 4500);
        EXPECT_EQ(ui.Texts(),
                  (std::vector<std::string>{
                      "Kundefilen " + two +
                      " er i brug af KLM og kan ikke læses nu.\r\nKunden beholder sin plads i "
                      "kundelisten. Genopbyg kundelisten igen, når filen er ledig."}));
        core.LoadList();
        core.FillGrid();
        EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Column(core, 2), (std::vector<std::string>{"En", "To", "Tre"}));
    }

    // After a crash: the lock file still says MKP, but MKP's program is gone and another
    // process holds the file. Nobody is named from a text nobody holds.
    Write(Data() / "2009" / "2.LCK", "MKP\nmkp\n2.9D1\n");
    {
        lyro::testing::ListHeldByAnotherUser other(two, 600000);
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ui.Messages.clear();
        RunUserAction([&] { core.RebuildList(); });
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                                  "Kundefilen " + two +
                                  " er i brug af en anden bruger og kan ikke læses nu.\r\nKunden "
                                  "beholder sin plads i kundelisten. Genopbyg kundelisten igen, "
                                  "når filen er ledig."}));
    }
    fs::remove(Data() / "2009" / "2.LCK");

    // Not listed before: it is listed under its number.
    fs::remove(list);
    {
        lyro::testing::ListHeldByAnotherUser other(two, 600000);
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ui.Messages.clear();
        RunUserAction([&] { core.RebuildList(); });
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_NE(ui.Messages[0].Text.find(" er i brug af "), std::string::npos);
        core.LoadList();
        core.FillGrid();
        EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"1", "2", "3"}));
    }

    // The list written by another user: the rebuild waits for it, and writes once it is free.
    for (const long holdMs : {3000L, 600000L}) {
        SCOPED_TRACE(holdMs);
        WriteList(list, ListEntry("1", "En"));
        const std::string before = Read(list);
        TKundeValgCore core(Args());
        core.PrepareList(kLocalList, 2009, "9");
        ui.Messages.clear();
        long waited = 0;
        {
            lyro::testing::ListHeldByAnotherUser other(list, holdMs);
            RunUserAction([&] { core.RebuildList(); });
            waited = other.total;
        }
        if (holdMs < 5000) {
            EXPECT_GE(waited, holdMs);
            EXPECT_TRUE(ui.Messages.empty()) << ui.Texts().front();
            core.LoadList();
            EXPECT_EQ(core.RowCount(), 3);
        } else {
            EXPECT_LE(waited, 5000);
            EXPECT_GE(waited, 4500);
            EXPECT_EQ(ui.Texts(), (std::vector<std::string>{kKundeListInUseText}));
            EXPECT_EQ(Read(list), before);
        }
    }
}

// The whole list written anew (the rebuild's last step) waits for another user's write of an
// entry like every list write does, rather than giving up at once.
TEST_F(CustomerListTest, TheRebuildsWriteWaitsForAnotherUser) {
    const std::string list = (Data() / "KUNDELST.LST").string();
    WriteList(list, ListEntry("1", "En"));
    TPrvdKundeListObj rebuilt;
    rebuilt.Add(ListEntry("1", "En"));
    rebuilt.Add(ListEntry("2", "To"));
    {
        lyro::testing::ListHeldByAnotherUser other(list, 3000);
        EXPECT_NO_THROW(rebuilt.SaveAllToFile(list, true));
        EXPECT_GE(other.total, 3000);
    }
    TPrvdKundeListObj read;
    ASSERT_TRUE(read.LoadFromFile(list, {}));
    EXPECT_EQ(read.Count(), 2);
    {
        lyro::testing::ListHeldByAnotherUser other(list, 600000);
        EXPECT_THROW(rebuilt.SaveAllToFile(list, true), ESDFileInUse);
        EXPECT_LE(other.total, kPrvdLockWaitMs);
        EXPECT_GE(other.total, kPrvdLockWaitMs * 9 / 10);
    }
}

// The grid shows a sorted view; the list the commands read keeps the order of the file, so a
// row is the customer the grid shows whatever the sort, and a re-sort moves no entry.
TEST_F(CustomerListTest, TheGridSortsAViewNotTheList) {
    WriteList((Data() / "KUNDELST.LST").string(), ListEntry("3", "Cecilie"),
              ListEntry("1", "Anders"), ListEntry("2", "Bente"));
    TKundeValgCore core(Args());
    core.PrepareList(kLocalList, 2009, "9");
    const auto fileOrder = [&] {
        std::vector<std::string> keys;
        for (int i = 0; i < core.List().Count(); ++i)
            keys.push_back(core.List().GetItem(i)->KundeId);
        return keys;
    };
    EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"1", "2", "3"}));
    core.HeaderClicked(102);
    EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(fileOrder(), (std::vector<std::string>{"3", "1", "2"}));
    for (int r = 0; r < core.RowCount(); ++r)
        EXPECT_EQ(core.RowEntry(r)->KundeId, core.CellText(r, 1));
    EXPECT_EQ(core.RowEntry(3), nullptr);
    core.LoadList();
    EXPECT_EQ(Column(core, 1), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(fileOrder(), (std::vector<std::string>{"3", "1", "2"}));
}

}  // namespace
}  // namespace lyro::app::test
