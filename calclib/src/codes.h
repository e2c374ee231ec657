#pragma once
// The codes the records carry, named once: the kind of a share movement, the main-shareholder
// status, the customer's taxation kind and civil status; and the income year of this edition.
namespace lyro::calc {

// The income year of this edition.
inline constexpr int kIndkomstAar = 2009;

// TAktieType: the kind of share of a share movement.
inline constexpr int aktNoType = 0;
inline constexpr int aktFondsAktie = 1;        // bonus share, granted
inline constexpr int aktTegningsRet = 2;       // subscription right, granted
inline constexpr int aktAktie = 3;             // share
inline constexpr int aktNaering = 4;           // share held in trade
inline constexpr int aktFondsTilkb = 5;        // bonus share, bought
inline constexpr int aktTegnTilkb = 6;         // subscription right, bought
inline constexpr int aktFondUdn = 7;           // bonus share, granted and exercised
inline constexpr int aktTegnUdn = 8;           // subscription right, granted and exercised
inline constexpr int aktVederlagsNaering = 9;  // share received as payment in a trade

// TAktionarStat: whether a movement's owner is a main shareholder.
inline constexpr int asHovedAktienar = 1;
inline constexpr int asEjHovedAktionar = 2;

// TBeskatning: the customer's taxation kind.
inline constexpr int bNoBeskatning = 0;
inline constexpr int bPerson = 1;
inline constexpr int bSelskab = 2;

// Civilstand of the customer; only a cohabiting couple's two persons are computed apart.
inline constexpr int kGift = 0;
inline constexpr int kUgift = 1;
inline constexpr int kSamlevende = 2;

}  // namespace lyro::calc
