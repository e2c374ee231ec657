#pragma once
// The rules of the share and bond movement dialogs, without their windows: the settlement
// amount shown beside the amounts, the share's nominal amount from count, unit size and
// currency rate, the count's sign and its corrected count, the duplicate-moment check, the
// enabling that follows the movement type, the share types that need a notice, and when a
// sale needs the extra sale information.
#include <cstdint>
#include <optional>
#include <string>

namespace lyro::holdings {

// The dialog's movement-type texts.
inline constexpr const char* kPostKob = "Køb";
inline constexpr const char* kPostSalg = "Salg";
inline constexpr const char* kPostAktiesplit = "Aktiesplit";
inline constexpr const char* kPostSalgUdtraekning = "Salg/udtrækning";

// A share's nominal amount: count x unit size x currency rate / 100.
double ShareNominal(double count, double unitSize, double currencyRate);
// A share movement's settlement amount: count x currency rate / 100 x Kurs, plus the costs for
// a purchase, less them for a sale; 0 for a unit-size change (and any other type).
double ShareSettlement(std::uint8_t postType, double count, double currencyRate, double kurs,
                       double costs);
// The shown (absolute) count signed by the type: a purchase +, a sale -, a split 0.
double SignedShareCount(std::uint8_t postType, double count);
// The corrected count after the count became newCount: it follows the count when both were
// equal when the movement was shown; else its sign flips when the two now have opposite signs.
double CorrectedCount(double newCount, double corrected, bool countsEqual);

// A bond movement's settlement amount: nominal x rate / 100 x Kurs / 100 x index / 100, plus
// the costs for a purchase, less them for a sale; none while the index is 0 or less (the field
// then keeps its value).
std::optional<double> BondSettlement(bool sale, double nominal, double currencyRate, double kurs,
                                     double index, double costs);

// "hh:mm" (a one-digit hour allowed, blanks around) as a fraction of a day; none when the
// text is no time of day.
std::optional<double> ParseTimeOfDay(const std::string& text);
// Whether a movement may not take a moment at which countAtMoment movements of its owner
// already are: a new movement, or one whose moment was changed, may meet none; an unchanged
// one meets itself.
bool MomentTaken(int countAtMoment, bool newOrMoved);
// The duplicate-moment message with the date "dd-mm-yyyy" and the time "hh:mm" of moment.
std::string MomentTakenMessage(double moment);

// What the share dialog's movement type enables.
struct TShareTypeState {
    bool SaleInfo = false;  // "..." (a sale only)
    bool Split = false;     // a unit-size change: share type "Fondsaktie, tildelt" and locked,
                            // the count, price, costs and amount emptied and disabled
};
TShareTypeState ShareTypeState(std::uint8_t postType);

// The share types whose choice shows the notice on subscription rights and bonus shares.
bool NeedsShareTypeNotice(std::uint8_t aktietype);

// Leaving a changed count of a sale opens the sale information when the owner's first movement
// of the share lies before 19-05-1993.
bool ShareSaleInfoOnCountExit(double firstDate);

// The prices a bond's sale needs, by the holding's first date: the first movement of the owner,
// or the trade moment when it is set and earlier.
struct TBondSaleNeeds {
    bool Need311297 = false;  // a person, bought before 01-01-1998
    bool Need160692 = false;  // a person, bought for borrowed money before 17-06-1992
    bool Need311290 = false;  // a company, bought before 28-12-1990
    bool Any() const { return Need311297 || Need160692 || Need311290; }
};
TBondSaleNeeds BondSaleNeeds(double firstDate, double tradeMoment, std::uint8_t beskatning,
                             bool borrowedMoney);

}  // namespace lyro::holdings
