#pragma once
// The tests' customer builder: a customer, its shares and bonds with their movements and annual
// records, and share limits, built by chained setters. Everything starts from the values the
// program gives a new object (a person customer for the income year, a purchase of shares of
// unit size 100); a call site names only what differs:
//
//     auto kunde = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
//     TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
//     ShareOf(a).Bev(0, Day(2009, 3, 1), 100).Kurs(150).AarligUltimo(2009);
//
// A paper is added to the customer (sorted by ISIN) as soon as it is named; a movement is added
// (sorted by date) by Bev, and the setters after it change that movement. Movements are sorted
// by date only, so setting the other fields afterwards gives the same paper.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/enums.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "store/util/clock.h"

namespace lyro::testing {

// A date-time value from its parts.
inline double Day(int y, int m, int d, int hh = 0, int mm = 0) {
    return EncodeOleDate(y, m, d, hh, mm);
}

class CustomerBuilder {
  public:
    CustomerBuilder& Civilstand(std::uint8_t value) {
        civilstand_ = value;
        return *this;
    }
    CustomerBuilder& GiftHeleAaret(std::uint8_t value) {
        giftHeleAaret_ = value;
        return *this;
    }
    CustomerBuilder& KundeTekst(const std::string& text) {
        kundeTekst_ = text;
        return *this;
    }
    // The name and CPR number of person 1 or 2.
    CustomerBuilder& Person1(const std::string& navn, const std::string& cprNr) {
        person1_ = {navn, cprNr};
        return *this;
    }
    CustomerBuilder& Person2(const std::string& navn, const std::string& cprNr) {
        person2_ = {navn, cprNr};
        return *this;
    }
    std::unique_ptr<TKunde> Build() const {
        auto k = TBusinessObj::Create<TKunde>(nullptr);
        if (kundeTekst_) k->KundeTekst = *kundeTekst_;
        if (civilstand_) k->Civilstand = *civilstand_;
        if (giftHeleAaret_) k->GiftHeleAaret = *giftHeleAaret_;
        if (person1_) {
            k->GetPerson1().Navn = person1_->first;
            k->GetPerson1().CprNr = person1_->second;
        }
        if (person2_) {
            k->GetPerson2().Navn = person2_->first;
            k->GetPerson2().CprNr = person2_->second;
        }
        return k;
    }

  private:
    std::optional<std::uint8_t> civilstand_, giftHeleAaret_;
    std::optional<std::string> kundeTekst_;
    std::optional<std::pair<std::string, std::string>> person1_, person2_;
};

// The setters a share and a bond share: the paper's name, its movements and annual records.
// Paper is TAktie or TObligation, M and R its movement and annual-record classes.
template <class Self, class Paper, class M, class R>
class PaperBuilder {
  public:
    Self& Navn(const std::string& navn) {
        paper_->Navn = navn;
        return self();
    }
    // A movement of that owner and date; for a share the count (Antal and AntalStyk), for a
    // bond the nominal amount.
    Self& Bev(std::uint8_t ejer, double dato, double amount) {
        auto m = std::unique_ptr<M>(static_cast<M*>(paper_->NewBevagelse().release()));
        m->Ejer = ejer;
        m->Dato = dato;
        self().SetAmount(*m, amount);
        bev_ = static_cast<M*>(paper_->AddBevagelse(std::move(m)));
        return self();
    }
    // Of the last movement.
    Self& Kurs(double kurs) {
        bev_->Kurs = kurs;
        return self();
    }
    Self& Nominel(double nominel) {
        bev_->NominelBelob = nominel;
        return self();
    }
    Self& PostType(std::uint8_t postType) {
        bev_->PostType = postType;
        return self();
    }
    // An annual record of that year and owner, undated.
    Self& Aarlig(std::int32_t aar, std::uint8_t ejer = 0) {
        auto r = std::unique_ptr<R>(static_cast<R*>(paper_->NewAarligOpl().release()));
        r->Aar = aar;
        r->Ejer = ejer;
        aarlig_ = static_cast<R*>(paper_->AddAarligOpl(std::move(r)));
        return self();
    }
    // An annual record of that year and owner dated the year's last day.
    Self& AarligUltimo(std::int32_t aar, std::uint8_t ejer = 0) {
        Aarlig(aar, ejer);
        aarlig_->Dato = Day(aar, 12, 31);
        return self();
    }
    // Of the last annual record.
    Self& AarligKurs(double kurs) {
        aarlig_->Kurs = kurs;
        return self();
    }

    operator Paper&() const { return *paper_; }
    M& LastBev() const { return *bev_; }
    R& LastAarlig() const { return *aarlig_; }

  protected:
    explicit PaperBuilder(Paper& paper) : paper_(&paper) {}
    Self& self() { return static_cast<Self&>(*this); }

    Paper* paper_;
    M* bev_ = nullptr;
    R* aarlig_ = nullptr;
};

class ShareBuilder : public PaperBuilder<ShareBuilder, TAktie, TBevagelseAktie, TAarligOplAktie> {
  public:
    explicit ShareBuilder(TAktie& aktie) : PaperBuilder(aktie) {}
    ShareBuilder& Noteret(std::uint8_t noteret) {
        paper_->Noteret = noteret;
        return *this;
    }
    // Of the last movement.
    ShareBuilder& Stykstoerrelse(double stykstoerrelse) {
        bev_->Stykstoerrelse = stykstoerrelse;
        return *this;
    }
    // Of the last movement.
    ShareBuilder& Aktietype(std::uint8_t aktietype) {
        bev_->Aktietype = aktietype;
        return *this;
    }
    static void SetAmount(TBevagelseAktie& m, double antal) {
        m.Antal = antal;
        m.AntalStyk = antal;
    }
};

class BondBuilder
    : public PaperBuilder<BondBuilder, TObligation, TBevagelseObligation, TAarligOplObligation> {
  public:
    explicit BondBuilder(TObligation& obligation) : PaperBuilder(obligation) {}
    BondBuilder& Terminsdato(double terminsdato) {
        paper_->Terminsdato = terminsdato;
        return *this;
    }
    // Of the last movement.
    BondBuilder& Valoerdato(double valoerdato) {
        bev_->Valoerdato = valoerdato;
        return *this;
    }
    static void SetAmount(TBevagelseObligation& m, double nominel) { m.NominelBelob = nominel; }
};

// A share of that ISIN, named "Aktie <isin>", of that owner but in no customer's list.
inline std::unique_ptr<TAktie> NewShare(const std::string& isin = "DK0010274414",
                                        TBusinessObj* owner = nullptr) {
    auto a = TBusinessObj::Create<TAktie>(owner);
    a->AnlagAktivType = atAktie;
    a->FondsKode = isin;
    a->Navn = "Aktie " + isin;
    return a;
}
// A bond of that ISIN, named "Obligation <isin>", of that owner but in no customer's list.
inline std::unique_ptr<TObligation> NewBond(const std::string& isin = "DK0009922320",
                                            TBusinessObj* owner = nullptr) {
    auto o = TBusinessObj::Create<TObligation>(owner);
    o->AnlagAktivType = atObligation;
    o->FondsKode = isin;
    o->Navn = "Obligation " + isin;
    return o;
}

// A new share of that ISIN, named "Aktie <isin>", added to the customer.
inline ShareBuilder ShareOf(TKunde& kunde, const std::string& isin) {
    auto a = kunde.NewAktie();
    a->FondsKode = isin;
    a->Navn = "Aktie " + isin;
    a->AnlagAktivType = atAktie;
    kunde.AddAktie(std::move(a));
    return ShareBuilder(*kunde.FindAktie(isin));
}
// More of a share that exists.
inline ShareBuilder ShareOf(TAktie& aktie) {
    return ShareBuilder(aktie);
}

// A new bond of that ISIN, named "Obligation <isin>", added to the customer.
inline BondBuilder BondOf(TKunde& kunde, const std::string& isin) {
    auto o = kunde.NewObligation();
    o->FondsKode = isin;
    o->Navn = "Obligation " + isin;
    o->AnlagAktivType = atObligation;
    kunde.AddObligation(std::move(o));
    return BondBuilder(*kunde.FindObligation(isin));
}
inline BondBuilder BondOf(TObligation& obligation) {
    return BondBuilder(obligation);
}
// More of a paper that exists, share or bond.
inline ShareBuilder PaperOf(TAktie& aktie) {
    return ShareBuilder(aktie);
}
inline BondBuilder PaperOf(TObligation& obligation) {
    return BondBuilder(obligation);
}

// Limit entries for persons 0 .. persons - 1: one share limit per ISIN with one value per date
// (price 100 + the date's index + the person, nominal 10 × (index + 1), unit size 100).
inline void AddGraenser(TKunde& k, int persons, const std::vector<std::string>& isins,
                        const std::vector<double>& datoer) {
    TAktieGranserPerson& g = k.GetGraenser();
    for (int p = 0; p < persons; ++p) {
        auto all = g.NewAktieGraenseAll();
        for (double d : datoer) {
            auto dato = all->NewGranseDato();
            dato->GraenseDato = d;
            all->AddGranseDato(std::move(dato));
        }
        for (const auto& isin : isins) {
            auto limit = all->NewAktieGranser();
            limit->Isin = isin;
            for (std::size_t v = 0; v < datoer.size(); ++v) {
                auto value = limit->NewGranseObj();
                value->GraenseKurs = 100.0 + static_cast<double>(v) + p;
                value->GraenseNom = 10.0 * static_cast<double>(v + 1);
                value->GraenseStkStr = 100.0;
                limit->AddGranseObj(std::move(value));
            }
            all->AddAktieGranser(std::move(limit));
        }
        g.AddAktieGraenseAll(std::move(all));
    }
}

}  // namespace lyro::testing
