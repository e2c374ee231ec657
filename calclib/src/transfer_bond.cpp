// Transfer of bonds, their movements, annual statements and modified prices. The steps shared
// with the shares are in transfer.h; what differs is the records' fields, a bond movement's
// price per 100 nominal computed here (a share's is derived later, per denomination), and
// that a bond keeps no spare movement slot (a share keeps one for the simulated sale).
#include "calclib/ro2009.h"
#include "calclib/src/bond_post.h"
#include "calclib/src/dates.h"
#include "calclib/src/errors.h"
#include "calclib/src/globals.h"
#include "calclib/src/transfer.h"

namespace lyro::calc {

// Builds the bond aside and replaces slot i as a whole at the end. Movements, statements and
// modified prices sent earlier for that slot are lost, so this call has to come before them.
void OverFoer_TObligationRec(std::int32_t i, const TDekObligationRec* rec) {
    const TDekObligationRec& r = TjekPeger(rec, "TDekObligationRec");
    TObligationAll& o = ObligationsBlok();
    // The result is not used here; the slot is asked for before the counts are checked and again
    // at the end to receive the bond.
    o.Obligation(i);
    TjekPapirAntal(r);

    TObligationRec b;
    KopierTekst(b.Kode, r.FondsKode);
    KopierTekst(b.Navn, r.Navn);
    b.NBev = r.NBev;
    b.NAarl = r.NAarl;
    KopierTekst(b.Termin.Tekst, r.Termin.Tekst);
    b.RenteSats = r.RenteSats;
    b.Tilskriv = r.Tilskriv;
    b.MindstRente = r.MindstRente;
    b.LaanMidler = r.LaanMidler;
    b.VedlNaering = r.VedlNaering;
    b.BorsNoteret = r.BorsNoteret;
    b.InvBevis = r.InvBevis;
    b.K311297 = r.K311297;
    b.BenytKurs[0] = b.BenytKurs[1] = b.BenytKursOverfoert = r.BenytKurs;
    b.K160692 = r.K160692;
    b.K311290 = r.K311290;
    b.FraAar = r.FraAar;
    b.TilAar = r.TilAar;
    b.IndkAar = r.IndkAar;
    b.Princip = r.Princip;
    b.VPRegistreret = r.VPRegistreret;

    FyldBeregningsprincip(b.Beregningsprincip, r);

    b.Resultat[0].Nulstil();
    b.Resultat[1].Nulstil();
    // The counts have passed TjekPapirAntal before they size anything. Movements get exactly NBev
    // slots, statements one row more than NAarl: 3 and 2 give three slots and three rows.
    b.Bev.assign(static_cast<std::size_t>(r.NBev), TBevagelseOblRec{});
    b.Aarl.assign(static_cast<std::size_t>(r.NAarl) + 1, TDekAarligOplOblRec{});
    o.Obligation(i) = std::move(b);
}

void OverFoer_TBevagelseObligationRec(std::int32_t j, std::int32_t i,
                                      const TDekBevagelseOblRec* rec) {
    const TDekBevagelseOblRec& r = TjekPeger(rec, "TDekBevagelseOblRec");
    TObligationAll& o = ObligationsBlok();
    TObligationRec& b = o.Obligation(i);
    TjekIndeks(j, b.NBev, "bevægelse");
    const int person = TjekPerson(r.Person, "bevægelse");

    TBevagelseOblRec m;
    KopierTekst(m.Valuta, r.Valuta);
    m.ValKurs = r.ValKurs;
    m.NomBelob = m.NomBev = m.NomRest = r.NomBelob;
    KopierTekst(m.Dato.Tekst, r.Dato.Tekst);
    m.Kl = r.Kl;
    m.Kurs = r.Kurs;
    m.Indeks = r.Indeks;
    m.TransOmk = r.TransOmk;
    m.HandelsRt = r.HandelsRt;
    KopierTekst(m.ValoerDato.Tekst, r.ValoerDato.Tekst);
    m.Person = person;
    // Cost price per 100 nominal in DKK; a disposal's costs lower its price.
    m.AnskKurs =
        m.NomBelob != 0
            ? (m.Kurs * 0.01 * m.Indeks * 0.01 * m.NomBelob * m.ValKurs * 0.01 + m.TransOmk) /
                  m.NomBelob * 100
            : 0.0;
    b.Bev[static_cast<std::size_t>(j)] = m;

    // The index decides, not the number received: with NBev 4, j = 3 starts the post-processing,
    // so the other movements must be in place by then. The last one is stored just above because
    // the post-processing is given only the block and i.
    if (j == b.NBev - 1) EfterSidsteBevaegelse(o, [&] { EfterbehandlObligation(o, i); });
}

// The caller's row number is ignored; owner and year find the row. If the owner's first year is
// 2007 and nothing is linked yet, a statement for 2006 is dropped, while one for 2008 links the
// owner with offset 1.
void OverFoer_TAarligOplObligationRec(std::int32_t /*k*/, std::int32_t i,
                                      const TDekAarligOplOblRec* rec) {
    const TDekAarligOplOblRec& r = TjekPeger(rec, "TDekAarligOplOblRec");
    TObligationAll& o = ObligationsBlok();
    TObligationRec& b = o.Obligation(i);
    const int ejer = TjekPerson(r.Person, "årlig oplysning");
    const int aar = TjekRecordAar(r.Aar, "årlig oplysning");
    TDekAarligOplOblRec* raekke = AarligOplRaekke(o, b, ejer, aar, FindAarligOplRaekkeObligation);
    if (raekke == nullptr) return;
    TDekAarligOplOblRec& row = *raekke;
    row.Kurs = r.Kurs;
    row.Rente = r.Rente;
    row.Person = r.Person;
    KopierTekst(row.Valuta, r.Valuta);
    // A rate of 0 counts as not given and becomes 100, the neutral value for a figure per 100.
    // Indeks below is treated likewise.
    row.ValKursUdb = r.ValKursUdb == 0 ? 100.0 : r.ValKursUdb;
    row.UdbytteKI = r.UdbytteKI;
    row.UdbytteEjSk = r.UdbytteEjSk;
    row.Indeks = r.Indeks == 0 ? 100.0 : r.Indeks;
    row.UdbytteKI25 = r.UdbytteKI25;
    row.UdbytteSkat25 = r.UdbytteSkat25;
    // A year already in the row is kept; the statement's date only fills an empty one.
    if (row.Aar == 0) row.Aar = AarAf(r.Dato);
}

// The room for price k is made by OverFoer_TObligationRec, so the bond must have been transferred
// first.
void OverFoer_TOblModificeretLagerprincipKurser(std::int32_t k, std::int32_t i,
                                                const TDekModificeretKurs* rec) {
    const TDekModificeretKurs& r = TjekPeger(rec, "modificeret kurs");
    ObligationsBlok().Obligation(i).Beregningsprincip.SaetKurs(k, r);
}

}  // namespace lyro::calc
