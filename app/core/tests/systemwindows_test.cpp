// The rules behind the system windows: the system setup's settings (fallbacks, what OK writes
// and forgets, the paths dialog first), the system information's texts and disk rows, and the
// registry view's model over a seeded registry stand-in.
#include <gtest/gtest.h>

#include "app/core/regdbinfo.h"
#include "app/core/startup.h"
#include "app/core/sysinfo.h"
#include "app/core/syssetup.h"
#include "app/core/testing/fixture.h"
#include "store/settings/regini.h"
#include "store/settings/registry.h"
#include "store/settings/sysini.h"
#include "store/settings/sysregi.h"

namespace lyro::app::test {
namespace {

// --- System setup ---

class SystemSetupTest : public CoreTest {
  protected:
    void FamilyIni(const std::string& lines) {
        // The section line is added here, so callers pass only the settings. Each call replaces
        // the file's earlier content, which the last step of the load test depends on.
        Write(ProgramDir() / "Indstillinger" / "LY.INI", "[Kundeliste]\r\n" + lines);
    }
    static bool Default(const char* name) {
        // The fallback is false, so a missing value reads the same as a stored false.
        return ReadBoolFromRegDB(0, RegDBAppKey("DefaultSetting"), name, false);
    }
};

TEST_F(SystemSetupTest, LoadReadsFallbacksAndTheFamilyIniDecidesTheChoice) {
    // With nothing stored anywhere, each setting is on except HuskValgteUdskrifter.
    TSystemSetupValues v = LoadSystemSetup();
    EXPECT_TRUE(v.ChoiceAllowed && v.BrugKundeliste && v.TastNummer && v.LbNrList && v.HuskTabel &&
                v.VisPapirantal);
    EXPECT_FALSE(v.HuskValgteUdskrifter);
    // The program INI is the fallback of the program's settings.
    WriteIniBool(GetProgramIniName(), "DefaultSetting", "HuskValgteUdskrifter", true);
    WriteIniBool(GetProgramIniName(), "DefaultSetting", "TastNummer", false);
    EXPECT_TRUE(LoadSystemSetup().HuskValgteUdskrifter);
    EXPECT_FALSE(LoadSystemSetup().TastNummer);
    // No choice: the INI's BrugKundeliste alone, whatever the registry says.
    WriteBoolToRegDB(0, CommonRegKey("Kundeliste"), "BrugKundeliste", true);
    FamilyIni("VaelgBrugKundeliste=0\r\nBrugKundeliste=0\r\n");
    v = LoadSystemSetup();
    EXPECT_FALSE(v.ChoiceAllowed);
    EXPECT_FALSE(v.BrugKundeliste);
    // With the choice the registry wins over the INI.
    FamilyIni("BrugKundeliste=0\r\n");
    EXPECT_TRUE(LoadSystemSetup().BrugKundeliste);
}

TEST_F(SystemSetupTest, StoreWritesForgetsReportChoicesAndEditsPathsFirst) {
    // MomsBelob is seeded only to see it removed when the settings are stored. The report choice
    // is put in both the INI file and the registry, since both have to be forgotten.
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "MomsBelob", true);
    WriteIniStr(GetProgramIniName(), "Printvalg", "Rapport1", "1");
    WriteBoolToRegDB(0, RegDBAppKey("Printvalg"), "Rapport1", true);
    const std::string data = (Root() / "data").string();
    fs::create_directories(data);

    // LbNrList and BrugKundeliste aren't set here and keep the structure's default of true, which
    // is what the checks below find stored.
    TSystemSetupValues v;
    v.TastNummer = false;
    v.HuskTabel = false;
    v.VisPapirantal = false;
    v.HuskValgteUdskrifter = true;
    int edits = 0;
    // Starts as true, so the check holds only if the callback really ran and found TastNummer not
    // yet written.
    bool writtenBeforeEdit = true;
    const auto edit = [&] {
        // The callback stands in for the paths dialog: it counts its calls and looks at whether
        // the settings were stored before it.
        ++edits;
        writtenBeforeEdit = RegDBValueExists(0, RegDBAppKey("DefaultSetting"), "TastNummer");
    };
    // The data folder has no "2009": the paths dialog first, then the settings.
    StoreSystemSetup(v, data, edit);
    // The dialog was asked for once, because the customer list is in use and the data folder lacks
    // its year folder.
    EXPECT_EQ(edits, 1);
    EXPECT_FALSE(writtenBeforeEdit);
    EXPECT_FALSE(Default("TastNummer"));
    EXPECT_TRUE(Default("LbNrList"));
    EXPECT_FALSE(Default("HuskTabel"));
    EXPECT_FALSE(Default("VisPapirantal"));
    EXPECT_TRUE(Default("HuskValgteUdskrifter"));
    EXPECT_FALSE(RegDBValueExists(0, RegDBAppKey("DefaultSetting"), "MomsBelob"));
    EXPECT_TRUE(ReadBoolFromRegDB(0, CommonRegKey("Kundeliste"), "BrugKundeliste", false));
    // Remembered: the report choices stay.
    EXPECT_EQ(ReadIniStr(GetProgramIniName(), "Printvalg", "Rapport1", ""), "1");
    EXPECT_TRUE(RegDBKeyExists(0, RegDBAppKey("Printvalg")));

    // Not remembered: forgotten in both places. The folder exists now: no paths dialog; nor
    // with the file dialogs chosen.
    fs::create_directories(Root() / "data" / "2009");
    v.HuskValgteUdskrifter = false;
    StoreSystemSetup(v, data, edit);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(ReadIniStr(GetProgramIniName(), "Printvalg", "Rapport1", ""), "");
    EXPECT_FALSE(RegDBKeyExists(0, RegDBAppKey("Printvalg")));
    // The year folder is taken away again, so that BrugKundeliste being off is the only thing left
    // that can hold the dialog back.
    fs::remove(Root() / "data" / "2009");
    v.BrugKundeliste = false;
    StoreSystemSetup(v, data, edit);
    EXPECT_EQ(edits, 1);
    // The fallback is the opposite of the expected value, so a value that was never written would
    // fail here; the check of CheckFreeDisk below works the same way.
    EXPECT_FALSE(ReadBoolFromRegDB(0, CommonRegKey("Kundeliste"), "BrugKundeliste", true));

    DisableFreeDiskCheck();
    EXPECT_FALSE(ReadBoolFromRegDB(0, RegDBAppKey("DefaultSetting"), "CheckFreeDisk", true));
}

// --- System information ---

TEST(SystemInfo, WindowsVersionNames) {
    struct Case {
        std::uint32_t platform, major, minor;
        const char* csd;
        std::uint8_t product;
        int r2;
        const char* name;
    };
    const std::uint32_t s = VER_PLATFORM_WIN32s, w = VER_PLATFORM_WIN32_WINDOWS,
                        nt = VER_PLATFORM_WIN32_NT;
    const std::uint8_t ws = VER_NT_WORKSTATION, server = 3;
    // The platform is decided before the numbers: 6.1 is Windows 7 or Windows Server 2008 R2
    // depending on the product type, yet the same 6.1 on Linux gives no name. Numbers that aren't
    // known, such as 4.20 and 6.2, also give an empty name, and the service pack text doesn't
    // alter Windows XP's.
    const Case cases[] = {
        {s, 3, 10, "", 0, 0, "Windows 3.1"},
        {w, 4, 0, "", 0, 0, "Windows 95"},
        {w, 4, 0, " B", 0, 0, "Windows 95 OSR2"},
        {w, 4, 0, " C", 0, 0, "Windows 95 OSR2"},
        {w, 4, 0, "B", 0, 0, "Windows 95"},  // the second character counts
        {w, 4, 10, " A", 0, 0, "Windows 98 SE"},
        {w, 4, 10, " B", 0, 0, "Windows 98"},
        {w, 4, 90, "", 0, 0, "Windows Millennium Edition"},
        {w, 4, 20, "", 0, 0, ""},
        {nt, 5, 0, "", ws, 0, "Windows 2000"},
        {nt, 5, 1, "Service Pack 3", ws, 0, "Windows XP"},
        {nt, 5, 2, "", server, 0, "Windows Server 2003"},
        {nt, 5, 2, "", server, 1, "Windows Server 2003 R2"},
        {nt, 6, 0, "", ws, 0, "Windows Vista"},
        {nt, 6, 0, "", server, 0, "Windows Server 2008"},
        {nt, 6, 1, "", ws, 0, "Windows 7"},
        {nt, 6, 1, "", server, 0, "Windows Server 2008 R2"},
        {nt, 6, 2, "", ws, 0, ""},
        {kPlatformLinux, 6, 1, "", ws, 0, ""},
    };
    for (const Case& c : cases) {
        // A new record for each row, so nothing is carried over from the row before.
        TOSVersionInfoEx v;
        v.dwPlatformId = c.platform;
        v.dwMajorVersion = c.major;
        v.dwMinorVersion = c.minor;
        v.szCSDVersion = c.csd;
        v.wProductType = c.product;
        v.SmServerR2 = c.r2;
        EXPECT_EQ(WindowsVersionName(v), c.name) << c.major << "." << c.minor << " " << c.csd;
    }
}

TEST(SystemInfo, TextsOfThePage) {
    // The cut falls after the first comma from the middle on. Counted from 0, the middle of these
    // 18 characters is 9; the comma at 8 lies before it, so the one at 13 is used. The second part
    // starts with two dollar signs where the text has a blank and one.
    EXPECT_EQ(SplitCompilerText("$A+, $B-, $C+, $D-"),
              (std::pair<std::string, std::string>{"$A+, $B-, $C+,", "$$D-"}));
    // The middle itself a comma: cut there.
    EXPECT_EQ(SplitCompilerText("ab,cd").first, "ab,");
    // Without a comma to cut at, the whole text stays in the first part.
    EXPECT_EQ(SplitCompilerText("abcdef"), (std::pair<std::string, std::string>{"abcdef", ""}));
    // The amounts are bytes, shown in units of 1048576 with two decimals and Danish separators.
    EXPECT_EQ(MemoryText(16000.0 * 1048576, 8192.5 * 1048576), "Total 16.000,00 MB (8.192,50 fri)");
    const TMemoryFacts m = ParseMemInfo(
        "MemTotal:       16384000 kB\nMemFree:  10 kB\nMemAvailable:    8192000 kB\n"
        "SwapTotal:       2048 kB\nSwapFree:        1024 kB\n");
    // The file's kB are 1024 bytes: 16384000 / 1024 = 16000 MB. The free amount comes from
    // MemAvailable, 8192000 / 1024 = 8000 MB, and not from the 10 kB of MemFree.
    EXPECT_EQ(MemoryText(m.PhysTotal, m.PhysFree), "Total 16.000,00 MB (8.000,00 fri)");
    EXPECT_EQ(MemoryText(m.SwapTotal, m.SwapFree), "Total 2,00 MB (1,00 fri)");
    // A machine name outside the known ones gives "Ukendt".
    for (auto [machine, text] : {std::pair{"x86_64", "Pentium eller bedre"},
                                 {"i686", "Pentium eller bedre"},
                                 {"i486", "486"},
                                 {"aarch64", "Ukendt"}})
        EXPECT_EQ(CpuText(machine), text);

    TSystemFacts f;
    f.ProgramPath = "/opt/lyro/LyRo09";
    f.ProgramFound = true;
    f.ProgramSize = 12345678;
    f.ProgramTime = "01-02-2009 10:11:12";
    f.OsRead = true;
    // This makes the record a Linux one, which decides the captions of several rows below.
    FillFromKernelRelease("6.8.0-45-generic", f.Os);
    f.PixelsPerInch = 120;
    auto rows = SystemInfoRows(f);
    // The checks below pick rows by their index, so the count is tested first; a row added or
    // moved shifts them.
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[0].second, "LyRo09  12.345.678 bytes,  01-02-2009 10:11:12");
    EXPECT_EQ(rows[1].second, "/opt/lyro/LyRo09");  // Linux paths keep their case
    // On Linux the Windows rows name what they show here.
    EXPECT_EQ(rows[6].first, "INI-bibliotek");
    EXPECT_EQ(rows[7].first, "Delte biblioteker");
    // OsName and KernelRelease are still empty here, so the row falls back to the bare system
    // name.
    EXPECT_EQ(rows[10], (std::pair<std::string, std::string>{"Styresystem", "Linux"}));
    f.OsName = "Debian GNU/Linux 12 (bookworm)";
    f.KernelRelease = "6.8.0-45-generic";
    EXPECT_EQ(SystemInfoRows(f)[10].second,
              "Debian GNU/Linux 12 (bookworm) (kerne 6.8.0-45-generic)");
    // A Windows record keeps the Windows rows.
    TSystemFacts xp = f;
    xp.Os.dwPlatformId = VER_PLATFORM_WIN32_NT;
    xp.Os.dwMajorVersion = 5;
    xp.Os.dwMinorVersion = 1;
    xp.Os.dwBuildNumber = 2600;
    const auto xpRows = SystemInfoRows(xp);
    EXPECT_EQ(xpRows[6].first, "Windows bibliotek");
    EXPECT_EQ(xpRows[10], (std::pair<std::string, std::string>{
                              "Windows version", "Windows XP (version 5.1 build 2600)"}));
    // These are still the rows from before the Windows copy. The quotation marks are part of the
    // caption.
    EXPECT_EQ(rows[14], (std::pair<std::string, std::string>{"\"Pixels pr tomme\"", "120"}));
    EXPECT_EQ(rows[4].second.substr(0, 1), "$");
    // The two flags work separately: without the program the first row shows a question mark, and
    // without the system's version its row is left empty.
    f.ProgramFound = false;
    f.OsRead = false;
    rows = SystemInfoRows(f);
    EXPECT_EQ(rows[0].second, "?");
    EXPECT_EQ(rows[10].second, "");
    // The kernel gives the build as its third number; a short release leaves it 0.
    TOSVersionInfoEx v;
    FillFromKernelRelease("5.15", v);
    // One number checks both parts: 5 x 100 + 15 = 515.
    EXPECT_EQ(v.dwMajorVersion * 100 + v.dwMinorVersion, 515u);
    EXPECT_EQ(v.dwBuildNumber, 0u);
    // The record is used again, so this also shows that an earlier build number is replaced.
    FillFromKernelRelease("4.19.123", v);
    EXPECT_EQ(v.dwBuildNumber, 123u);
}

// The distribution's name as /etc/os-release gives it, quoted or not.
TEST(SystemInfo, OsReleaseName) {
    struct Case {
        const char* text;
        const char* name;
    };
    // PRETTY_NAME is used when present; otherwise NAME and VERSION are joined with a blank. Single
    // and double quotes are both stripped and escaped quotes restored, and a text with neither
    // name gives an empty result.
    for (const Case& c : {
             Case{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n",
                  "Debian GNU/Linux 12 (bookworm)"},
             Case{"NAME=Fedora\nVERSION='39 (Workstation)'\n", "Fedora 39 (Workstation)"},
             Case{"# comment\nPRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
             Case{"ID=arch\n", ""},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OsReleaseName(c.text), c.name);
    }
}

TEST(SystemInfo, DiskRowsFromTheMountTable) {
    // Ten mounts give eight rows: proc and sysfs are left out. The table writes a blank in a path
    // as the octal escape \040, and the row must show it as a blank again.
    const std::string mounts =
        "/dev/sda2 / ext4 rw,relatime 0 0\n"
        "proc /proc proc rw 0 0\n"
        "sysfs /sys sysfs rw 0 0\n"
        "//server/kunder /mnt/kunder\\040data cifs rw 0 0\n"
        "srv:/export /mnt/nfs nfs4 rw 0 0\n"
        "tmpfs /run tmpfs rw 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
        "/dev/sdb1 /media/usb vfat rw 0 0\n"
        "/dev/sdc1 /run/media/ole/stick exfat rw 0 0\n"
        "/dev/sda3 /broken ext4 rw 0 0\n";
    const auto free = [](const std::string& point, double& bytes) {
        // Returning false stands for a file system that can't be asked. Its row is still listed,
        // with "Ukendt" for the free space.
        if (point == "/broken" || point == "/mnt/nfs") return false;
        // 5.5 x 1024 = 5632 MB for the root, while 100.9 MB shows that the number is cut and not
        // rounded, since 100 is expected.
        bytes = point == "/" ? 5.5 * 1048576 * 1024 : 100.9 * 1048576;
        return true;
    };
    const std::vector<TDiskRow> rows = DiskRows(mounts, free);
    struct Want {
        const char *vol, *fs, *free, *net, *alias;
    };
    // Free space appears only for fixed and remote disks. The others show a dash, although the
    // function above would have given an amount for them. The alias is the mount's source and is
    // filled in for remote disks alone.
    const Want want[] = {
        {"/", "FIXED", "5632 MB", "Nej", ""},
        {"/mnt/kunder data", "REMOTE", "100 MB", "Ja", "//server/kunder"},
        {"/mnt/nfs", "REMOTE", "Ukendt", "Ja", "srv:/export"},
        {"/run", "RAM-DISK", "-", "Nej", ""},
        {"/media/cdrom", "CD-ROM", "-", "Nej", ""},
        {"/media/usb", "REMOVABLE", "-", "Nej", ""},
        {"/run/media/ole/stick", "REMOVABLE", "-", "Nej", ""},
        {"/broken", "FIXED", "Ukendt", "Nej", ""},
    };
    // Stops the test on a difference, since the loop uses the same index for both tables.
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].vol);
        EXPECT_EQ(rows[i].Vol, want[i].vol);
        EXPECT_EQ(rows[i].FileSystem, want[i].fs);
        EXPECT_EQ(rows[i].Free, want[i].free);
        EXPECT_EQ(rows[i].Net, want[i].net);
        EXPECT_EQ(rows[i].Alias, want[i].alias);
    }
}

// --- Registry view ---

class RegistryViewTest : public CoreTest {
  protected:
    static void Key(RegHive hive, const std::string& key) {
        TRegistry reg(hive);
        // Opening with creation allowed is what makes the key; the levels missing above it come
        // with it.
        ASSERT_TRUE(reg.OpenKey(std::string(kMakerKey) + "\\" + key, true));
    }
    static void Value(const std::string& key, const std::string& name, const std::string& text) {
        // A root of 0 means the current user here: the values written this way turn up below
        // HKEY_CURRENT_USER in the tree.
        WriteStrToRegDB(0, std::string(kMakerKey) + "\\" + key, name, text);
    }
    // The tree as lines, two blanks per level.
    static void Dump(const TRegTreeNode& n, int depth, std::string& out) {
        out += std::string(2 * depth, ' ') + n.Text + "\n";
        for (const auto& c : n.Children) Dump(*c, depth + 1, out);
    }
    static std::string Dump(const TRegTree& tree) {
        std::string out;
        for (const auto& t : tree.Tops) Dump(*t, 0, out);
        return out;
    }
};

TEST_F(RegistryViewTest, EmptyRegistryGivesNoTree) {
    TRegDBKeyList list = DefaultRegDBKeys();
    ASSERT_EQ(list.size(), 3u);
    // BuildRegTree also changes the list it is given: pattern entries are replaced by the keys
    // they match, so with an empty registry nothing remains.
    EXPECT_TRUE(BuildRegTree(list).Tops.empty());
    EXPECT_TRUE(list.empty());  // the expansion found nothing
    TRegDBKeyList none;
    const TRegTree tree = BuildRegTree(none);
    EXPECT_TRUE(tree.Tops.empty());
    // -1 says that no node is selected, since there is none; with a tree the first top is
    // selected.
    EXPECT_EQ(tree.Selected, -1);
}

TEST_F(RegistryViewTest, TreeOfTheFamilyKeys) {
    Value("LY:Duderuvavo 2009\\DefaultSetting", "HuskTabel", "1");
    Key(RegHive::CurrentUser, "LY:Duderuvavo 2009\\DialogPos\\fKunde");
    // A deeper key named as a top child: left out with its subkeys.
    Key(RegHive::CurrentUser, "LY:Duderuvavo 2009\\Gammel\\Fælles indstillinger\\Under");
    Value("Fælles indstillinger\\Kundeliste", "BrugKundeliste", "x");
    // Lower-case "ly": no match for "LY*"; "Andet": matches no pattern.
    Key(RegHive::CurrentUser, "lyskat\\X");
    Key(RegHive::CurrentUser, "Andet");
    {
        TRegistry reg(RegHive::CurrentUser);
        ASSERT_TRUE(reg.OpenKey(std::string(kMakerKey) + "\\LY:Duderuvavo 2009", true));
        // The length is given because the text has zero bytes in it, and without it the string
        // would end at the first one.
        reg.WriteBinaryData("Raw", std::string("\x41\x00\x42\x00", 4));
        reg.WriteInteger("Tal", -12);
    }
    // The same key name in the other hive, which the tree must not show a second time.
    Key(RegHive::LocalMachine, "LY:Duderuvavo 2009");
    TRegDBKeyList list = DefaultRegDBKeys();
    // An exact key of the other hive; it repeats a top child's name and is left out.
    AddRegDBKey(list, HKEY_LOCAL_MACHINE, std::string(kMakerKey) + "\\LY:Duderuvavo 2009", true);
    const TRegTree tree = BuildRegTree(list);
    // Gammel stays although its only subkey is left out, because the rule drops the node with the
    // repeated name and what lies below it, not its parent. HKEY_LOCAL_MACHINE gets no top of its
    // own, as its one entry was a repeat.
    EXPECT_EQ(Dump(tree),
              "Tavlund Informatik (HKEY_CURRENT_USER)\n"
              "  Fælles indstillinger\n"
              "    Kundeliste\n"
              "  LY:Duderuvavo 2009\n"
              "    DefaultSetting\n"
              "    DialogPos\n"
              "      fKunde\n"
              "    Gammel\n");
    EXPECT_EQ(tree.Selected, 0);
    // Three default entries and the added one go in, and three come out, so the size must not be
    // read as the number of entries given.
    EXPECT_EQ(list.size(), 3u);  // the expansion took the pattern entries' place
    // Entries are filed under the hive's name and the full path, which keeps equal paths in
    // different hives apart.
    EXPECT_TRUE(list.count("HKEY_CURRENT_USER\\Software\\Tavlund Informatik\\LY:Duderuvavo 2009"));

    // Child 1 is the second one, after Fælles indstillinger. Only values lying directly in the key
    // are counted, so HuskTabel, one level down, isn't among the two.
    const TRegDBObj& ly = *tree.Tops[0]->Children[1]->Data;
    ASSERT_EQ(ly.ValueCount(), 2);
    // Collected by name, so the check doesn't depend on the order in which the registry lists the
    // values.
    std::map<std::string, std::string> values;
    for (int i = 0; i < ly.ValueCount(); ++i)
        values[ly.GetValueObj(i).Name] = ly.GetValueObj(i).Text;
    // The zero bytes of the binary value don't appear in its text.
    EXPECT_EQ(values["Raw"], "AB");
    EXPECT_EQ(values["Tal"], "-12");
    EXPECT_EQ(RegValueTip("x", "y"), "Navn  : x\r\nVærdi : y");
}

TEST_F(RegistryViewTest, ModelErrors) {
    // Turns the exception into its text. A call that doesn't throw gives a text that matches none
    // of the expected messages, so it fails as well.
    const auto message = [](auto&& f) {
        try {
            f();
        } catch (const ERegDBException& e) {
            return e.Message();
        }
        return std::string("no exception");
    };
    EXPECT_EQ(RegDBRootToString(HKEY_CLASSES_ROOT), "HKEY_CLASSES_ROOT");
    EXPECT_EQ(RegDBRootToString(HKEY_DYN_DATA), "HKEY_DYN_DATA");
    // The root is printed as an unsigned decimal number: 0x80000007 is 2147483655, one above
    // HKEY_DYN_DATA.
    EXPECT_EQ(message([] { RegDBRootToString(0x80000007u); }),
              "RegDBRootToString: Root invalid (2147483655)");
    EXPECT_EQ(message([] { RegDBRootToString(5); }), "RegDBRootToString: Root invalid (5)");
    TRegDBObj obj(HKEY_CURRENT_USER, "k", false);
    // The object takes over ownership of the value that is added.
    obj.AddValueObj(std::make_unique<TRegDBValueObj>("a", "1"));
    EXPECT_EQ(obj.GetValueObj(0).Text, "1");
    // With one value, index 1 is the first beyond the end; a negative index is caught too and is
    // named with its sign.
    EXPECT_EQ(message([&] { obj.GetValueObj(1); }),
              "TRegDBObj.GetValueObj: Index out of bounds (1)");
    EXPECT_EQ(message([&] { obj.GetValueObj(-1); }),
              "TRegDBObj.GetValueObj: Index out of bounds (-1)");
    TRegDBKeyList list;
    // HKEY_USERS is a real root and adding it raises nothing; the refusal comes when the tree is
    // built, again with the number, 0x80000003, in decimal.
    AddRegDBKey(list, HKEY_USERS, "Software", false);
    EXPECT_EQ(message([&] { BuildRegTree(list); }),
              "TfRegDBInfo.BuildTreeView: Root invalid (2147483651)");
}

}  // namespace
}  // namespace lyro::app::test
