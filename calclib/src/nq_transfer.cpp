// The transfer for the sibling personal-tax program: share and bond gains are recomputed, the
// four transfer lists rebuilt and the fourteen tax-return fields filled.
#include "calclib/src/nq_transfer.h"

#include <cstring>

#include "calclib/ro2009.h"
#include "calclib/src/bond_annual.h"
#include "calclib/src/bond_gain.h"
#include "calclib/src/errors.h"
#include "calclib/src/share_gain.h"

namespace lyro::calc {

void BeregnOverfoerNQSkat(std::int32_t civilstand, std::int32_t /*indgVrdi*/,
                          std::int32_t /*indeksering*/, TDekGenerelSkat* out) {
    TDekGenerelSkat& ud = TjekPeger(out, "TDekGenerelSkat");
    TAktieAll& a = AktieBlok();
    // Only a customer taxed as a person gets a transfer; a company's record is left as it
    // was passed.
    if (a.Beskatning != bPerson) return;
    TObligationAll& o = ObligationsBlok();

    std::memset(&ud, 0, sizeof ud);
    BeregnAktieAvance(civilstand, 2, 0, 0);
    OpbygNQListerAktie(a);
    BeregnAarlObligation();
    BeregnAvanceObligation(0, 0);
    OpbygNQListerObligation(o);
    FyldGenerelSkat(a, o, ud);
}

}  // namespace lyro::calc
