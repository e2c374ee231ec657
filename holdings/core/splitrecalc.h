#pragma once
// The unit values after a share split: when a split movement was added or changed, the
// calculation for the customer writes the share's new unit values into its movements. A failing
// calculation is reported and leaves the share exactly as it was before the call.
namespace lyro {
class TKunde;
class TAktie;
class TBevagelse;
}  // namespace lyro

namespace lyro::holdings {

// Only for a split movement; share is customer's share, calculated for customer. True when the
// calculation ran without failing (or was not needed). Exceptions from anything but the calculation
// pass on.
bool RecalcAfterSplit(TKunde& customer, TAktie& share, const TBevagelse& movement);

}  // namespace lyro::holdings
