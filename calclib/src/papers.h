#pragma once
// The library's own records of papers, movements, limits and sales. They live in the module
// blocks (globals.h) from the prepare call until _FreeGlobals. Every field starts zeroed and
// every text empty; the transfer functions fill them from the interface records.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "calclib/ro2009_records.h"
#include "calclib/src/codes.h"
#include "calclib/src/cycle_memory.h"

namespace lyro::calc {

// ---- Result block of one person in one paper ----
// Half 0 is the income year before the paper's IndkAar, half 1 IndkAar itself.
struct PersonResultatHalvdel {
    double Gevinst1 = 0;
    double Gevinst2 = 0;
    double Gevinst3 = 0;
    double Tab1 = 0;
    double Tab2 = 0;
    double Tab3 = 0;
};

struct PersonResultat {  // 16 doubles
    PersonResultatHalvdel Halvdel[2];
    double Reserve[4] = {0, 0, 0, 0};
    // Clears the twelve amounts of both halves.
    void Nulstil() { Halvdel[0] = Halvdel[1] = PersonResultatHalvdel{}; }
};

// ---- The market-value principle block of a paper ----
struct TBeregningsprincip {
    std::uint8_t PrincipPerson[2] = {0, 0};  // 0 none, 1 year-end prices, 2 modified prices
    std::uint8_t LagerAarSat[2] = {0, 0};    // a first year under the principle is set
    TDato LagerFraDato[2] = {};              // period start moved into that first year
    std::int32_t LagerFoersteAar[2] = {0, 0};
    TDato KaldFraDato = {};  // as the caller transferred them; kept, not read
    TDato KaldTilDato = {};
    CycleVector<TDekModificeretKurs> ModifKurser;

    // 1 when the first year is set and LagerFraDato is on or before d; otherwise the
    // person's PrincipPerson value.
    std::uint8_t OmfatterDato(int person, const TDato& d) const;
    // PrincipPerson not 0, or a first year set and (aar 0 or aar >= LagerFoersteAar).
    bool ErLagerprincip(int person, int aar) const;
    // PrincipPerson not 0 or OmfatterDato.
    bool ErOmfattet(int person, const TDato& d) const;
    // Either person's PrincipPerson is 2.
    bool ErModificeret() const;
    // First year under the principle; LagerFraDato = DatoIAar(aar, period start).
    void SaetFoersteAar(int person, int aar);
    // (Re)creates the modified prices: n empty entries.
    void SaetAntalKurser(int n);
    // Stores modified price k (checked).
    void SaetKurs(int k, const TDekModificeretKurs& kurs);
};

// ---- Movements ----
struct TBevagelseRec {
    std::int32_t Person = 0;
    TDato Dato = {};      // working date
    std::int32_t Kl = 0;  // order of movements on one date
    char Valuta[4] = {};
    double ValKurs = 0;  // exchange rate in percent
    double Kurs = 0;     // price (shares: percent of the denomination in DKK after derivation)
};

struct TBevagelseAktieRec : TBevagelseRec {
    double KursOverfoert = 0;  // AktKurs as transferred; the derivation pass starts from it
    double AntStyk = 0;        // signed number of shares
    double StkStr = 0;         // denomination of one share
    double Omk = 0;            // costs in DKK
    std::int16_t Type = 0;     // TAktieType
    std::int16_t Hoved = 0;    // TAktionarStat
    // Derived by the derivation pass (share_holdings.h).
    double NomBev = 0;
    double NomRest = 0;
    double FordeltNom = 0;
    double AnskKurs = 0;
    double NyStykvaerdi = 0;
    TDato OrgDato = {};
    // Marks of the gain engine.
    TDato OprAnskDato = {};
    std::int32_t TreAarsFlag = 0;
    double TreAarsKurs = 0;
    std::int32_t OvergangBrugt = 0;
    std::int16_t Modregnet = 0;
};

// Asks for the memory of movement record r, for a walk that works a few records behind it: a
// large customer's records have left the cache since they were received. Only a hint.
inline void HentFrem(const TBevagelseAktieRec* r) {
    const char* b = reinterpret_cast<const char*>(r);
    for (std::size_t k = 0; k < sizeof(TBevagelseAktieRec); k += 64) __builtin_prefetch(b + k);
}

struct TBevagelseOblRec : TBevagelseRec {
    double NomBelob = 0;  // the transferred nominal
    double NomBev = 0;    // working signed nominal (reset to NomBelob before each pass)
    double NomRest = 0;   // unmatched part of an addition
    double Indeks = 0;
    double TransOmk = 0;
    double HandelsRt = 0;
    TDato ValoerDato = {};
    double AnskKurs = 0;  // cost price per 100 nominal in DKK
};

// ---- Papers ----
struct TPapirBaseRec {
    char Kode[13] = {};  // AktFond of a share, FondsKode of a bond
    char Navn[31] = {};
    std::int16_t BorsNot = 0;  // shares only
    std::int32_t Princip = 0;
    std::int32_t IndkAar = 0;
    std::int32_t FraAar = 0;
    std::int32_t TilAar = 0;
    std::int16_t InvBevis = 0;
    PersonResultat Resultat[2];  // person 1, person 2
    TBeregningsprincip Beregningsprincip;
};

struct TAktieRec : TPapirBaseRec {
    std::int16_t HovedAkt = 0;
    TDato OvDato = {};
    double OvKurs = 0;
    std::int32_t OvGraense = 0;
    std::int32_t NBev = 0;
    CycleVector<TBevagelseAktieRec> Bev;  // NBev + 1 entries
    std::int32_t NAarl = 0;
    CycleVector<TDekAarligOplAktieRec> Aarl;  // at least NAarl + 1 rows
    bool Efterbehandlet = false;              // the post-processing has built the annual rows
    // The in-record's fields from offset 77 to 179.
    double K190593 = 0;                     // Kurs19930519
    std::array<double, 6> AktDbl{};         // AktDbl1 .. AktDbl6
    std::array<std::int16_t, 9> AktFlag{};  // AktFlag1 .. AktFlag9
    double AktDbl7 = 0;
    std::int16_t Flag190593 = 0;   // Kurs1993Fravalgt
    std::int16_t AltKursFlag = 0;  // AltKursValgt
    double AltKurs = 0;
    std::int16_t AktFlag10 = 0;
    std::int16_t AktFlag11 = 0;
    std::int16_t AktFlag12 = 0;
    std::int16_t AktFlag13 = 0;
    // Prices in percent derived by the gain engine.
    double K190593Pct = 0;
    double AltKursPct = 0;
    TDekSimulation Simulation = {};
    std::int16_t DanskDepot = 0;
    std::int16_t SimuleringsFlag = 0;  // set by the simulated sale
};

struct TObligationRec : TPapirBaseRec {
    double RenteSats = 0;
    std::int32_t Tilskriv = 0;
    TDato Termin = {};
    std::int32_t NBev = 0;
    std::int32_t NAarl = 0;
    std::int16_t MindstRente = 0;
    std::int16_t LaanMidler = 0;
    std::int16_t VedlNaering = 0;
    std::int16_t BorsNoteret = 0;
    double K311297 = 0;
    std::int16_t BenytKurs[2] = {0, 0};   // per person
    std::int16_t BenytKursOverfoert = 0;  // as transferred; every gain run starts from it
    double K160692 = 0;
    double K311290 = 0;
    CycleVector<TBevagelseOblRec> Bev;      // NBev entries
    CycleVector<TDekAarligOplOblRec> Aarl;  // at least NAarl + 1 rows
    bool Efterbehandlet = false;
    std::int32_t VPRegistreret = 0;
};

// ---- Record predicates of the transfer builders ----
// 1 when either person of share s is under the modified principle, or annual row k of the
// share has dividend tax withheld (UdbytteSkat above 0); a row index outside the share's rows
// counts as a row without tax.
int MedIndeholdtSkat(const TAktieRec& s, int k);
// 1 when bond b belongs in the transfer lists: person 1 is under the market-value principle
// for some year, or the bond is Danish.
int MedINQListe(const TObligationRec& b);
// 1 when either person of bond b is under the modified principle.
int ErModificeretObl(const TObligationRec& b);

// ---- Limits ----
struct TGraenseRec {
    char AktFond[13] = {};
    std::int32_t NGrDato = 0;  // values in use
    std::int16_t AvanceIndgangsvrdiFaktisk = 0;
    CycleVector<TDekGranseVardiRec> Vaerdier;  // room; at least NGrDato entries
};

// ---- Sales ----
// The Beskatning of a sale's summary line, for shares and bonds alike.
inline constexpr int kSumRaekke = 20;

// A sale: line 0 is its summary line (Beskatning kSumRaekke), then one line per matched holding.
struct TSalgDato {
    std::int32_t AntalLinier = 0;
    CycleVector<TDekSalgLinie> Linier;
    std::int32_t Kapacitet = 0;
};

// The sales of one paper.
struct TSalgRec {
    char Isin[13] = {};  // set with SaetSalgsIsin
    std::int32_t AntalSalg = 0;
    CycleVector<TSalgDato> Salg;
};

// The sales of one person: one TSalgRec per paper.
struct TPersonSalg {
    std::int32_t Antal = 0;
    CycleVector<TSalgRec> Papirer;
};

// Names the paper of a sales record (at most 12 characters). Every change of a record's code
// goes through here: it starts a new SalgsVersion, which readers that index the records by
// code watch.
void SaetSalgsIsin(TSalgRec& rec, const char (&kode)[13]);

// A constructed sale line: numbers zero, the empty date "01011900".
TDekSalgLinie NySalgLinie();
// Releases the record's sales and creates n + 1 empty ones, each (when m > 0) with m + 1
// constructed lines and a capacity of m.
void SaetAntalSalg(TSalgRec& rec, int n, int m);

// A number that changes whenever sales lists are sized anew (every gain run does) or the
// blocks are released, so a reader can tell that positions it remembered are stale.
std::uint64_t SalgsVersion();
void NySalgsVersion();

// Copies a text of at most n - 1 characters and its terminator; the last byte is always 0.
template <std::size_t N, std::size_t M>
[[gnu::always_inline]] inline void KopierTekst(char (&til)[N], const char (&fra)[M]) {
    static_assert(N >= M);
    std::size_t k = 0;
    if constexpr (M == 4) {
        // A currency code: the characters before the first zero byte of the first three.
        const char a = fra[0], b = a != '\0' ? fra[1] : '\0', c = b != '\0' ? fra[2] : '\0';
        til[0] = a;
        til[1] = b;
        til[2] = c;
        for (k = 3; k < N; ++k) til[k] = '\0';
        return;
    }
    // Eight characters at a time while none of them is a zero byte and all are copied.
    for (; k + 8 < M; k += 8) {
        std::uint64_t v;
        std::memcpy(&v, fra + k, 8);
        if (((v - 0x0101010101010101u) & ~v & 0x8080808080808080u) != 0) break;
        std::memcpy(til + k, &v, 8);
    }
    for (; k + 1 < M && fra[k] != '\0'; ++k) til[k] = fra[k];
    if (N - k > 16) {
        std::memset(til + k, 0, N - k);
    } else {
        for (; k < N; ++k) til[k] = '\0';
    }
}

// True when the two texts are equal up to their terminators.
bool SammeTekst(const char* a, const char* b, std::size_t n);

// A code as two numbers that order as its text does: the characters up to the terminator
// (at most 13), padded with zero bytes to 16, first byte most significant.
struct CodeKey {
    std::uint64_t High;
    std::uint64_t Low;
    friend bool operator==(const CodeKey&, const CodeKey&) = default;
    friend bool operator<(const CodeKey& x, const CodeKey& y) {
        return x.High != y.High ? x.High < y.High : x.Low < y.Low;
    }
};

// The key of a code; code points to 13 readable characters.
inline CodeKey MakeCodeKey(const char* code) {
    CodeKey k{0, 0};
    if constexpr (std::endian::native == std::endian::little) {
        // The 13 characters in two reads, cut at the first zero byte.
        std::uint64_t foerste, anden = 0;
        std::memcpy(&foerste, code, 8);
        std::memcpy(&anden, code + 8, 5);
        constexpr std::uint64_t kEn = 0x0101010101010101u, kHoej = 0x8080808080808080u;
        const std::uint64_t nul = (foerste - kEn) & ~foerste & kHoej;
        if (nul != 0) {
            const int n = std::countr_zero(nul) / 8;
            foerste = n == 0 ? 0 : foerste & (~std::uint64_t{0} >> (64 - 8 * n));
            anden = 0;
        } else {
            const std::uint64_t nul2 = (anden - kEn) & ~anden & kHoej;
            const int n = std::countr_zero(nul2) / 8;  // anden's last three bytes are zero
            anden = n == 0 ? 0 : anden & (~std::uint64_t{0} >> (64 - 8 * n));
        }
        k.High = __builtin_bswap64(foerste);
        k.Low = __builtin_bswap64(anden);
    } else {
        unsigned char b[16] = {};
        std::memcpy(b, code, strnlen(code, 13));
        for (int i = 0; i < 8; ++i) k.High = (k.High << 8) | b[i];
        for (int i = 8; i < 16; ++i) k.Low = (k.Low << 8) | b[i];
    }
    return k;
}

// The records of a list by paper code, for lists that are looked up by code once per paper:
// a code is its text up to the terminator, at most 13 characters, so two codes are the same
// exactly when SammeTekst says so. Holds views into the list: valid while its codes and
// length are unchanged.
class CodeIndex {
  public:
    // Indexes records 0 to n - 1; code(k) is record k's code (13 characters).
    template <class Code>
    void Build(std::size_t n, Code code) {
        entries_.clear();
        entries_.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            entries_.push_back({MakeCodeKey(code(k)), static_cast<std::uint32_t>(k)});
        }
        Sort();
    }
    // The positions of the records with that code, ascending; empty when none.
    std::span<const std::uint32_t> Positions(const char (&code)[13]) const;

  private:
    struct Entry {
        CodeKey Code;
        std::uint32_t Position;
    };
    void Sort();
    CycleVector<Entry> entries_;
    CycleVector<std::uint32_t> positions_;  // the entries' positions in sorted order
    mutable std::size_t next_ = 0;          // the entry after the last code found
};

}  // namespace lyro::calc
