#pragma once
// The customer's four remembered table positions (HuskTab), one per holding table: each table
// restores only the row and scroll place it remembered itself.

namespace lyro::holdings {

constexpr int kShareTradeTablePos = 0;   // "Køb og salg" of the shares
constexpr int kAnnualShareTablePos = 1;  // "Årlige oplysninger" of the shares
constexpr int kBondTradeTablePos = 2;    // "Køb og salg" of the bonds
constexpr int kAnnualBondTablePos = 3;   // "Årlige oplysninger" of the bonds

}  // namespace lyro::holdings
