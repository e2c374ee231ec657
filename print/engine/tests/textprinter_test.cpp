// Plain text through AssignPrn on the scripted A4 printer (600 dpi) with Courier 12 pt:
// every character 50 px wide, text 100 px high, lines 102 px apart.
#include "print/engine/textprinter.h"

#include <gtest/gtest.h>

#include <optional>

#include "print/engine/kvprint.h"
#include "print/engine/prtglo.h"
#include "print/engine/scriptedprinter.h"
#include "store/util/stringwarnings.h"

namespace lyro {
namespace {

// Ties a file to the printer with the font already set. A test calls Rewrite before it writes and
// Close before it ends, because the file member is destroyed after TearDown has taken the backend
// away.
class TextPrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = std::make_shared<ScriptedPrinterBackend>();
        installedBackend.emplace(backend);
        CanvasFont f;
        f.name = "Courier";
        f.SetSize(12);
        Printer().GetCanvas().SetFont(f);
        AssignPrn(file);
    }
    void TearDown() override {
        installedBackend.reset();
        ResetPrintEngineForTesting();
    }
    std::vector<CanvasCall> Texts() const { return backend->Canvas().CallsOf("TEXTOUT"); }
    // Lines of text per page, counted between the page calls.
    std::vector<int> LinesPerPage() const {
        std::vector<int> pages;
        for (const auto& c : backend->Canvas().Calls()) {
            if (c.op == "STARTPAGE") pages.push_back(0);
            // args[0] is x and args[1] is y. A line counts by its piece at x = 0, so further
            // pieces of the same line are not counted twice, but a line that begins with a tab is
            // not counted at all.
            if (c.op == "TEXTOUT" && c.args[0] == 0) ++pages.back();
        }
        return pages;
    }
    std::shared_ptr<ScriptedPrinterBackend> backend;
    std::optional<ScopedPrinterBackend> installedBackend;
    TPrnTextFile file;
};

TEST_F(TextPrinterTest, ALongLineWrapsAtTheRightEdgeBetweenCharacters) {
    file.Rewrite();
    file.WriteLn(std::string(150, 'x'));
    file.Close();
    const auto texts = Texts();
    std::string all;
    for (const auto& t : texts) all += t.text;
    EXPECT_EQ(all, std::string(150, 'x')) << "nothing lost where the buffer was written out";
    // 4960 px hold 99 characters of 50 px; the 128-byte buffer splits the run once more.
    int firstLine = 0;
    // The pieces at y = 0 are added up, since one line may take several calls. The 51 characters
    // left over fit on the second line, so the last piece lies at 102.
    for (const auto& t : texts)
        if (t.args[1] == 0) firstLine += static_cast<int>(t.text.size());
    EXPECT_EQ(firstLine, 99);
    EXPECT_EQ(texts.back().args[1], 102) << "the rest on the next line";
}

TEST_F(TextPrinterTest, TabsMoveToStopsOfEightAverageWidths) {
    struct Case {
        const char* text;
        int32_t x;
    };
    // A stop lies every 8 x 50 = 400 px. Seven characters end at 350 and move on to 400; eight end
    // exactly on 400, and the tab must then go on to 800 and not stand still.
    for (const Case& k :
         {Case{"a\tb", 400}, Case{"\tb", 400}, Case{"abcdefgh\tb", 800}, Case{"abcdefg\tb", 400}}) {
        backend->Canvas().ClearLog();
        file.Rewrite();
        file.Write(k.text);
        file.Close();
        const auto texts = Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().text, "b") << k.text;
        EXPECT_EQ(texts.back().args[0], k.x) << k.text;
    }
}

TEST_F(TextPrinterTest, TwoHundredLinesMakePagesOf67And67And66) {
    file.Rewrite();
    for (int i = 1; i <= 200; ++i) file.WriteLn("Linje " + std::to_string(i));
    file.Close();
    EXPECT_EQ(LinesPerPage(), (std::vector<int>{67, 67, 66}));
    const auto texts = Texts();
    // One call a line, as these lines are short; the index of a text is therefore its line number
    // less one.
    ASSERT_EQ(texts.size(), 200u);
    EXPECT_EQ(texts[66].args[1], 66 * 102);
    EXPECT_EQ(texts[67].args[1], 0) << "line 68 opens page 2";
    EXPECT_EQ(backend->Canvas().Log().back(), "ENDDOC");
}

TEST_F(TextPrinterTest, FormFeedStartsAPageAndCarriageReturnDoesNothing) {
    file.Rewrite();
    // "ab" ends at 100, where "c" continues after the CR; "d" opens the second page at x = 0. The
    // piece at 100 does not count as a line, so each page has one.
    file.Write("ab\rc\fd");
    file.Close();
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].text, "c");
    EXPECT_EQ(texts[1].args[0], 100) << "CR keeps the position";
    EXPECT_EQ(texts[2].args[0], 0);
    EXPECT_EQ(LinesPerPage(), (std::vector<int>{1, 1}));
}

// Not even one character fits in 4960 px. Each line must still take one, or wrapping would go on
// without using up any text.
TEST_F(TextPrinterTest, AFontWiderThanThePageStillEnds) {
    CanvasFont f = Printer().GetCanvas().Font();
    f.height = -20000;  // one character is 10000 px wide
    Printer().GetCanvas().SetFont(f);
    file.Rewrite();
    file.WriteLn("abc");
    file.Close();
    EXPECT_EQ(Texts().size(), 3u) << "one character a line";
}

LYRO_STRING_FALSE_WARNINGS_OFF
TEST_F(TextPrinterTest, TheBufferNeverSplitsACharacter) {
    // 127 ASCII bytes then "ø" (two bytes): the buffer fills in the middle of the "ø".
    file.Rewrite();
    // 127 + 2 + 1 = 130 bytes, with the first byte of "ø" as number 128.
    file.Write(std::string(127, 'a') + "øz");
    file.Close();
    std::string all;
    for (const auto& t : Texts()) {
        // The first byte of a multi-byte UTF-8 character has both top bits set, so a run ending in
        // one was cut. ASCII gives 0x00 or 0x40 here, and a following byte gives 0x80.
        EXPECT_NE(static_cast<unsigned char>(t.text.back()) & 0xC0, 0xC0)
            << "a run ends inside a character";
        all += t.text;
    }
    EXPECT_EQ(all, std::string(127, 'a') + "øz");
}
LYRO_STRING_FALSE_WARNINGS_ON

TEST_F(TextPrinterTest, FileStatesAndErrors) {
    // Never given to AssignPrn, so opening it fails with 102. The fixture's file is assigned but
    // not open, and writing to it fails with 105.
    TPrnTextFile loose;
    try {
        loose.Rewrite();
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 102);
    }
    try {
        file.Write("x");
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode(), 105);
    }
    // Opened for reading, the printer is at its end at once, and no job is left running after
    // Close.
    file.Reset();
    EXPECT_TRUE(file.Eof());
    file.Close();
    EXPECT_FALSE(Printer().IsPrinting());
    {
        TPrnTextFile scoped;
        AssignPrn(scoped);
        scoped.Rewrite();
        EXPECT_TRUE(Printer().IsPrinting());
    }
    EXPECT_FALSE(Printer().IsPrinting()) << "a file going out of scope ends its job";
}

}  // namespace
}  // namespace lyro
