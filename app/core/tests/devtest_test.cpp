// The harness window's rules: which texts are a number of repetitions, the progress text, the
// module groups and the selection the window opens with.
#include "app/core/devtest.h"

#include <gtest/gtest.h>

#include "store/util/exception.h"

namespace lyro::app {
namespace {

// Table-driven checks of plain functions, with no window created. RepetitionsOf runs over texts
// that must convert and texts that must throw EConvertError, while InGroup and
// InitialDllTestSelection are tried on each kind from 0 to kDllTestCount - 1.
TEST(DllTestWindowRules, RepetitionsAreAWholeNumberOrAConversionError) {
    const std::vector<std::pair<std::string, int>> numbers = {
        {"25", 25}, {"  3", 3}, {"+2", 2}, {"0", 0}, {"-1", -1}, {"2147483647", 2147483647}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(RepetitionsOf(text), value) << text;
    // Leading blanks pass above but a trailing one fails here, and 2147483648 is one more than a
    // 32-bit int holds, so it must be refused, not wrapped.
    for (const std::string text : {"", "abc", "2,5", "2.5", "25 ", "1e3", "-", "2147483648"}) {
        try {
            RepetitionsOf(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + text + "' er ikke en gyldig heltalsværdi");
        }
    }
    EXPECT_EQ(ProgressText(3, "25"), "3 af 25");
}

TEST(DllTestWindowRules, ModuleGroupsAndTheInitialSelection) {
    int shares = 0, bonds = 0;
    for (int k = 0; k < kDllTestCount; ++k) {
        const auto kind = static_cast<TDllTestKind>(k);
        const bool share = InGroup(TDllTestGroup::Aktie, kind);
        const bool bond = InGroup(TDllTestGroup::Obligation, kind);
        EXPECT_FALSE(share && bond) << k;
        shares += share;
        bonds += bond;
    }
    EXPECT_EQ(shares, 9);
    EXPECT_EQ(bonds, 6);
    // The two groups need not cover all kinds: this one is in neither, yet it is the only test
    // selected at the start.
    EXPECT_FALSE(InGroup(TDllTestGroup::Aktie, dtOverfoerNQSkat));
    EXPECT_FALSE(InGroup(TDllTestGroup::Obligation, dtOverfoerNQSkat));

    const TDllTestSelection initial = InitialDllTestSelection();
    for (int k = 0; k < kDllTestCount; ++k) EXPECT_EQ(initial.Tests[k], k == dtOverfoerNQSkat);
    EXPECT_TRUE(initial.AllPapers);
}

}  // namespace
}  // namespace lyro::app
