// The movement dialogs' rules.
#include "holdings/core/movementrules.h"

#include <cmath>

#include "domain/enums.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro::holdings {

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The currency rate is per 100: 10 shares of 1000 at rate 100 give 10,000.
double ShareNominal(double count, double unitSize, double currencyRate) {
    return count * unitSize * currencyRate / 100;
}

// Costs raise what a purchase costs and lower what a sale brings. 10 shares at price 250, rate 100
// and costs 50 give 2550 or 2450; other movement types give 0.
double ShareSettlement(std::uint8_t postType, double count, double currencyRate, double kurs,
                       double costs) {
    const double amount = count * (currencyRate / 100) * kurs;
    if (postType == ptKob) return amount + costs;
    if (postType == ptSalg) return amount - costs;
    return 0;
}

// The type alone decides the sign, so a purchase entered as -10 becomes 10.
double SignedShareCount(std::uint8_t postType, double count) {
    const double magnitude = std::fabs(count);
    if (postType == ptKob) return magnitude;
    if (postType == ptSalg) return -magnitude;
    return 0;
}

double CorrectedCount(double newCount, double corrected, bool countsEqual) {
    if (countsEqual) return newCount;
    // Gives the corrected count the direction of the new one: -10 with a correction of 4 returns
    // -4. A zero on either side changes nothing.
    if ((newCount < 0 && corrected > 0) || (newCount > 0 && corrected < 0)) return -corrected;
    return corrected;
}

std::optional<double> BondSettlement(bool sale, double nominal, double currencyRate, double kurs,
                                     double index, double costs) {
    if (index <= 0) return std::nullopt;
    // Rate, price and index are all per 100: nominal 100,000 at price 95, with rate and index 100,
    // gives 95,000. An index of zero or less has already returned no value.
    const double amount = nominal * (currencyRate / 100) * (kurs / 100) * (index / 100);
    return sale ? amount - costs : amount + costs;
}

std::optional<double> ParseTimeOfDay(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    std::size_t e = text.find_last_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    const std::string t = text.substr(b, e - b + 1);
    // Allows one or two hour digits and exactly two minute digits: "9:30" has its colon at 1 and
    // length 4.
    const std::size_t colon = t.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || t.size() != colon + 3)
        return std::nullopt;
    // The digits are checked before std::stoi, which throws when it finds no number.
    for (std::size_t i = 0; i < t.size(); ++i)
        if (i != colon && !Digit(t[i])) return std::nullopt;
    const int hour = std::stoi(t.substr(0, colon));
    const int minute = std::stoi(t.substr(colon + 1));
    if (hour > 23 || minute > 59) return std::nullopt;
    // The result is a fraction of a day: 9:30 is 570 / 1440, about 0.396.
    return (hour * 60 + minute) / 1440.0;
}

bool MomentTaken(int countAtMoment, bool newOrMoved) {
    // A movement that stays where it is counts itself, so one at that moment is allowed; a new or
    // moved one needs the moment free.
    return newOrMoved ? countAtMoment > 0 : countAtMoment > 1;
}

std::string MomentTakenMessage(double moment) {
    return "Den aktuelle bevægelse har samme dato (" + DateToText(moment) + ") og klokkeslæt (" +
           FormatOleDate("hh:nn", moment) +
           ") som en allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.";
}

TShareTypeState ShareTypeState(std::uint8_t postType) {
    TShareTypeState state;
    state.SaleInfo = postType == ptSalg;
    state.Split = postType == ptAktiesplit;
    return state;
}

bool NeedsShareTypeNotice(std::uint8_t aktietype) {
    switch (aktietype) {
        case aktFondsAktie:
        case aktTegningsRet:
        case aktFondsTilkb:
        case aktTegnTilkb:
        case aktFondUdn:
        case aktTegnUdn:
            return true;
        default:
            return false;
    }
}

bool ShareSaleInfoOnCountExit(double firstDate) {
    // 19 May itself gives false, whereas Price1993Editable still accepts that day at midnight.
    return firstDate < EncodeOleDate(1993, 5, 19);
}

TBondSaleNeeds BondSaleNeeds(double firstDate, double tradeMoment, std::uint8_t beskatning,
                             bool borrowedMoney) {
    // The earlier of the two moments counts; a trade moment of 0 or less is ignored.
    const double d = tradeMoment > 0 && tradeMoment < firstDate ? tradeMoment : firstDate;
    TBondSaleNeeds needs;
    // Each limit is midnight after the last day covered, so 31 December 1997 at 15:00 still needs
    // the price. FirstNeededPrice takes these flags in the same order.
    needs.Need311297 = d < EncodeOleDate(1998, 1, 1) && beskatning == bPerson;
    needs.Need160692 = d < EncodeOleDate(1992, 6, 17) && borrowedMoney && beskatning == bPerson;
    needs.Need311290 = d < EncodeOleDate(1990, 12, 28) && beskatning == bSelskab;
    return needs;
}

}  // namespace lyro::holdings
