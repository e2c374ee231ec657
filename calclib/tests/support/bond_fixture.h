/*
 * Drives the library's global bond state from plain test data. Calls on OblSpec only collect
 * records in memory; nothing reaches the library until OblCyklus::Send, which derives the counts
 * and transfers each bond ahead of its movements and statements. The readers ask the library and
 * not the collected records, so they belong after Send and after whichever calculation export the
 * test calls itself. That state is shared by the whole process and released by the destructor, so
 * cycles should not overlap.
 */
#pragma once
// A small builder of bond cycles for the bond tests: describe the bonds, their movements and
// annual statements, send them through the transfer exports, and read results back.
#include <cstring>
#include <string>
#include <vector>

#include "calclib/ro2009.h"
#include "calclib/testing/fixtures.h"

namespace lyro::testing {

struct OblSpec {
    TDekObligationRec Rec{};
    std::vector<TDekBevagelseOblRec> Bev;
    std::vector<TDekAarligOplOblRec> Aarl;

    OblSpec& Koeb(int person, const char* dato, double nom, double kurs, double handelsRt = 0,
                  const char* valoer = nullptr) {
        TDekBevagelseOblRec b = OblBev(person, dato, nom, kurs, 0.0, 100.0, 100.0, valoer);
        b.HandelsRt = handelsRt;
        Bev.push_back(b);
        return *this;
    }
    OblSpec& Salg(int person, const char* dato, double nom, double kurs, double handelsRt = 0) {
        // A sale is a purchase with the sign of the nominal turned: Salg with 1000 stores -1000.
        // Callers pass a positive nominal.
        return Koeb(person, dato, -nom, kurs, handelsRt);
    }
    OblSpec& Kurs(int person, int aar, double kurs, double valKurs = 100.0) {
        // For 2009 the date text is "31122009". The temporary string lives until the end of the
        // full expression, so its c_str() is valid throughout the call.
        TDekAarligOplOblRec a = OblAarl(person, aar, ("3112" + std::to_string(aar)).c_str(), kurs);
        a.ValKursUdb = valKurs;
        Aarl.push_back(a);
        return *this;
    }
};

class OblCyklus {
  public:
    explicit OblCyklus(int beskatning = 1, const char* start = "01012009",
                       const char* slut = "31122009")
        : beskatning_(beskatning), start_(D(start)), slut_(D(slut)) {}
    ~OblCyklus() { _FreeGlobals(2); }
    // A copy would release the same global state a second time.
    OblCyklus(const OblCyklus&) = delete;
    OblCyklus& operator=(const OblCyklus&) = delete;

    OblSpec& Obl(const char* kode, double renteSats = 4.0, int tilskriv = 1,
                 const char* termin = "01012009") {
        OblSpec s;
        s.Rec = OblRec(kode, 0, 0, renteSats, tilskriv, termin);
        spec_.push_back(s);
        // The reference points into spec_, and a later Obl may reallocate the vector. Chain on it
        // at once, or reach the bond again through operator[].
        return spec_.back();
    }
    OblSpec& operator[](std::size_t i) { return spec_[i]; }

    // Creates the globals and transfers every bond, movement and statement.
    void Send() {
        _CreateGlobals(2);
        _PrepareOverFoersel_TObligation(static_cast<std::int32_t>(spec_.size()), beskatning_,
                                        &start_, &slut_, 2);
        for (std::size_t i = 0; i < spec_.size(); ++i) {
            OblSpec& s = spec_[i];
            // Overwrites any count set by hand, so the record always announces what the loops
            // below send.
            s.Rec.NBev = static_cast<std::int32_t>(s.Bev.size());
            s.Rec.NAarl = static_cast<std::int32_t>(s.Aarl.size());
            const auto ii = static_cast<std::int32_t>(i);
            _OverFoer_TObligationRec(ii, &s.Rec);
            for (std::size_t j = 0; j < s.Bev.size(); ++j)
                _OverFoer_TBevagelseObligationRec(static_cast<std::int32_t>(j), ii, &s.Bev[j]);
            for (std::size_t k = 0; k < s.Aarl.size(); ++k)
                _OverFoer_TAarligOplObligationRec(static_cast<std::int32_t>(k), ii, &s.Aarl[k]);
        }
    }

    std::vector<TDekAarligOplOblRec> Raekker(int i) {
        std::vector<TDekAarligOplOblRec> v(static_cast<std::size_t>(_Count_AarligOplObligation(i)));
        for (std::size_t k = 0; k < v.size(); ++k)
            _Modtag_TAarligOplObligationRec(&v[k], i, static_cast<std::int32_t>(k));
        return v;
    }

    // Rente of the person's row of year aar of bond i; -1 when there is no such row.
    double Rente(int i, int person, int aar) {
        // The first matching row wins.
        for (const TDekAarligOplOblRec& r : Raekker(i))
            if (r.Person == person && r.Aar == aar) return r.Rente;
        return -1;
    }

    std::vector<TDekSalgLinie> Linier(int person, const char* kode) {
        TDekCountSalgsLinier c{};
        c.Person = person;
        // Must equal the SalgType of the fetch below, or Index would count through a different
        // list.
        c.SalgType = 1;
        Tekst(c.ISINKode, kode);
        std::vector<TDekSalgLinie> v(static_cast<std::size_t>(_Count_SalgsLinier(&c)));
        for (std::size_t n = 0; n < v.size(); ++n) {
            TDekModtagSalgsLinier m{};
            m.Person = person;
            m.Index = static_cast<std::int32_t>(n);
            m.SalgType = 1;
            Tekst(m.ISINKode, kode);
            _Modtag_SalgsLinier(&v[n], &m);
        }
        return v;
    }

  private:
    std::int32_t beskatning_;
    TDato start_, slut_;
    std::vector<OblSpec> spec_;
};

inline std::string Tekst(const TDato& d) {
    // Stops after nine characters, so a text without a terminator still gives a bounded string.
    return std::string(d.Tekst, strnlen(d.Tekst, 9));
}

}  // namespace lyro::testing
