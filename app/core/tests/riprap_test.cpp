// The fault-log browser's processing: address lines, the two limits, a map written here to the
// linker's layout (line blocks, publics, units, a malformed map), the report, the browser's
// message for a missing log, and a real fault named by the program's own symbols.
#include "app/core/riprap.h"

#include <sstream>

#include "app/core/helppages.h"
#include "app/core/testing/fixture.h"
#include "app/core/testing/map_fixture.h"
#include "store/util/exception.h"

namespace lyro::app::test {
namespace {

using namespace lyro::testing;

// Runs the steps in the order they depend on: the log's addresses first, then the map's line
// blocks, then its publics for what is still open. The publics pass gets a stream of its own
// because the first pass has used up the other. If the line pass fails, the publics are never
// read, so the result still holds one text per address, but empty.
std::vector<std::string> Annotations(TRipReport& r, const std::string& log, const std::string& map,
                                     bool* read = nullptr) {
    std::istringstream l(log), m(map);
    r.CollectAddresses(l);
    bool ok = r.ReadMapLines(m);
    if (ok) {
        std::istringstream m2(map);
        ok = r.ReadMapPublics(m2);
        r.ResolveByPublics();
    }
    if (read) *read = ok;
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.Addresses().size(); ++i) out.push_back(r.Annotation(i));
    return out;
}

TEST(RipReport, AddressLinesAreEightUpperCaseHexDigitsAtTheStart) {
    // FFFFFFFF9 shows that only the first eight characters decide: the ninth is ignored, and the
    // value fills all 32 bits. Seven digits, a leading blank or lower case make the line ordinary
    // text.
    struct Case {
        const char* line;
        bool address;
        std::uint32_t value;
    } cases[] = {{"0001A2B3 x", true, 0x1A2B3},
                 {"0001A2B3", true, 0x1A2B3},
                 {"0001a2b3", false, 0},
                 {"001A2B3", false, 0},
                 {" 0001A2B3", false, 0},
                 {"FFFFFFFF9", true, 0xFFFFFFFF},
                 {"Date/time:15-06-2009", false, 0}};
    for (const Case& c : cases) {
        std::uint32_t a = 0;
        EXPECT_EQ(TRipReport::ParseAddressLine(c.line, a), c.address) << c.line;
        // The value is compared only for address lines; what a rejected line leaves in it is not
        // part of the rule.
        if (c.address) {
            EXPECT_EQ(a, c.value) << c.line;
        }
    }
}

TEST(RipReport, TheLimitsOfAddressesAndUnitsEndTheProcessing) {
    std::string log;
    // The limit is inclusive: 16384 addresses pass, one more throws. Equal addresses are not
    // merged, or these lines would count as one.
    for (int i = 0; i < 16384; ++i) log += "0000ABCD\r\n";
    {
        TRipReport r;
        std::istringstream in(log);
        EXPECT_NO_THROW(r.CollectAddresses(in));
        EXPECT_EQ(r.Addresses().size(), 16384u);
    }
    {
        TRipReport r;
        std::istringstream in(log + "0000ABCD\r\n");
        try {
            r.CollectAddresses(in);
            FAIL();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "RIP file too complex. Split in two or more");
        }
    }
    // 1024 units is the last number accepted, and 1025 must throw.
    for (int units : {1024, 1025}) {
        MapFixture m;
        m.publics = kPublics;
        std::string text = m.Text();
        std::string many;
        // The fixture's map brings two units of its own, so 1024 takes 1022 added ones. They lie
        // 0x10 apart and 0x10 long, so none overlap, and the last start for 1025, 0xC000 + 0x10 *
        // 1022 = 0xFFE0, still fits in four hex digits.
        for (int i = 0; i < units - 2; ++i)
            many += UnitLine("0001", 0xC000 + 0x10 * static_cast<std::uint32_t>(i), 0x10, "CODE",
                             ".text", "(none)", "U" + std::to_string(i)) +
                    "\r\n";
        // The new lines go in before the first unit of segment 0002, which keeps the units of
        // segment 0001 together. The text must match the fixture's line exactly; otherwise find
        // gives npos and insert throws.
        const std::string before = UnitLine("0002", 0, 0x10, "DATA", ".data", "DGROUP", "System");
        text.insert(text.find(before), many);
        TRipReport r;
        std::istringstream in(text);
        if (units == 1024) {
            EXPECT_TRUE(r.ReadMapLines(in));
            EXPECT_EQ(r.Units().size(), 1024u);
        } else {
            try {
                r.ReadMapLines(in);
                FAIL();
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), "Too many units in program");
            }
        }
    }
}

TEST(RipReport, AddressesAreAnnotatedByLineBlocksThenByPublics) {
    MapFixture m;
    m.publics = kPublics;
    m.lineBlocks = {LineNumberBlock()};
    const std::string log =
        "\r\nLyRo09\r\n\r\nFault : Fejl.\r\nDate/time:15-06-2009 14:03:05\r\nStack dump\r\n"
        "----------\r\n"
        "0000A125\r\n"  // in the block: the line of the entry before it
        "0000A110\r\n"  // exactly at an entry: that entry's predecessor range ends there
        "0000A140\r\n"  // at the block's last entry: by publics
        "0000A200\r\n"  // exactly at a public's start: the public before
        "0000D000\r\n"  // in no unit
        "00000008\r\n"  // below every public: a nameless one at 0
        "00000000\r\n"  // address 0 stays open
        "0000A125\r\n";
    TRipReport r;
    bool read = false;
    const auto a = Annotations(r, log, m.Text(), &read);
    EXPECT_TRUE(read);
    // Offsets count from the start of the public found: 0xA140 - 0xA100 = 0x40 and 0xD000 - 0xA200
    // = 0x2E00. A public has to start below the address, so 0xA200 goes to FormCreate with 0x100
    // and not to FormShow with 0. The repeated address keeps an entry of its own, in log order.
    EXPECT_EQ(a, (std::vector<std::string>{
                     "uMain.pas line 123",
                     "uMain.pas line 121",
                     "uMain.TfTreeMain.FormCreate + $00000040",
                     "uMain.TfTreeMain.FormCreate + $00000100",
                     "????.TfTreeMain.FormShow + $00002E00",
                     "System + $00000008",
                     "",
                     "uMain.pas line 123",
                 }));
    ASSERT_EQ(r.Units().size(), 2u);
    EXPECT_EQ(r.Units()[1].name, "uMain");
    EXPECT_EQ(r.Units()[1].start, 0xA000u);

    // The report is made from a second reading of the log, which must have the same address lines
    // as the one collected.
    std::istringstream in(log);
    std::ostringstream out;
    r.WriteReport(in, out);
    const std::string report = out.str();
    EXPECT_NE(report.find("\r\nStack dump\r\n----------\r\n0000A125 (uMain.pas line 123)\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("\r\n00000000\r\n"), std::string::npos) << "no annotation, unchanged";
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'),
              std::count(log.begin(), log.end(), '\n'))
        << "one report line per log line";
}

TEST(RipReport, WithoutLineBlocksEveryAddressGoesByPublics) {
    MapFixture m;
    m.publics = kPublics;
    TRipReport r;
    // A map without line blocks still counts as well formed. 0xA100 is itself the start of
    // FormCreate, so it falls to the public before, SysStart at 0x10: 0xA100 - 0x10 = 0xA0F0.
    EXPECT_EQ(Annotations(r, "0000A11C\r\n0000A100\r\n", m.Text()),
              (std::vector<std::string>{"uMain.TfTreeMain.FormCreate + $0000001C",
                                        "uMain.SysStart + $0000A0F0"}));
}

TEST(RipReport, AMalformedMapStopsTheReadingSilently) {
    MapFixture m;
    m.publics = kPublics;
    m.lineBlocks = {LineNumberBlock()};
    const std::string good = m.Text();
    // The replacement has the same eight-character length, so nothing but the header's wording
    // differs from the good map.
    std::string wrongHeader = good;
    wrongHeader.replace(wrongHeader.find("Detailed"), 8, "Detaljer");
    const std::string cut = good.substr(0, good.find("  Address         Publics by Value"));
    for (const std::string& map : {wrongHeader, cut, std::string("noget helt andet\r\n")}) {
        TRipReport r;
        bool read = true;
        const auto a = Annotations(r, "0000A125\r\n", map, &read);
        EXPECT_FALSE(read);
        // The address is still collected, so there is one entry, and it is empty.
        EXPECT_EQ(a, std::vector<std::string>{""});
    }
}

class BrowserTest : public CoreTest {};

TEST_F(BrowserTest, AMissingLogIsToldAndAReportIsWrittenBesideTheLog) {
    {
        TFaultLogBrowser b(false);
        EXPECT_FALSE(b.Prepare());
    }
    Write(UserDir() / "LyRo09.RIP", "0000A125\r\n");
    MapFixture m;
    m.publics = kPublics;
    m.lineBlocks = {LineNumberBlock()};
    Write(ProgramDir() / "LyRo09.MAP", m.Text());
    TFaultLogBrowser b(false);
    ASSERT_TRUE(b.Prepare());
    // Checked after both calls of Prepare: the single text comes from the first, and the one that
    // found a log added none.
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "Der eksisterer ikke en fejlrapport til programmet",
                          }));
    EXPECT_EQ(ui.Messages[0].Type, mtInformation);
    EXPECT_EQ(ui.Messages[0].Buttons, mbOK);
    // F1 in the box opens the fault log's page.
    EXPECT_EQ(HelpPageOf(ui.Messages[0].HelpContext), "fejlrapport.html");
    std::vector<std::string> captions;
    // The callback hears of each step with the path it works on, and the captions below fix both
    // the order and the paths.
    EXPECT_TRUE(b.Process([&](TFaultLogBrowser::Step s, const std::string& p) {
        captions.push_back(RipStepCaption(s, p));
    }));
    const std::string log = (UserDir() / "LyRo09.RIP").string();
    const std::string doc = (UserDir() / "LyRo09.DOC").string();
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Parsing RIP file " + log,
                            "Parsing MAP file " + (ProgramDir() / "LyRo09.MAP").string(),
                            "Creating DOC file " + doc, "Browsing DOC file " + doc}));
    EXPECT_EQ(Read(doc), "0000A125 (uMain.pas line 123)\r\n");
    EXPECT_EQ(b.LogLineCount(), 1);

    // Beside the program with LookLocal.
    Write(ProgramDir() / "LyRo09.RIP", "x\r\ny\r\n");
    // Both folders hold a log by now, so the paths below prove that the flag decides which is
    // taken. The line count is known after Prepare alone, without Process.
    TFaultLogBrowser local(true);
    ASSERT_TRUE(local.Prepare());
    EXPECT_EQ(local.LogPath(), (ProgramDir() / "LyRo09.RIP").string());
    EXPECT_EQ(local.ReportPath(), (ProgramDir() / "LyRo09.DOC").string());
    EXPECT_EQ(local.LogLineCount(), 2);
}

// Must stay a function of its own: inlined, its address would belong to the test's body, and the
// name looked for in the report would be missing.
[[gnu::noinline]] void RaiseInTestProgram() {
    throw Exception("Ugyldig");
}

// Without a map the running program's own symbols name the addresses; a program file without
// symbols leaves the log as it is.
TEST_F(BrowserTest, WithoutAMapAFaultIsNamedByTheProgramsOwnFunctions) {
    std::string text;
    try {
        // The exception is really thrown, so that its fault text holds addresses from this running
        // program.
        RaiseInTestProgram();
    } catch (const Exception& e) {
        text = e.FaultText();
    }
    ASSERT_FALSE(text.empty());
    Write(UserDir() / "LyRo09.RIP", "\r\nLyRo09\r\n\r\n" + text + "\r\n");
    TFaultLogBrowser b(false);
    ASSERT_TRUE(b.Prepare());
    EXPECT_TRUE(ui.Texts().empty());
    EXPECT_EQ(b.MapPath(), "");
    std::vector<std::string> captions;
    ASSERT_TRUE(b.Process([&](TFaultLogBrowser::Step s, const std::string& p) {
        captions.push_back(RipStepCaption(s, p));
    }));
    ASSERT_EQ(captions.size(), 4u);
    // With no map, the second step reads symbols instead, and the number of steps stays four.
    EXPECT_EQ(captions[1], "Reading symbols of " + b.SymbolsPath());
    const std::string report = Read(UserDir() / "LyRo09.DOC");
    // The first address line: the raising function, with the offset in it.
    const std::size_t first = report.find("----------\r\n") + 12;
    const std::string line = report.substr(first, report.find("\r\n", first) - first);
    EXPECT_NE(line.find(" (lyro::app::test::(anonymous namespace)::RaiseInTestProgram() + $"),
              std::string::npos)
        << report;
    // The annotation begins right after the eight digits, as in 0000A125 (...).
    EXPECT_EQ(line.find(" ("), 8u) << line;

    // A program file without symbols: the log unannotated.
    TRipReport bare;
    std::istringstream log(text), again(text);
    bare.CollectAddresses(log);
    // The log itself is passed as the program file: it has no symbols, reading it must not throw,
    // and the report must equal the fault text byte for byte.
    bare.ResolveBySymbols(ProgramSymbols::Read((UserDir() / "LyRo09.RIP").string()));
    std::ostringstream out;
    bare.WriteReport(again, out);
    EXPECT_EQ(out.str(), text);
}

}  // namespace
}  // namespace lyro::app::test
