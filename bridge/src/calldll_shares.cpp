// The share operations of TCallDll: new unit values after a split, annual statements, the
// limit check, gains, the simulated sale and the four per-share figures. Each runs one cycle
// with the share kind.
#include <memory>
#include <string>

#include "bridge/calldll.h"
#include "bridge/dllexceptions.h"
#include "bridge/records.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "store/util/amount.h"

namespace lyro {
namespace {

// Turns integers into text for log attributes, and for the movement index in the result names.
std::string ShareIntText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// With an ISIN, the share found for it receives the new values. An empty ISIN skips the lookup and
// passes a null share: the calculation still runs, but no values are read back into the customer's
// shares.
void TCallDll::BeregnNyeStykvaerdier(const std::string& isin) {
    TKunde& k = Kunde("BeregnNyeStykvaerdier");
    NyeStykvaerdier(isin, isin.empty() ? nullptr : k.FindAktie(isin));
}

// Does the work for both public forms. After the calculation the library is asked for one value
// per movement of the share, and each is written to the movement at the same index. Any exception
// restores the share from its copy and travels on to the caller.
void TCallDll::NyeStykvaerdier(const std::string& isin, TAktie* aktie) {
    LogOperation op(*this, kLogBeregnNyeStykvaerdier, "BeregnNyeStykvaerdier");
    op.Attr("Isin", isin);
    // The share as it was, put back when the call fails: sending it may fill its modified
    // prices, and the new values are written one by one.
    std::unique_ptr<TBusinessObj> backup;
    if (aktie != nullptr) {
        backup = aktie->NewInstance(aktie->Owner());
        backup->Assign(*aktie, true, 0, 0);
    }
    try {
        Cycle(kGlobalsAktier, [&] {
            PrepareAktier(isin.empty(), aktie);
            Step<BeregnNyeStykvaerdierDllException>("BeregnNyeStykvaerdier()",
                                                    [&] { api_.BeregnNyeStykvaerdier(); });
            // Leaves the lambda and not the method, so the cycle still ends in the normal way.
            if (aktie == nullptr) return;
            // The count covers both persons, so j runs over the same movements as GetBevagelse(j)
            // below. With 3 movements, the indexes 0 to 2 are fetched.
            const int n = aktie->BevagelseCount(kBeggePersoner);
            for (int j = 0; j < n; ++j) {
                const double value = Step<Modtag_NyeStykvaerdierDllException>(
                    "Modtag_NyeStykvaerdier", [&] { return api_.Modtag_NyeStykvaerdier(j); });
                // The rounded value goes to both the log and the share, so the two agree.
                const double rounded = RoundDecimals(2, value);
                // The index is part of the name, so the first movement is logged as
                // Modtag_NyeStykvaerdier:0.
                if (log_)
                    log_->Result(kLogBeregnNyeStykvaerdier,
                                 "Modtag_NyeStykvaerdier" + std::string(":") + ShareIntText(j),
                                 rounded);
                aktie->GetBevagelse(j)->SetAntal(rounded);
            }
        });
    } catch (...) {
        // If the fetch for index 2 fails, the movements 0 and 1 already hold new values. Copying
        // the backup over the share undoes them, so it never keeps a mixture of old and new.
        if (backup) aktie->Assign(*backup, true, 0, 0);
        throw;
    }
}

void TCallDll::BeregnAarlAktie(const std::string& isin) {
    TKunde& k = Kunde("BeregnAarlAktie");
    LogOperation op(*this, kLogBeregnAarlAktie, "BeregnAarlAktie");
    op.Attr("Isin", isin);
    op.Attr("Civilstand", ShareIntText(k.Civilstand));
    // The limits are made ready on the customer before the cycle opens, because the transfer
    // inside it sends them.
    k.EnsureGraenser();
    Cycle(kGlobalsAktier, [&] {
        PrepareOverfoersel_TAktier(isin);
        Overfoer_TGraensePerson();
        Step<BeregnAarlAktieDllException>("BeregnAarlAktie",
                                          [&] { api_.BeregnAarlAktie(k.Civilstand); });
        ModtagAarligOplAktie(isin, kLogBeregnAarlAktie);
    });
}

// Sends the shares and the person's limits, lets the library count, and reads the limits back into
// the customer. The return value is the library's count, or 0 when no calculation was made.
std::int32_t TCallDll::BeregnGranseKontrol() {
    TKunde& k = Kunde("BeregnGranseKontrol");
    LogOperation op(*this, kLogBeregnGranseKontrol, "BeregnGranseKontrol");
    std::int32_t count = 0;
    Cycle(kGlobalsAktier, [&] {
        PrepareOverfoersel_TAktier("");
        // Without transferred limits there is nothing to check. The return ends the lambda, the
        // cycle closes normally and count keeps its initial 0.
        if (!Overfoer_TGraensePerson()) return;
        count = Step<BeregnGranseKontrolDllException>(
            "BeregnGranseKontrol", [&] { return api_.BeregnGranseKontrol(k.Civilstand); });
        op.Attr("ResultOverskredet", ShareIntText(count));
        // Has to come after the calculation and within the same cycle, since it fetches what the
        // library worked out for the limits.
        Modtag_TGraensePerson();
    });
    return count;
}

// Gains for the whole share portfolio. The sales lines are fetched on each call, while the tax
// fields depend on the flag.
void TCallDll::BeregnAvanceAktie(bool skatFelter) {
    TKunde& k = Kunde("BeregnAvanceAktie");
    LogOperation op(*this, kLogBeregnAvanceAktie, "BeregnAvanceAktie");
    k.EnsureGraenser();
    Cycle(kGlobalsAktier, [&] {
        PrepareOverfoersel_TAktier("");
        Overfoer_TGraensePerson();
        const std::int32_t fra = GetFraAar(), til = GetTilAar();
        // The library function returns a value that is deliberately dropped; results are fetched
        // by the calls below.
        Step<BeregnAvanceAktieDllException>("BeregnAvanceAktie", [&] {
            (void)api_.BeregnAktieAvance(k.Civilstand, k.PersonValgt, fra, til);
        });
        op.Attr("Civilstand", ShareIntText(k.Civilstand));
        op.Attr("PersonValgt", ShareIntText(k.PersonValgt));
        op.Attr("FraAar", ShareIntText(fra));
        op.Attr("TilAar", ShareIntText(til));
        Count_SalgsLinier(kSalgAktie, kLogBeregnAvanceAktie);
        if (skatFelter) {
            TDekAktieAvanceUdskrift felter{};
            Step<Modtag_FelterTabSkatAktieDllException>("Modtag_AktieAvanceSkatFelter()", [&] {
                api_.Modtag_AktieAvanceSkatFelter(&felter);
            });
            if (log_) LogCall(kLogBeregnAvanceAktie, "_Modtag_AktieAvanceSkatFelter", {}, &felter);
            // Stored after the fetch has succeeded, so a failure leaves the customer's earlier tax
            // fields in place.
            k.AktieSkatFelter = felter;
        }
    });
}

// Simulates a sale of the share at shareIndex against the full portfolio. The index is meant for
// the list as it was sent, which is why the shares are transferred without an ISIN filter.
void TCallDll::BeregnSimAvance(std::int32_t shareIndex) {
    TKunde& k = Kunde("BeregnSimAvance");
    LogOperation op(*this, kLogBeregnSimAvance, "BeregnSimAvance");
    k.EnsureGraenser();
    Cycle(kGlobalsAktier, [&] {
        PrepareOverfoersel_TAktier("");
        Overfoer_TGraensePerson();
        TDekSimAvanceOutput output{};
        Step<BeregnSimAvanceDllException>("BeregnSimAvance", [&] {
            api_.BeregnSimAvance(shareIndex, &output, k.Civilstand, k.PersonValgt);
        });
        op.Attr("AktieIndex", ShareIntText(shareIndex));
        op.Attr("CMaxSimLinier", ShareIntText(CMaxSimLinier));
        op.Attr("Civilstand", ShareIntText(k.Civilstand));
        op.Attr("PersonValgt", ShareIntText(k.PersonValgt));
        if (log_) LogCall(kLogBeregnSimAvance, "_BeregnSimAvance", {shareIndex}, &output);
        // The earlier simulation is cleared after the library call has returned, so a failed
        // calculation leaves it standing. The converted output then takes its place.
        k.GetSimAvance().Clear();
        k.SetSimAvance(DekSimAvanceToSimAvance(k, output));
        // Annual statements and sales lines are fetched in the same cycle as the simulation. The
        // statements are logged under the category of the annual statement, not that of the
        // simulation.
        ModtagAarligOplAktie("", kLogBeregnAarlAktie);
        Count_SalgsLinier(kSalgAktie, 5);
    });
}

// Share counterpart of the per-bond frame: movement check, log operation, transfer of the one
// share, then compute with the bound customer.
template <class Compute>
void TCallDll::PerAktieFigure(TAktie& aktie, int category, const char* element, Compute&& compute) {
    TKunde& k = Kunde(element);
    // No movements for the chosen person means no log entry, no cycle and an unchanged result
    // struct.
    if (aktie.BevagelseCountForPerson(k.PersonValgt) <= 0) return;
    LogOperation op(*this, category, element);
    op.Attr("Isin", aktie.FondsKode);
    if (category == kLogBeregnStatusAktie) op.Attr("Aar", ShareIntText(GetFraAar()));
    Cycle(kGlobalsAktier, [&] {
        PrepareOverfoersel_TAktier(aktie.FondsKode);
        compute(k);
    });
}

// The library fills the caller's struct through the pointer, and the log line reads it after the
// step has succeeded.
void TCallDll::BeregnStatusAktie(TAktie& aktie, TDekStatusAktieOutput& result) {
    PerAktieFigure(aktie, kLogBeregnStatusAktie, "BeregnStatusAktie", [&](TKunde& k) {
        Step<BeregnStatusAktieDllException>(
            "BeregnStatusAktie", [&] { api_.BeregnStatusAktie(k.PersonValgt, &result); });
        if (log_) LogCall(kLogBeregnStatusAktie, "_BeregnStatusAktie", {k.PersonValgt}, &result);
    });
}

void TCallDll::BeregnOvsOgNoteAktie(TAktie& aktie, TDekOvsKursOvsNomNoteOutput& result) {
    PerAktieFigure(aktie, kLogBeregnOvsOgNoteAktie, "BeregnOvsOgNoteAktie", [&](TKunde& k) {
        Step<BeregnOvsOgNoteAktieDllException>("BeregnOvsOgNoteAktie", [&] {
            api_.BeregnOvsOgNoteAktie(k.PersonValgt, k.Regnskabsprincip, &result);
        });
        if (log_)
            LogCall(kLogBeregnOvsOgNoteAktie, "_BeregnOvsOgNoteAktie",
                    {k.PersonValgt, k.Regnskabsprincip}, &result);
    });
}

// The three valuation settings come from the customer and are logged in the order they are passed.
void TCallDll::BeregnNoteRegnskabAktie(TAktie& aktie, TDekRegnskabNoteROOutput& result) {
    PerAktieFigure(aktie, kLogBeregnNoteRegnskabAktie, "BeregnNoteRegnskabAktie", [&](TKunde& k) {
        Step<BeregnNoteRegnskabAktieDllException>("BeregnNoteRegnskabAktie", [&] {
            api_.BeregnNoteRegnskabAktie(k.PersonValgt, k.VurderingFast, k.VrdiansSlutkurs,
                                         k.PrincipGns, &result);
        });
        if (log_)
            LogCall(kLogBeregnNoteRegnskabAktie, "_BeregnNoteRegnskabAktie",
                    {k.PersonValgt, k.VurderingFast, k.VrdiansSlutkurs, k.PrincipGns}, &result);
    });
}

void TCallDll::BeregnTotalOvsAktie(TAktie& aktie, TDekTotalOvsOutput& result) {
    PerAktieFigure(aktie, kLogBeregnTotalOvsAktie, "BeregnTotalOvsAktie", [&](TKunde& k) {
        Step<BeregnTotalOvsAktieDllException>(
            "BeregnTotalOvsAktie", [&] { api_.BeregnTotalOvsAktie(k.PersonValgt, &result); });
        if (log_)
            LogCall(kLogBeregnTotalOvsAktie, "_BeregnTotalOvsAktie", {k.PersonValgt}, &result);
    });
}

// Runs a cycle that sends the shares and calculates nothing, so a failure here points to the
// transfer itself. It opens no log operation of its own.
void TCallDll::TestOverfoersel() {
    (void)Kunde("TestOverfoersel");
    Cycle(kGlobalsAktier, [&] { PrepareOverfoersel_TAktier(""); });
}

}  // namespace lyro
