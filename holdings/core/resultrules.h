#pragma once
// The rules of the results window and the sale-simulation dialog that need no window: the
// buttons and help of each kind of results window, the entry prices written back from the
// entry price table, fetching those prices from the price database, and for the simulation
// dialog the shares it offers, its radio rules and the checks of its OK button in their
// order. The dialogs copy their controls into these values, run the rule and copy back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/core/messages.h"
#include "app/core/resultwindows.h"
#include "holdings/core/annualsheet.h"

namespace lyro {
class TAktie;
class TAktieGranserAll;
class TBusinessObjList;
}  // namespace lyro

namespace lyro::holdings {

// --- the results window ---

// The button bar of a results window of one kind.
struct TResultButtons {
    std::string OkCaption;         // "&Luk", or "&Ok" for the entry prices
    bool CancelShown = false;      // "&Annuller" (entry prices) or "&Genberegn" (simulation)
    std::string CancelCaption;     // as shown
    bool CancelAfterHelp = false;  // the cancel button stands after the help button
    bool NyShown = false;          // "&Hent kurser"
    std::string NyCaption;
    int HelpContext = 0;
};

// The buttons of the kind; "&Hent kurser" only on the entry prices with the price library.
TResultButtons ResultButtons(app::ResultKind kind, bool priceDbAvailable);

inline constexpr const char* kEntryPricesCaption = "Aktier - indgangsværdier (kurser)";
inline constexpr const char* kFetchPricesQuestion =
    "Skal de ekstra kurser til aktiedelen opdateres ud fra databasen?";
inline constexpr const char* kFetchingPrices = "Henter kursdata til de aktuelle aktier...";

// Writes the entry price table back into the person's limits, share by share in order: the
// flag "Anvend faktisk anskaffelseskurs" (value 2) and the prices from value 3 on to the
// share's limit dates in order. Each share takes as many prices as both its value list and
// its limit records hold, so a share with fewer limit records than dates is never overrun.
void StoreEntryPrices(const std::vector<TKursValueList>& values, TAktieGranserAll& limits);

// "&Hent kurser": asks kFetchPricesQuestion (Ja/Nej); on Ja shows the busy text through `busy`
// (true: show, false: hide), fills the limits' prices from the price database and answers
// true (the table is to be built again). A failing fetch is shown as an error; the prices
// fetched before it stay. Nej changes nothing and answers false.
bool FetchEntryPrices(TAktieGranserAll& limits, app::MessageOwner owner,
                      const std::function<void(bool show)>& busy);

// --- the sale-simulation dialog ---

// One share offered for the simulation: its ISIN and the name of the list's first share with
// that ISIN.
struct TSimShare {
    std::string Isin, Navn;
};

// The shares of the list, in list order, that have movements of a ticked person (person 1's
// item ticked and movements of owner 0, or person 2's and movements of owner 1).
std::vector<TSimShare> SimulationShares(const TBusinessObjList& shares, bool person1, bool person2);

// "<ISIN>: <name>".
std::string SimulationTitle(const std::string& isin, const std::string& navn);

// The inputs of the dialog with their radio and enabling states.
struct TSimulationForm {
    bool ForventetKurs = true;  // "Forventet kurs ved salg", else "Ønsket avance"
    bool KursInterval = false;  // "Kurs interval", else "Nominel interval"
    double KursSalg = 0, Avance = 0, SimDato = 0, KursIntervalValue = 0, NominelInterval = 0;
    bool KursSalgEnabled = true, AvanceEnabled = false;
    bool KursIntervalRadioEnabled = false, KursIntervalEnabled = false, NominelEnabled = true;
    bool DateEnabled = true;
};

// The radio rules. An expected price allows only the nominal interval; a wanted gain either.
void ChooseForventetKurs(TSimulationForm& f);
void ChooseOnsketAvance(TSimulationForm& f);
void ChooseKursInterval(TSimulationForm& f);
void ChooseNominelInterval(TSimulationForm& f);

// The field an OK refusal focuses.
enum class TSimField { None, Isin, KursSalg, Avance, SimDato, KursInterval, NominelInterval };

struct TSimVerdict {
    std::string Message;  // empty: nothing to show
    TSimField Focus = TSimField::None;
    bool KeepOpen = true;  // the dialog comes back (result 4)
};

inline constexpr const char* kNoSimulationShare =
    "Der er ingen aktier at simulere et salg på for den valgte person.";
inline constexpr const char* kNoSimulationHolding =
    "Du kan ikke simulere et salg på den valgte aktie, da der ikke er nogen beholdning.";

// OK's checks in order; the first failing one gives the verdict. `share` is the chosen share
// (nullptr when the list offered none), `today` the clock's date, `testSwitch` the program's
// test switch (a sale date of today or earlier is then accepted). Only a share with a holding
// of the customer's selected person lets the dialog close for good.
TSimVerdict CheckSimulation(const TSimulationForm& f, TAktie* share, double today, bool testSwitch);

// The stored simulation inputs of a share (the date travels as the calculation library's
// date text).
double SimDatoOf(const TAktie& share);
void SetSimDato(TAktie& share, double date);

}  // namespace lyro::holdings
