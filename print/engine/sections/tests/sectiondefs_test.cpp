// The section layer's definitions and lists: filling the per-cell lists, the failures with
// their messages (each leaving the component as it was), the five lists, page ends and the
// balance of protected blocks.
#include <gtest/gtest.h>

#include "print/engine/sections/hiprintnt.h"

namespace lyro {
namespace {

// Gives "Class: message" for an Exception and an empty string when nothing is thrown, so a
// comparison with an expected message also fails if the call succeeds. An exception of another
// kind passes through to the test framework.
std::string ClassAndMessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
    return "";
}

// DefineSection with every list given as one value unless a test sets it.
struct DefArgs {
    // One entry per list is enough for any number of cells above zero, because the last entry
    // repeats, so a test sets only the lists it is about.
    std::vector<double> widths{2.0};
    std::vector<std::uint8_t> justs{0};
    std::vector<TFontData> fonts{TFontData{}};
    std::vector<bool> autoWidth{false};
    std::vector<std::int32_t> top{1}, bot{1}, left{1}, right{1};
    TSectionDef& Define(THiPrintNT& h, const std::string& name, std::uint8_t cells,
                        double height = 0) const {
        return h.DefineSection(name, cells, height, widths, justs, fonts, autoWidth, top, bot, left,
                               right);
    }
};

TEST(SectionDefs, CellsTakeTheirEntryOrTheListsLastValue) {
    THiPrintNT h;
    DefArgs a;
    a.widths = {3.0};
    // Two entries for three cells: the first two cells take 2 and 1, and the third repeats the
    // last value, giving 2, 1, 1.
    a.justs = {2, 1};
    a.top = {};  // an empty list keeps the new-cell value
    TFontData bold;
    bold.Name = "Arial";
    bold.Style = TFontData::fsBold;
    a.fonts = {bold};
    const TSectionDef& d = a.Define(h, "Rk", 3, 0.5);
    EXPECT_EQ(d.CellCount(), 3);
    EXPECT_EQ(d.Height, 0.5);
    EXPECT_EQ(d.Widths, (std::vector<double>{3.0, 3.0, 3.0}));
    EXPECT_EQ(d.CellJusts, (std::vector<std::uint8_t>{2, 1, 1}));
    EXPECT_EQ(d.TopLines, (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(d.Fonts[2].Name, "Arial");
    // The lists DefineSection does not take keep the new-cell values.
    EXPECT_EQ(d.Wraps, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(d.Clips, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(d.Shades[0], 0x00FFFFFF);
    EXPECT_EQ(d.LeftMargins[1], 0.1);
    // DefineSection takes no gap list; the zeros are the ones the TSectionDef constructor filled
    // in, one per cell.
    EXPECT_EQ(d.DoubleLineGaps, (std::vector<double>{0, 0, 0}));
    // A definition built directly starts with a height of 20, whereas DefineSection replaces that
    // with the height it is given, 0.5 above.
    EXPECT_EQ(TSectionDef("x", 2).Height, 20.0) << "only created, not yet defined";
}

TEST(SectionDefs, ATooLongListIsNamedInListOrder) {
    struct Case {
        const char* list;
        std::function<void(DefArgs&)> lengthen;
    };
    // Several cases lengthen a second list that comes later in the order, such as the top lines
    // beside the widths. The message must then name the earlier list, which pins the order of the
    // checks.
    const std::vector<Case> cases = {
        {"Widths",
         [](DefArgs& a) {
             a.widths = {1, 2, 3};
             a.top = {1, 1, 1};
         }},
        {"CellJusts",
         [](DefArgs& a) {
             a.justs = {0, 0, 0};
             a.fonts.resize(3);
         }},
        {"Fonts",
         [](DefArgs& a) {
             a.fonts.resize(3);
             a.autoWidth = {true, true, true};
         }},
        {"AutoWidth",
         [](DefArgs& a) {
             a.autoWidth = {true, true, true};
         }},
        {"TopLines",
         [](DefArgs& a) {
             a.top = {1, 1, 1};
             a.right = {1, 1, 1};
         }},
        {"BotLines",
         [](DefArgs& a) {
             a.bot = {1, 1, 1};
         }},
        {"LeftLines",
         [](DefArgs& a) {
             a.left = {1, 1, 1};
         }},
        {"RightLines",
         [](DefArgs& a) {
             a.right = {1, 1, 1};
         }},
    };
    for (const Case& k : cases) {
        THiPrintNT h;
        DefArgs a;
        k.lengthen(a);
        // Each lengthened list has three entries against two cells, one too many.
        EXPECT_EQ(ClassAndMessageOf([&] { a.Define(h, "Række", 2); }),
                  std::string("EHiPrintNT: Der er angivet for mange ") + k.list +
                      " i definitionen af sektion \"Række\"")
            << k.list;
        // The definition must not be left behind half filled, or a second attempt under the same
        // name would meet the duplicate error.
        EXPECT_TRUE(h.SectionDefs().empty());
    }
}

TEST(SectionDefs, NamesCompareWithoutRegardToTheCaseOfAToZ) {
    THiPrintNT h;
    DefArgs a;
    TSectionDef& d = a.Define(h, "Sum", 1);
    // Comparing addresses shows that the lookup returns the stored definition itself and not a
    // copy, so a caller can change it through the pointer.
    EXPECT_EQ(h.FindSectionDef("SUM"), &d);
    EXPECT_EQ(h.FindSectionDef("sUm"), &d);
    // The duplicate check folds case like the lookup does, yet the message repeats the name as the
    // caller wrote it, "sUM" and not the stored "Sum".
    EXPECT_EQ(ClassAndMessageOf([&] { a.Define(h, "sUM", 1); }),
              "EHiPrintNT: Der findes allerede en sektions-definition med navnet \"sUM\"");
    a.Define(h, "Æble", 1);
    EXPECT_EQ(h.FindSectionDef("æble"), nullptr) << "only a to z fold";
    EXPECT_EQ(h.SectionDefs().size(), 2u);
}

TEST(SectionDefs, CellOptionsAreCheckedWholeBeforeAnyChange) {
    THiPrintNT h;
    DefArgs a;
    const TSectionDef& d = a.Define(h, "Linie", 2);
    // The name is looked up without regard to case, and short lists repeat their last value: one
    // shade serves both cells, while the two right margins go to one cell each.
    h.SetSectionCellOptionsFull("linie", {true}, {false, true}, {0x111111}, {0.2}, {0.3, 0.4},
                                {0.05});
    EXPECT_EQ(d.Wraps, (std::vector<bool>{true, true}));
    EXPECT_EQ(d.Clips, (std::vector<bool>{false, true}));
    EXPECT_EQ(d.Shades, (std::vector<std::int32_t>{0x111111, 0x111111}));
    EXPECT_EQ(d.RightMargins, (std::vector<double>{0.3, 0.4}));
    EXPECT_EQ(d.DoubleLineGaps, (std::vector<double>{0.05, 0.05}));

    // A list longer than the cells: the list-index error, and nothing changed (the margins
    // come before the too-long gap list).
    EXPECT_EQ(
        ClassAndMessageOf([&] {
            // Only the gap list is too long, with three entries for two cells, and the error gives
            // the index 2 of the first entry without a cell. The other lists are valid and come
            // earlier, so writing them before checking the gaps would leave changes behind.
            h.SetSectionCellOptionsFull("Linie", {false}, {false}, {0}, {0.9}, {0.9}, {1, 2, 3});
        }),
        "EListError: List index out of bounds (2)");
    EXPECT_EQ(d.Wraps, (std::vector<bool>{true, true}));
    EXPECT_EQ(d.LeftMargins, (std::vector<double>{0.2, 0.2}));

    // Empty lists keep what the cells hold; an empty gap list sets every gap to 0.
    h.SetSectionCellOptionsFull("Linie", {}, {}, {}, {}, {}, {});
    EXPECT_EQ(d.Wraps, (std::vector<bool>{true, true}));
    EXPECT_EQ(d.DoubleLineGaps, (std::vector<double>{0, 0}));
    // Sets a gap other than 0 first, so that the zeros expected after the short form can only come
    // from that call.
    h.SetSectionCellOptionsFull("Linie", {}, {}, {}, {}, {}, {0.07});
    h.SetSectionCellOptions("Linie", {}, {}, {}, {}, {});
    EXPECT_EQ(d.DoubleLineGaps, (std::vector<double>{0, 0}))
        << "the short form sets no second rule";

    // This message shows the name in upper case, UKENDT for "Ukendt", while the one from
    // AddSection keeps the name as it was passed.
    EXPECT_EQ(ClassAndMessageOf(
                  [&] { h.SetSectionCellOptions("Ukendt", {true}, {true}, {0}, {0}, {0}); }),
              "EHiPrintNT: Ugyldigt sektionsdefinitionsnavn: UKENDT");
}

TEST(SectionLists, AddSectionFillsTextsAndPutsABlankBeforeTheFirstBodyRow) {
    THiPrintNT h;
    DefArgs().Define(h, "Tre", 3);
    EXPECT_EQ(ClassAndMessageOf([&] { h.AddSection(SectType::Body, "Fire", {"a"}); }),
              "EHiPrintNT: Ugyldigt sektionsdefinitionsnavn: Fire");
    // Four texts for three cells. The message lists the texts with a space after each one, the
    // last included, hence the space before the closing parenthesis.
    EXPECT_EQ(ClassAndMessageOf([&] {
                  h.AddSection(SectType::Body, "Tre", {"a", "b", "c", "d"});
              }),
              "EHiPrintNT: Der er angivet for mange celletekster (a b c d )");
    EXPECT_TRUE(h.Body().empty()) << "a failed add adds nothing";

    TSection* s = h.AddSection(SectType::Body, "tre", {"a"});
    ASSERT_NE(s, nullptr);
    // The section keeps the name as the caller wrote it and not the spelling of the definition
    // "Tre", so code that resolves DefName later must ignore case as well.
    EXPECT_EQ(s->DefName, "tre");
    // Cells without a text are filled with a run of spaces rather than an empty string, so Texts
    // has one entry per cell.
    EXPECT_EQ(s->Texts, (std::vector<std::string>{"a", "               ", "               "}));
    // The list was empty, so the first row brings a blank of height 0.01 ahead of it, and the row
    // itself stands at index 1.
    ASSERT_EQ(h.Body().size(), 2u);
    const auto* blank = dynamic_cast<const TBlankSection*>(h.Body()[0].get());
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Height, 0.01);
    EXPECT_EQ(h.Body()[1].get(), s);

    THiPrintNT g;
    g.AddBlankSection(SectType::Body, 0.5);
    EXPECT_EQ(g.Body().size(), 1u) << "a blank section gets no blank before it";
}

TEST(SectionLists, EachTypeHasItsListAndTypesAboveFiveAddNothing) {
    THiPrintNT h;
    DefArgs().Define(h, "R", 1);
    for (std::uint8_t t = 0; t <= 5; ++t)
        h.AddSection(static_cast<SectType>(t), "R", {std::to_string(t)});
    EXPECT_EQ(h.PageHeader().size(), 1u);
    // Types 1 and 2 share the body list, so it holds the leading blank and two rows. They differ
    // only in HeadRow, which type 2 sets.
    EXPECT_EQ(h.Body().size(), 3u) << "types 1 and 2 after the leading blank";
    EXPECT_EQ(h.PageFooter().size(), 1u);
    EXPECT_EQ(h.FormHeader().size(), 1u);
    EXPECT_EQ(h.FormFooter().size(), 1u);
    EXPECT_FALSE(h.Body()[1]->HeadRow);
    EXPECT_TRUE(h.Body()[2]->HeadRow);
    // A type above 5 gives a null pointer and no exception, so a caller that casts a number to
    // SectType has to test the result.
    EXPECT_EQ(h.AddSection(static_cast<SectType>(6), "R", {"x"}), nullptr);
    EXPECT_EQ(h.AddBlankSection(static_cast<SectType>(9), 1.0), nullptr);
    const std::size_t total = h.PageHeader().size() + h.Body().size() + h.PageFooter().size() +
                              h.FormHeader().size() + h.FormFooter().size();
    // One entry in each of the four header and footer lists plus three in the body makes 7, so the
    // two calls with unknown types have left no trace.
    EXPECT_EQ(total, 7u);
}

TEST(SectionLists, NewPageMarksTheLastBodySection) {
    THiPrintNT h;
    // With an empty body there is no section to carry the page end, so NewPage adds a blank of
    // height 0.1 and marks that one.
    TSectionBase* s = h.NewPage();
    ASSERT_EQ(h.Body().size(), 1u);
    EXPECT_EQ(s, h.Body()[0].get());
    EXPECT_EQ(dynamic_cast<TBlankSection*>(s)->Height, 0.1);
    EXPECT_TRUE(s->PageEnd);
    DefArgs().Define(h, "R", 1);
    TSection* r = h.AddSection(SectType::Body, "R", {"x"});
    // With a body section in place nothing is added: the last section itself is marked and
    // returned.
    EXPECT_EQ(h.NewPage(), r);
    EXPECT_TRUE(r->PageEnd);
}

TEST(SectionLists, BlockMarksTravelWithTheNextBodySectionAndStopsNeverOutnumberStarts) {
    THiPrintNT h;
    DefArgs().Define(h, "R", 1);
    // Were this stop kept, the stops would run ahead of the starts and the first body section
    // would close a block that nobody opened.
    h.StopBlockProtect();
    EXPECT_TRUE(h.PendingMarks().empty()) << "a stop without an open block is ignored";
    h.StartBlockProtect();
    h.StartBlockProtect();
    h.AddSection(SectType::FormHeader, "R", {"form header"});
    EXPECT_EQ(h.PendingMarks().size(), 2u) << "only body sections take the marks";
    TSection* first = h.AddSection(SectType::Body, "R", {"a"});
    // A 1 stands for a start and a 0 for a stop. Both pending starts move to the first real body
    // section, in the order they were made.
    EXPECT_EQ(first->BlockMarks, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_TRUE(h.Body()[0]->BlockMarks.empty()) << "the leading blank takes none";
    h.StopBlockProtect();
    h.StopBlockProtect();
    // The third stop has no start left to match, so it is dropped and the counts stay at 2 and 2.
    h.StopBlockProtect();
    EXPECT_EQ(h.BlockStarts(), 2);
    EXPECT_EQ(h.BlockStops(), 2);
    // A blank section and a heading row count as body sections too, so this one takes the two
    // waiting stops.
    TBlankSection* b = h.AddBlankSection(SectType::BodyHeadRow, 0.2);
    EXPECT_EQ(b->BlockMarks, (std::vector<std::uint8_t>{0, 0}));
    EXPECT_TRUE(b->HeadRow);

    // Leaves a start waiting, so that ClearBody has to drop the pending marks and reset both
    // counts along with the sections. Otherwise the next body would begin inside an open block.
    h.StartBlockProtect();
    h.ClearBody();
    EXPECT_TRUE(h.Body().empty());
    EXPECT_TRUE(h.PendingMarks().empty());
    EXPECT_EQ(h.BlockStarts(), 0);
    EXPECT_EQ(h.BlockStops(), 0);
}

TEST(SectionLists, ClearsAndCopies) {
    THiPrintNT h;
    EXPECT_EQ(h.Version(), "0.91");
    // Setting the version has no effect: the getter goes on giving the fixed text.
    h.SetVersion("2.0");
    EXPECT_EQ(h.Version(), "0.91");
    DefArgs().Define(h, "R", 2);
    for (SectType t : {SectType::PageHeader, SectType::Body, SectType::PageFooter,
                       SectType::FormHeader, SectType::FormFooter})
        h.AddSection(t, "R", {"x"});
    h.ClearPageHeader();
    h.ClearPageFooter();
    h.ClearFormHeader();
    h.ClearFormFooter();
    h.ClearSectionDefs();
    EXPECT_TRUE(h.PageHeader().empty() && h.PageFooter().empty() && h.FormHeader().empty() &&
                h.FormFooter().empty() && h.SectionDefs().empty());
    // The four other clears and the removal of the definitions leave the body alone: the leading
    // blank and the row are still there, although the definition "R" that the row names is gone.
    EXPECT_EQ(h.Body().size(), 2u);

    TSection s;
    s.DefName = "R";
    s.Texts = {"a", "b"};
    s.BlockMarks = {1};
    s.PageEnd = true;
    // The copy comes back as a TSection with the values of its base class, the block marks and the
    // page end, carried along.
    auto c = CloneAs(s);
    EXPECT_EQ(c->GetId(), 3030);
    EXPECT_EQ(c->Texts, s.Texts);
    EXPECT_EQ(c->BlockMarks, s.BlockMarks);
    EXPECT_TRUE(c->PageEnd);
    TSectionDef d("D", 2);
    d.Fonts[1].Name = "Arial";
    // One gap for two cells is a valid state, and the copy must keep the list at that length
    // instead of filling it up.
    d.DoubleLineGaps = {0.5};
    auto dc = CloneAs(d);
    EXPECT_EQ(dc->GetId(), 3010);
    EXPECT_EQ(dc->CellCount(), 2);
    EXPECT_EQ(dc->Fonts[1].Name, "Arial");
    EXPECT_EQ(dc->DoubleLineGaps, d.DoubleLineGaps);
    TBlankSection b;
    b.Height = 0.3;
    EXPECT_EQ(CloneAs(b)->Height, 0.3);
    EXPECT_EQ(b.GetId(), 3040);
    EXPECT_EQ(TSectionBase().GetId(), 3020);
}

}  // namespace
}  // namespace lyro

namespace lyro {
namespace {

// A definition by named cells holds, cell for cell, what the list form and the cell options
// give for the same values.
TEST(SectionDefs, NamedCellsGiveTheDefinitionTheListsGive) {
    // The two cells differ in font and in nearly every other value, so an entry put in the wrong
    // cell or the wrong list makes the final comparison fail.
    TFontData arial;
    arial.Name = "Arial";
    arial.Style = TFontData::fsBold;
    TFontData times;
    times.Name = "Times New Roman";
    THiPrintNT byLists;
    byLists.DefineSection("Linie", 2, 0.6, {8.0, 3.0}, {0, 2}, {arial, times}, {true, false},
                          {1, 0}, {2, 0}, {3, 0}, {4, 0});
    // DefineSection in its list form takes no wraps, clips, shades, margins or gaps, so a second
    // call has to supply them before the two definitions can be equal.
    byLists.SetSectionCellOptionsFull("Linie", {true, false}, {false, true}, {0x111111, 0x222222},
                                      {0.2, 0.3}, {0.4, 0.5}, {0.05, 0});

    THiPrintNT byCells;
    const TSectionDef& d = byCells.DefineSection(TSectionLayout("Linie", 0.6)
                                                     .Cell({.Width = 8.0,
                                                            .CellJust = 0,
                                                            .AutoWidth = true,
                                                            .Font = arial,
                                                            .TopLine = 1,
                                                            .BotLine = 2,
                                                            .LeftLine = 3,
                                                            .RightLine = 4,
                                                            .Wrap = true,
                                                            .Clip = false,
                                                            .Shade = 0x111111,
                                                            .LeftMargin = 0.2,
                                                            .RightMargin = 0.4,
                                                            .DoubleLineGap = 0.05})
                                                     .Cell({.Width = 3.0,
                                                            .CellJust = 2,
                                                            .AutoWidth = false,
                                                            .Font = times,
                                                            .TopLine = 0,
                                                            .BotLine = 0,
                                                            .LeftLine = 0,
                                                            .RightLine = 0,
                                                            .Wrap = false,
                                                            .Clip = true,
                                                            .Shade = 0x222222,
                                                            .LeftMargin = 0.3,
                                                            .RightMargin = 0.5,
                                                            .DoubleLineGap = 0}));
    EXPECT_EQ(&d, byCells.FindSectionDef("LINIE"));
    EXPECT_EQ(d.CellCount(), 2);
    EXPECT_TRUE(d.IsEqual(byLists.FindSectionDef("Linie")));

    // A cell left as it is holds the new-cell values.
    THiPrintNT plain;
    // The empty braces are a default TSectionCell used as the pattern, from which only the width
    // is replaced.
    const TSectionDef& p = plain.DefineSection(TSectionLayout("Tom", 0).CellsOfWidths({2.0}, {}));
    TSectionDef fresh("Tom", 1);
    // The constructor sets a height of 20, so it has to be put to 0 to match the layout.
    fresh.Height = 0;
    fresh.Widths = {2.0};
    EXPECT_TRUE(p.IsEqual(&fresh));

    // The layout form checks for a name in use just as the list form does, without regard to case,
    // and the refused call adds no definition.
    EXPECT_EQ(
        ClassAndMessageOf([&] { byCells.DefineSection(TSectionLayout("LINIE", 1).Cell({})); }),
        "EHiPrintNT: Der findes allerede en sektions-definition med navnet \"LINIE\"");
    EXPECT_EQ(byCells.SectionDefs().size(), 1u);
}

// The section classes are copied and compared whole, base values included.
TEST(SectionLists, CopiesHoldEveryValueAndAnyDifferenceMakesThemUnequal) {
    TSection s;
    s.DefName = "R";
    s.Texts = {"a", "b"};
    s.BlockMarks = {1, 0};
    // Starts as true so that the change to false further down is a real difference.
    s.HeadRow = true;
    // Each change touches a single value, some of TSection and some of its base class, so a value
    // left out of the comparison is given away by the index of its case.
    const std::vector<std::function<void(TSection&)>> changes = {
        [](TSection& c) { c.DefName = "S"; },   [](TSection& c) { c.Texts[1] = "c"; },
        [](TSection& c) { c.PageEnd = true; },  [](TSection& c) { c.BlockMarks.pop_back(); },
        [](TSection& c) { c.HeadRow = false; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy for each round keeps an earlier change from hiding one that the comparison
        // misses.
        auto copy = CloneAs(s);
        EXPECT_TRUE(copy->IsEqual(&s)) << i;
        changes[i](*copy);
        EXPECT_FALSE(copy->IsEqual(&s)) << i;
    }
    TBlankSection b;
    b.Height = 0.3;
    b.PageEnd = true;
    auto bc = CloneAs(b);
    EXPECT_TRUE(bc->IsEqual(&b));
    bc->Height = 0.4;
    EXPECT_FALSE(bc->IsEqual(&b));
    // The class counts as well as the values, so a base section never equals a blank one.
    EXPECT_FALSE(TSectionBase().IsEqual(&b)) << "another class";

    TSectionDef d("D", 2);
    d.Fonts[1].Name = "Arial";
    d.FillSpaces = 1;
    auto dc = CloneAs(d);
    EXPECT_TRUE(dc->IsEqual(&d));
    // A change inside one cell's font must be noticed, so the fonts have to be compared by their
    // contents.
    dc->Fonts[1].Style = TFontData::fsItalic;
    EXPECT_FALSE(dc->IsEqual(&d));
    dc = CloneAs(d);
    // Going down to one cell drops the second cell's values, and going back up gives it the
    // new-cell values and a default font. The gap list stays at one entry against two in d, so the
    // old state does not return.
    dc->SetCellCount(1);
    dc->SetCellCount(2);
    EXPECT_FALSE(dc->IsEqual(&d)) << "the gaps are only shortened";
}

}  // namespace
}  // namespace lyro
