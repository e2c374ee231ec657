#pragma once
// A small builder of a share customer for the library's tests: shares with purchases, sales,
// annual statements and limit records, sent through one calendar-2009 share cycle by the
// exports, and the sale lines and limit records read back the same way.
#include <cstdint>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {

struct AktieData {
    TDekAktieRec Rec{};
    std::vector<TDekBevagelseAktieRec> Bev;
    std::vector<TDekAarligOplAktieRec> Aarl;
};

// One limit record of a person with its values.
struct GraenseData {
    TDekGraenseRec Rec{};
    std::vector<TDekGranseVardiRec> Vaerdier;
};

inline TDekGranseVardiRec GrVaerdi(const char* dato, double kurs, double nom,
                                   double stkStr = 100.0) {
    TDekGranseVardiRec v{};
    v.GraenseDato = D(dato);
    v.GraenseKurs = kurs;
    v.GraenseNom = nom;
    v.GraenseStkStr = stkStr;
    return v;
}

// Unpacked copies of a sale line and a limit value, whose fields tests may bind to.
struct SalgsLinie {
    std::int32_t Beskatning = 0;
    double NomSalg = 0;
    TDato Dato{};
    double Kurs = 0, SalgsSum = 0, AnskfSum = 0, Nedslag = 0, Avance = 0;
};

inline SalgsLinie Udpak(const TDekSalgLinie& l) {
    SalgsLinie u;
    u.Beskatning = l.Beskatning;
    u.NomSalg = l.NomSalg;
    u.Dato = l.Dato;
    u.Kurs = l.Kurs;
    u.SalgsSum = l.SalgsSum;
    u.AnskfSum = l.AnskfSum;
    u.Nedslag = l.Nedslag;
    u.Avance = l.Avance;
    return u;
}

struct GraenseVaerdiU {
    TDato GraenseDato{};
    double GraenseKurs = 0, GraenseNom = 0, GraenseStkStr = 0;
};

inline GraenseVaerdiU Udpak(const TDekGranseVardiRec& v) {
    GraenseVaerdiU u;
    u.GraenseDato = v.GraenseDato;
    u.GraenseKurs = v.GraenseKurs;
    u.GraenseNom = v.GraenseNom;
    u.GraenseStkStr = v.GraenseStkStr;
    return u;
}

class AktieKunde {
  public:
    explicit AktieKunde(std::int32_t beskatning = 1, std::int32_t giftHeleAaret = 0)
        : beskatning_(beskatning), gift_(giftHeleAaret) {}
    ~AktieKunde() {
        if (sendt_) _FreeGlobals(1);
    }
    AktieKunde(const AktieKunde&) = delete;
    AktieKunde& operator=(const AktieKunde&) = delete;

    // A new share; the movements and statements that follow belong to it.
    AktieKunde& Aktie(const char* kode, bool noteret = true) {
        aktier_.emplace_back();
        aktier_.back().Rec = AktieRec(kode, 0, 0);
        aktier_.back().Rec.BorsNot = noteret ? 1 : 0;
        return *this;
    }
    // The share added last (its record may be changed before Send).
    AktieData& Sidste() { return aktier_.back(); }

    // A purchase of `antal` shares at `kurs` per share (costs omk).
    AktieKunde& Koeb(std::int32_t person, const char* dato, double antal, double kurs,
                     double omk = 0.0, std::int16_t type = 3, std::int16_t hoved = 2,
                     double stkStr = 100.0) {
        Sidste().Bev.push_back(
            AktieBev(person, dato, antal, kurs, stkStr, 100.0, omk, type, hoved));
        return *this;
    }
    // A sale of `antal` shares (a positive number) at `kurs` per share.
    AktieKunde& Salg(std::int32_t person, const char* dato, double antal, double kurs,
                     double omk = 0.0, std::int16_t type = 3, std::int16_t hoved = 2,
                     double stkStr = 100.0) {
        return Koeb(person, dato, -antal, kurs, omk, type, hoved, stkStr);
    }
    AktieKunde& Aarl(std::int32_t ejer, std::int32_t aar, const char* dato, double kurs) {
        Sidste().Aarl.push_back(AktieAarl(ejer, aar, dato, kurs));
        return *this;
    }
    AktieKunde& Graense(std::int32_t person, const char* kode,
                        std::vector<TDekGranseVardiRec> vaerdier,
                        std::int16_t indgangsvaerdiFaktisk = 0) {
        GraenseData g;
        Tekst(g.Rec.AktFond, kode);
        g.Rec.NGrDato = static_cast<std::int32_t>(vaerdier.size());
        g.Rec.AvanceIndgangsvrdiFaktisk = indgangsvaerdiFaktisk;
        g.Vaerdier = std::move(vaerdier);
        graenser_[person].push_back(std::move(g));
        return *this;
    }
    std::vector<GraenseData>& Graenser(int person) { return graenser_[person]; }
    // The accounting period Send transfers (calendar 2009 unless set).
    AktieKunde& Periode(const char* start, const char* slut) {
        start_ = start;
        slut_ = slut;
        return *this;
    }

    // Creates a share cycle (freeing an earlier one) and transfers everything.
    void Send() {
        if (sendt_) _FreeGlobals(1);
        _CreateGlobals(1);
        sendt_ = true;
        const TDato start = D(start_), slut = D(slut_);
        _PrepareOverFoersel_TAktier(static_cast<std::int32_t>(aktier_.size()), beskatning_, gift_,
                                    &start, &slut, 2);
        for (std::size_t i = 0; i < aktier_.size(); ++i) {
            AktieData& a = aktier_[i];
            a.Rec.NBev = static_cast<std::int32_t>(a.Bev.size());
            a.Rec.NAarl = static_cast<std::int32_t>(a.Aarl.size());
            const auto ii = static_cast<std::int32_t>(i);
            _OverFoer_TAktieRec(ii, &a.Rec);
            for (std::size_t j = 0; j < a.Bev.size(); ++j) {
                _OverFoer_TBevagelseAktRec(static_cast<std::int32_t>(j), ii, &a.Bev[j]);
            }
            for (std::size_t k = 0; k < a.Aarl.size(); ++k) {
                _OverFoer_TAarligOplAktRec(static_cast<std::int32_t>(k), ii, &a.Aarl[k]);
            }
        }
        for (std::int32_t p = 0; p < 2; ++p) {
            const std::vector<GraenseData>& liste = graenser_[p];
            if (liste.empty()) continue;
            _OverFoer_TGraensePerson(p, static_cast<std::int32_t>(liste.size()));
            for (std::size_t n = 0; n < liste.size(); ++n) {
                const auto nn = static_cast<std::int32_t>(n);
                _OverFoer_TGraenseRec(p, nn, &liste[n].Rec);
                for (std::size_t v = 0; v < liste[n].Vaerdier.size(); ++v) {
                    _OverFoer_TGranseVardiRec(p, static_cast<std::int32_t>(v), nn,
                                              &liste[n].Vaerdier[v]);
                }
            }
        }
    }

    // The limit records as the library holds them now; they replace the builder's own, so a
    // later Send sends them again.
    void HentGraenser() {
        for (std::int32_t p = 0; p < 2; ++p) {
            graenser_[p].clear();
            const std::int32_t antal = _Modtag_TGraensePerson(p);
            for (std::int32_t n = 0; n < antal; ++n) {
                GraenseData g;
                _Modtag_TGraenseRec(&g.Rec, p, n);
                for (std::int32_t v = 0; v < g.Rec.NGrDato; ++v) {
                    TDekGranseVardiRec vr{};
                    _Modtag_TGranseVardiRec(&vr, p, n, v);
                    g.Vaerdier.push_back(vr);
                }
                graenser_[p].push_back(std::move(g));
            }
        }
    }

    // Every sale line of the person and paper, summary lines included.
    static std::vector<SalgsLinie> Linier(std::int32_t person, const char* kode) {
        TDekCountSalgsLinier c{};
        c.Person = person;
        c.SalgType = 0;
        Tekst(c.ISINKode, kode);
        const std::int32_t antal = _Count_SalgsLinier(&c);
        std::vector<SalgsLinie> ud;
        TDekModtagSalgsLinier m{};
        m.Person = person;
        m.SalgType = 0;
        Tekst(m.ISINKode, kode);
        for (std::int32_t k = 0; k < antal; ++k) {
            m.Index = k;
            TDekSalgLinie l{};
            _Modtag_SalgsLinier(&l, &m);
            ud.push_back(Udpak(l));
        }
        return ud;
    }

  private:
    std::int32_t beskatning_;
    std::int32_t gift_;
    const char* start_ = "01012009";
    const char* slut_ = "31122009";
    bool sendt_ = false;
    std::vector<AktieData> aktier_;
    std::vector<GraenseData> graenser_[2];
};

inline std::string DatoTekst(const TDato& d) {
    return std::string(d.Tekst);
}

}  // namespace lyro::testing
