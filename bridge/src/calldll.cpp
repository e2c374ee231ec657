// TCallDll: binding, the values of the bound customer, the library's blocks and the steps
// every cycle is made of (papers and limits in, annual rows, limits and sale lines back).
#include "bridge/calldll.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "bridge/dlldate.h"
#include "bridge/dllexceptions.h"
#include "bridge/dllguard.h"
#include "bridge/records.h"
#include "bridge/src/keptshares.h"
#include "domain/aktie.h"
#include "domain/edition.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/valuta.h"
#include "store/settings/readsetting.h"
#include "store/util/dateconv.h"
#include "store/util/prefetch.h"

namespace lyro {

TCallDll::TCallDll(const RO2009Api& api) : api_(api) {}

TCallDll::~TCallDll() = default;

// Operations that read the customer come through here, so a call made before one is bound stops
// with an EInvalidCast naming it, such as "TCallDll.GetFraAar: ingen kunde valgt". The method is
// const yet hands out a customer that can be changed.
TKunde& TCallDll::Kunde(const char* operation) const {
    if (!kunde_) throw EInvalidCast(std::string("TCallDll.") + operation + ": ingen kunde valgt");
    return *kunde_;
}

// ---- Values of the bound customer ------------------------------------------------------

TDato TCallDll::GetStartDato() const {
    TDato d{};
    DateToDllDate(d, Kunde("GetStartDato").StartDato);
    return d;
}

TDato TCallDll::GetSlutDato() const {
    TDato d{};
    DateToDllDate(d, Kunde("GetSlutDato").SlutDato);
    return d;
}

std::int32_t TCallDll::GetAntalDec() const {
    return ReadSettingInt(0, "Print", "AntalDecimaler", 0);
}

std::int32_t TCallDll::GetFraAar() const {
    const double d = Kunde("GetFraAar").BeregnFraDato;
    return d == 0 ? 0 : YearOfDate(d);
}

std::int32_t TCallDll::GetTilAar() const {
    const double d = Kunde("GetTilAar").BeregnTilDato;
    return d == 0 ? 0 : YearOfDate(d);
}

std::int32_t TCallDll::GetAntalPersoner() const {
    // Only the value 2 gives two persons; any other gives one. The count bounds the person loops
    // for the limits both ways, with persons numbered from 0, whereas Count_SalgsLinier asks for
    // persons 0 and 1 whatever stands here.
    return Kunde("GetAntalPersoner").Civilstand == 2 ? 2 : 1;
}

// ---- The library's blocks --------------------------------------------------------------

void TCallDll::CreateGlobals(std::int32_t kind) {
    // With AutoLibraryMemory off neither this nor FreeGlobals reaches the library or logs
    // anything, so the two stay paired as long as the flag isn't changed between them.
    if (!AutoLibraryMemory) return;
    api_.CreateGlobals(kind);
    LogText("CreateGlobals");
}

void TCallDll::FreeGlobals(std::int32_t kind) {
    if (!AutoLibraryMemory) return;
    api_.FreeGlobals(kind);
    LogText("FreeGlobals");
    LogText("");
}

void TCallDll::ReleaseLibraryMemory() {
    // Goes to the library even with AutoLibraryMemory off, which makes it the way to free the
    // blocks when the automatic calls are switched off. It leaves no line in the log.
    api_.FreeGlobals(kGlobalsIngen);
}

void TCallDll::FreeAfterFailure(std::int32_t kind) {
    // A failure of the freeing itself is written to the error log and stops here, so that it
    // doesn't take the place of the failure the caller is already dealing with.
    try {
        FreeGlobals(kind);
    } catch (...) {
        TErrLogger::Add("DllFreeGlobals:" + CurrentExceptionText());
    }
}

void TCallDll::LogText(const char* line) {
    if (log_) log_->TextLine(line);
}

void TCallDll::LogCall(int category, const char* exportName, std::vector<std::int64_t> args,
                       LoggedRecord record) {
    if (log_) log_->Call(category, exportName, args, record);
}

// open_ is settled once here, so every EndOperation answers a BeginOperation even if the category
// is switched on or off while the operation runs. open_ reads log_, which therefore has to be
// initialised first.
TCallDll::LogOperation::LogOperation(TCallDll& dll, int category, const char* element)
    : log_(dll.log_), open_(log_ && log_->CategoryOn(category)) {
    if (open_) log_->BeginOperation(category, element);
}

TCallDll::LogOperation::~LogOperation() {
    if (open_) log_->EndOperation();
}

void TCallDll::LogOperation::Attr(const std::string& name, const std::string& value) {
    if (open_) log_->Attribute(name, value);
}

// ---- Shares in -------------------------------------------------------------------------

void TCallDll::PrepareOverfoersel_TAktier(const std::string& code) {
    // An empty code sends every share, numbered by its place in the list; a given code sends that
    // share as number 0. ModtagAarligOplAktie counts the same way, so it has to be called with the
    // same code and an unchanged list.
    TKunde& k = Kunde("PrepareOverfoersel_TAktier");
    PrepareAktier(code.empty(), code.empty() ? nullptr : k.FindAktie(code));
}

void TCallDll::PrepareAktier(bool every, TAktie* one) {
    TKunde& k = Kunde("PrepareOverfoersel_TAktier");
    const std::int32_t count = every ? k.AktieCount() : 1;
    const TDato start = GetStartDato(), slut = GetSlutDato();
    // Nothing is kept or reused while a log is attached: SendKeptAktie writes no log entries, so a
    // logged run has to take the full path through OverfoerAktie to show its records.
    KeptShares* kept = log_ ? nullptr : kept_.get();
    if (kept && !kept->AntalDec) kept->AntalDec = GetAntalDec();
    const std::int32_t dec = kept ? *kept->AntalDec : GetAntalDec();
    Step<PrepareOverfoersel_TAktierDllException>("PrepareOverfoersel_TAktier", [&] {
        api_.PrepareOverFoersel_TAktier(count, k.Beskatning, k.GiftHeleAaret, &start, &slut, dec);
    });
    if (log_)
        LogCall(kLogTransfer, "_PrepareOverFoersel_TAktier",
                {count, k.Beskatning, k.GiftHeleAaret, dec}, &start);
    // The kept records of the customer's shares, one place per share of its list.
    if (kept && (kept->Kunde != &k || static_cast<int>(kept->Shares.size()) != k.AktieCount())) {
        // Places go by list position, so with another customer or another number of shares they no
        // longer match. All are emptied: five kept shares and a list grown to six give six empty
        // places, and each share is built anew.
        kept->Kunde = &k;
        kept->Shares.assign(static_cast<std::size_t>(k.AktieCount()), KeptShare{});
        kept->Next = 0;
    }
    if (every) {
        for (std::int32_t i = 0; i < count; ++i)
            SendAktie(*k.GetAktie(i), i,
                      kept ? &kept->Shares[static_cast<std::size_t>(i)] : nullptr);
    } else if (one != nullptr) {
        // The library knows the share as number 0 here, but its kept place is that of the list:
        // the third share goes out as 0 and is kept in Shares[2], where a later transfer of all
        // shares finds it.
        SendAktie(*one, 0, kept ? KeptPlaceOf(*kept, k, *one) : nullptr);
    }
}

KeptShare* TCallDll::KeptPlaceOf(KeptShares& kept, const TKunde& k, const TAktie& aktie) {
    // Searched from the place after the last one found: the shares of a report's run are
    // asked for in list order.
    const std::size_t n = kept.Shares.size();
    // With four places and the second found last, Next is 2 and the order is 2, 3, 0, 1. After the
    // last place Next is 4, which the remainder brings back to 0. With no places the loop body,
    // and so the division by n, isn't reached.
    for (std::size_t step = 0; step < n; ++step) {
        const std::size_t i = (kept.Next + step) % n;
        if (k.GetAktie(static_cast<int>(i)) != &aktie) continue;
        kept.Next = i + 1;
        return &kept.Shares[i];
    }
    return nullptr;
}

// The kept records are built without the index, so a share first sent as number 3 can be sent
// again as number 0. The years are passed along because the records are built for one period.
void TCallDll::SendAktie(TAktie& aktie, std::int32_t index, KeptShare* kept) {
    // A kept share's prices were brought up to date when it was built: no price was made then
    // where its count is still 0, and none would be now.
    if (kept && kept->StillFits(aktie, GetFraAar(), GetTilAar())) {
        SendKeptAktie(*kept, index);
        return;
    }
    OverfoerAktie(aktie, index, kept);
}

void TCallDll::OverfoerAktie(TAktie& aktie, std::int32_t index, KeptShare* kept) {
    const std::int32_t fraAar = GetFraAar(), tilAar = GetTilAar();
    ++sharesBuilt_;
    // Made here when the share has none, ahead of the price loop at the end, which sends as many
    // as the share then holds.
    if (aktie.ModifKursCount() == 0) aktie.OpdaterModifKurser();
    // Emptied before the first library call, while Filled is set as the very last step, so a step
    // that throws halfway may leave some records in the place but doesn't mark it as filled.
    if (kept) *kept = KeptShare{};
    TDekAktieRec rec{};
    AktieToDekAktieRec(rec, aktie, fraAar, tilAar);
    Step<Overfoer_TAktieRecDllException>("Overfoer_TAktieRec",
                                         [&] { api_.OverFoer_TAktieRec(index, &rec); });
    if (log_) LogCall(kLogTransfer, "_OverFoer_TAktieRec", {index}, &rec);

    TDekBevagelseAktieRec bev{};
    const int nBev = aktie.BevagelseCount(kBeggePersoner);
    if (kept) kept->Bev.reserve(static_cast<std::size_t>(nBev));
    // The movements and their currencies are asked for ahead: the currency of a movement
    // whose own memory was asked for a few steps before.
    constexpr int kAhead = 8, kCurrencyAhead = 4;
    for (int j = 0; j < nBev; ++j) {
        // The list's item itself: asking the movement for its class would wait for its memory.
        if (j + kAhead < nBev)
            PrefetchBytes(aktie.BevagelseList->GetItem(j + kAhead), sizeof(TBevagelseAktie));
        // At j = 10 this reads movement 14, whose own memory was asked for at j = 6, and asks for
        // its currency. Reading the movement eight ahead instead would wait for memory asked for a
        // moment ago. Movements without a currency are passed over.
        if (j + kCurrencyAhead < nBev)
            if (const TValuta* valuta = aktie.GetBevagelse(j + kCurrencyAhead)->Valuta.get())
                PrefetchBytes(valuta, sizeof(TValuta));
        BevagelseAktieToDekRec(bev, *aktie.GetBevagelse(j));
        Step<OverFoer_TBevagelseAktRecDllException>(
            "OverFoer_TBevagelseAktRec", [&] { api_.OverFoer_TBevagelseAktRec(j, index, &bev); });
        if (log_) LogCall(kLogTransfer, "_OverFoer_TBevagelseAktRec", {j, index}, &bev);
        if (kept) kept->Bev.push_back(bev);
    }

    TDekAarligOplAktieRec aarl{};
    // The first year reads every movement: only a share with annual rows needs it.
    const int foersteAar = aktie.AarligOplCount() > 0 ? aktie.GetFoersteAar() : 0;
    // Numbers the rows that go out, without gaps, while r walks the share's list. With rows for
    // 2018, 2019 and 2020 and a first year of 2019, the row for 2018 is left out and the others go
    // as 0 and 1. The log gets both numbers.
    std::int32_t sent = 0;
    for (int r = 0; r < aktie.AarligOplCount(); ++r) {
        const TAarligOplAktie& row = *aktie.GetAarligOpl(r);
        if (row.Aar < foersteAar) continue;
        AarligOplAktieToDekRec(aarl, row);
        Step<OverFoer_TAarligOplAktRecDllException>("OverFoer_TAarligOplAktRec", [&] {
            api_.OverFoer_TAarligOplAktRec(sent, index, &aarl);
        });
        if (log_) LogCall(kLogTransfer, "_OverFoer_TAarligOplAktRec", {sent, index, r}, &aarl);
        if (kept) kept->Aarl.push_back(aarl);
        ++sent;
    }

    TDekModificeretKurs kurs{};
    for (int m = 0; m < aktie.ModifKursCount(); ++m) {
        ModificeretKursToDekRec(kurs, *aktie.GetModifKurs(m));
        Step<Overfoer_TAktieRecDllException>(
            kModifKursStepPrefix, "OverFoer_TModificeretLagerprincipKurser",
            [&] { api_.OverFoer_TAktieModificeretLagerprincipKurser(m, index, &kurs); });
        if (log_)
            LogCall(kLogTransfer, "_OverFoer_TAktieModificeretLagerprincipKurser", {m, index},
                    &kurs);
        if (kept) kept->Kurser.push_back(kurs);
    }
    // AnnualRows is the share's own count, not the number of rows kept: rows before the first year
    // count in it but aren't in Aarl, so the two can differ.
    if (kept) {
        kept->Aktie = &aktie;
        kept->FraAar = fraAar;
        kept->TilAar = tilAar;
        kept->Movements = nBev;
        kept->AnnualRows = aktie.AarligOplCount();
        kept->Rec = rec;
        kept->Filled = true;
    }
}

// The same library calls as the share's first transfer, with the records it built.
void TCallDll::SendKeptAktie(const KeptShare& kept, std::int32_t index) {
    Step<Overfoer_TAktieRecDllException>("Overfoer_TAktieRec",
                                         [&] { api_.OverFoer_TAktieRec(index, &kept.Rec); });
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(kept.Bev.size()); ++j) {
        const TDekBevagelseAktieRec* bev = &kept.Bev[static_cast<std::size_t>(j)];
        Step<OverFoer_TBevagelseAktRecDllException>(
            "OverFoer_TBevagelseAktRec", [&] { api_.OverFoer_TBevagelseAktRec(j, index, bev); });
    }
    // Aarl holds only rows that were sent, in that order, so r is the same number the row went out
    // under in the first transfer.
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(kept.Aarl.size()); ++r) {
        const TDekAarligOplAktieRec* aarl = &kept.Aarl[static_cast<std::size_t>(r)];
        Step<OverFoer_TAarligOplAktRecDllException>(
            "OverFoer_TAarligOplAktRec", [&] { api_.OverFoer_TAarligOplAktRec(r, index, aarl); });
    }
    for (std::int32_t m = 0; m < static_cast<std::int32_t>(kept.Kurser.size()); ++m) {
        const TDekModificeretKurs* kurs = &kept.Kurser[static_cast<std::size_t>(m)];
        Step<Overfoer_TAktieRecDllException>(
            kModifKursStepPrefix, "OverFoer_TModificeretLagerprincipKurser",
            [&] { api_.OverFoer_TAktieModificeretLagerprincipKurser(m, index, kurs); });
    }
}

// Scopes may be nested: only the one that found no kept shares creates them, and only that one
// drops them at its end. An inner scope therefore uses what the outer one has gathered and leaves
// it standing. The TCallDll has to outlive the scope.
TCallDll::KeepShareTransfers::KeepShareTransfers(TCallDll& dll) : dll_(dll), outer_(!dll.kept_) {
    if (outer_) dll_.kept_ = std::make_unique<KeptShares>();
}

TCallDll::KeepShareTransfers::~KeepShareTransfers() {
    if (outer_) dll_.kept_.reset();
}

std::unique_ptr<CalcScope> TCallDll::KeepTransfers() {
    struct Kept final : CalcScope {
        explicit Kept(TCallDll& dll) : Transfers(dll) {}
        KeepShareTransfers Transfers;
    };
    return std::make_unique<Kept>(*this);
}

// ---- Bonds in --------------------------------------------------------------------------

std::vector<TObligation*> TCallDll::PrepareOverfoersel_TObligation(const std::string& code,
                                                                   std::uint8_t owner) {
    TKunde& k = Kunde("PrepareOverfoersel_TObligation");
    const std::int32_t count = code.empty() ? k.ObligationCount(owner) : 1;
    const TDato start = GetStartDato(), slut = GetSlutDato();
    const std::int32_t dec = GetAntalDec();
    Step<PrepareOverfoersel_TObligationDllException>("PrepareOverfoersel_TObligation", [&] {
        api_.PrepareOverFoersel_TObligation(count, k.Beskatning, &start, &slut, dec);
    });
    if (log_)
        LogCall(kLogTransfer, "_PrepareOverFoersel_TObligation", {count, k.Beskatning, dec},
                &start);
    // A bond's position in this list is its number in the library, which ModtagAarligOplObligation
    // relies on when it asks for the annual rows. The pointers are to the customer's bonds and own
    // nothing.
    std::vector<TObligation*> sent;
    if (code.empty()) {
        const int all = k.ObligationCount(kBeggePersoner);
        for (int i = 0; i < all; ++i) {
            TObligation* obligation = k.GetObligation(i);
            const int movements = owner == kBeggePersoner
                                      ? obligation->BevagelseCount(kBeggePersoner)
                                      : obligation->BevagelseCountForPerson(owner);
            // A bond without movements of the wanted owner takes no number: if the second of three
            // has none, the first goes as 0 and the third as 1. A bond asked for by code isn't put
            // to this test.
            if (movements <= 0) continue;
            OverfoerObligation(*obligation, static_cast<std::int32_t>(sent.size()), owner);
            sent.push_back(obligation);
        }
    } else if (TObligation* obligation = k.FindObligation(code)) {
        OverfoerObligation(*obligation, 0, owner);
        sent.push_back(obligation);
    }
    return sent;
}

// Sends the bond's record first, then movements, annual rows and prices, all under the same index.
// Only the record and the movements take the owner into account; rows and prices go out the same
// for any owner. Unlike shares, nothing is kept for a later transfer.
void TCallDll::OverfoerObligation(TObligation& obligation, std::int32_t index, std::uint8_t owner) {
    if (obligation.ModifKursCount() == 0) obligation.OpdaterModifKurser();
    TDekObligationRec rec{};
    ObligationToDekObligationRec(rec, obligation, GetFraAar(), owner, GetTilAar());
    Step<OverFoer_TObligationRecDllException>("OverFoer_TObligationRec",
                                              [&] { api_.OverFoer_TObligationRec(index, &rec); });
    if (log_) LogCall(kLogTransfer, "_OverFoer_TObligationRec", {index}, &rec);

    TDekBevagelseOblRec bev{};
    std::int32_t j = 0;
    for (int b = 0; b < obligation.BevagelseCount(kBeggePersoner); ++b) {
        const TBevagelseObligation& movement = *obligation.GetBevagelse(b);
        // j counts only what is sent: if the owner has the first and third of three movements,
        // they go as 0 and 1.
        if (owner != kBeggePersoner && movement.Ejer != owner) continue;
        BevagelseOblToDekRec(bev, movement);
        Step<Overfoer_TBevagelseObligationRecDllException>("Overfoer_TBevagelseObligationRec", [&] {
            api_.OverFoer_TBevagelseObligationRec(j, index, &bev);
        });
        if (log_) LogCall(kLogTransfer, "_OverFoer_TBevagelseObligationRec", {j, index}, &bev);
        ++j;
    }

    TDekAarligOplOblRec aarl{};
    const int foersteAar = obligation.GetFoersteAar();
    std::int32_t sent = 0;
    for (int r = 0; r < obligation.AarligOplCount(); ++r) {
        const TAarligOplObligation& row = *obligation.GetAarligOpl(r);
        if (row.Aar < foersteAar) continue;
        AarligOplOblToDekRec(aarl, row);
        Step<Overfoer_TAarligOplObligationRecDllException>("Overfoer_TAarligOplObligationRec", [&] {
            api_.OverFoer_TAarligOplObligationRec(sent, index, &aarl);
        });
        if (log_)
            LogCall(kLogTransfer, "_OverFoer_TAarligOplObligationRec", {sent, index, r}, &aarl);
        ++sent;
    }

    TDekModificeretKurs kurs{};
    for (int m = 0; m < obligation.ModifKursCount(); ++m) {
        ModificeretKursToDekRec(kurs, *obligation.GetModifKurs(m));
        Step<Overfoer_TAktieRecDllException>(
            kModifKursStepPrefix, "OverFoer_TModificeretLagerprincipKurser",
            [&] { api_.OverFoer_TOblModificeretLagerprincipKurser(m, index, &kurs); });
        if (log_)
            LogCall(kLogTransfer, "_OverFoer_TOblModificeretLagerprincipKurser", {m, index}, &kurs);
    }
}

// ---- Limits in and back ----------------------------------------------------------------

bool TCallDll::Overfoer_TGraensePerson() {
    TKunde& k = Kunde("Overfoer_TGraensePerson");
    // Without shares nothing is sent and the caller is told so by false; the customer's limits
    // aren't even fetched.
    if (k.AktieCount() == 0) return false;
    TAktieGranserPerson& graenser = k.GetGraenser();
    const int persons = GetAntalPersoner();
    std::vector<TDato> dllDates;
    // Stops at the smaller of the two counts: two persons with one set of limits send person 0
    // only.
    for (int p = 0; p < persons && p < graenser.AktieGraenseAllCount(); ++p) {
        TAktieGranserAll* all = nullptr;
        try {
            all = graenser.GetAktieGraenseAll(p);
        } catch (...) {
            // No system text: the error code of the thread says nothing about this failure.
            throw GraenserKontraAktieGraenserExeException(GraenserKontraAktieGraenserMessage(""));
        }
        const std::int32_t n = all->AktieGranserCount();
        const std::int32_t datoer = all->GranseDatoerCount();
        Step<Overfoer_TGraensePersonDllException>("Overfoer_TGraensePerson",
                                                  [&] { api_.OverFoer_TGraensePerson(p, n); });
        if (log_) LogCall(kLogTransfer, "_OverFoer_TGraensePerson", {p, n});
        TDekGraenseRec rec{};
        TDekGranseVardiRec vardi{};
        // The person's dates in the library's form, made with the first share's values.
        dllDates.resize(static_cast<std::size_t>(std::max(datoer, 0)));
        for (std::int32_t q = 0; q < n; ++q) {
            const TGransePrAktieObj& limit = *all->GetAktieGranser(q);
            MakeDekGraenseRec(rec, limit.Isin, datoer, limit.AvanceIndgangsvrdiFaktisk);
            Step<OverFoer_TGraenseRecDllException>("OverFoer_TGraenseRec",
                                                   [&] { api_.OverFoer_TGraenseRec(p, q, &rec); });
            if (log_) LogCall(kLogTransfer, "_OverFoer_TGraenseRec", {p, q}, &rec);
            for (std::int32_t v = 0; v < datoer; ++v) {
                const TGranseObj& value = *limit.GetGranseObj(v);
                TDato& dato = dllDates[static_cast<std::size_t>(v)];
                // The dates are the same for all shares of the person, so three dates and 200
                // shares take 3 conversions instead of 600. The first share overwrites what an
                // earlier person left in dllDates.
                if (q == 0) DateToDllDate(dato, all->GetGranseDatoer(v)->GraenseDato);
                MakeDekGranseVardiRec(vardi, dato, value.GraenseKurs, value.GraenseNom,
                                      value.GraenseStkStr);
                Step<OverFoer_TGranseVardiRecDllException>("OverFoer_TGranseVardiRec", [&] {
                    // The date number comes before the share number here; Modtag_TGranseVardiRec
                    // takes them the other way round, share first.
                    api_.OverFoer_TGranseVardiRec(p, v, q, &vardi);
                });
                if (log_) LogCall(kLogTransfer, "_OverFoer_TGranseVardiRec", {p, v, q}, &vardi);
            }
        }
    }
    return true;
}

void TCallDll::Modtag_TGraensePerson() {
    TKunde& k = Kunde("Modtag_TGraensePerson");
    TAktieGranserPerson& graenser = k.GetGraenser();
    graenser.CheckEntries();
    // The whole answer is read first: the limits then take it in place when its shape is
    // theirs. After a failure they hold the persons read whole, as when built one by one.
    std::vector<ReturnedLimits> persons;
    try {
        const int count = GetAntalPersoner();
        persons.reserve(static_cast<std::size_t>(std::max(count, 0)));
        for (int p = 0; p < count; ++p) {
            const std::int32_t n = Step<Modtag_TGraensePersonDllException>(
                "Modtag_TGraensePerson", [&] { return api_.Modtag_TGraensePerson(p); });
            if (log_) LogCall(kLogBeregnGranseKontrol, "_Modtag_TGraensePerson", {p, n});
            ReturnedLimits person;
            // A negative count would become a huge size in the conversion, so it reserves nothing;
            // the loop below doesn't run for it either.
            person.Shares.reserve(static_cast<std::size_t>(std::max(n, 0)));
            person.Values.reserve(static_cast<std::size_t>(std::max(n, 0)));
            for (std::int32_t r = 0; r < n; ++r) {
                TDekGraenseRec rec{};
                Step<Modtag_TGraenseRecDllException>("Modtag_TGraenseRec",
                                                     [&] { api_.Modtag_TGraenseRec(&rec, p, r); });
                if (log_) LogCall(kLogBeregnGranseKontrol, "_Modtag_TGraenseRec", {p, r}, &rec);
                ReturnedLimits::Share& share = person.Shares.emplace_back();
                share.Isin = DllText(rec.AktFond);
                share.AvanceIndgangsvrdiFaktisk =
                    static_cast<std::uint8_t>(rec.AvanceIndgangsvrdiFaktisk & 0xFF);
                for (std::int32_t c = 0; c < rec.NGrDato; ++c) {
                    TDekGranseVardiRec vardi{};
                    Step<Modtag_TGranseVardiRecDllException>("Modtag_TGranseVardiRec", [&] {
                        api_.Modtag_TGranseVardiRec(&vardi, p, r, c);
                    });
                    if (log_)
                        LogCall(kLogBeregnGranseKontrol, "_Modtag_TGranseVardiRec", {p, r, c},
                                &vardi);
                    // Values is one run for all shares of the person and ValueCount tells how many
                    // belong to each: with counts 3 and 2 the first share has values 0 to 2, the
                    // second 3 and 4.
                    person.Values.push_back(
                        {vardi.GraenseKurs, vardi.GraenseNom, vardi.GraenseStkStr});
                    ++share.ValueCount;
                    // Only the first share's dates are kept; the order of the values is all that
                    // ties the other shares to a date.
                    if (r == 0) person.Datoer.push_back(DllDateToDate(vardi.GraenseDato));
                }
            }
            persons.push_back(std::move(person));
        }
    } catch (...) {
        graenser.TakeReturned(persons);
        throw;
    }
    graenser.TakeReturned(persons);
}

// ---- Annual rows back ------------------------------------------------------------------

namespace {

// The library's calls for the annual rows of shares and of bonds.
struct AarligAktieCalls {
    using Paper = TAktie;
    using Row = TDekAarligOplAktieRec;
    using CountExc = Count_AarligOplAktDllException;
    using ModtagExc = Modtag_TAarligOplAktieRecDllException;
    static constexpr const char* kCount = "Count_AarligOplAkt";
    static constexpr const char* kModtag = "Modtag_TAarligOplAktieRec";
    static std::int32_t Count(const RO2009Api& api, std::int32_t i) {
        return api.Count_AarligOplAkt(i);
    }
    static void Modtag(const RO2009Api& api, Row* out, std::int32_t i, std::int32_t k) {
        api.Modtag_TAarligOplAktieRec(out, i, k);
    }
    static void Write(Paper& paper, int k, const Row& row, bool isLast) {
        DekAarligOplAktieToObj(paper, k, row, isLast);
    }
};

// Has to offer the same names as AarligAktieCalls, with matching parameters, since ModtagAarligOpl
// is written once for both and picks its record, exceptions and calls through them.
struct AarligObligationCalls {
    using Paper = TObligation;
    using Row = TDekAarligOplOblRec;
    using CountExc = Count_AarligOplObligationDllException;
    using ModtagExc = Modtag_TAarligOplObligationRecDllException;
    static constexpr const char* kCount = "Count_AarligOplObligation";
    static constexpr const char* kModtag = "Modtag_TAarligOplObligationRec";
    static std::int32_t Count(const RO2009Api& api, std::int32_t i) {
        return api.Count_AarligOplObligation(i);
    }
    static void Modtag(const RO2009Api& api, Row* out, std::int32_t i, std::int32_t k) {
        api.Modtag_TAarligOplObligationRec(out, i, k);
    }
    static void Write(Paper& paper, int k, const Row& row, bool isLast) {
        DekAarligOplOblToObj(paper, k, row, isLast);
    }
};

}  // namespace

// Reads all rows into a list before the first is written, so a library call that throws leaves the
// paper's rows untouched. index must be the number under which the paper was sent. With a count of
// 0 nothing is written.
template <class Calls>
void TCallDll::ModtagAarligOpl(typename Calls::Paper& paper, std::int32_t index, int category) {
    const std::int32_t n =
        Step<typename Calls::CountExc>(Calls::kCount, [&] { return Calls::Count(api_, index); });
    const std::string navn = paper.GetNavn();
    if (log_) LogCall(category, Calls::kCount, {index, n}, &navn);
    std::vector<typename Calls::Row> rows;
    for (std::int32_t k = 0; k < n; ++k) {
        typename Calls::Row row{};
        Step<typename Calls::ModtagExc>(Calls::kModtag,
                                        [&] { Calls::Modtag(api_, &row, index, k); });
        if (log_) LogCall(category, Calls::kModtag, {index, k}, &row);
        rows.push_back(row);
    }
    for (std::size_t k = 0; k < rows.size(); ++k)
        Calls::Write(paper, static_cast<int>(k), rows[k], k + 1 == rows.size());
}

void TCallDll::ModtagAarligOplAktie(const std::string& code, int category) {
    TKunde& k = Kunde("ModtagAarligOplAktie");
    if (code.empty()) {
        for (int i = 0; i < k.AktieCount(); ++i)
            ModtagAarligOpl<AarligAktieCalls>(*k.GetAktie(i), i, category);
    } else if (TAktie* aktie = k.FindAktie(code)) {
        ModtagAarligOpl<AarligAktieCalls>(*aktie, 0, category);
    }
}

void TCallDll::ModtagAarligOplObligation(const std::vector<TObligation*>& sent, int category) {
    // sent must be the list PrepareOverfoersel_TObligation returned for this run, in its order;
    // bonds it left out have no number in the library.
    for (std::size_t i = 0; i < sent.size(); ++i)
        ModtagAarligOpl<AarligObligationCalls>(*sent[i], static_cast<std::int32_t>(i), category);
}

// ---- Sale lines back -------------------------------------------------------------------

void TCallDll::Count_SalgsLinier(std::int32_t paperKind, int category) {
    TKunde& k = Kunde("Count_SalgsLinier");
    // Any kind other than kSalgAktie is taken as bonds. Papers are asked for by FondsKode, not by
    // the number they were sent under, so bonds that were left out of the transfer are asked for
    // too.
    const int papers = paperKind == kSalgAktie ? k.AktieCount() : k.ObligationCount(kBeggePersoner);
    std::array<std::vector<TDekSalgLinie>, 2> lines;
    for (int i = 0; i < papers; ++i) {
        TZuvedoZoruz* paper = paperKind == kSalgAktie
                                  ? static_cast<TZuvedoZoruz*>(k.GetAktie(i))
                                  : static_cast<TZuvedoZoruz*>(k.GetObligation(i));
        const std::string code = paper->FondsKode;
        for (std::int32_t p = 0; p < 2; ++p) {
            // The two lists serve every paper in turn, so each is emptied before use; otherwise
            // lines of the paper before would be added to this one.
            lines[p].clear();
            TDekCountSalgsLinier count{};
            MakeDekCountSalgsLinier(count, p, paperKind, code);
            const std::int32_t n = Step<Count_SalgsLinierDllException>(
                "Count_SalgsLinier", [&] { return api_.Count_SalgsLinier(&count); });
            if (log_) LogCall(category, "_Count_SalgsLinier", {p, paperKind, n}, &count);
            for (std::int32_t line = 0; line < n; ++line) {
                TDekModtagSalgsLinier query{};
                MakeDekModtagSalgsLinier(query, p, paperKind, code, line);
                TDekSalgLinie row{};
                Step<Modtag_SalgsLinierDllException>(
                    "Modtag_SalgsLinier", [&] { api_.Modtag_SalgsLinier(&row, &query); });
                if (log_) LogCall(category, "_Modtag_SalgsLinier", {p, line, paperKind}, &row);
                lines[p].push_back(row);
            }
        }
        // Written only when both persons have been read, so a failed library call leaves this
        // paper's lines as they were, while papers before it already have their new ones.
        for (int p = 0; p < 2; ++p) {
            TNySalgPerson* salg = paperKind == kSalgAktie ? k.GetAktie(i)->GetSalgPerson(p)
                                                          : k.GetObligation(i)->GetSalgPerson(p);
            if (!salg) continue;
            // With no lines back the old ones are cleared here, as the loop below, with nothing to
            // go through, would leave them standing.
            if (lines[p].empty()) {
                salg->Clear();
                continue;
            }
            for (std::size_t line = 0; line < lines[p].size(); ++line)
                DekSalgLinieToAvance(*salg, static_cast<int>(line), lines[p][line],
                                     line + 1 == lines[p].size());
        }
    }
}

// ---- Installation ----------------------------------------------------------------------

}  // namespace lyro
