// The print codes: descriptions with their labels and cuts, wrapped-text segments, copies and
// comparisons, and the common store of small codes.
#include "print/engine/elements/codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "print/engine/elements/line.h"

namespace lyro {
namespace {

// A kind without a label falls back to a fixed name that depends on the class: 13 reads Unknown
// for a switch but DoubleObj for a double. Amounts take a field of 10 with three decimals and a
// decimal comma, so 1.5 gives five spaces and 1,500, while -0.0005 rounds away from zero to
// -0,001.
TEST(PrintCodes, DescriptionsNameTheKindOrTheClassFallback) {
    struct Case {
        std::unique_ptr<TObjBase> code;
        std::string description;
    };
    Case cases[] = {
        {std::make_unique<TCodeSingObj>(SingKind::TAB), "<TAB>"},
        {std::make_unique<TCodeSingObj>(SingKind::CELLNOWRAP), "<CELLNOWRAP>"},
        {std::make_unique<TCodeSingObj>(13), "<Unknown>"},
        {std::make_unique<TCodeIntegerObj>(IntegerKind::FONTSIZE, 12), "<FONTSIZE:12>"},
        {std::make_unique<TCodeIntegerObj>(IntegerKind::SUMCOLINT, -3), "<SUMCOLINT:-3>"},
        {std::make_unique<TCodeIntegerObj>(5, 7), "<IntegerObj:7>"},
        {std::make_unique<TCodeLongIntObj>(LongIntKind::FONTCOLOR, 255), "<FONTCOLOR:255>"},
        {std::make_unique<TCodeLongIntObj>(2, 1), "<TCodeLongIntObj:1>"},
        {std::make_unique<TCodeDoubleObj>(DoubleKind::LMARGIN, 1.5), "<LMARGIN:     1,500>"},
        {std::make_unique<TCodeDoubleObj>(DoubleKind::DOUBLE, -0.0005), "<DOUBLE:    -0,001>"},
        {std::make_unique<TCodeDoubleObj>(13, 2), "<DoubleObj:     2,000>"},
        // Width 10 holds no more than 10 characters: a wider amount is all "*".
        {std::make_unique<TCodeDoubleObj>(DoubleKind::VERTPOSREL, 12345678.0),
         "<VERTPOSREL:**********>"},
        {std::make_unique<TCodeBooleanObj>(BooleanKind::TBLLINESON, true), "<TBLLINESON:true>"},
        {std::make_unique<TCodeBooleanObj>(9, true), "<BooleanObj:true>"},
        {std::make_unique<TCodeStrObj>(StrKind::TextRun, "Kurs 1.234,50"), "\"Kurs 1.234,50\""},
        {std::make_unique<TCodeTxtObj>(TxtKind::FONTNAME, "Arial"), "<FONTNAME:Arial>"},
        {std::make_unique<TCodeTxtObj>(TxtKind::TBLUSERCODE2, "X"), "<TBLUSERCODE2:X>"},
        {std::make_unique<TCodeTxtObj>(6, "X"), "<TCodeTxtObj:X>"},
        {std::make_unique<TCodeWrapObj>("a_b"), "<WRAP:\"a_b\">"},
        {std::make_unique<TCodeWrap0Obj>(),
         "<WRAP0:<TCodeWrap0Obj:2081>:    0,000,   0,000,   0,000,   0,000>"},
        {std::make_unique<TCellLineObj>(), "<CellLine>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code->GetDescription(), c.description) << c.code->ClassName();
}

TEST(PrintCodes, DescriptionsCutTheBracketContent) {
    // Value codes are cut at 32 characters, which no label with its value reaches.
    EXPECT_EQ(TCodeLongIntObj(9, -2147483647 - 1).GetDescription(),
              "<TCodeLongIntObj:-2147483648>");
    // Text codes: 64 characters, counted as characters (a Danish letter is one).
    const std::string seventy(70, 'x');
    // The quotes are added after the cut, so all 64 characters belong to the text.
    EXPECT_EQ(TCodeStrObj(0, seventy).GetDescription(), "\"" + std::string(64, 'x') + "\"");
    // Here the label counts towards the 64: "USERCODE1:" takes 10 characters, which leaves 54 of
    // the 70.
    EXPECT_EQ(TCodeTxtObj(TxtKind::USERCODE1, seventy).GetDescription(),
              "<USERCODE1:" + std::string(54, 'x') + ">");
    // In UTF-8 this letter takes two bytes, so 70 of them are 140 bytes. A cut by bytes would keep
    // 32 letters instead of 64.
    std::string danish;
    for (int i = 0; i < 70; ++i) danish += "ø";
    std::string cut;
    for (int i = 0; i < 64; ++i) cut += "ø";
    EXPECT_EQ(TCodeStrObj(0, danish).GetDescription(), "\"" + cut + "\"");
    // Unlike the named text above, the label and the quotes stay outside the cut: 64 characters of
    // the text itself remain.
    EXPECT_EQ(TCodeWrapObj(seventy).GetDescription(), "<WRAP:\"" + std::string(64, 'x') + "\">");
}

TEST(PrintCodes, WrappedTextSegments) {
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> segments;
    };
    // The count is the number of separators plus one, so an empty text still has one segment, an
    // empty one. "a_b_" has two separators and gives three segments, the last empty; two
    // separators in a row give an empty segment between them.
    const Case cases[] = {
        {"", 1, {""}},        {"Aktier i alt", 1, {"Aktier i alt"}}, {"a_b_", 3, {"a", "b", ""}},
        {"_x", 2, {"", "x"}}, {"æ__ø", 3, {"æ", "", "ø"}},
    };
    for (const auto& c : cases) {
        TCodeWrapObj w(c.text);
        EXPECT_EQ(w.SegmentCount(), c.count) << c.text;
        EXPECT_EQ(w.Separator(), '_');
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(w.Segment(i), c.segments[i]) << c.text << " " << i;
        // The count is the first index past the end. An index outside the segments gives an empty
        // text, which a caller cannot tell from a segment that really is empty, so loops must go
        // by SegmentCount.
        EXPECT_EQ(w.Segment(c.count), "") << c.text;
        EXPECT_EQ(w.Segment(-1), "") << c.text;
        // The text alone sets no widths: they stay zero until SetSegmentWidth is called.
        EXPECT_EQ(w.SegmentWidth(c.count - 1), 0.0f);
    }
}

TEST(PrintCodes, SegmentWidthsOutsideTheCountAreIgnored) {
    TCodeWrapObj w("a_b");
    w.SetSegmentWidth(1, 2.5f);
    // "a_b" has the indexes 0 and 1, so 2 is the first one outside and -1 the nearest below.
    // Neither call may enlarge the widths or touch a neighbour, which the four reads below
    // confirm.
    w.SetSegmentWidth(2, 9.0f);
    w.SetSegmentWidth(-1, 9.0f);
    EXPECT_EQ(w.SegmentWidth(0), 0.0f);
    EXPECT_EQ(w.SegmentWidth(1), 2.5f);
    EXPECT_EQ(w.SegmentWidth(2), 0.0f);
    EXPECT_EQ(w.SegmentWidth(-1), 0.0f);
    // A copy takes the source's widths, sized as the source.
    TCodeWrapObj big("1_2_3_4");
    // The target starts with four segments and must shrink to two. If it kept its old size, widths
    // and text would no longer match.
    w.AssignTo(big);
    EXPECT_EQ(big.SegmentCount(), 2);
    EXPECT_EQ(big.SegmentWidth(1), 2.5f);
    EXPECT_TRUE(big.IsEqual(&w));
}

// A cell text wrapped into 300 lines keeps all of them: the count is not cut to a byte.
TEST(PrintCodes, WrappedTextOf300SegmentsKeepsThemAll) {
    // Builds "0_1_2" and so on up to 299: 299 separators, so 300 segments, and segment i reads as
    // the number i.
    std::string text;
    for (int i = 0; i < 300; ++i) text += (i ? "_" : "") + std::to_string(i);
    TCodeWrapObj w(text);
    ASSERT_EQ(w.SegmentCount(), 300);
    // Each width equals its index, which makes a mix-up visible. If the index were cut to a byte,
    // the later writes would land on the first widths, with 299 ending up at 43.
    for (int i = 0; i < 300; ++i) w.SetSegmentWidth(i, static_cast<float>(i));
    EXPECT_EQ(w.Segment(299), "299");
    EXPECT_EQ(w.SegmentWidth(299), 299.0f);
    EXPECT_EQ(w.SegmentWidth(44), 44.0f);  // 300 mod 256 = 44: the first line past a byte
    // The copy goes through its own code path and has to carry the full count as well.
    EXPECT_EQ(CloneAs(w)->SegmentCount(), 300);
}

TEST(PrintCodes, ClonesAreEqualAndComparisonIsByExactClassAndField) {
    // One object of each code class under test, held by the base class so that cloning and
    // comparing go through the virtual methods.
    std::unique_ptr<TCodeBaseObj> codes[] = {
        std::make_unique<TCodeSingObj>(SingKind::CR),
        std::make_unique<TCodeIntegerObj>(IntegerKind::ENDCELL, 4),
        std::make_unique<TCodeLongIntObj>(LongIntKind::FONTCOLOR, 0x0000FF),
        std::make_unique<TCodeDoubleObj>(DoubleKind::EXTLEAD, 0.8),
        std::make_unique<TCodeBooleanObj>(BooleanKind::BOLD, true),
        std::make_unique<TCodeStrObj>(StrKind::TextRun, "tekst"),
        std::make_unique<TCodeTxtObj>(TxtKind::USERCODE2, "Side"),
        std::make_unique<TCodeWrapObj>("x_y"),
        std::make_unique<TCodeWrap0Obj>(),
        std::make_unique<TCellLineObj>(),
    };
    for (const auto& c : codes) {
        auto copy = c->Clone();
        // The class name is checked apart from equality, since a clone made as a base class would
        // lose the fields of the derived one.
        EXPECT_STREQ(copy->ClassName(), c->ClassName());
        EXPECT_TRUE(c->IsEqual(copy.get())) << c->ClassName();
        // Null is an allowed argument and equals nothing.
        EXPECT_FALSE(c->IsEqual(nullptr));
    }
    // Another class with the same fields is not equal (a named text is no text run).
    TCodeStrObj run(StrKind::NamedText, "Arial");
    // Both directions are asked because a named text descends from the text run: a comparison that
    // accepted descendants would answer yes from the run's side only.
    TCodeTxtObj name(TxtKind::TXT_NONE, "Arial");
    EXPECT_FALSE(run.IsEqual(&name));
    EXPECT_FALSE(name.IsEqual(&run));
    // Doubles a last bit apart differ.
    TCodeDoubleObj a(DoubleKind::LMARGIN, 2.0), b(DoubleKind::LMARGIN, std::nextafter(2.0, 3.0));
    // nextafter gives the closest double above 2.0, so this fails as soon as a tolerance is added
    // to the comparison.
    EXPECT_FALSE(a.IsEqual(&b));
    // Texts compare case-sensitively; every field counts.
    EXPECT_FALSE(TCodeStrObj(0, "a").IsEqual(std::make_unique<TCodeStrObj>(0, "A").get()));
    EXPECT_FALSE(TCodeStrObj(0, "a").IsEqual(std::make_unique<TCodeStrObj>(1, "a").get()));
    TCodeWrapObj w1("a_b"), w2("a_b");
    // The texts are the same; only a metric differs, so the metrics take part in the comparison
    // along with the text.
    w2.MaxAscent = 0.1f;
    EXPECT_FALSE(w1.IsEqual(&w2));
    TCellLineObj l1, l2;
    l2.CellLineArr[TCellLineObj::Bot] = TCellLineObj::Dobb;
    EXPECT_FALSE(l1.IsEqual(&l2));
}

// A code's class is its exact class, whether asked through a code or an object pointer: a
// named text and a wrapped text are text runs by descent, never by class.
TEST(PrintCodes, ExactClassWhateverThePointerType) {
    const TCodeStrObj run(StrKind::TextRun, "a");
    const TCodeTxtObj named(TxtKind::FONTNAME, "Arial");
    const TCodeWrapObj wrapped("a_b");
    const TCodeSingObj tab(SingKind::TAB);
    // Base pointers hide the class from the compiler, so the answer has to come from the object
    // itself.
    const TCodeBaseObj* codes[] = {&run, &named, &wrapped, &tab};
    for (int i = 0; i < 4; ++i) {
        const TObjBase* obj = codes[i];
        EXPECT_EQ(IsObjOfClass<TCodeStrObj>(codes[i]), i == 0) << i;
        EXPECT_EQ(IsObjOfClass<TCodeStrObj>(obj), i == 0) << i;
        EXPECT_EQ(IsObjOfClass<TCodeTxtObj>(codes[i]), i == 1) << i;
        EXPECT_EQ(IsObjOfClass<TCodeWrapObj>(codes[i]), i == 2) << i;
        EXPECT_EQ(IsObjOfClass<TCodeSingObj>(codes[i]), i == 3) << i;
    }
    // The cast gives the null the same pointer type as the codes above. Null is of no class, and
    // asking must not dereference it.
    EXPECT_FALSE(IsObjOfClass<TCodeStrObj>(static_cast<const TCodeBaseObj*>(nullptr)));
}

TEST(PrintCodes, ContainsText) {
    struct Case {
        const char* run;
        const char* text;
        bool matchCase;
        bool found;
    };
    // An empty search text is never found, although std::string::find would report it at position
    // 0. Callers therefore need no check of their own before searching.
    const Case cases[] = {
        {"Gevinst på aktier", "aktier", true, true},
        {"Gevinst på aktier", "AKTIER", true, false},
        {"Gevinst på aktier", "AKTIER", false, true},
        {"Gevinst PÅ aktier", "på", false, true},  // Danish letters fold too
        {"Gevinst", "", false, false},
        {"", "x", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCodeStrObj(0, c.run).ContainsText(c.text, c.matchCase), c.found)
            << c.run << " / " << c.text;
    // Named texts and wrapped texts answer too; value codes never do.
    EXPECT_TRUE(TCodeTxtObj(TxtKind::USERCODE1, "Kundenavn").ContainsText("NAVN", false));
    EXPECT_TRUE(TCodeWrapObj("Køb_Salg").ContainsText("salg", false));
    // The description "<FONTSIZE:12>" does contain 12, but the search looks at texts only, not at
    // descriptions.
    EXPECT_FALSE(TCodeIntegerObj(IntegerKind::FONTSIZE, 12).ContainsText("12", false));
}

TEST(PrintCodes, DumpsOfMetricsAndCellLines) {
    TCodeWrap0Obj m;
    m.LineHeight = 0.5f;
    m.BaseLinePos = 0.4f;
    m.MaxDescent = 0.1f;
    m.MaxAscent = 0.3f;
    // The number of columns and the centre rule are left unset, so the dump also shows their
    // defaults, 1 and None.
    TCellLineObj cl;
    cl.FirstColl = 2;
    cl.CellLineArr[TCellLineObj::Top] = TCellLineObj::Sing;
    cl.CellLineArr[TCellLineObj::Bot] = TCellLineObj::Dobb;
    std::ostringstream out;
    // The indent of 2 becomes two leading spaces on each metric line. The cell line is dumped with
    // indent 0, yet its fields stand three spaces in, below a class heading that the metrics do
    // not have.
    m.DumpToText(out, 2);
    cl.DumpToText(out, 0);
    EXPECT_EQ(out.str(),
              "  LineHeihgt =          0,500\n"
              "  BaseLinePos=          0,400\n"
              "  MaxDescent =          0,100\n"
              "  MaxAscent  =          0,300\n"
              "<TCellLineObj>\n"
              "   FirstColl=      2\n"
              "   NrOfColls=      1\n"
              "   CellLineArr[Top]=Sing\n"
              "   CellLineArr[Center]=None\n"
              "   CellLineArr[Bot]=Dobb\n");
}

TEST(PrintCodes, SmallCodesComeFromOneCommonStoreThatNoLineFrees) {
    struct Case {
        const char* what;
        TCodePtr (*make)(bool other);  // the same code each time, or one that differs
    };
    // The flag doubles as a number: the integer is 0 or 1, the colour 0 or -1, the double 0.5 or
    // 1.5. The font names differ in case only, so the store must look texts up case-sensitively.
    const Case cases[] = {
        {"switch",
         [](bool o) { return SharedCode(TCodeSingObj(o ? SingKind::CELLNOWRAP : SingKind::TAB)); }},
        {"integer", [](bool o) { return SharedCode(TCodeIntegerObj(IntegerKind::ENDCELL, o)); }},
        {"integer kind",
         [](bool o) {
             // The value stays 3 in both, so the kind must be part of what the store looks up.
             return SharedCode(
                 TCodeIntegerObj(o ? IntegerKind::BEGINCELL : IntegerKind::ENDCELL, 3));
         }},
        {"colour", [](bool o) { return SharedCode(TCodeLongIntObj(LongIntKind::FONTCOLOR, -o)); }},
        {"boolean", [](bool o) { return SharedCode(TCodeBooleanObj(BooleanKind::BOLD, o)); }},
        {"double", [](bool o) { return SharedCode(TCodeDoubleObj(DoubleKind::LMARGIN, o + 0.5)); }},
        {"font name",
         [](bool o) { return SharedCode(TCodeTxtObj(TxtKind::FONTNAME, o ? "Arial" : "arial")); }},
    };
    for (const auto& c : cases) {
        TCodePtr first = c.make(false);
        TCodePtr again = c.make(false);
        TCodePtr other = c.make(true);
        EXPECT_TRUE(first->IsShared()) << c.what;
        // Each call builds a new temporary, so equal pointers prove that the store found the
        // earlier object by its content.
        EXPECT_EQ(first.get(), again.get()) << c.what;
        EXPECT_NE(first.get(), other.get()) << c.what;
        EXPECT_FALSE(first->IsEqual(other.get())) << c.what;
        // Read before the lines exist, to compare with after they are gone.
        const std::string description = first->GetDescription();
        {
            // The inner block destroys the line and its copy while first still points at the code.
            // A line that deleted the shared codes it holds would leave first dangling.
            TLineObj line;
            line.AddCode(c.make(false));
            // Copying a shared code hands back the same object rather than a new one, as the check
            // on index 1 shows.
            line.AddCode(CopyCode(*first));
            auto copy = CloneAs(line);
            EXPECT_EQ(copy->GetCode(0), first.get()) << c.what << ": a line's copy holds it too";
            EXPECT_EQ(line.GetCode(1), first.get()) << c.what;
        }
        EXPECT_EQ(first->GetDescription(), description) << c.what << ": outlives the lines";
        // CloneAs, unlike CopyCode, makes a separate object that is not shared. Being shared is no
        // part of equality, so the two compare equal both ways.
        auto clone = CloneAs(*first);
        EXPECT_FALSE(clone->IsShared()) << c.what;
        EXPECT_TRUE(clone->IsEqual(first.get())) << c.what;
        EXPECT_TRUE(first->IsEqual(clone.get())) << c.what;
    }
    // A zero keeps its sign.
    EXPECT_NE(SharedCode(TCodeDoubleObj(DoubleKind::LMARGIN, 0.0)).get(),
              SharedCode(TCodeDoubleObj(DoubleKind::LMARGIN, -0.0)).get());
    // A placeholder is the document's own: never shared.
    TCodePtr user = SharedCode(TCodeTxtObj(TxtKind::USERCODE1, "Navn"));
    // The kind decides, not the class: the font name above is a TCodeTxtObj too and is shared.
    EXPECT_FALSE(user->IsShared());
    // The first placeholder is still held by user, so the second cannot get its address by reuse
    // and the pointers differ reliably.
    EXPECT_NE(user.get(), SharedCode(TCodeTxtObj(TxtKind::USERCODE1, "Navn")).get());
}

}  // namespace
}  // namespace lyro
