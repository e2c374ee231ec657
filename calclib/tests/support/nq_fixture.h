/*
 * Collects shares and bonds in memory and hands them to the calculation library in one go. The
 * paper builders append a paper, and the movement and annual builders then add to the last paper
 * of their kind, so a paper must come before its details. Nothing reaches the library until Send,
 * which creates the global cycle, announces the number of papers and passes each record followed
 * by its rows. The static readers afterwards copy results out by asking for a count and fetching
 * by index. They use no builder state, only the library's current cycle, so the builder that sent
 * it must still be alive.
 */
#pragma once
// A small customer builder for the tests of the market-value principle, the simulated sale and
// the transfer records: shares and bonds with movements, annual statements and modified
// prices, sent through one calendar-2009 cycle by the exports.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {

// Send overwrites the three counts in Rec with the sizes of these vectors, so a test adds rows
// here and never keeps the counts itself.
struct NQAktie {
    TDekAktieRec Rec{};
    std::vector<TDekBevagelseAktieRec> Bev;
    std::vector<TDekAarligOplAktieRec> Aarl;
    std::vector<TDekModificeretKurs> Modif;
};

struct NQObl {
    TDekObligationRec Rec{};
    std::vector<TDekBevagelseOblRec> Bev;
    std::vector<TDekAarligOplOblRec> Aarl;
    std::vector<TDekModificeretKurs> Modif;
};

// The value initialisation leaves every field other than the date and the price at zero.
inline TDekModificeretKurs ModifKurs(const char* dato, double kurs) {
    TDekModificeretKurs k{};
    k.Dato = D(dato);
    k.Kurs = kurs;
    return k;
}

// Kind 3 by default: the share and the bond block.
class NQKunde {
  public:
    explicit NQKunde(std::int32_t beskatning = 1, std::int32_t kind = 3)
        : beskatning_(beskatning), kind_(kind) {}
    // Frees the cycle only if Send created one; a builder that was never sent leaves the library's
    // globals alone.
    ~NQKunde() {
        if (sendt_) _FreeGlobals(kind_);
    }
    // A copy would carry sendt_ along, and both destructors would then free the same global cycle.
    NQKunde(const NQKunde&) = delete;
    NQKunde& operator=(const NQKunde&) = delete;

    // The reference points into a vector, so adding another share may invalidate it. Finish with
    // one share before adding the next, or fetch it again through Aktier.
    NQAktie& Aktie(const char* kode, bool noteret = true) {
        aktier_.emplace_back();
        aktier_.back().Rec = AktieRec(kode, 0, 0);
        aktier_.back().Rec.BorsNot = noteret ? 1 : 0;
        aktier_.back().Rec.DanskDepot = 1;
        return aktier_.back();
    }
    // A purchase (antal > 0) or sale (antal < 0) of shares of denomination 100 at `kurs` per
    // share, of the last share.
    NQKunde& AktieBev(std::int32_t person, const char* dato, double antal, double kurs,
                      std::int16_t type = 3) {
        // The qualifier is needed because the member function of the same name hides the free
        // helper.
        aktier_.back().Bev.push_back(
            testing::AktieBev(person, dato, antal, kurs, 100.0, 100.0, 0.0, type));
        return *this;
    }
    NQKunde& AktieAarl(std::int32_t ejer, std::int32_t aar, double kurs) {
        // Eight characters and the terminator: 2008 gives "31122008", the day-month-year form that
        // D also takes here.
        char dato[9];
        std::snprintf(dato, sizeof dato, "3112%04d", static_cast<int>(aar));
        aktier_.back().Aarl.push_back(testing::AktieAarl(ejer, aar, dato, kurs));
        return *this;
    }
    // Needs a share that already has an annual record. The reference holds until the next record
    // or share is added.
    TDekAarligOplAktieRec& SidsteAktieAarl() { return aktier_.back().Aarl.back(); }

    NQObl& Obl(const char* kode) {
        obl_.emplace_back();
        obl_.back().Rec = OblRec(kode, 0, 0);
        return obl_.back();
    }
    // Needs an earlier Obl call, since back() on an empty vector is undefined.
    NQKunde& OblBev(std::int32_t person, const char* dato, double nom, double kurs) {
        obl_.back().Bev.push_back(testing::OblBev(person, dato, nom, kurs));
        return *this;
    }
    NQKunde& OblAarl(std::int32_t person, std::int32_t aar, double kurs) {
        char dato[9];
        std::snprintf(dato, sizeof dato, "3112%04d", static_cast<int>(aar));
        obl_.back().Aarl.push_back(testing::OblAarl(person, aar, dato, kurs));
        return *this;
    }

    // Changes made through this list after a Send take effect only at the next Send, which
    // transfers everything again.
    std::vector<NQAktie>& Aktier() { return aktier_; }
    std::vector<NQObl>& Obligationer() { return obl_; }

    // Creates the cycle (freeing an earlier one) and transfers everything.
    void Send() {
        // The old cycle goes first, with the same kind it was created with; kind_ never changes
        // after construction.
        if (sendt_) _FreeGlobals(kind_);
        _CreateGlobals(kind_);
        // Set directly after the creation, so the destructor frees the cycle even if a later step
        // throws.
        sendt_ = true;
        const TDato start = D("01012009"), slut = D("31122009");
        // Kind 1 sends shares only, 2 bonds only and 3 both. Papers of a kind left out stay in the
        // builder and are silently not sent.
        if (kind_ == 1 || kind_ == 3) {
            _PrepareOverFoersel_TAktier(static_cast<std::int32_t>(aktier_.size()), beskatning_, 0,
                                        &start, &slut, 2);
            for (std::size_t i = 0; i < aktier_.size(); ++i) {
                NQAktie& a = aktier_[i];
                // The counts must be in place before the record is passed on below. Two movements
                // and one annual record give NBev 2 and NAarl 1.
                a.Rec.NBev = static_cast<std::int32_t>(a.Bev.size());
                a.Rec.NAarl = static_cast<std::int32_t>(a.Aarl.size());
                a.Rec.AntalModifKurser = static_cast<std::int32_t>(a.Modif.size());
                // The paper's zero-based position links its rows to it: every row call passes the
                // row's own index first and this one second.
                const auto ii = static_cast<std::int32_t>(i);
                _OverFoer_TAktieRec(ii, &a.Rec);
                for (std::size_t j = 0; j < a.Bev.size(); ++j)
                    _OverFoer_TBevagelseAktRec(static_cast<std::int32_t>(j), ii, &a.Bev[j]);
                for (std::size_t k = 0; k < a.Aarl.size(); ++k)
                    _OverFoer_TAarligOplAktRec(static_cast<std::int32_t>(k), ii, &a.Aarl[k]);
                for (std::size_t k = 0; k < a.Modif.size(); ++k)
                    _OverFoer_TAktieModificeretLagerprincipKurser(static_cast<std::int32_t>(k), ii,
                                                                  &a.Modif[k]);
            }
        }
        if (kind_ == 2 || kind_ == 3) {
            _PrepareOverFoersel_TObligation(static_cast<std::int32_t>(obl_.size()), beskatning_,
                                            &start, &slut, 2);
            for (std::size_t i = 0; i < obl_.size(); ++i) {
                NQObl& o = obl_[i];
                // Same order as for the shares: counts, record, then the rows under the bond's
                // index.
                o.Rec.NBev = static_cast<std::int32_t>(o.Bev.size());
                o.Rec.NAarl = static_cast<std::int32_t>(o.Aarl.size());
                o.Rec.AntalModifKurser = static_cast<std::int32_t>(o.Modif.size());
                const auto ii = static_cast<std::int32_t>(i);
                _OverFoer_TObligationRec(ii, &o.Rec);
                for (std::size_t j = 0; j < o.Bev.size(); ++j)
                    _OverFoer_TBevagelseObligationRec(static_cast<std::int32_t>(j), ii, &o.Bev[j]);
                for (std::size_t k = 0; k < o.Aarl.size(); ++k)
                    _OverFoer_TAarligOplObligationRec(static_cast<std::int32_t>(k), ii, &o.Aarl[k]);
                for (std::size_t k = 0; k < o.Modif.size(); ++k)
                    _OverFoer_TOblModificeretLagerprincipKurser(static_cast<std::int32_t>(k), ii,
                                                                &o.Modif[k]);
            }
        }
    }

    // Every sale line of the person and paper (SalgType 0 shares, 1 bonds).
    static std::vector<TDekSalgLinie> Linier(std::int32_t person, const char* kode,
                                             std::int32_t salgType = 0) {
        TDekCountSalgsLinier c{};
        c.Person = person;
        c.SalgType = salgType;
        Tekst(c.ISINKode, kode);
        // The count fixes the size of the result, so the fetch below must use the same person,
        // type and code. With a count of 3 the indexes run 0, 1, 2; with 0 the list is empty.
        const std::int32_t antal = _Count_SalgsLinier(&c);
        std::vector<TDekSalgLinie> ud(static_cast<std::size_t>(antal));
        TDekModtagSalgsLinier m{};
        m.Person = person;
        m.SalgType = salgType;
        Tekst(m.ISINKode, kode);
        for (std::int32_t k = 0; k < antal; ++k) {
            m.Index = k;
            _Modtag_SalgsLinier(&ud[static_cast<std::size_t>(k)], &m);
        }
        return ud;
    }

    // The four readers below share one pattern: size the vector by the count export, then let the
    // library fill each element in place.
    static std::vector<TDekAktRec> AktRecs() {
        std::vector<TDekAktRec> v(static_cast<std::size_t>(_Count_OverforselAktieNQ()));
        for (std::size_t n = 0; n < v.size(); ++n)
            _Modtag_OverforselAktieRecNQ(&v[n], static_cast<std::int32_t>(n));
        return v;
    }
    static std::vector<TDekInvRec> AktInvRecs() {
        std::vector<TDekInvRec> v(static_cast<std::size_t>(_Count_OverforselAktieInvNQ()));
        for (std::size_t n = 0; n < v.size(); ++n)
            _Modtag_OverforselAktieInvRecNQ(&v[n], static_cast<std::int32_t>(n));
        return v;
    }
    static std::vector<TDekOblRec> OblRecs() {
        std::vector<TDekOblRec> v(static_cast<std::size_t>(_Count_OverforselOblNQ()));
        for (std::size_t n = 0; n < v.size(); ++n)
            _Modtag_OverforselOblRecNQ(&v[n], static_cast<std::int32_t>(n));
        return v;
    }
    static std::vector<TDekInvRec> OblInvRecs() {
        std::vector<TDekInvRec> v(static_cast<std::size_t>(_Count_OverforselOblInvNQ()));
        for (std::size_t n = 0; n < v.size(); ++n)
            _Modtag_OverforselOblInvRecNQ(&v[n], static_cast<std::int32_t>(n));
        return v;
    }

  private:
    std::int32_t beskatning_;
    std::int32_t kind_;
    // True once a cycle exists; both the destructor and a repeated Send rely on it to decide
    // whether to free.
    bool sendt_ = false;
    std::vector<NQAktie> aktier_;
    std::vector<NQObl> obl_;
};

}  // namespace lyro::testing
