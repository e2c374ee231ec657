// Stand-in for the market-value calculator of bonds until it is built: a bond held under the
// principle gets no sales from it. The calculator's own file replaces this one.
#include "calclib/src/market_value.h"

namespace lyro::calc {

void BeregnLagerprincipObligation(int, int, int&) {}

}  // namespace lyro::calc
