#pragma once
// Small builders for tests of papers: a share or bond with movements and annual records, made
// through the papers' own list operations.
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/exportrow.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "store/util/clock.h"
#include "store/util/codes.h"
#include "store/util/dateconv.h"

namespace lyro::testing {

inline double Day(int y, int m, int d, int h = 0, int mi = 0) {
    return EncodeOleDate(y, m, d, h, mi);
}

inline std::unique_ptr<TAktie> NewAktie(const std::string& isin = "DK0010274414",
                                        TBusinessObj* owner = nullptr) {
    auto a = TBusinessObj::Create<TAktie>(owner);
    a->AnlagAktivType = atAktie;
    a->FondsKode = isin;
    a->Navn = "Aktie " + isin;
    return a;
}

inline std::unique_ptr<TObligation> NewObligation(const std::string& isin = "DK0009922320",
                                                  TBusinessObj* owner = nullptr) {
    auto o = TBusinessObj::Create<TObligation>(owner);
    o->AnlagAktivType = atObligation;
    o->FondsKode = isin;
    o->Navn = "Obligation " + isin;
    return o;
}

// A share movement of that owner, date and count (negative: a sale), added to the share.
inline TBevagelseAktie* AddAktieBev(TAktie& a, int ejer, double dato, double antal,
                                    std::uint8_t aktietype = aktAktie) {
    auto m = a.NewBevagelseAktie();
    m->Ejer = static_cast<std::uint8_t>(ejer);
    m->Dato = dato;
    m->AntalStyk = antal;
    m->SetAntal(antal);
    m->NominelBelob = antal * 100;
    m->Kurs = 100;
    m->Aktietype = aktietype;
    m->PostType = antal < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseAktie*>(a.AddBevagelse(std::move(m)));
}

// A bond movement of that owner, date and nominal amount, added to the bond.
inline TBevagelseObligation* AddOblBev(TObligation& o, int ejer, double dato, double nominel) {
    auto m = o.NewBevagelseObligation();
    m->Ejer = static_cast<std::uint8_t>(ejer);
    m->Dato = dato;
    m->Valoerdato = dato;
    m->NominelBelob = nominel;
    m->Kurs = 99;
    m->PostType = nominel < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseObligation*>(o.AddBevagelse(std::move(m)));
}

// An annual record of that year and owner, appended.
template <class Papir>
auto* AddAarlig(Papir& p, int aar, int ejer, double kurs) {
    auto r = p.NewAarligOpl();
    r->Aar = aar;
    r->Ejer = static_cast<std::uint8_t>(ejer);
    auto* raw = p.AddAarligOpl(std::move(r));
    if (auto* a = dynamic_cast<TAarligOplAktie*>(raw)) a->Kurs = kurs;
    if (auto* b = dynamic_cast<TAarligOplObligation*>(raw)) b->Kurs = kurs;
    return raw;
}

// The columns a row hands to the callback, as texts ("d:" before a date).
inline std::vector<std::string> Row(const std::function<void(const TExportProc&, void*)>& emit) {
    std::vector<std::string> row;
    TExportProc proc = [](void* user, const TExportValue& v) {
        auto& r = *static_cast<std::vector<std::string>*>(user);
        if (auto* s = std::get_if<std::string>(&v))
            r.push_back(*s);
        else if (auto* i = std::get_if<std::int32_t>(&v))
            r.push_back("i:" + std::to_string(*i));
        else if (auto* d = std::get_if<double>(&v))
            r.push_back("f:" + FormatDecimals(2, *d));
        else
            r.push_back("d:" + DateToText(std::get<TExportDate>(v).Value));
    };
    emit(proc, &row);
    return row;
}

}  // namespace lyro::testing
