// Readers of the records the calculation library gives back, with the write-back rule.
#include "bridge/dlldate.h"
#include "bridge/records.h"
#include "bridge/src/recordcopy.h"
#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/results.h"

namespace lyro {
namespace {

std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Row k of a list of n objects: update object k in place, or append a new one; after the
// last row drop the objects behind it, from the last one backwards.
template <class Update, class Append, class DeleteAt>
void WriteBack(int k, bool isLast, int count, Update update, Append append, DeleteAt deleteAt) {
    if (k < count) {
        update(k);
    } else {
        append();
        ++count;
    }
    if (isLast)
        for (int i = count - 1; i > k; --i) deleteAt(i);
}

}  // namespace

// The rows go into the objects field by field by name (src/recordcopy.h); the currency, the
// bond row's owner (Person) and the ownership flag by hand.

void DekAarligOplAktieFill(TAarligOplAktie& aarl, const TDekAarligOplAktieRec& row) {
    recfields::CopyByName<TAarligOplAktie, TAarligOpl>(aarl, row);
    aarl.Valuta->ValutaKurs = row.ValKursUdb;
    aarl.Valuta->ValutaKode = DllText(row.Valuta);
    aarl.EjerskabOver5Pct = row.EjerskabOver5Pct == 1 ? 1 : 0;
}

void DekAarligOplOblFill(TAarligOplObligation& aarl, const TDekAarligOplOblRec& row) {
    recfields::CopyByName<TAarligOplObligation, TAarligOpl>(aarl, row);
    aarl.Ejer = LowByte(row.Person);
    aarl.Valuta->ValutaKode = DllText(row.Valuta);
    aarl.Valuta->ValutaKurs = row.ValKursUdb;
}

void DekSalgLinieFill(TAvanceObj& line, const TDekSalgLinie& row) {
    recfields::CopyByName<TAvanceObj>(line, row);
}

void DekAarligOplAktieToNyObj(TAktie& aktie, const TDekAarligOplAktieRec& row) {
    auto aarl = aktie.NewAarligOplAktie();
    DekAarligOplAktieFill(*aarl, row);
    aktie.AddAarligOpl(std::move(aarl));
}

void DekAarligOplAktieToObj(TAktie& aktie, int k, const TDekAarligOplAktieRec& row, bool isLast) {
    WriteBack(
        k, isLast, aktie.AarligOplCount(),
        [&](int i) { DekAarligOplAktieFill(*aktie.GetAarligOpl(i), row); },
        [&] { DekAarligOplAktieToNyObj(aktie, row); },
        [&](int i) { aktie.DeleteAarligOpl(aktie.GetAarligOpl(i)); });
}

void DekAarligOplOblToNyObj(TObligation& obligation, const TDekAarligOplOblRec& row) {
    auto aarl = obligation.NewAarligOplObligation();
    DekAarligOplOblFill(*aarl, row);
    obligation.AddAarligOpl(std::move(aarl));
}

void DekAarligOplOblToObj(TObligation& obligation, int k, const TDekAarligOplOblRec& row,
                          bool isLast) {
    WriteBack(
        k, isLast, obligation.AarligOplCount(),
        [&](int i) { DekAarligOplOblFill(*obligation.GetAarligOpl(i), row); },
        [&] { DekAarligOplOblToNyObj(obligation, row); },
        [&](int i) { obligation.DeleteAarligOpl(obligation.GetAarligOpl(i)); });
}

void DekSalgLinieToNyAvance(TNySalgPerson& salg, const TDekSalgLinie& row) {
    auto line = salg.NewAvanceObj();
    DekSalgLinieFill(*line, row);
    salg.AddAvanceObj(std::move(line));
}

void DekSalgLinieToAvance(TNySalgPerson& salg, int k, const TDekSalgLinie& row, bool isLast) {
    WriteBack(
        k, isLast, salg.AvanceObjCount(),
        [&](int i) { DekSalgLinieFill(*salg.GetAvanceObj(i), row); },
        [&] { DekSalgLinieToNyAvance(salg, row); },
        [&](int i) { salg.DeleteAvanceObj(salg.GetAvanceObj(i)); });
}

std::unique_ptr<TSimAvance> DekSimAvanceToSimAvance(TKunde& kunde,
                                                    const TDekSimAvanceOutput& output) {
    auto sim = TBusinessObj::Create<TSimAvance>(&kunde);
    for (int i = 0; i < CMaxSimLinier; ++i) {
        auto line = sim->NewSingSimAvance();
        line->Interval = output.Linie[i].Interval;
        line->Kurs = output.Linie[i].Kurs;
        line->Avance = output.Linie[i].Avance;
        sim->AddSingSimAvance(std::move(line));
    }
    return sim;
}

}  // namespace lyro
