// The results window's buttons, the entry prices' write-back and fetch, and the simulation
// dialog's share list, radio rules and OK checks.
#include "holdings/core/resultrules.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "bridge/dlldate.h"
#include "bridge/pricedb.h"
#include "domain/aktie.h"
#include "domain/graenser.h"
#include "domain/kunde.h"

namespace lyro::holdings {

// Decides what the results window and the simulation dialog show and accept, and moves entry
// prices between the edited rows and the customer's limits. ResultButtons sets up the window per
// result kind; for entry prices it can offer the fetch that FetchEntryPrices carries out, while
// StoreEntryPrices writes edited rows back. For a simulation, SimulationShares fills the choice
// list, the Choose functions keep the form's radio buttons, edits and values consistent, and
// CheckSimulation gives the verdict on the result.
TResultButtons ResultButtons(app::ResultKind kind, bool priceDbAvailable) {
    TResultButtons b;
    b.OkCaption = "&Luk";
    switch (kind) {
        case app::ResultKind::ShareGains:
            b.HelpContext = 1018;
            break;
        case app::ResultKind::BondGains:
            b.HelpContext = 1019;
            break;
        case app::ResultKind::Simulation:
            b.HelpContext = 1022;
            b.CancelShown = true;
            b.CancelCaption = "&Genberegn";
            b.CancelAfterHelp = true;
            break;
        case app::ResultKind::EntryPrices:
            b.HelpContext = 1459;
            b.OkCaption = "&Ok";
            b.CancelShown = true;
            b.CancelCaption = "&Annuller";
            b.NyShown = priceDbAvailable;
            if (b.NyShown) b.NyCaption = "&Hent kurser";
            break;
    }
    return b;
}

void StoreEntryPrices(const std::vector<TKursValueList>& values, TAktieGranserAll& limits) {
    // Rows and limits are matched by position alone, so both must be in the same order; surplus
    // entries on either side are left untouched.
    const int shares = std::min(static_cast<int>(values.size()), limits.AktieGranserCount());
    for (int s = 0; s < shares; ++s) {
        const TKursValueList& row = values[s];
        TGransePrAktieObj& limit = *limits.GetAktieGranser(s);
        // Element 2 must hold the std::uint8_t alternative and the prices must hold double,
        // otherwise std::get throws.
        if (row.size() > 2) limit.AvanceIndgangsvrdiFaktisk = std::get<std::uint8_t>(*row[2]);
        // The size is cast to int before the subtraction, so a row shorter than kFirstKursValue
        // gives a negative count and the loop is skipped instead of wrapping round.
        const int prices =
            std::min(static_cast<int>(row.size()) - kFirstKursValue, limit.GranseObjCount());
        for (int d = 0; d < prices; ++d)
            limit.GetGranseObj(d)->SetKurs(std::get<double>(*row[kFirstKursValue + d]));
    }
}

bool FetchEntryPrices(TAktieGranserAll& limits, app::MessageOwner owner,
                      const std::function<void(bool show)>& busy) {
    // False means the user declined and nothing was fetched. After a yes the result is true even
    // when the fetch failed, as the failure has then been reported here.
    if (app::ShowMessageDlgCentered(kFetchPricesQuestion, mtConfirmation, mbYesNo, owner, 0) !=
        mrYes)
        return false;
    // The error text is kept until busy(false) has run, so the message is shown after the busy
    // state has ended.
    std::string failure;
    busy(true);
    try {
        UpdateLimitPricesFromDb(limits);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    busy(false);
    if (!failure.empty()) app::ShowMessageDlgCentered(failure, mtError, mbOK, owner, 0);
    return true;
}

std::vector<TSimShare> SimulationShares(const TBusinessObjList& shares, bool person1,
                                        bool person2) {
    std::vector<TSimShare> out;
    for (int i = 0; i < shares.Count(); ++i) {
        const auto* share = dynamic_cast<const TAktie*>(shares.GetItem(i));
        if (share == nullptr) continue;
        // A share is listed only if a chosen person has movements in it; with neither person
        // chosen the list is empty.
        if (!((person1 && share->BevagelseCountForPerson(0) > 0) ||
              (person2 && share->BevagelseCountForPerson(1) > 0)))
            continue;
        // Shares with the same ISIN all take the name of the first one in the list, and the
        // share's own name serves when that lookup gives no TAktie.
        const int first = TKunde::IndexOfIsin(shares, share->FondsKode);
        const auto* named = first >= 0 ? dynamic_cast<const TAktie*>(shares.GetItem(first)) : share;
        out.push_back({share->FondsKode, (named != nullptr ? named : share)->GetNavn()});
    }
    return out;
}

std::string SimulationTitle(const std::string& isin, const std::string& navn) {
    return isin + ": " + navn;
}

namespace {

// The chosen interval's edit is enabled, the other one's emptied and disabled.
void ChooseInterval(TSimulationForm& f, bool kursInterval) {
    f.KursInterval = kursInterval;
    f.KursIntervalEnabled = kursInterval;
    f.NominelEnabled = !kursInterval;
    (kursInterval ? f.NominelInterval : f.KursIntervalValue) = 0;
}

}  // namespace

void ChooseKursInterval(TSimulationForm& f) {
    ChooseInterval(f, true);
}

void ChooseNominelInterval(TSimulationForm& f) {
    ChooseInterval(f, false);
}

void ChooseForventetKurs(TSimulationForm& f) {
    f.ForventetKurs = true;
    f.KursSalgEnabled = true;
    f.AvanceEnabled = false;
    f.Avance = 0;
    f.KursIntervalRadioEnabled = false;
    f.KursIntervalEnabled = false;
    // An expected price allows only the nominal interval, so this call also clears the price
    // interval's choice and value and enables the nominal edit.
    ChooseNominelInterval(f);
}

void ChooseOnsketAvance(TSimulationForm& f) {
    f.ForventetKurs = false;
    f.AvanceEnabled = true;
    f.KursSalgEnabled = false;
    f.KursSalg = 0;
    f.KursIntervalRadioEnabled = true;
    f.KursIntervalEnabled = true;
    f.NominelEnabled = true;
    // Both edits were enabled just above; now the one not chosen is disabled again. Unlike
    // ChooseInterval this keeps both interval values.
    if (f.KursInterval)
        f.NominelEnabled = false;
    else
        f.KursIntervalEnabled = false;
}

TSimVerdict CheckSimulation(const TSimulationForm& f, TAktie* share, double today,
                            bool testSwitch) {
    auto refuse = [](const char* text, TSimField focus) { return TSimVerdict{text, focus, true}; };
    // The first failing check decides the text and the focus. The form !(x > 0) also refuses NaN.
    if (f.ForventetKurs && !(f.KursSalg > 0))
        return refuse("Forventet kurs ved salg skal udfyldes.", TSimField::KursSalg);
    if (!f.ForventetKurs && !(f.Avance > 0))
        return refuse("Ønsket avance skal udfyldes med en værdi > 0.", TSimField::Avance);
    if (f.DateEnabled && f.SimDato == 0)
        return refuse("Forventet salgsdato skal udfyldes.", TSimField::SimDato);
    // The time of day is dropped from today, so the date must be at least tomorrow: at 45000.6 the
    // date 45000 is refused and 45001 passes. The test switch lifts this rule.
    if (f.DateEnabled && !testSwitch && std::floor(today) >= f.SimDato)
        return refuse("Forventet salgsdato skal ligge efter dags dato.", TSimField::SimDato);
    if (f.KursIntervalEnabled && !(f.KursIntervalValue > 0))
        return refuse("Kursinterval skal udfyldes med en værdi > 0.", TSimField::KursInterval);
    if (f.NominelEnabled && !(f.NominelInterval > 0))
        return refuse("Nominelt interval skal udfyldes med en værdi > 0.",
                      TSimField::NominelInterval);
    // Without a share there is nothing to simulate: the dialog comes back.
    if (share == nullptr) return refuse(kNoSimulationShare, TSimField::Isin);
    // The fields can all be right while the selected persons hold nothing of the share; that is
    // refused too.
    if (share->GetNominelPersonValgt() > 0) return TSimVerdict{"", TSimField::None, false};
    return refuse(kNoSimulationHolding, TSimField::NominelInterval);
}

double SimDatoOf(const TAktie& share) {
    return DllDateToDate(share.Simulation.SimDato);
}

void SetSimDato(TAktie& share, double date) {
    DateToDllDate(share.Simulation.SimDato, date);
}

}  // namespace lyro::holdings
