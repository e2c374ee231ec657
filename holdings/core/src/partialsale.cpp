// The partial sale's ISIN check and page views.
#include "holdings/core/partialsale.h"

#include "domain/kunde.h"
#include "holdings/core/annualsheet.h"
#include "store/util/codes.h"
#include "store/util/strutil.h"

namespace lyro::holdings {

// Checks a new share's ISIN, ignoring surrounding blanks, and picks the partial sale's view for a
// page. An ISIN already in the list is reported before a badly formed one; an empty result means
// accepted.
std::string NewIsinRefusal(const TBusinessObjList* shares, const std::string& isin) {
    const std::string trimmed = TrimBoth(isin);
    if (shares != nullptr && TKunde::IsinInList(*shares, trimmed)) return kNewIsinExists;
    if (!IsValidIsinFormat(trimmed)) return kNewIsinInvalid;
    return {};
}

std::uint8_t PartialSaleView(int page) {
    return page == kPartialSaleAnnualPage ? kSplitAnnual : kSplitPosts;
}

}  // namespace lyro::holdings
