// The start dialog's recent-files list in the registry, the year and folder tests, the panel
// places and recent-file lines, the clock texts, the file history's list and menu items, and
// the history combo's stored values.
#include "app/core/startdialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/filehistory.h"
#include "app/core/testing/fixture.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/util/clock.h"
#include "store/util/strutil.h"

namespace lyro::app::test {
namespace {

using namespace lyro::app::history;

// The start dialog as the list sees it: its year and how often it was refreshed.
struct FakeDialog : TLastUsedHost {
    // Left empty, as in the tests that don't set it, it lets files of every year into the list.
    std::string year;
    int refreshed = 0;
    std::string DialogYear() const override { return year; }
    void RefreshDialog() override { ++refreshed; }
};

class StartDialogRules : public CoreTest {
  protected:
    // The file is really created, because the list passes over names whose file is gone when it
    // loads.
    std::string File(const std::string& name) { return Write(Root() / "data" / "2009" / name); }
    // The value of the start dialog's key; nullopt when missing.
    std::optional<RegValue> Stored(const std::string& name) {
        TRegistry reg;
        // Opened for reading only, so that looking a value up doesn't create the key. A missing
        // key and a missing value give the same answer.
        if (!reg.OpenKeyReadOnly(LastUsedRegKey())) return std::nullopt;
        return reg.GetValue(name);
    }
    FakeDialog dialog;
};

TEST_F(StartDialogRules, RecentListKeepsOneEntryPerFileAndReloadsFileCountEntries) {
    const std::string a = File("A.9D1");
    {
        // The inner scope ends this list's life before the next one is built, so the second can
        // only know what reached the registry.
        TLastUsedObj list(&dialog);
        list.AddFile(a, "");
        list.AddFile(File("B.9D1"), "");
        list.AddFile(a, "");
        // Adding a file that is already listed moves it to the front instead of repeating it: A,
        // B, A leaves A before B.
        ASSERT_EQ(list.Items().size(), 2u);
        EXPECT_EQ(list.Items()[0].FileName, a);
        // The value is in the registry while the list is still alive, so AddFile stores at once
        // and doesn't wait for the list to end.
        EXPECT_EQ(Stored("FileName1")->Data, a);
        // Six different files: all six are stored, five are shown.
        for (const char* n : {"C.9D1", "D.9D1", "E.9D1", "F.9D1"}) list.AddFile(File(n), "");
        EXPECT_EQ(list.Items().size(), 6u);
        // The list may hold more than FileCount entries; the limit of five is applied when the
        // lines are built.
        EXPECT_EQ(BuildLastUsedLines(list, "", "", 0).Lines.size(), 5u);
    }
    EXPECT_TRUE(Stored("FileName6"));
    EXPECT_EQ(Stored("FileCount")->Number, 5);
    // The next run loads five; a file gone meanwhile is skipped.
    std::filesystem::remove(Root() / "data" / "2009" / "F.9D1");
    TLastUsedObj next(&dialog);
    // The stored order is F, E, D, C, A, B. The first five are read and F no longer exists, which
    // leaves four with E in front; B, the sixth, isn't fetched to fill the place.
    ASSERT_EQ(next.Items().size(), 4u);
    EXPECT_EQ(FileNamePart(next.Items()[0].FileName), "E.9D1");
}

TEST_F(StartDialogRules, YearTestRefusesAnotherYearsFile) {
    // The year's last digit is held against the first character of the extension: 2009 goes with
    // .9D1 and refuses .8D1. A name without an extension can't match a year.
    dialog.year = "2009";
    TLastUsedObj list(&dialog);
    // A refused file gives false and leaves the list as it was, so only one entry is counted
    // below.
    EXPECT_FALSE(list.AddFile(File("A.8D1"), ""));
    EXPECT_TRUE(list.AddFile(File("A.9D1"), ""));
    EXPECT_EQ(list.Items().size(), 1u);
    EXPECT_TRUE(PassesYearTest("", "x.8D1"));
    EXPECT_FALSE(PassesYearTest("2009", "noext"));
}

TEST_F(StartDialogRules, FileCountOutsideItsRangeIsRefusedWithTheErrorBox) {
    TLastUsedObj list(&dialog);
    list.AddFile(File("A.9D1"), "");
    // A value outside the range changes nothing: the count stays 5 and the user gets one box with
    // an OK button.
    list.SetFileCount(6);
    EXPECT_EQ(list.FileCount(), 5);
    ASSERT_EQ(ui.Texts(),
              std::vector<std::string>{"\"FileCount\" must be a value between 0 and 5."});
    EXPECT_EQ(ui.Messages[0].Buttons, mbOK);
    EXPECT_TRUE(LastUsedPanelShown(list, kAllVisible));
    // Zero is a legal count and hides the panel, even though the list still holds A.9D1.
    list.SetFileCount(0);
    EXPECT_EQ(list.FileCount(), 0);
    EXPECT_FALSE(LastUsedPanelShown(list, kAllVisible));
    // Two in all: one for the added file and one for the accepted count, which leaves none for the
    // refused 6.
    EXPECT_EQ(dialog.refreshed, 2);
}

TEST_F(StartDialogRules, SavedListRemovesValuesOfFilesGoneAndBeyondTheList) {
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(LastUsedRegKey(), true));
        // Seven values, two more than FileCount, all naming a file that doesn't exist, so that the
        // next save has both kinds of leftovers to clear.
        for (int n = 1; n <= 7; ++n) reg.WriteString("FileName" + std::to_string(n), "/none");
    }
    TLastUsedObj list(&dialog);
    EXPECT_TRUE(list.Items().empty());
    list.AddFile(File("A.9D1"), "Hansen");
    EXPECT_EQ(Stored("FileDesc1")->Data, "Hansen");
    // Numbers 2..5 (not above FileCount) are emptied, 6 and 7 removed.
    EXPECT_EQ(Stored("FileName5")->Data, "");
    EXPECT_FALSE(Stored("FileName6"));
    EXPECT_FALSE(Stored("FileName7"));
    // The description must match as well as the file name, but case and surrounding blanks are
    // ignored, so " hansen " finds "Hansen". The second attempt finds nothing left and returns
    // false.
    EXPECT_TRUE(list.RemoveFile(File("A.9D1"), " hansen "));
    EXPECT_FALSE(list.RemoveFile(File("A.9D1"), "Hansen"));
    // The list can't work without its host, so a null one is refused on construction.
    EXPECT_THROW(TLastUsedObj(nullptr), ELastUsedObjException);
}

TEST(FolderFilter, OnlyYearFoldersOfTheSameDataFolderPass) {
    const std::string filter = "/srv/data/2009";
    const struct {
        const char* file;
        bool passes;
    } cases[] = {
        {"/srv/data/2008/x.9D1", true},     {"/srv/DATA/2009/x.9D1", true},
        {"\\srv\\data\\2007\\x.9D1", true}, {"/srv/andet/2009/x.9D1", false},
        {"/srv/data/x.9D1", false},         {"/srv/data/abc/x.9D1", false},
    };
    // The filter's own year doesn't matter, only the folder above it: 2007 and 2008 pass beside
    // 2009. Case and the kind of slash are ignored, but the file must lie in a folder with a year
    // for a name, so /srv/data/abc fails.
    for (const auto& c : cases) EXPECT_EQ(InFolderFilter(c.file, filter), c.passes) << c.file;
    EXPECT_TRUE(InFolderFilter("/anything/x.9D1", ""));
}

TEST(StartDialogLayout, VisiblePanelsMoveUpInTheirOrder) {
    const auto bits = [](std::initializer_list<TActionKind> kinds) {
        TVisibleObjects v = 0;
        for (TActionKind k : kinds) v |= VisibleBit(k);
        return v;
    };
    const struct {
        TVisibleObjects visible;
        bool lastUsedShown;
        std::array<int, 5> tops;
    } cases[] = {
        {bits({atOpen, atCustomerList}), false, {-1, 15, 79, -1, -1}},
        {kAllVisible, true, {15, 79, 143, 207, -1}},
        {bits({atCreateNew, atLastUsed, atCustom}), true, {15, -1, -1, 79, -1}},
        {bits({atCreateNew, atCustom}), false, {15, -1, -1, -1, 79}},
    };
    // The array has one slot per action kind in a fixed order, whatever order the bits were given
    // in.
    for (const auto& c : cases) EXPECT_EQ(LayoutPanels(c.visible, c.lastUsedShown), c.tops);
}

TEST_F(StartDialogRules, RecentLinesSkipFilesThatFailWithoutTakingAPlace) {
    TLastUsedObj list(&dialog);
    const std::string other = Write(Root() / "andet" / "2009" / "C.9D1");
    // A description of blanks only counts as none, so the line's caption below falls back to the
    // file name.
    list.AddFile(File("A.9D1"), "  ");
    // This file lies outside the data folder and stands between the other two in the list, so a
    // place wasted on it would show as a gap.
    list.AddFile(other, "");
    list.AddFile(File("B.9D1"), "Jens Hansen");
    const auto stamp = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(Root() / "data" / "2009" / "B.9D1", stamp);
    const TLastUsedLines built =
        BuildLastUsedLines(list, "2009", (Root() / "data" / "2009").string(), 100);
    ASSERT_EQ(built.Lines.size(), 2u);
    // Lines start 7 below the given 100 and follow each other at 20, so 107 and 127 stand next to
    // each other although C.9D1 was skipped between them.
    EXPECT_EQ(built.Lines[0].Top, 107);
    EXPECT_EQ(built.Lines[0].Caption, "Jens Hansen");
    EXPECT_EQ(built.Lines[1].Top, 127);
    EXPECT_EQ(built.Lines[1].Caption, "A.9D1");
    EXPECT_EQ(built.Lines[1].Hint, File("A.9D1"));
    EXPECT_EQ(built.CustomTop, 148);
    // The file's time is the moment of the test, so only the form of the date is checked: ten
    // characters with a point after the day.
    EXPECT_EQ(built.Lines[0].DateText.size(), 10u);
    EXPECT_EQ(built.Lines[0].DateText[2], '.');
}

TEST(StartDialogClock, DanishWeekdayDateAndTime) {
    // A Sunday here and a Saturday below cover both ends of the weekday names. The time is padded
    // to two digits but the day of the month isn't, and the blanks at the start of the date and
    // the end of the time belong to the texts.
    const double sunday = EncodeOleDate(2009, 6, 14, 9, 5, 7);
    EXPECT_EQ(ClockDateText(sunday), " Søndag den 14. juni 2009");
    EXPECT_EQ(ClockTimeText(sunday), "09.05.07 ");
    EXPECT_EQ(ClockDateText(EncodeOleDate(2009, 12, 5)), " Lørdag den 5. december 2009");
}

TEST_F(StartDialogRules, ActionObjectsAndCaptionsCheckWhatTheyAreGiven) {
    // A recent-file action needs a file, and one that exists; the constructor refuses both no file
    // and a missing one.
    EXPECT_THROW(TActionObj{atLastUsed}, EActionObjException);
    EXPECT_THROW(TActionObj(atLastUsed, std::make_unique<TFileObj>(TFileObj{"/none", ""})),
                 EActionObjException);
    const TActionObj ok(atLastUsed, std::make_unique<TFileObj>(TFileObj{File("A.9D1"), ""}));
    EXPECT_NO_THROW(CheckLabelAction(&ok));
    TActionObj broken(atOpen);
    // The constructor would refuse this combination, so the field is changed afterwards to reach
    // the check that CheckLabelAction makes by itself.
    broken.Action = atLastUsed;
    EXPECT_THROW(CheckLabelAction(&broken), EActionLabelException);
    EXPECT_TRUE(SameFileObj({" /a/B.9d1 ", "x"}, {"/A/b.9D1", " X "}));

    TCaptionsObj captions;
    int changes = 0;
    captions.OnChange = [&changes](TCaptionId) { ++changes; };
    // Texts are trimmed before they are compared, so the present caption with blanks around it is
    // no change and OnChange isn't called.
    captions.Set(TCaptionId::Caption_Open, "  Åbn eksisterende ");
    EXPECT_EQ(changes, 0);
    captions.Set(TCaptionId::Caption_Open, " Åbn kunde ");
    EXPECT_EQ(captions.Get(TCaptionId::Caption_Open), "Åbn kunde");
    EXPECT_EQ(changes, 1);
}

// --- File history ---

class FileHistoryRules : public CoreTest {};

TEST_F(FileHistoryRules, MenuNumbersExistingFilteredFilesWithoutGaps) {
    const std::string data = (Root() / "data").string();
    const std::string f1 = Write(Root() / "data" / "2009" / "1.9D1");
    const std::string f3 = Write(Root() / "data" / "2008" / "3.9D1");
    const std::string f5 = Write(Root() / "data" / "2009" / "5.9D1");
    // The start dialog's list, read by the file history with SavePath.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(LastUsedRegKey(), true));
        const std::string files[] = {f1, data + "/2009/gone.9D1",
                                     Write(Root() / "andet" / "2009" / "x.9D1"), f3, f5};
        // The second name has no file and the third lies in another data folder, so one is dropped
        // on loading and the other only by the filter.
        for (int n = 1; n <= 5; ++n) reg.WriteString("FileName" + std::to_string(n), files[n - 1]);
    }
    TFileHistoryList history;
    history.SavePath = true;
    history.IniSectionName = "AppStartDialog";
    history.HistoryCount = 5;
    history.Load();
    EXPECT_EQ(history.Files().size(), 4u);  // the missing file is not loaded
    history.SetFolderFilter(data + "/2009");
    const std::vector<THistoryMenuItem> items = history.MenuItems();
    // The folder filter thins out the menu and not the list: four files stay loaded and three are
    // shown.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Caption, "&1  1.9D1");
    EXPECT_EQ(items[1].Caption, "&2  3.9D1");
    EXPECT_EQ(items[2].Caption, "&3  5.9D1");
    // Position counts from 1 in the loaded list, not in the menu: 3.9D1 has menu number 2 but
    // Position 3, because the filtered file stands before it. Use Position, not the caption's
    // number, to find the file.
    EXPECT_EQ(history.FileName(items[1].Position - 1), f3);
    // RemoveFile returns the index the file had, counted from 0, or -1 when it isn't in the list.
    EXPECT_EQ(history.RemoveFile(f3), 2);
    EXPECT_EQ(history.RemoveFile(f3), -1);
}

TEST_F(FileHistoryRules, OwnListIsKeptCutAndStored) {
    const std::string a = Write(Root() / "a.9D1"), b = Write(Root() / "b.9D1"),
                      c = Write(Root() / "c.9D1");
    TFileHistoryList history;
    history.IniSectionName = "Filer";
    history.OwnerName = "fMain";
    history.HistoryCount = 2;
    int rebuilt = 0;
    struct Counting : TFileHistoryList {
        // A local class can't use the variables of the function around it, so the counter is
        // reached through a pointer.
        int* count;
        void RebuildMenu() override {
            ++*count;
            TFileHistoryList::RebuildMenu();
        }
    } counting;
    // This must be set before the first AddFile, since RebuildMenu writes through the pointer.
    counting.count = &rebuilt;
    counting.IniSectionName = "Filer";
    counting.OwnerName = "fMain";
    counting.HistoryCount = 2;
    counting.AddFile(a);
    counting.AddFile(b);
    counting.AddFile(c);
    // With a HistoryCount of 2 the newest two remain, and the oldest, a, falls out.
    EXPECT_EQ(counting.Files(), (std::vector<std::string>{c, b}));
    counting.AddFile(c);  // already first: only the menu is rebuilt
    EXPECT_EQ(counting.Files(), (std::vector<std::string>{c, b}));
    EXPECT_EQ(rebuilt, 4);
    // Five values are asked for and two come back, so nothing is stored beyond the cut list.
    EXPECT_EQ(ReadNumberedValues({ptRegistry, HistoryRegKey("fMain", "Filer"), "", ""}, "File", 5),
              (std::vector<std::string>{c, b}));
    // The second object has the same section and owner, so it reads what the first one stored.
    history.Load();
    EXPECT_EQ(history.Files(), (std::vector<std::string>{c, b}));
    // A removal empties the stored values beyond the list.
    EXPECT_EQ(counting.RemoveFile(c), 0);
    // With c gone, b moves up to the first number. An emptied value isn't returned as an entry.
    EXPECT_EQ(ReadNumberedValues({ptRegistry, HistoryRegKey("fMain", "Filer"), "", ""}, "File", 5),
              (std::vector<std::string>{b}));
}

TEST_F(FileHistoryRules, HistoryTextsAndNumberedValues) {
    std::vector<std::string> items{"Alfa"};
    EXPECT_FALSE(AddHistoryText(items, "   "));
    // Case is ignored when looking for a duplicate, while a new text goes in front with its blanks
    // kept.
    EXPECT_FALSE(AddHistoryText(items, "ALFA"));
    EXPECT_TRUE(AddHistoryText(items, " beta "));
    EXPECT_EQ(items, (std::vector<std::string>{" beta ", "Alfa"}));

    std::vector<std::string> twelve;
    for (int n = 1; n <= 12; ++n) twelve.push_back("v" + std::to_string(n));
    for (const THistoryPlace& place :
         {THistoryPlace{ptRegistry, HistoryRegKey("fForm", "Sec"), "", ""},
          THistoryPlace{ptIniFile, "", "", "Sec"}}) {
        WriteNumberedValues(place, "", twelve);
        // The limit applies to reading alone: all twelve are stored, and asking for twelve brings
        // v12 back, from the registry as well as from the INI file.
        const auto back = ReadNumberedValues(place, "", 10);
        ASSERT_EQ(back.size(), 10u);
        EXPECT_EQ(back.back(), "v10");
        EXPECT_EQ(ReadNumberedValues(place, "", 12).back(), "v12");
    }
    EXPECT_EQ(ReadIniStr(DefaultIniFile(), "Sec", "12", ""), "v12");
}

}  // namespace
}  // namespace lyro::app::test
