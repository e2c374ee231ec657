// The partial sale's check of the new share's ISIN, in its order: an existing ISIN before the
// form.
#include "holdings/core/partialsale.h"

#include <gtest/gtest.h>

#include "domain/testing/customer_builder.h"

namespace lyro::holdings {
namespace {

TEST(PartialSale, NewIsinIsRefusedWhenTakenOrMalformed) {
    auto customer = testing::CustomerBuilder().Build();
    testing::ShareOf(*customer, "DK0010274414");
    testing::ShareOf(*customer, "DK00102744");  // an old, malformed ISIN of a share
    const TBusinessObjList* shares = customer->AktieList.get();
    struct Case {
        const char* isin;
        const char* refusal;
    };
    const Case cases[] = {
        {"DK0060534915", ""},
        {"  DK0060534915 ", ""},  // trimmed
        {"DK0010274414", kNewIsinExists},
        {" DK0010274414", kNewIsinExists},
        {"DK00102744", kNewIsinExists},  // taken comes first
        {"DK006053491", kNewIsinInvalid},
        {"DK00605349150", kNewIsinInvalid},
        {"DK006053491-", kNewIsinInvalid},
        {"DK006053491Æ", kNewIsinInvalid},
        {"", kNewIsinInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isin);
        EXPECT_EQ(NewIsinRefusal(shares, c.isin), c.refusal);
    }
    EXPECT_EQ(NewIsinRefusal(nullptr, "DK0010274414"), "");
}

}  // namespace
}  // namespace lyro::holdings
