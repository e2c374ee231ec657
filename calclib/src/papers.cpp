/*
 * Answers which calculation principle covers a person in a paper, sizes the sales lists and finds
 * records by paper code. The principle queries combine PrincipPerson with the first year stored by
 * SaetFoersteAar. SaetAntalKurser comes before SaetKurs, which fills only existing entries. Sizing
 * sales or naming a record's paper moves one shared version number, which tells readers to drop
 * remembered positions. CodeIndex sorts its entries once per Build and then answers lookups from
 * them.
 */
#include "calclib/src/papers.h"

#include <algorithm>
#include <cstring>

#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/rules.h"

namespace lyro::calc {

// When the first-year test holds the answer is 1, even for a person whose PrincipPerson is 2.
std::uint8_t TBeregningsprincip::OmfatterDato(int person, const TDato& d) const {
    TjekPerson(person, "beregningsprincip");
    if (LagerAarSat[person] && SammenlignDato(LagerFraDato[person], d) >= 0) return 1;
    return PrincipPerson[person];
}

// With a first year of 2005 and PrincipPerson 0, aar 2004 gives false, while 2005 and 0 give true.
bool TBeregningsprincip::ErLagerprincip(int person, int aar) const {
    TjekPerson(person, "beregningsprincip");
    return PrincipPerson[person] != 0 ||
           (LagerAarSat[person] && (aar == 0 || aar >= LagerFoersteAar[person]));
}

bool TBeregningsprincip::ErOmfattet(int person, const TDato& d) const {
    return PrincipPerson[TjekPerson(person, "beregningsprincip")] != 0 ||
           OmfatterDato(person, d) != 0;
}

bool TBeregningsprincip::ErModificeret() const {
    return PrincipPerson[0] == 2 || PrincipPerson[1] == 2;
}

void TBeregningsprincip::SaetFoersteAar(int person, int aar) {
    TjekPerson(person, "beregningsprincip");
    LagerAarSat[person] = 1;
    LagerFoersteAar[person] = aar;
    // Computed once, so the period's start must be in place before this call; a later change of it
    // does not reach LagerFraDato.
    LagerFraDato[person] = DatoIAar(aar, PeriodeBlok().StartDato);
}

void TBeregningsprincip::SaetAntalKurser(int n) {
    TjekAntal(n, "modificerede kurser");
    ModifKurser.assign(static_cast<std::size_t>(n), TDekModificeretKurs{});
}

void TBeregningsprincip::SaetKurs(int k, const TDekModificeretKurs& kurs) {
    TjekIndeks(k, static_cast<std::int64_t>(ModifKurser.size()), "modificeret kurs");
    TDekModificeretKurs& m = ModifKurser[static_cast<std::size_t>(k)];
    KopierTekst(m.Dato.Tekst, kurs.Dato.Tekst);
    m.Kurs = kurs.Kurs;
}

int MedIndeholdtSkat(const TAktieRec& s, int k) {
    if (s.Beregningsprincip.ErModificeret()) return 1;
    if (k < 0 || k >= static_cast<int>(s.Aarl.size())) return 0;
    return s.Aarl[static_cast<std::size_t>(k)].UdbytteSkat > 0 ? 1 : 0;
}

int MedINQListe(const TObligationRec& b) {
    return (b.Beregningsprincip.ErLagerprincip(0, 0) || ErUdenlandsk(b.Kode) == 0) ? 1 : 0;
}

int ErModificeretObl(const TObligationRec& b) {
    return b.Beregningsprincip.ErModificeret() ? 1 : 0;
}

TDekSalgLinie NySalgLinie() {
    TDekSalgLinie l{};
    l.Dato = TomDato();
    return l;
}

namespace {
// Starts at 1 so that a reader's zero-initialised version differs from it and its first reading
// builds afresh.
std::uint64_t salgsVersion = 1;
}  // namespace

std::uint64_t SalgsVersion() {
    return salgsVersion;
}
void NySalgsVersion() {
    ++salgsVersion;
}

void SaetSalgsIsin(TSalgRec& rec, const char (&kode)[13]) {
    NySalgsVersion();
    KopierTekst(rec.Isin, kode);
}

void SaetAntalSalg(TSalgRec& rec, int n, int m) {
    NySalgsVersion();
    TjekAntal(n, "salg");
    TjekAntal(m < 0 ? 0 : m, "salgslinier");
    // Clearing first makes resize construct every sale anew; otherwise surviving sales would keep
    // their old AntalLinier. With n = 3 and m = 2 there are four sales of three lines each.
    rec.Salg.clear();
    rec.Salg.resize(static_cast<std::size_t>(n) + 1);
    if (m > 0) {
        for (TSalgDato& s : rec.Salg) {
            s.Linier.assign(static_cast<std::size_t>(m) + 1, NySalgLinie());
            s.Kapacitet = m;
        }
    }
}

bool SammeTekst(const char* a, const char* b, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        if (a[k] != b[k]) return false;
        if (a[k] == '\0') return true;
    }
    // Texts that fill all n characters without a terminator are equal too.
    return true;
}

void CodeIndex::Sort() {
    const auto foer = [](const Entry& x, const Entry& y) {
        return x.Code != y.Code ? x.Code < y.Code : x.Position < y.Position;
    };
    // A list in code order (the usual case) is in index order already.
    if (!std::is_sorted(entries_.begin(), entries_.end(), foer))
        std::sort(entries_.begin(), entries_.end(), foer);
    // The old value could lie past the end of a shorter new list.
    next_ = 0;
    positions_.clear();
    positions_.reserve(entries_.size());
    for (const Entry& e : entries_) positions_.push_back(e.Position);
}

std::span<const std::uint32_t> CodeIndex::Positions(const char (&code)[13]) const {
    const CodeKey c = MakeCodeKey(code);
    // Codes asked in ascending order start where the last answer ended: the first entry not
    // before the code is there when the entry before it sorts before the code and it does not.
    auto lav = entries_.begin() + static_cast<std::ptrdiff_t>(next_);
    // With codes A, B, B, D and next_ 1 after A, asking for B starts at entry 1 and ends at 3.
    // Asking for B again finds B before next_, so the binary search runs.
    const bool efterForrige = next_ == 0 || entries_[next_ - 1].Code < c;
    if (!efterForrige || (lav != entries_.end() && lav->Code < c)) {
        lav = std::lower_bound(entries_.begin(), entries_.end(), c,
                               [](const Entry& e, const CodeKey& v) { return e.Code < v; });
    }
    auto hoej = lav;
    while (hoej != entries_.end() && hoej->Code == c) ++hoej;
    // Kept after a miss too, as the place where the code would stand. This write in a const method
    // means that concurrent lookups on one index need a lock.
    next_ = static_cast<std::size_t>(hoej - entries_.begin());
    return std::span<const std::uint32_t>(positions_)
        .subspan(static_cast<std::size_t>(lav - entries_.begin()),
                 static_cast<std::size_t>(hoej - lav));
}

}  // namespace lyro::calc
