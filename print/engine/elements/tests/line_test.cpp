// Lines and pages: code insertion order, out-of-range indices, deep copies and comparison.
#include "print/engine/elements/line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace lyro {
namespace {

std::unique_ptr<TCodeStrObj> Text(const std::string& text) {
    return std::make_unique<TCodeStrObj>(StrKind::TextRun, text);
}

// The texts of a line's runs, "" for other codes, joined by "|".
std::string Texts(const TLineObj& line) {
    std::string out;
    for (const auto& c : line.Codes()) {
        if (!out.empty()) out += "|";
        if (auto* s = dynamic_cast<const TCodeStrObj*>(c.get())) out += s->GetText();
    }
    return out;
}

std::unique_ptr<TLineObj> LineOf(std::initializer_list<const char*> texts) {
    auto line = std::make_unique<TLineObj>();
    for (const char* t : texts) line->AddCode(Text(t));
    return line;
}

TEST(PrintLine, InsertingCodesKeepsTheirOrder) {
    const auto src = LineOf({"a", "b", "c"});
    struct Case {
        std::initializer_list<const char*> target;
        std::uint16_t index;
        bool before;
        const char* expected;
    };
    const Case cases[] = {
        {{}, 0, true, "a|b|c"},               // into an empty line
        {{"x", "y"}, 2, true, "x|y|a|b|c"},   // at the count: appended
        {{"x", "y"}, 7, false, "x|y|a|b|c"},  // beyond the end: appended
        {{"x", "y"}, 0, true, "a|b|c|x|y"},   // before the first
        {{"x", "y"}, 0, false, "x|a|b|c|y"},  // after the first
        {{"x", "y"}, 1, false, "x|y|a|b|c"},  // after the last
    };
    for (const auto& c : cases) {
        auto line = LineOf(c.target);
        EXPECT_TRUE(line->InsertLineCodes(*src, c.index, c.before));
        EXPECT_EQ(Texts(*line), c.expected) << c.index << c.before;
    }
    // The inserted codes are clones: the source keeps its own.
    TLineObj line;
    line.InsertCodes(src->Codes(), 0, true);
    EXPECT_NE(line.GetCode(0), src->GetCode(0));
    // A line may insert its own codes.
    auto self = LineOf({"p", "q"});
    self->InsertLineCodes(*self, 0, false);
    EXPECT_EQ(Texts(*self), "p|p|q|q");
    self->AppendLineCodes(*self);
    EXPECT_EQ(Texts(*self), "p|p|q|q|p|p|q|q");
}

TEST(PrintLine, SingleCodesAtAndBeyondTheEnd) {
    auto owned = LineOf({"a", "b"});
    TLineObj& line = *owned;
    EXPECT_FALSE(line.InsertCode(1, Text("c"), true));
    EXPECT_FALSE(line.InsertCode(9, Text("d"), true));
    EXPECT_EQ(Texts(line), "a|c|b|d");
    EXPECT_EQ(line.AddCode(Text("e")), 4);

    EXPECT_EQ(line.GetCode(5), nullptr);
    EXPECT_EQ(TLineObj().GetCode(0), nullptr);
    // PutCode out of range leaves the line and hands the code back; in range the old one.
    auto back = line.PutCode(5, Text("z"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(static_cast<TCodeStrObj&>(*back).GetText(), "z");
    auto old = line.PutCode(0, Text("A"));
    EXPECT_EQ(static_cast<TCodeStrObj&>(*old).GetText(), "a");
    EXPECT_EQ(Texts(line), "A|c|b|d|e");

    // DeleteCode at the count: true, unchanged; at the last index: removed, false.
    EXPECT_TRUE(line.DeleteCode(5));
    EXPECT_EQ(line.CodeCount(), 5);
    EXPECT_FALSE(line.DeleteCode(4));
    EXPECT_EQ(Texts(line), "A|c|b|d");
    TLineObj::CodePtr removed;
    EXPECT_FALSE(line.DeleteCode(0, &removed));
    EXPECT_EQ(static_cast<TCodeStrObj&>(*removed).GetText(), "A");
    EXPECT_EQ(Texts(line), "c|b|d");
    EXPECT_TRUE(line.DeleteCode(static_cast<std::uint16_t>(-1)));

    auto codes = line.ClearCodes();
    EXPECT_EQ(codes.size(), 3u);
    EXPECT_EQ(line.CodeCount(), 0);
}

// A measured-metrics object of a derived class does not count as the line's metrics.
class TDerivedMetrics : public TCodeWrap0Obj {
  public:
    LYRO_STORED_CLASS(TDerivedMetrics, 2081)
};

TEST(PrintLine, SpecialObjectsAndMetricsByExactClass) {
    TLineObj line;
    EXPECT_EQ(line.FindLineMetrics(), -1);
    line.SpecObjList().Add(std::make_unique<TDerivedMetrics>());
    line.SpecObjList().Add(std::make_unique<TCodeSingObj>(SingKind::TBLON));
    EXPECT_EQ(line.FindLineMetrics(), -1);
    line.SpecObjList().Add(std::make_unique<TCodeWrap0Obj>());
    EXPECT_EQ(line.FindLineMetrics(), 2);
    EXPECT_NE(line.GetSpecial(1), nullptr);
    EXPECT_EQ(line.GetSpecial(3), nullptr);
    EXPECT_EQ(line.GetSpecial(-1), nullptr);
}

TEST(PrintLine, ClonesAreDeepAndEqualityCoversEveryPart) {
    auto owned = LineOf({"a", "b"});
    TLineObj& line = *owned;
    line.PosFromTop = 1.25;
    line.IsTableOn = true;
    line.SetTheObj(std::make_unique<TCellLineObj>());
    line.SpecObjList().Add(std::make_unique<TCodeWrap0Obj>());

    auto copy = CloneAs(line);
    EXPECT_TRUE(line.IsEqual(copy.get()));
    EXPECT_NE(copy->GetCode(0), line.GetCode(0));
    EXPECT_NE(copy->TheObj(), line.TheObj());
    EXPECT_NE(copy->GetSpecial(0), line.GetSpecial(0));

    // Each part of a line takes part in the comparison.
    auto c1 = CloneAs(line);
    c1->HasTabCode = true;
    EXPECT_FALSE(line.IsEqual(c1.get()));
    auto c2 = CloneAs(line);
    static_cast<TCodeStrObj*>(c2->GetCode(1))->SetText("B");
    EXPECT_FALSE(line.IsEqual(c2.get()));
    auto c3 = CloneAs(line);
    c3->SetTheObj(nullptr);
    EXPECT_FALSE(line.IsEqual(c3.get()));
    EXPECT_FALSE(c3->IsEqual(&line));
    auto c4 = CloneAs(line);
    static_cast<TCodeWrap0Obj*>(c4->GetSpecial(0))->LineHeight = 1;
    EXPECT_FALSE(line.IsEqual(c4.get()));
    auto c5 = CloneAs(line);
    c5->AddCode(Text("c"));
    EXPECT_FALSE(line.IsEqual(c5.get()));

    EXPECT_EQ(line.GetDescription(), "<LINE:\"a\"\"b\">");
    EXPECT_TRUE(line.ContainsText("B", false));
    EXPECT_FALSE(line.ContainsText("B", true));
}

TEST(PrintPage, NewPageAndCopies) {
    TPageObj page;
    ASSERT_EQ(page.LineCount(), 1);
    EXPECT_EQ(page.GetLine(0)->CodeCount(), 0);

    page.Height_Page = 25.7;
    page.GetLine(0)->AddCode(Text("one"));
    EXPECT_EQ(page.NewLine(), 1);
    EXPECT_EQ(page.AddLine(LineOf({"three"})), 2);
    auto copy = page.CopyPage();
    ASSERT_EQ(copy->LineCount(), 3);  // the new page's own empty line is not kept
    EXPECT_EQ(copy->Height_Page, 25.7);
    EXPECT_EQ(Texts(*copy->GetLine(0)), "one");
    EXPECT_EQ(Texts(*copy->LastLine()), "three");
    EXPECT_NE(copy->GetLine(0), page.GetLine(0));
    EXPECT_TRUE(page.IsEqual(copy.get()));
    copy->Height_Page = 25;
    EXPECT_FALSE(page.IsEqual(copy.get()));
}

TEST(PrintPage, LinesOutOfRange) {
    TPageObj page;
    page.NewLine();
    EXPECT_EQ(page.GetLine(2), nullptr);
    auto back = page.PutLine(2, std::make_unique<TLineObj>());
    EXPECT_NE(back, nullptr);
    TLineObj* second = page.GetLine(1);
    auto old = page.PutLine(1, std::make_unique<TLineObj>());
    EXPECT_EQ(old.get(), second);
    EXPECT_TRUE(page.DeleteLine(2));
    TPageObj::LinePtr removed;
    EXPECT_FALSE(page.DeleteLine(0, &removed));
    EXPECT_NE(removed, nullptr);
    EXPECT_FALSE(page.DeleteLine(0));
    EXPECT_EQ(page.LineCount(), 0);
    EXPECT_EQ(page.LastLine(), nullptr);
    EXPECT_EQ(page.GetLine(0), nullptr);
}

// A line's codes are held compactly: shared codes by their number in the common store, own
// codes by their number among the line's own. Every change of the list, in any mix of the
// two, must leave each place showing the code put there, and each own code freed once (the
// sanitizer build checks the freeing).
TEST(PrintLine, OwnAndSharedCodesKeepTheirPlacesThroughEveryChange) {
    std::mt19937 random(41);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int made = 0;
    // A new code and the description it shows: own text runs, or shared font sizes.
    auto code = [&](std::string& description) -> TCodePtr {
        const int n = made++;
        if (pick(2) == 0) {
            description = "\"t" + std::to_string(n) + "\"";
            return TCodePtr(Text("t" + std::to_string(n)).release());
        }
        TCodePtr shared = SharedCode(TCodeIntegerObj(IntegerKind::FONTSIZE, n % 7));
        description = shared->GetDescription();
        return shared;
    };
    TLineObj line;
    std::vector<std::string> expected;
    auto check = [&](int step) {
        ASSERT_EQ(line.CodeCount(), static_cast<int>(expected.size())) << "step " << step;
        EXPECT_EQ(line.OwnCodeCount(),
                  std::count_if(expected.begin(), expected.end(),
                                [](const std::string& e) { return e[0] == '"'; }))
            << "step " << step;
        for (int i = 0; i < line.CodeCount(); ++i)
            ASSERT_EQ(line.Codes()[static_cast<std::size_t>(i)]->GetDescription(),
                      expected[static_cast<std::size_t>(i)])
                << "step " << step << ", place " << i;
    };
    for (int step = 0; step < 600; ++step) {
        const int count = line.CodeCount();
        const auto at = static_cast<std::uint16_t>(pick(count + 1));
        std::string d;
        switch (pick(count > 0 ? 7 : 4)) {
            case 0:
                line.InsertCode(at, code(d), true);
                expected.insert(expected.begin() + std::min<int>(at, count), d);
                break;
            case 1: {  // a run of codes at once
                TCodeList run;
                std::vector<std::string> texts;
                for (int k = pick(4); k >= 0; --k) {
                    run.push_back(code(d));
                    texts.push_back(d);
                }
                line.InsertCodes(std::move(run), at, true);
                expected.insert(expected.begin() + std::min<int>(at, count), texts.begin(),
                                texts.end());
                break;
            }
            case 2:  // appended, as a line is built
                EXPECT_EQ(line.AddCode(code(d)), count);
                expected.push_back(d);
                break;
            case 3:  // room only, for places and own codes
                line.ReserveCodes(count + pick(9), line.OwnCodeCount() + pick(5));
                break;
            case 4:
            case 5: {
                TCodePtr removed;
                const auto i = static_cast<std::uint16_t>(pick(count));
                EXPECT_FALSE(line.DeleteCode(i, pick(2) == 0 ? &removed : nullptr));
                expected.erase(expected.begin() + i);
                break;
            }
            default: {
                const auto i = static_cast<std::uint16_t>(pick(count));
                TCodePtr old = line.PutCode(i, code(d));
                EXPECT_EQ(old->GetDescription(), expected[i]);
                expected[i] = d;
                break;
            }
        }
        check(step);
        if (step % 150 == 149) {  // a copy shows the same; the emptied list hands all back
            auto copy = CloneAs(line);
            EXPECT_TRUE(copy->IsEqual(&line));
            TLineObj::CodeList all = copy->ClearCodes();
            ASSERT_EQ(all.size(), expected.size());
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(all[i]->GetDescription(), expected[i]);
            EXPECT_EQ(copy->CodeCount(), 0);
        }
    }
}

// A text code holds a short text in place and a longer one on the heap; every change between
// the two, also to a part of its own text, keeps the text exact.
TEST(PrintCodeText, ShortAndLongTexts) {
    const std::string twenty(20, 'k'), longer = std::string(21, 'l') + "æøå", big(300, 'x');
    TCodeStrObj run(StrKind::TextRun, "");
    EXPECT_TRUE(run.GetText().empty());
    for (const std::string& text : {std::string("a"), twenty, longer, big, std::string(), twenty}) {
        run.SetText(text);
        EXPECT_EQ(run.GetText(), text);
        auto copy = CloneAs(run);
        EXPECT_TRUE(copy->IsEqual(&run));
        copy->SetText("y");
        EXPECT_EQ(run.GetText(), text) << "a copy has a text of its own";
    }
    run.SetText(big);
    run.SetText(run.GetText().substr(1));  // a part of its own long text
    EXPECT_EQ(run.GetText(), big.substr(1));
    run.SetText(run.GetText().substr(290));  // long to short, from its own text
    EXPECT_EQ(run.GetText(), big.substr(291));
    run.SetText(run.GetText().substr(2));  // short, from its own text
    EXPECT_EQ(run.GetText(), big.substr(293));
    TCodeWrapObj wrap(longer + "_" + twenty);
    EXPECT_EQ(wrap.SegmentCount(), 2);
    EXPECT_EQ(wrap.Segment(1), twenty);
}

}  // namespace
}  // namespace lyro
