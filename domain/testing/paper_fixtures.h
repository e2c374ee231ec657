#pragma once
// Small customers for the tests of the papers' behaviour: shares and bonds with a few
// movements and annual records, written as tables.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/exportrow.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "store/util/clock.h"

namespace lyro::testing {

inline double Day(int y, int m, int d) {
    return EncodeOleDate(y, m, d);
}

// One movement: owner, date, amount (share count or bond nominal), movement type and the
// share's unit size.
struct Mov {
    std::uint8_t Ejer = 0;
    double Dato = 0;
    double Amount = 0;
    std::uint8_t PostType = ptKob;
    double Stykstoerrelse = 100;
};

inline std::unique_ptr<TKunde> NewKunde() {
    return TBusinessObj::Create<TKunde>(nullptr);
}

inline TAktie& AddShare(TKunde& k, const std::string& isin, std::initializer_list<Mov> movs) {
    auto a = k.NewAktie();
    a->FondsKode = isin;
    a->Navn = "Aktie " + isin;
    a->AnlagAktivType = atAktie;
    a->Noteret = nsNoteret;
    for (const Mov& m : movs) {
        auto b = a->NewBevagelseAktie();
        b->Ejer = m.Ejer;
        b->Dato = m.Dato;
        b->PostType = m.PostType;
        b->Antal = m.Amount;
        b->AntalStyk = m.Amount;
        b->Stykstoerrelse = m.Stykstoerrelse;
        b->NominelBelob = m.Amount * m.Stykstoerrelse;
        b->Kurs = 150;
        a->AddBevagelse(std::move(b));
    }
    TAktie* added = a.get();
    k.AddAktie(std::move(a));
    return *added;
}

inline TObligation& AddBond(TKunde& k, const std::string& isin, std::initializer_list<Mov> movs) {
    auto o = k.NewObligation();
    o->FondsKode = isin;
    o->Navn = "Obligation " + isin;
    o->AnlagAktivType = atObligation;
    o->Terminsdato = Day(1900, 1, 1);
    for (const Mov& m : movs) {
        auto b = o->NewBevagelseObligation();
        b->Ejer = m.Ejer;
        b->Dato = m.Dato;
        b->PostType = m.PostType;
        b->NominelBelob = m.Amount;
        b->Valoerdato = m.Dato + 2;
        b->Kurs = 99;
        o->AddBevagelse(std::move(b));
    }
    TObligation* added = o.get();
    k.AddObligation(std::move(o));
    return *added;
}

// The outcome of a validation without context; ErrorFieldId starts as -7 so that a rule that
// leaves it alone shows.
struct Validated {
    bool Ok;
    std::string Message;
    std::int32_t FieldId;
};

inline Validated Validate(TBusinessObj& obj, std::uint8_t stage) {
    Validated v{false, "", -7};
    v.Ok = obj.Validate(nullptr, stage, false, 0, v.Message, v.FieldId);
    return v;
}

// The paper's own export columns as texts; numbers as "f:" and their value.
inline std::vector<std::string> OwnColumns(const TZuvedoZoruz& paper, bool captions) {
    std::vector<std::string> row;
    paper.ExportOwnFields(
        captions,
        [](void* user, const TExportValue& v) {
            auto& r = *static_cast<std::vector<std::string>*>(user);
            if (auto* t = std::get_if<std::string>(&v))
                r.push_back(*t);
            else if (auto* d = std::get_if<double>(&v))
                r.push_back("f:" + std::to_string(*d));
            else
                r.push_back("?");
        },
        &row);
    return row;
}

}  // namespace lyro::testing
