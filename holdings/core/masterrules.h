#pragma once
// The rules of the paper dialogs that need no window: which principle a person may choose on
// the share and bond dialogs' principle page and what follows from it, the §19 company's
// income year ("Til" from "Fra", when the taxpayer's own year makes the question and the price
// table needless), the bond's term date and whether its interest terms changed, which
// historical prices a sale dialog lets the operator type, and the customer's valuation
// choices. The dialogs copy their controls into these values, run the rule and copy back.
#include <cstdint>
#include <string>

namespace lyro {
class TObligation;
class TZuvedoZoruz;
}  // namespace lyro

namespace lyro::holdings {

// The principles as the radio buttons store them; kNoPrinciple: no button checked.
inline constexpr int kRealisation = 0;
inline constexpr int kMarkToMarket = 1;
inline constexpr int kModified = 2;
inline constexpr int kNoPrinciple = -1;

// One person's group on the principle page.
struct TPersonPrinciple {
    int Checked = kNoPrinciple;  // the checked radio button
    bool RadiosEnabled = true;
    bool SwitchEnabled = true;  // "Skift til lagerprincip"
    bool SwitchTicked = false;
    bool YearEnabled = true;  // the first mark-to-market year
    std::string YearText;
};

struct TPrinciplePage {
    std::uint8_t Civilstand = 0;  // 1 unmarried
    std::uint8_t Beskatning = 0;  // 2 taxed as a company
    TPersonPrinciple P1, P2;
    bool FraEnabled = false;  // the §19 dates and "Kurser"
    bool ClearDates = false;  // set when the rules emptied "Fra" and "Til"
};

// The check-box rule of one person: an enabled, ticked switch enables the year (filled with
// the income year when empty); otherwise the year is disabled and emptied.
void ApplySwitchRule(TPersonPrinciple& person);

// The principle rules, run by every principle button and once at binding: person 2 is held
// at realisation for an unmarried customer, a company or when person 1 chose the modified
// principle (person 1 likewise when person 2 did); the §19 dates are open while either person
// has the modified principle; a switch is enabled only beside an enabled, checked realisation.
void ApplyPrincipleRules(TPrinciplePage& page);

// "Til" for a "Fra": one year on, less a day; 0 when Fra is no date.
double SectionNineteenTil(double fra);

// Whether leaving "Fra" asks whether the §19 year is the taxpayer's own: only for a changed
// text whose day and month differ from the stored Fra's and equal the period start's.
bool AsksSameIncomeYear(const std::string& fraText, const std::string& enteredText, double fra,
                        double storedFra, double periodStart);

// "Kurser": with "Til" on the customer's period end the prices come from the annual records
// and the operator is only told so; otherwise the price table is prepared and shown.
enum class TKurserStep { InformOnly, EditPrices };
TKurserStep KurserStep(double til, double periodEnd);

// The paper's modified prices for a "Til": the old ones go when their day and month differ,
// TilDato := til, and one price per year 2007 to 2009 is made on that day and month.
void PrepareModifiedPrices(TZuvedoZoruz& paper, double til);

// The bond's term date as typed ("dd-mm"): that day and month in 1900; 0 when they make no
// date.
double ParseTermDate(const std::string& text);

// Whether storing these terms changes the bond's interest: the rate, the crediting period or
// the term date differ from the stored ones.
bool InterestTermsChanged(const TObligation& bond, double rate, std::uint8_t tilskriv,
                          double termDate);

// The share sale dialog: the price of 19 May 1993 may be typed only for a holding that
// already existed that day (firstDate is the holding's earliest date).
bool Price1993Editable(double firstDate);

// The bond sale dialog: the edit that gets the focus, in the order 31.12.1997, 16.06.1992,
// 31.12.1990 (0, 1, 2); -1 when no price is needed.
int FirstNeededPrice(bool need311297, bool need160692, bool need311290);

}  // namespace lyro::holdings
