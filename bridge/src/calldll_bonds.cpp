// The bond operations of TCallDll (annual statements, gains and the four per-bond figures, each
// one cycle of the bond kind), the accrued interest of a bond trade (one library call, no cycle,
// no guard, no log), the transfer data for the sibling programs (one cycle of both kinds) and
// the library's version number.
#include <string>

#include "bridge/calcerror.h"
#include "bridge/calldll.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/dlldate.h"
#include "bridge/dllexceptions.h"
#include "bridge/nqconvert.h"
#include "bridge/xmllog.h"
#include "domain/kunde.h"
#include "domain/obligation.h"

namespace lyro {
namespace {

// Log attributes take text, so years and customer codes pass through here. The 64-bit parameter
// lets narrower integers in without loss.
std::string BondIntText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// Runs the annual statement for the bonds selected by isin. The customer is asked for before the
// log operation opens, and its reference is dropped because nothing here reads a field of it.
void TCallDll::BeregnAarlObligation(const std::string& isin) {
    (void)Kunde("BeregnAarlObligation");
    LogOperation op(*this, kLogBeregnAarlObligation, "BeregnAarlObligation");
    op.Attr("Isin", isin);
    Cycle(kGlobalsObligationer, [&] {
        // The list of bonds sent is kept because reading the statements back takes the same list.
        // It therefore has to be built before the calculation and stay unchanged until the receive
        // step.
        const std::vector<TObligation*> sent = PrepareOverfoersel_TObligation(isin, kBeggePersoner);
        Step<BeregnAarlObligationDllException>("BeregnAarlObligation()",
                                               [&] { api_.BeregnAarlObligation(); });
        ModtagAarligOplObligation(sent, kLogBeregnAarlObligation);
    });
}

// Calculates gains for the whole bond portfolio. The two flags choose what is fetched afterwards:
// the sales lines, the tax fields, both or neither. The fetches stay inside the same cycle as the
// calculation because they read what that call produced.
void TCallDll::BeregnAvanceObligation(bool salgsLinier, bool skatFelter) {
    TKunde& k = Kunde("BeregnAvanceObligation");
    LogOperation op(*this, kLogBeregnAvanceObligation, "BeregnAvanceObligation");
    Cycle(kGlobalsObligationer, [&] {
        PrepareOverfoersel_TObligation("", kBeggePersoner);
        // Both years are read once, so the calculation and the log attributes below are sure to
        // show the same period.
        const std::int32_t fra = GetFraAar(), til = GetTilAar();
        Step<BeregnAvanceObligationDllException>("BeregnAvanceObligation",
                                                 [&] { api_.BeregnAvanceObligation(fra, til); });
        // The attributes are set after the step, so an exception from the calculation leaves the
        // log operation without them.
        op.Attr("PersonValgt", BondIntText(k.PersonValgt));
        op.Attr("FraAar", BondIntText(fra));
        op.Attr("TilAar", BondIntText(til));
        if (salgsLinier) Count_SalgsLinier(kSalgObligation, kLogBeregnAvanceObligation);
        if (skatFelter) {
            // Value-initialised, so a field the library does not fill reads as zero and not as
            // stack garbage.
            TDekObligationAvanceUdskrift felter{};
            Step<Modtag_FelterTabSkatObligationDllException>(
                "Modtag_ObligationAvanceSkatFelter()",
                [&] { api_.Modtag_ObligationAvanceSkatFelter(&felter); });
            if (log_)
                LogCall(kLogBeregnAvanceObligation, "_Modtag_ObligationAvanceSkatFelter", {},
                        &felter);
            // The customer gets the fields last, once the fetch has returned. If the fetch throws,
            // the customer keeps the tax fields it had before.
            k.ObligationSkatFelter = felter;
        }
    });
}

// Shared frame of the four per-bond figures: it checks for movements, opens the log operation,
// sends the one bond and lets compute make the actual library call inside the cycle. compute
// receives the customer so that each figure can pick its own arguments. As the template body
// stands in this source file, its callers belong here too.
template <class Compute>
void TCallDll::PerObligationFigure(TObligation& obligation, int category, const char* element,
                                   Compute&& compute) {
    TKunde& k = Kunde(element);
    // A bond without movements for the chosen person ends here, before any log entry or cycle. The
    // caller's result struct is then left exactly as it came in, so a caller that reads it
    // afterwards must have initialised it.
    if (obligation.BevagelseCountForPerson(k.PersonValgt) <= 0) return;
    LogOperation op(*this, category, element);
    op.Attr("Isin", obligation.FondsKode);
    // Of the four figures, the status is the one logged with a year.
    if (category == kLogBeregnStatusObligation) op.Attr("Aar", BondIntText(GetFraAar()));
    Cycle(kGlobalsObligationer, [&] {
        // The bond is sent with the movements of both persons, although the check above looks at
        // the chosen one. The library is told which person to calculate for by the PersonValgt
        // that compute passes.
        PrepareOverfoersel_TObligation(obligation.FondsKode, kBeggePersoner);
        compute(k);
    });
}

// The library writes straight into the caller's result through the pointer. The reference must
// stay valid until the call returns, and the log line reads the same struct afterwards.
void TCallDll::BeregnStatusObligation(TObligation& obligation, TDekStatusOblOutput& result) {
    PerObligationFigure(obligation, kLogBeregnStatusObligation, "BeregnStatusObligation",
                        [&](TKunde& k) {
                            Step<BeregnStatusObligationDllException>("BeregnStatusObligation", [&] {
                                api_.BeregnStatusObligation(k.PersonValgt, &result);
                            });
                            if (log_)
                                LogCall(kLogBeregnStatusObligation, "_BeregnStatusObligation",
                                        {k.PersonValgt}, &result);
                        });
}

// Same path as the status figure, with the customer's Regnskabsprincip as an extra argument. The
// list given to LogCall repeats the input arguments in call order, so a change to one must be made
// in the other.
void TCallDll::BeregnOvsOgNoteObligation(TObligation& obligation,
                                         TDekOvsKursOvsNomNoteOutput& result) {
    PerObligationFigure(
        obligation, kLogBeregnOvsOgNoteObligation, "BeregnOvsOgNoteObligation", [&](TKunde& k) {
            Step<BeregnOvsOgNoteObligationDllException>("BeregnOvsOgNoteObligation", [&] {
                api_.BeregnOvsOgNoteObligation(k.PersonValgt, k.Regnskabsprincip, &result);
            });
            if (log_)
                LogCall(kLogBeregnOvsOgNoteObligation, "_BeregnOvsOgNoteObligation",
                        {k.PersonValgt, k.Regnskabsprincip}, &result);
        });
}

// Takes three customer settings besides the person: VurderingFast, VrdiansSlutkurs and PrincipGns.
// They are read from the customer at the time of the call, so a changed setting takes effect at
// the next calculation without further steps.
void TCallDll::BeregnNoteRegnskabObligation(TObligation& obligation,
                                            TDekRegnskabNoteROOutput& result) {
    PerObligationFigure(
        obligation, kLogBeregnNoteRegnskabObligation, "BeregnNoteRegnskabObligation",
        [&](TKunde& k) {
            Step<BeregnNoteRegnskabObligationDllException>("BeregnNoteRegnskabObligation", [&] {
                api_.BeregnNoteRegnskabObligation(k.PersonValgt, k.VurderingFast, k.VrdiansSlutkurs,
                                                  k.PrincipGns, &result);
            });
            if (log_)
                LogCall(kLogBeregnNoteRegnskabObligation, "_BeregnNoteRegnskabObligation",
                        {k.PersonValgt, k.VurderingFast, k.VrdiansSlutkurs, k.PrincipGns}, &result);
        });
}

// The plainest of the four figures: the person is its sole input apart from the bond sent by the
// frame.
void TCallDll::BeregnTotalOvsObligation(TObligation& obligation, TDekTotalOvsOutput& result) {
    PerObligationFigure(
        obligation, kLogBeregnTotalOvsObligation, "BeregnTotalOvsObligation", [&](TKunde& k) {
            Step<BeregnTotalOvsObligationDllException>("BeregnTotalOvsObligation", [&] {
                api_.BeregnTotalOvsObligation(k.PersonValgt, &result);
            });
            if (log_)
                LogCall(kLogBeregnTotalOvsObligation, "_BeregnTotalOvsObligation", {k.PersonValgt},
                        &result);
        });
}

// Works without a bound customer, since it never asks for one through Kunde. The two dates arrive
// as doubles and are converted to the library's own date records first.
double TCallDll::BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                                 double terminsdato, double valoerdato,
                                                 double nominel) {
    TDato valoer{}, termin{};
    DateToDllDate(valoer, valoerdato);
    DateToDllDate(termin, terminsdato);
    // The library does not read the period start; without a bound customer it gets no date.
    const TDato start = kunde_ != nullptr ? GetStartDato() : TDato{};
    // The order differs from this method's own parameters: value date before term date, and
    // nominal amount before interest rate. Both pairs share a type, so a swap would compile and
    // give a wrong interest. The date pointers refer to locals and hold for the duration of this
    // call.
    return api_.BeregnObligationBevHandelsrente(
        &start, &valoer, &termin, static_cast<std::int32_t>(tilskrivning), nominel, rentesats);
}

// Fills both transfer objects from one calculation. Shares, limits and bonds are sent, the
// calculation runs, and then four lists are fetched into nqData before the general tax record goes
// into skData. Records are appended as they arrive, so an exception midway leaves the earlier ones
// in nqData while skData has not yet been written.
void TCallDll::BeregnOverfoerNQSkat(TASData2SkObj& skData, TAPData2NqObj& nqData) {
    TKunde& k = Kunde("BeregnOverfoerNQSkat");
    (void)RunGranseKontrol(*this, k);  // reports its own failure; the count is not used
    LogOperation op(*this, kLogBeregnOverfoerNQSkat, "BeregnOverfoerNQSkat");
    Cycle(kGlobalsBegge, [&] {
        // Both kinds of securities and the person's limits must be in the library before the
        // calculation, which covers them together. The empty ISIN selects no single security.
        PrepareOverfoersel_TAktier("");
        Overfoer_TGraensePerson();
        PrepareOverfoersel_TObligation("", kBeggePersoner);
        TDekGenerelSkat skat{};
        Step<BeregnOverfoerNQSkatDllException>("BeregnOverfoerNQSkat", [&] {
            api_.BeregnOverfoerNQSkat(k.Civilstand, k.IndgVrdi, k.Indeksering, &skat);
        });
        op.Attr("Civilstand", BondIntText(k.Civilstand));
        op.Attr("IndgVrdi", BondIntText(k.IndgVrdi));
        op.Attr("Indeksering", BondIntText(k.Indeksering));

        // One list: its count, then each record by index, converted and appended at once.
        const auto receive = [&]<class CountExc, class ModtagExc, class Rec>(
                                 const char* countName, const char* countLine,
                                 const char* modtagName, const char* modtagLine, auto countCall,
                                 auto modtagCall, auto append) {
            // The count call fixes the range of the record calls, which are zero-based: a count of
            // 3 fetches the indexes 0, 1 and 2, and a count of 0 fetches nothing.
            const std::int32_t n = Step<CountExc>(countLine, countCall);
            if (log_) LogCall(kLogBeregnOverfoerNQSkat, countName, {n});
            for (std::int32_t i = 0; i < n; ++i) {
                // A new zeroed record for each index, so no field of the previous record can carry
                // over into the next object.
                Rec rec{};
                Step<ModtagExc>(modtagLine, [&] { modtagCall(&rec, i); });
                if (log_) LogCall(kLogBeregnOverfoerNQSkat, modtagName, {i}, &rec);
                append(rec);
            }
        };
        // The exception and record types occur in no parameter and cannot be deduced, hence the
        // explicit template arguments on operator().
        receive.template operator()<Count_OverforselAktieNQDllException,
                                    Modtag_OverforselAktieRecNQDllException, TDekAktRec>(
            "_Count_OverforselAktieNQ", "Count_OverforselAktieNQ()", "_Modtag_OverforselAktieRecNQ",
            "Modtag_OverforselAktieRecNQ", [&] { return api_.Count_OverforselAktieNQ(); },
            [&](TDekAktRec* rec, std::int32_t i) { api_.Modtag_OverforselAktieRecNQ(rec, i); },
            [&](const TDekAktRec& rec) {
                // The record is converted before ownership moves to nqData, so a conversion that
                // throws frees the object and adds nothing.
                auto obj = std::make_unique<TAPAktieObj>();
                DekAktRecToAPAktie(*obj, rec);
                nqData.AddAktie(std::move(obj));
            });
        // Shared by the share list and the bond list of this record type. Both end up in the same
        // collection of nqData, those from the shares first.
        const auto appendInvBevis = [&](const TDekInvRec& rec) {
            auto obj = std::make_unique<TAPInvBevisObj>();
            DekInvRecToAPInvBevis(*obj, rec);
            nqData.AddInvBevis(std::move(obj));
        };
        receive.template operator()<Count_OverforselAktieInvNQDllException,
                                    Modtag_OverforselAktieInvRecNQDllException, TDekInvRec>(
            "_Count_OverforselAktieInvNQ", "Count_OverforselAktieInvNQ()",
            "_Modtag_OverforselAktieInvRecNQ", "Modtag_OverforselAktieInvRecNQ",
            [&] { return api_.Count_OverforselAktieInvNQ(); },
            [&](TDekInvRec* rec, std::int32_t i) { api_.Modtag_OverforselAktieInvRecNQ(rec, i); },
            appendInvBevis);
        receive.template operator()<Count_OverforselOblNQDllException,
                                    Modtag_OverforselOblRecNQDllException, TDekOblRec>(
            "_Count_OverforselOblNQ", "Count_OverforselOblNQ()", "_Modtag_OverforselOblRecNQ",
            "Modtag_OverforselOblRecNQ", [&] { return api_.Count_OverforselOblNQ(); },
            [&](TDekOblRec* rec, std::int32_t i) { api_.Modtag_OverforselOblRecNQ(rec, i); },
            [&](const TDekOblRec& rec) {
                auto obj = std::make_unique<TAPObligationObj>();
                DekOblRecToAPObligation(*obj, rec);
                nqData.AddObligation(std::move(obj));
            });
        receive.template operator()<Count_OverforselOblInvNQDllException,
                                    Modtag_OverforselOblInvRecNQDllException, TDekInvRec>(
            "_Count_OverforselOblInvNQ", "Count_OverforselOblInvNQ()",
            "_Modtag_OverforselOblInvRecNQ", "Modtag_OverforselOblInvRecNQ",
            [&] { return api_.Count_OverforselOblInvNQ(); },
            [&](TDekInvRec* rec, std::int32_t i) { api_.Modtag_OverforselOblInvRecNQ(rec, i); },
            appendInvBevis);

        // The tax record was filled by the calculation above and is converted after the four
        // lists. Its log line therefore follows theirs.
        DekGenerelSkatToData2Sk(skData, skat);
        if (log_) LogCall(kLogBeregnOverfoerNQSkat, "_BeregnOverfoerNQSkat", {}, &skat);
    });
}

// Needs neither a customer nor a cycle, so it can be called before any customer is bound.
double TCallDll::Modtag_VersionsNummer() {
    LogOperation op(*this, kLogVersionsNummer, "DllModtag_VersionsNummer");
    const double version = Step<Modtag_VersionsNummerDllException>(
        "Modtag_VersionsNummer", [&] { return api_.Modtag_VersionsNummer(); });
    op.Attr("Version", LogAmount(version));
    return version;
}

}  // namespace lyro
