// Builders of the records sent into the calculation library.
#include <cstring>

#include "bridge/dlldate.h"
#include "bridge/records.h"
#include "bridge/src/recordcopy.h"
#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/taxlines.h"
#include "domain/undergruppe.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

// Only widens the byte: 0 stays 0 and 2 stays 2. The value is not reduced to 0 or 1, because some
// of the fields sent this way hold a type or a principle and not a yes or no.
std::int16_t Flag(std::uint8_t value) {
    return static_cast<std::int16_t>(value);
}
// The library's person index is 0 or 1, so an owner byte of 1 or 2 both give 1.
std::int32_t PersonOf(std::uint8_t ejer) {
    return ejer != 0 ? 1 : 0;
}

// The accounting principle of the paper's customer; 0 for a paper without one.
std::int32_t PrincipOf(const TZuvedoZoruz& paper) {
    // GetOwnerKunde takes a non-const pointer, hence the cast. The paper is not changed here, and
    // the customer found is only read.
    const TKunde* kunde = GetOwnerKunde(const_cast<TZuvedoZoruz*>(&paper));
    return kunde ? kunde->Regnskabsprincip : 0;
}

// Lines 0 and 1 of person 0 and person 1 of the paper's tax lines.
void CopySkat(TDekSkat (&dest)[2], const TOSkatObj& oskat) {
    // The reference to an array of two fixes the size at compile time. The paper's tax object,
    // both persons and their first two lines must exist, since none of the pointers is tested.
    for (int p = 0; p < 2; ++p) {
        const TOvfSkatObj* person = oskat.GetOvfSkatObj(p);
        for (int line = 0; line < 2; ++line) {
            const TSkatLinieObj* l = person->GetSkatLinieObj(line);
            dest[p].Linie[line].AI = l->AI;
            dest[p].Linie[line].KI = l->KI;
            dest[p].Linie[line].PI = l->PI;
        }
    }
}

// The paper fields at the end of both paper records, in their order.
template <class Rec>
void CopyPaperTail(Rec& rec, const TZuvedoZoruz& paper) {
    // A template because the share and the bond record are separate types that merely have these
    // field names in common. A field renamed in one of them stops the build here.
    rec.BeregningsPrincipP1 = Flag(paper.BeregningsPrincipP1);
    rec.BeregningsPrincipP2 = Flag(paper.BeregningsPrincipP2);
    rec.IndkomstAarP1 = paper.IndkomstAarP1;
    rec.IndkomstAarP2 = paper.IndkomstAarP2;
    DateToDllDate(rec.FraDato, paper.FraDato);
    DateToDllDate(rec.TilDato, paper.TilDato);
    // Only the count goes in the paper record. The prices themselves are built one at a time by
    // ModificeretKursToDekRec, so as many of them should follow as this number says.
    rec.AntalModifKurser = paper.ModifKursCount();
}

}  // namespace

// Fills the share's head record. Movements, annual rows and modified prices are announced here by
// count only and have builders of their own below.
void AktieToDekAktieRec(TDekAktieRec& rec, const TAktie& aktie, std::int32_t fraAar,
                        std::int32_t tilAar) {
    SetDllText(rec.AktFond, aktie.FondsKode);
    SetDllText(rec.Navn, aktie.GetNavn());
    // Only the exact value 1 counts as listed; any other value of Noteret is sent as 0.
    rec.BorsNot = aktie.Noteret == 1 ? 1 : 0;
    // The main-shareholder status travels with each movement.
    rec.HovedAkt = 0;
    DateToDllDate(rec.OvDato, aktie.OvDato);
    rec.OvKurs = aktie.OvKurs;
    rec.OvGraense = aktie.OvGraense;
    // The 2 asks for the movements of both persons, the same count KeptShare::StillFits compares.
    // Each movement then names its own person, so a count for one person would not match the rows.
    rec.NBev = aktie.BevagelseCount(2);
    rec.NAarl = aktie.AarligOplCount();
    // The old-rule block, in the share's own order.
    rec.Kurs19930519 = aktie.Kurs19930519;
    rec.AktDbl1 = aktie.AktDbl1;
    rec.AktDbl2 = aktie.AktDbl2;
    rec.AktDbl3 = aktie.AktDbl3;
    rec.AktDbl4 = aktie.AktDbl4;
    rec.AktDbl5 = aktie.AktDbl5;
    rec.AktDbl6 = aktie.AktDbl6;
    rec.AktFlag1 = Flag(aktie.AktFlag1);
    rec.AktFlag2 = Flag(aktie.AktFlag2);
    rec.AktFlag3 = Flag(aktie.AktFlag3);
    rec.AktFlag4 = Flag(aktie.AktFlag4);
    rec.AktFlag5 = Flag(aktie.AktFlag5);
    rec.AktFlag6 = Flag(aktie.AktFlag6);
    rec.AktFlag7 = Flag(aktie.AktFlag7);
    rec.AktFlag8 = Flag(aktie.AktFlag8);
    rec.AktFlag9 = Flag(aktie.AktFlag9);
    rec.AktDbl7 = aktie.AktDbl7;
    rec.Kurs1993Fravalgt = Flag(aktie.Kurs1993Fravalgt);
    rec.AltKursValgt = Flag(aktie.AltKursValgt);
    // The alternative price is not kept by the share.
    rec.AltKurs = 0;
    rec.AktFlag10 = Flag(aktie.AktFlag10);
    rec.AktFlag11 = Flag(aktie.AktFlag11);
    rec.AktFlag12 = Flag(aktie.AktFlag12);
    rec.AktFlag13 = Flag(aktie.AktFlag13);
    rec.Princip = PrincipOf(aktie);
    // The income year is a constant of the edition, while the range of years comes from the
    // caller.
    rec.IndkAar = kIncomeYear;
    rec.FraAar = fraAar;
    rec.TilAar = tilAar;
    rec.Simulation = aktie.Simulation;
    // OSkat is dereferenced without a test, so the share must have its tax object.
    CopySkat(rec.ASkat, *aktie.OSkat);
    rec.DanskDepot = Flag(aktie.DanskDepot);
    rec.InvBevis = Flag(aktie.Investeringsbevis);
    CopyPaperTail(rec, aktie);
}

// Valuta must be set on the movement, as code and rate are both read through it.
void BevagelseAktieToDekRec(TDekBevagelseAktieRec& rec, const TBevagelseAktie& bev) {
    rec.AntStyk = bev.AntalStyk;
    SetDllText(rec.Valuta, bev.Valuta->ValutaKode);
    rec.AktValKurs = bev.Valuta->ValutaKurs;
    rec.AktStkStr = bev.Stykstoerrelse;
    // Only the day is sent. The time of day is not passed on for shares, unlike for bond
    // movements, which put it in Kl.
    DateToDllDate(rec.AktDato, bev.Dato);
    rec.Kl = 0;  // the library's own ordering key
    rec.AktKurs = bev.Kurs;
    rec.AktOmk = bev.GetOmkostninger();
    rec.AktType = Flag(bev.Aktietype);
    // This is where the main-shareholder status is sent; the head record built by
    // AktieToDekAktieRec has 0 in its place.
    rec.AktHoved = Flag(bev.Hovedaktionaer);
    rec.Person = PersonOf(bev.Ejer);
}

// The annual rows and the modified price field by field by name (src/recordcopy.h); the
// currency and the owner by hand.

void AarligOplAktieToDekRec(TDekAarligOplAktieRec& rec, const TAarligOplAktie& aarl) {
    // Both field lists are named because the row's fields are spread over the class and its base.
    // A field missing from the lists is passed over in silence, so a new record field needs the
    // same name in one of them or a line of its own below.
    recfields::CopyToRecord<TAarligOplAktie, TAarligOpl>(rec, aarl);
    SetDllText(rec.Valuta, aarl.Valuta->ValutaKode);
    rec.ValKursUdb = aarl.Valuta->ValutaKurs;
    // Set after the copy by name, so the 0 or 1 made here stands even if that copy has already put
    // the raw owner byte in the field.
    rec.Ejer = PersonOf(aarl.Ejer);
}

// Needs nothing by hand: whatever the record shares with the object by name and kind is copied,
// and other fields are left as the caller had them.
void ModificeretKursToDekRec(TDekModificeretKurs& rec, const TModificeretLagerprincipKurser& kurs) {
    recfields::CopyToRecord<TModificeretLagerprincipKurser>(rec, kurs);
}

// The owner stands between the two years, unlike in the share version, where the years are side by
// side. Swapped arguments still compile: the year 2009 forced into the owner byte would become
// 217.
void ObligationToDekObligationRec(TDekObligationRec& rec, const TObligation& obligation,
                                  std::int32_t fraAar, std::uint8_t owner, std::int32_t tilAar) {
    SetDllText(rec.FondsKode, obligation.FondsKode);
    SetDllText(rec.Navn, obligation.GetNavn());
    rec.RenteSats = obligation.RenteSats;
    rec.Tilskriv = obligation.Tilskriv;
    DateToDllDate(rec.Termin, obligation.Terminsdato);
    // Counts the movements for the owner asked for, so the caller has to send the movements of
    // that same owner. The annual rows on the next line are counted without regard to owner.
    rec.NBev = obligation.BevagelseCount(owner);
    rec.NAarl = obligation.AarligOplCount();
    rec.MindstRente = Flag(obligation.MindstRente);
    rec.LaanMidler = Flag(obligation.LaanMidler);
    rec.VedlNaering = Flag(obligation.VedlNaering);
    rec.BorsNoteret = Flag(obligation.DanskDepot);
    rec.InvBevis = Flag(obligation.Investeringsbevis);
    rec.K311297 = obligation.K311297;
    rec.BenytKurs = Flag(obligation.BenytKurs);
    rec.K160692 = obligation.K160692;
    rec.K311290 = obligation.K311290;
    rec.FraAar = fraAar;
    rec.TilAar = tilAar;
    rec.IndkAar = kIncomeYear;
    rec.Princip = PrincipOf(obligation);
    CopySkat(rec.OSkat, *obligation.OSkat);
    rec.VPRegistreret = Flag(obligation.VPRegistreret);
    CopyPaperTail(rec, obligation);
}

// As for shares, the movement must have its Valuta.
void BevagelseOblToDekRec(TDekBevagelseOblRec& rec, const TBevagelseObligation& bev) {
    SetDllText(rec.Valuta, bev.Valuta->ValutaKode);
    rec.ValKurs = bev.Valuta->ValutaKurs;
    rec.NomBelob = bev.GetNominel();
    DateToDllDate(rec.Dato, bev.Dato);
    // The one value bev.Dato feeds two fields, the day in Dato and the time of day here.
    rec.Kl = TimeToDllTime(bev.Dato);
    rec.Kurs = bev.Kurs;
    rec.Indeks = bev.Indeks;
    rec.TransOmk = bev.GetOmkostninger();
    rec.HandelsRt = bev.Handelsrente;
    // The value date is a date of its own and goes without a time.
    DateToDllDate(rec.ValoerDato, bev.Valoerdato);
    rec.Person = PersonOf(bev.Ejer);
}

void AarligOplOblToDekRec(TDekAarligOplOblRec& rec, const TAarligOplObligation& aarl) {
    // The same pattern as AarligOplAktieToDekRec: first the fields alike by name, then owner and
    // currency by hand. The owner field is called Person in this record and Ejer in the share's.
    recfields::CopyToRecord<TAarligOplObligation, TAarligOpl>(rec, aarl);
    rec.Person = PersonOf(aarl.Ejer);
    SetDllText(rec.Valuta, aarl.Valuta->ValutaKode);
    rec.ValKursUdb = aarl.Valuta->ValutaKurs;
}

void MakeDekGraenseRec(TDekGraenseRec& rec, const std::string& isin, std::int32_t antalDatoer,
                       std::uint8_t avanceIndgangsvrdiFaktisk) {
    SetDllText(rec.AktFond, isin);
    // The number of dates promised for this limit; the values follow as separate records made by
    // MakeDekGranseVardiRec.
    rec.NGrDato = antalDatoer;
    rec.AvanceIndgangsvrdiFaktisk = Flag(avanceIndgangsvrdiFaktisk);
}

// For a date held as a number. It is converted once and the rest is left to the overload below, so
// the fields are filled in one place only.
void MakeDekGranseVardiRec(TDekGranseVardiRec& rec, double dato, double kurs, double nom,
                           double stkStr) {
    TDato dllDato;
    DateToDllDate(dllDato, dato);
    MakeDekGranseVardiRec(rec, dllDato, kurs, nom, stkStr);
}

// For a date already in the library's form, which is copied as it stands. The three amounts are
// all doubles, so their order in the call is not checked by the compiler.
void MakeDekGranseVardiRec(TDekGranseVardiRec& rec, const TDato& dato, double kurs, double nom,
                           double stkStr) {
    rec.GraenseDato = dato;
    rec.GraenseKurs = kurs;
    rec.GraenseNom = nom;
    rec.GraenseStkStr = stkStr;
}

// Person, kind of paper and ISIN select the sales lines to be counted.
void MakeDekCountSalgsLinier(TDekCountSalgsLinier& rec, std::int32_t person, std::int32_t paperKind,
                             const std::string& isin) {
    rec.Person = person;
    rec.SalgType = paperKind;
    SetDllText(rec.ISINKode, isin);
}

// The same three keys as in MakeDekCountSalgsLinier plus the index of one line. The keys should be
// the same as in the count, or the index refers to another selection.
void MakeDekModtagSalgsLinier(TDekModtagSalgsLinier& rec, std::int32_t person,
                              std::int32_t paperKind, const std::string& isin, std::int32_t index) {
    rec.Person = person;
    rec.Index = index;
    rec.SalgType = paperKind;
    SetDllText(rec.ISINKode, isin);
}

}  // namespace lyro
