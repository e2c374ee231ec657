#pragma once
// TCallDll: the program's one gateway to the calculation library. Every public operation runs
// one complete cycle against the library (create its blocks, prepare, send the customer's
// papers, movements, annual data, modified prices and limits, compute, read the results back
// into the objects or the caller's record, free the blocks). Every library call but create,
// free and the accrued interest runs in a guard that turns any failure into the step's own
// exception (dllexceptions.h); failures of the domain objects pass unwrapped. The blocks are
// freed on every way out of a cycle, also after a failure.
//
// The wrapper reaches the library through an RO2009Api table, so tests run it against a fake.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bridge/calllog.h"
#include "bridge/dllguard.h"
#include "bridge/ro2009api.h"
#include "calclib/ro2009_records.h"
#include "domain/calcservice.h"
#include "domain/grensekontrol.h"
#include "store/util/port.h"

namespace lyro {

class TKunde;
class TAktie;
class TObligation;
class TZuvedoZoruz;
struct KeptShare;
struct KeptShares;
class TASData2SkObj;
class TAPData2NqObj;

// The kinds of library state a cycle creates and frees; freeing no kind gives back the memory
// the library keeps for the next cycles.
enum TDllGlobals : std::int32_t {
    kGlobalsIngen = 0,
    kGlobalsAktier = 1,
    kGlobalsObligationer = 2,
    kGlobalsBegge = 3
};
// The paper kind of the sale-line queries.
enum TSalgPapir : std::int32_t { kSalgAktie = 0, kSalgObligation = 1 };
// The owner filter of the bond transfer meaning both persons.
inline constexpr std::uint8_t kBeggePersoner = 2;

class TCallDll : public CalcService {
  public:
    explicit TCallDll(const RO2009Api& api);
    ~TCallDll() override;
    TCallDll(const TCallDll&) = delete;
    TCallDll& operator=(const TCallDll&) = delete;

    // The call log's observer (not owned; nullptr: none).
    void SetLog(CallLogObserver* log) { log_ = log; }
    CallLogObserver* GetLog() const { return log_; }
    const RO2009Api& Api() const { return api_; }

    // While one lives, the customer's shares are built for the library once: the next cycles
    // that send a share, every share or that one alone, send it again as it was built, as long
    // as it has the same movements, annual rows and modified prices. For a run of calculations
    // with nothing in between that changes the shares (the limit check, then the gains; a
    // report's calculation). Without effect while a call log is kept.
    class KeepShareTransfers {
      public:
        explicit KeepShareTransfers(TCallDll& dll);
        ~KeepShareTransfers();
        KeepShareTransfers(const KeepShareTransfers&) = delete;
        KeepShareTransfers& operator=(const KeepShareTransfers&) = delete;

      private:
        TCallDll& dll_;
        bool outer_;
    };

    // The calculation service's keeping: a KeepShareTransfers for the object's lifetime.
    std::unique_ptr<CalcScope> KeepTransfers() override;
    // The shares built for the library from the customer's objects since the wrapper was
    // made (OverfoerAktie); a kept share sent again as built is not counted.
    std::int64_t SharesBuilt() const { return sharesBuilt_; }

    // ---- The library's blocks (no guard; nothing while the automatic-globals switch is off)
    void CreateGlobals(std::int32_t kind);
    void FreeGlobals(std::int32_t kind);
    // Gives the memory the library keeps for its next cycles back to the system (a free of no
    // kind; no block is freed, so also under the switch that leaves the blocks to the
    // developer). For when the customer is closed. Never fails; not logged.
    void ReleaseLibraryMemory();

    // ---- Accrued interest and version, with no customer (calldll_bonds.cpp)
    // The accrued interest of a bond movement: one guarded call, no cycle. The period start
    // passed is that of the customer an operation runs for when one runs, else none (0).
    double BeregnObligationBevHandelsrente(std::uint8_t tilskrivning, double rentesats,
                                           double terminsdato, double valoerdato,
                                           double nominel) override;
    // The library's version number (one guarded call, no cycle).
    double Modtag_VersionsNummer();

    // ---- The operations, each for the customer given (calldll_service.cpp): the calculation
    // service, and the program's own calls for the customer they work on. Each runs with the
    // wrapper bound to that customer and leaves the binding as it found it; the program binds
    // none between them.
    void BeregnAarlAktie(TKunde& kunde, const std::string& isin) override;
    void BeregnAarlObligation(TKunde& kunde, const std::string& isin) override;
    void BeregnNyeStykvaerdier(TKunde& kunde, const std::string& isin) override;
    void BeregnNyeStykvaerdierAktie(TKunde& kunde, TAktie& aktie) override;
    void BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) override;
    void BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                TDekStatusOblOutput& result) override;
    void BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                              TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                   TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnTotalOvsAktie(TKunde& kunde, TAktie& aktie, TDekTotalOvsOutput& result) override;
    void BeregnTotalOvsObligation(TKunde& kunde, TObligation& obligation,
                                  TDekTotalOvsOutput& result) override;
    void BeregnNoteRegnskabAktie(TKunde& kunde, TAktie& aktie,
                                 TDekRegnskabNoteROOutput& result) override;
    void BeregnNoteRegnskabObligation(TKunde& kunde, TObligation& obligation,
                                      TDekRegnskabNoteROOutput& result) override;
    void BeregnAvanceAktie(TKunde& kunde, bool skatFelter) override;
    void BeregnAvanceObligation(TKunde& kunde, bool salgsLinier, bool skatFelter) override;
    // The library's count of exceeded limits; 0 for a customer without shares.
    std::int32_t BeregnGranseKontrol(TKunde& kunde);
    // shareIndex: the share's position in the customer's list.
    void BeregnSimAvance(TKunde& kunde, std::int32_t shareIndex);
    // Sends every share and computes nothing (developer menu).
    void TestOverfoersel(TKunde& kunde);
    // The transfer data for the sibling programs: runs the limit check first (a failure there
    // is reported and does not stop this), then one cycle of both kinds that appends the NQ
    // records to nqData's lists and, last, fills skData's 24 amounts. A failing step leaves
    // skData as it was and the lists as far as they came.
    void BeregnOverfoerNQSkat(TKunde& kunde, TASData2SkObj& skData, TAPData2NqObj& nqData);

    // ---- Helpers for the operations
    // Runs body between CreateGlobals(kind) and FreeGlobals(kind). The blocks are freed on
    // every way out; when body failed and the free fails too, the second failure goes to the
    // error log and the first is rethrown.
    template <class Body>
    void Cycle(std::int32_t kind, Body&& body);
    // Opens the operation's log element when its category is on; closes it when destroyed.
    class LogOperation {
      public:
        LogOperation(TCallDll& dll, int category, const char* element);
        ~LogOperation();
        LogOperation(const LogOperation&) = delete;
        LogOperation& operator=(const LogOperation&) = delete;
        bool On() const { return open_; }
        // An attribute of the element (nothing when it is not open).
        void Attr(const std::string& name, const std::string& value);

      private:
        CallLogObserver* log_;
        bool open_;
    };

  private:
    // Runs op with the wrapper bound to kunde, then bound again as before, also after a
    // failure.
    template <class Op>
    decltype(auto) For(TKunde& kunde, Op&& op);
    // The bound customer; raises EInvalidCast naming the operation when none is bound.
    TKunde& Kunde(const char* operation) const;

    // ---- Values of the bound customer for every cycle
    TDato GetStartDato() const;
    TDato GetSlutDato() const;
    // The setting AntalDecimaler of section Print, default 0.
    std::int32_t GetAntalDec() const;
    // The years of the calculation's from-date and to-date; 0 (the income year) without one.
    std::int32_t GetFraAar() const;
    std::int32_t GetTilAar() const;
    // 2 for a cohabiting customer, else 1.
    std::int32_t GetAntalPersoner() const;

    // ---- Steps of a cycle
    // Announces and sends the share with this code (count 1, index 0, nothing sent when no
    // share has it), or every share for "".
    void PrepareOverfoersel_TAktier(const std::string& code);
    // Announces and sends the bond with this code, or every bond with a movement of the owner
    // (2: any movement) for "". Returns the bonds sent in the order of their indexes.
    std::vector<TObligation*> PrepareOverfoersel_TObligation(const std::string& code,
                                                             std::uint8_t owner);
    // Sends the share limits of each person below GetAntalPersoner; false (nothing sent) when
    // the customer has no share.
    bool Overfoer_TGraensePerson();
    // Rebuilds the customer's share limits from the library.
    void Modtag_TGraensePerson();
    // Reads the annual rows back into the share with the code (index 0) or every share.
    void ModtagAarligOplAktie(const std::string& code, int category = kLogBeregnAarlAktie);
    // Reads the annual rows back into the bonds sent, each under its index.
    void ModtagAarligOplObligation(const std::vector<TObligation*>& sent,
                                   int category = kLogBeregnAarlObligation);
    // Reads the sale lines of every share (kSalgAktie) or bond (kSalgObligation) for both
    // persons into the papers' sale lists.
    void Count_SalgsLinier(std::int32_t paperKind, int category);

    // ---- The operations for the bound customer (the public ones bind it)
    void BeregnNyeStykvaerdier(const std::string& isin);
    void BeregnAarlAktie(const std::string& isin);
    std::int32_t BeregnGranseKontrol();
    void BeregnAvanceAktie(bool skatFelter);
    void BeregnSimAvance(std::int32_t shareIndex);
    void BeregnStatusAktie(TAktie& aktie, TDekStatusAktieOutput& result);
    void BeregnOvsOgNoteAktie(TAktie& aktie, TDekOvsKursOvsNomNoteOutput& result);
    void BeregnNoteRegnskabAktie(TAktie& aktie, TDekRegnskabNoteROOutput& result);
    void BeregnTotalOvsAktie(TAktie& aktie, TDekTotalOvsOutput& result);
    void TestOverfoersel();
    // calldll_bonds.cpp
    void BeregnAarlObligation(const std::string& isin);
    void BeregnAvanceObligation(bool salgsLinier, bool skatFelter);
    void BeregnStatusObligation(TObligation& obligation, TDekStatusOblOutput& result);
    void BeregnOvsOgNoteObligation(TObligation& obligation, TDekOvsKursOvsNomNoteOutput& result);
    void BeregnNoteRegnskabObligation(TObligation& obligation, TDekRegnskabNoteROOutput& result);
    void BeregnTotalOvsObligation(TObligation& obligation, TDekTotalOvsOutput& result);
    void BeregnOverfoerNQSkat(TASData2SkObj& skData, TAPData2NqObj& nqData);
    // Announces every share (every) or one, and sends them; one is sent at index 0 when given.
    void PrepareAktier(bool every, TAktie* one);
    // The cycle of new unit values, read back into aktie when given; a failure leaves aktie as
    // it was before the call.
    void NyeStykvaerdier(const std::string& isin, TAktie* aktie);
    // Sends the share at the index: as kept when its kept records still fit it, else built
    // afresh (into kept when given).
    void SendAktie(TAktie& aktie, std::int32_t index, KeptShare* kept);
    // The kept place of the customer's share; nullptr when it is not in the list.
    static KeptShare* KeptPlaceOf(KeptShares& kept, const TKunde& k, const TAktie& aktie);
    void OverfoerAktie(TAktie& aktie, std::int32_t index, KeptShare* kept = nullptr);
    void SendKeptAktie(const KeptShare& kept, std::int32_t index);
    void OverfoerObligation(TObligation& obligation, std::int32_t index, std::uint8_t owner);
    template <class Calls>
    void ModtagAarligOpl(typename Calls::Paper& paper, std::int32_t index, int category);
    // One guarded library call: fn, then its text-log line, both inside the guard of the step
    // whose exception class is Exc (with the class's own prefix, or the one given).
    template <class Exc, class Fn>
    decltype(auto) Step(const char* line, Fn&& fn) {
        return Step<Exc>(Exc::kPrefix, line, std::forward<Fn>(fn));
    }
    template <class Exc, class Fn>
    decltype(auto) Step(const char* prefix, const char* line, Fn&& fn) {
        return GuardedStep<Exc>(prefix, [&]() -> decltype(auto) {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>) {
                fn();
                if (log_) log_->TextLine(line);
            } else {
                auto result = fn();
                if (log_) log_->TextLine(line);
                return result;
            }
        });
    }
    // The cycle of the four per-share figures: nothing when the selected person has no
    // movement of the share.
    template <class Compute>
    void PerAktieFigure(TAktie& aktie, int category, const char* element, Compute&& compute);
    // The same for a bond (cycle of the bond kind).
    template <class Compute>
    void PerObligationFigure(TObligation& obligation, int category, const char* element,
                             Compute&& compute);
    void LogCall(int category, const char* exportName, std::vector<std::int64_t> args,
                 LoggedRecord record = {});
    void LogText(const char* line);
    void FreeAfterFailure(std::int32_t kind);

    const RO2009Api& api_;
    TKunde* kunde_ = nullptr;
    CallLogObserver* log_ = nullptr;
    std::unique_ptr<KeptShares> kept_;
    std::int64_t sharesBuilt_ = 0;
};

template <class Body>
void TCallDll::Cycle(std::int32_t kind, Body&& body) {
    try {
        CreateGlobals(kind);
        body();
    } catch (...) {
        FreeAfterFailure(kind);
        throw;
    }
    FreeGlobals(kind);
}

template <class Op>
decltype(auto) TCallDll::For(TKunde& kunde, Op&& op) {
    struct Rebind {
        TKunde*& bound;
        TKunde* before;
        ~Rebind() { bound = before; }
    } rebind{kunde_, kunde_};
    kunde_ = &kunde;
    return op();
}

// Installs the wrapper for the lifetime of the object as the run's one wrapper
// (InstalledPort<TCallDll>, which the main window sets), as the domain's calculation service
// and as its limit check, and puts the previous three back. Neutral answer: with no wrapper
// installed InstalledPort<TCallDll>() is nullptr and the domain's stand-ins answer.
class ScopedCallDll {
  public:
    explicit ScopedCallDll(TCallDll& dll);

  private:
    // The limit check run through the wrapper (RunGranseKontrol(TCallDll&, TKunde&)).
    class LimitCheck final : public GranseKontrol {
      public:
        explicit LimitCheck(TCallDll& dll) : dll_(dll) {}
        int CheckLimits(TKunde& kunde) override;
        // The library's check alone: its failure passes on, not shown.
        int CheckLimitsUnreported(TKunde& kunde) override;

      private:
        TCallDll& dll_;
    };
    LimitCheck check_;
    ScopedPort<TCallDll> dll_;
    ScopedPort<CalcService> calc_;
    ScopedPort<GranseKontrol> limits_;
};

}  // namespace lyro
