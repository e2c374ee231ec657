// Transfer of shares, their movements, annual statements and modified prices.
#include "calclib/ro2009.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/share_holdings.h"
#include "calclib/src/transfer.h"

namespace lyro::calc {

// Receives a share and its parts from the caller's records and builds the records the calculation
// works on. The share must come first, because its counts size the movement and annual lists and
// the other functions look it up by index. The movement with the last index sets off the
// post-processing, and annual statements are then matched to rows by owner and year. Sending a
// share again replaces it together with its lists.
void OverFoer_TAktieRec(std::int32_t i, const TDekAktieRec* rec) {
    const TDekAktieRec& r = TjekPeger(rec, "TDekAktieRec");
    TAktieAll& a = AktieBlok();
    // Called only for its index check, so that a bad index is refused before the record is built.
    a.Aktie(i);
    TjekPapirAntal(r);

    TAktieRec s;
    KopierTekst(s.Kode, r.AktFond);
    KopierTekst(s.Navn, r.Navn);
    s.BorsNot = r.BorsNot;
    s.HovedAkt = r.HovedAkt;
    KopierTekst(s.OvDato.Tekst, r.OvDato.Tekst);
    s.OvKurs = r.OvKurs;
    s.OvGraense = r.OvGraense;
    s.NBev = r.NBev;
    s.NAarl = r.NAarl;
    s.InvBevis = r.InvBevis;
    s.K190593 = r.Kurs19930519;
    // Numbered fields become list positions, one lower than their number: AktDbl1 lands at
    // position 0.
    s.AktDbl = {r.AktDbl1, r.AktDbl2, r.AktDbl3, r.AktDbl4, r.AktDbl5, r.AktDbl6};
    s.AktFlag = {r.AktFlag1, r.AktFlag2, r.AktFlag3, r.AktFlag4, r.AktFlag5,
                 r.AktFlag6, r.AktFlag7, r.AktFlag8, r.AktFlag9};
    s.AktDbl7 = r.AktDbl7;
    s.Flag190593 = r.Kurs1993Fravalgt;
    s.AltKursFlag = r.AltKursValgt;
    s.AltKurs = r.AltKurs;
    s.AktFlag10 = r.AktFlag10;
    s.AktFlag11 = r.AktFlag11;
    s.AktFlag12 = r.AktFlag12;
    s.AktFlag13 = r.AktFlag13;
    s.Princip = r.Princip;
    s.IndkAar = r.IndkAar;
    s.FraAar = r.FraAar;
    s.TilAar = r.TilAar;
    s.DanskDepot = r.DanskDepot;
    s.Simulation = r.Simulation;
    // The simulation block is copied whole, so its date text gets its end set here.
    s.Simulation.SimDato.Tekst[sizeof(TDato) - 1] = '\0';
    s.SimuleringsFlag = 0;

    FyldBeregningsprincip(s.Beregningsprincip, r);

    s.Resultat[0].Nulstil();
    s.Resultat[1].Nulstil();
    // Each list gets one row more than announced. With NBev = 3 there are 4 rows, but movements
    // may only use 0 to 2, as their index is checked against NBev and not the list size.
    s.Bev.assign(static_cast<std::size_t>(r.NBev) + 1, TBevagelseAktieRec{});
    s.Aarl.assign(static_cast<std::size_t>(r.NAarl) + 1, TDekAarligOplAktieRec{});
    // Stored last: an exception in any step above leaves the earlier share in place.
    a.Aktie(i) = std::move(s);
}

// The pointer, both indexes and the person are checked before the first write, so a refused
// movement leaves its row unchanged.
void OverFoer_TBevagelseAktRec(std::int32_t j, std::int32_t i, const TDekBevagelseAktieRec* rec) {
    const TDekBevagelseAktieRec& r = TjekPeger(rec, "TDekBevagelseAktieRec");
    TAktieAll& a = AktieBlok();
    TAktieRec& s = a.Aktie(i);
    TjekIndeks(j, s.NBev, "bevægelse");
    const int person = TjekPerson(r.Person, "bevægelse");

    // Built where it is kept, every field written: the movement's own and the rest as a new
    // record has them (a field added to the record must be added here).
    static_assert(sizeof(TBevagelseAktieRec) == 160);
    TBevagelseAktieRec& b = s.Bev[static_cast<std::size_t>(j)];
    b.Person = person;
    KopierTekst(b.Dato.Tekst, r.AktDato.Tekst);
    b.Kl = r.Kl;
    KopierTekst(b.Valuta, r.Valuta);
    b.ValKurs = r.AktValKurs;
    b.Kurs = b.AnskKurs = b.KursOverfoert = r.AktKurs;
    b.AntStyk = r.AntStyk;
    b.StkStr = r.AktStkStr;
    b.Omk = r.AktOmk;
    b.Type = r.AktType;
    b.Hoved = r.AktHoved;
    b.NomBev = 0;
    b.NomRest = 0;
    b.FordeltNom = 0;
    b.NyStykvaerdi = 0;
    // Copies the date stored above, so Dato must be written before this line.
    b.OrgDato = b.Dato;
    b.OprAnskDato = TDato{};
    b.TreAarsFlag = 0;
    b.TreAarsKurs = 0;
    b.OvergangBrugt = 0;
    b.Modregnet = 0;

    // Triggered by the index, not by how many movements have arrived. With NBev = 3 it happens at
    // j = 2, so the caller must send that one last; a share without movements never gets here.
    if (j == s.NBev - 1) EfterSidsteBevaegelse(a, [&] { EfterbehandlAktie(a, i); });
}

// The caller's row number is ignored; owner and year decide which row is filled.
void OverFoer_TAarligOplAktRec(std::int32_t /*k*/, std::int32_t i,
                               const TDekAarligOplAktieRec* rec) {
    const TDekAarligOplAktieRec& r = TjekPeger(rec, "TDekAarligOplAktieRec");
    TAktieAll& a = AktieBlok();
    TAktieRec& s = a.Aktie(i);
    const int ejer = TjekPerson(r.Ejer, "årlig oplysning");
    const int aar = TjekRecordAar(r.Aar, "årlig oplysning");
    TDekAarligOplAktieRec* raekke = AarligOplRaekke(a, s, ejer, aar, FindAarligOplRaekkeNoejagtig);
    // A statement that gets no row is dropped without an error.
    if (raekke == nullptr) return;
    TDekAarligOplAktieRec& row = *raekke;
    row.Kurs = r.Kurs;
    KopierTekst(row.Valuta, r.Valuta);
    // A rate of 0 counts as not given and becomes 100; any other rate is kept.
    row.ValKursUdb = r.ValKursUdb == 0 ? 100.0 : r.ValKursUdb;
    row.UdbytteKI = r.UdbytteKI;
    row.UdbytteAI = r.UdbytteAI;
    row.UdbytteEjSkat = r.UdbytteEjSkat;
    row.UdbytteSkat = r.UdbytteSkat;
    row.Ejer = r.Ejer;
    row.UdbytteKI25 = r.UdbytteKI25;
    row.UdbytteAI25 = r.UdbytteAI25;
    row.Udbytteskat25 = r.Udbytteskat25;
    row.UdbytteEjSkat25 = r.UdbytteEjSkat25;
    row.EjerskabOver5Pct = r.EjerskabOver5Pct;
    // The record's date is used only to supply a missing year, so a row that already has one keeps
    // it.
    if (row.Aar == 0) row.Aar = AarAf(r.Dato);
}

// The share must have been sent first, since the price goes into the principle stored with it.
void OverFoer_TAktieModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                  const TDekModificeretKurs* rec) {
    const TDekModificeretKurs& r = TjekPeger(rec, "modificeret kurs");
    AktieBlok().Aktie(i).Beregningsprincip.SaetKurs(k, r);
}

}  // namespace lyro::calc
