// The dates the holdings windows write: every window writes a date with the Danish date
// separator "-" (the purchase/sale panels, the annual data table in each of its modes, the
// partial-sale dialog's two pages, the movement messages), whatever the machine's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

#include "holdings/core/annualsheet.h"
#include "holdings/core/movementrules.h"
#include "holdings/core/tradesheet.h"
#include "store/util/clock.h"

namespace lyro::holdings {
namespace {

TEST(WindowDateTexts, EveryWindowWritesTheDanishSeparator) {
    const double moment = EncodeOleDate(2007, 2, 1, 14, 30);
    struct Case {
        const char* where;
        std::function<std::string()> text;
        const char* expected;
    };
    const Case cases[] = {
        {"purchase/sale panel", [&] { return TradeDateTimeText(moment); }, "01-02-2007, kl. 14:30"},
        // The annual table: limit dates (entry values) and the partial sale's annual page.
        {"annual table date", [&] { return EaoDate(moment); }, "01-02-2007"},
        // The partial sale's movement page.
        {"partial-sale movement", [&] { return EaoDateTime(moment); }, "01-02-2007, kl. 14:30"},
    };
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string before = saved ? saved : "C";
    std::setlocale(LC_ALL, "da_DK.UTF-8");
    for (const Case& c : cases) EXPECT_EQ(c.text(), c.expected) << c.where;
    EXPECT_NE(MomentTakenMessage(moment).find("(01-02-2007)"), std::string::npos);
    std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace lyro::holdings
