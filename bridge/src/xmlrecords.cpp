#include "bridge/xmlrecords.h"

#include <cctype>

#include "bridge/xmllog.h"

namespace lyro {
namespace {

// One element per field, named after the field. The field is read by value (records are packed).
#define LYRO_LOG_AMOUNT(p, r, f) XMLAddTextChild(p, #f, LogAmount((r).f))
#define LYRO_LOG_INT(p, r, f) XMLAddTextChild(p, #f, LogInt((r).f))
#define LYRO_LOG_TEXT(p, r, f) XMLAddTextChild(p, #f, RecordText((r).f))
#define LYRO_LOG_PAIR(p, r, f) XMLAddPersonDouble(p, #f, (r).f)

void AddSkat(pugi::xml_node parent, const TDekSkat& skat) {
    pugi::xml_node node = parent.append_child("OSkat");
    for (const TDekSkatLinie& linie : skat.Linie) {
        pugi::xml_node line = node.append_child("Linie");
        LYRO_LOG_AMOUNT(line, linie, AI);
        LYRO_LOG_AMOUNT(line, linie, KI);
        LYRO_LOG_AMOUNT(line, linie, PI);
    }
}

// The three leading texts and the share of person 1, common to the three transfer records.
template <class R>
void AddTransferHead(pugi::xml_node p, const R& r) {
    LYRO_LOG_TEXT(p, r, Tekst);
    LYRO_LOG_AMOUNT(p, r, AndelPerson1);
    LYRO_LOG_TEXT(p, r, SeNrRegNr);
    LYRO_LOG_TEXT(p, r, KontoNrDepotNr);
    LYRO_LOG_TEXT(p, r, FondsKode);
}

// The amounts from the acquisitions to the price adjustments, common to the three records.
template <class R>
void AddTransferMovements(pugi::xml_node p, const R& r) {
    LYRO_LOG_AMOUNT(p, r, TilgangNomVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, TilgangNomVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, TilgangKoebsPrisPrimo);
    LYRO_LOG_AMOUNT(p, r, TilgangKoebsPrisUltimo);
    LYRO_LOG_AMOUNT(p, r, AfgangNomVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, AfgangNomVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, AfgangSalgsprisPrimo);
    LYRO_LOG_AMOUNT(p, r, AfgangSalgsprisUltimo);
    LYRO_LOG_AMOUNT(p, r, KursReguVedrAfgangPrimo);
    LYRO_LOG_AMOUNT(p, r, KursReguVedrAfgangUltimo);
    LYRO_LOG_AMOUNT(p, r, KursReguVedrPrimoBehold);
    LYRO_LOG_AMOUNT(p, r, KursReguVedrUltimoBehold);
}

// The tax amounts of shares and certificates (gains and deductible losses, AI and KI, and the
// realised result).
template <class R>
void AddTransferGains(pugi::xml_node p, const R& r) {
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvanceAIPrimo);
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvanceAIUltimo);
    LYRO_LOG_AMOUNT(p, r, FradBeretTabAIPrimo);
    LYRO_LOG_AMOUNT(p, r, FradBeretTabAIUltimo);
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvanceKIPrimo);
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvanceKIUltimo);
    LYRO_LOG_AMOUNT(p, r, FradBeretTabKIPrimo);
    LYRO_LOG_AMOUNT(p, r, FradBeretTabKIUltimo);
    LYRO_LOG_AMOUNT(p, r, RealGevinstTabPrimo);
    LYRO_LOG_AMOUNT(p, r, RealGevinstTabUltimo);
}

// Holdings and values at the start and end of the year.
template <class R>
void AddTransferValues(pugi::xml_node p, const R& r) {
    LYRO_LOG_AMOUNT(p, r, KursVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, KursVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, AnskafSumPrimo);
    LYRO_LOG_AMOUNT(p, r, AnskafSumUltimo);
}

}  // namespace

std::string LogDate(const TDato& date) {
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(date.Tekst[i]))) return {};
    const std::string t(date.Tekst, 8);
    return t.substr(0, 2) + "-" + t.substr(2, 2) + "-" + t.substr(4, 4);
}

void XMLAddDekAktieRec(pugi::xml_node p, const TDekAktieRec& r) {
    LYRO_LOG_TEXT(p, r, AktFond);
    LYRO_LOG_TEXT(p, r, Navn);
    LYRO_LOG_INT(p, r, BorsNot);
    LYRO_LOG_INT(p, r, HovedAkt);
    LYRO_LOG_AMOUNT(p, r, OvKurs);
    LYRO_LOG_INT(p, r, OvGraense);
    LYRO_LOG_INT(p, r, NBev);
    LYRO_LOG_INT(p, r, NAarl);
    LYRO_LOG_INT(p, r, Princip);
    LYRO_LOG_INT(p, r, IndkAar);
    LYRO_LOG_INT(p, r, FraAar);
    LYRO_LOG_INT(p, r, TilAar);
    LYRO_LOG_INT(p, r, DanskDepot);
    LYRO_LOG_INT(p, r, InvBevis);
}

void XMLAddDekBevagelseAktieRec(pugi::xml_node p, const TDekBevagelseAktieRec& r) {
    LYRO_LOG_AMOUNT(p, r, AntStyk);
    LYRO_LOG_TEXT(p, r, Valuta);
    LYRO_LOG_AMOUNT(p, r, AktValKurs);
    LYRO_LOG_AMOUNT(p, r, AktStkStr);
    LYRO_LOG_AMOUNT(p, r, AktKurs);
    LYRO_LOG_AMOUNT(p, r, AktOmk);
    LYRO_LOG_INT(p, r, AktType);
    LYRO_LOG_INT(p, r, AktHoved);
    LYRO_LOG_INT(p, r, Person);
}

void XMLAddDekAarligOplAktieRec(pugi::xml_node p, const TDekAarligOplAktieRec& r) {
    LYRO_LOG_AMOUNT(p, r, Kurs);
    LYRO_LOG_TEXT(p, r, Valuta);
    LYRO_LOG_AMOUNT(p, r, ValKursUdb);
    LYRO_LOG_AMOUNT(p, r, UdbytteKI);
    LYRO_LOG_AMOUNT(p, r, UdbytteAI);
    LYRO_LOG_AMOUNT(p, r, UdbytteEjSkat);
    LYRO_LOG_AMOUNT(p, r, UdbytteSkat);
    LYRO_LOG_INT(p, r, Ejer);
    LYRO_LOG_AMOUNT(p, r, UdbytteKI25);
    LYRO_LOG_AMOUNT(p, r, UdbytteAI25);
    LYRO_LOG_AMOUNT(p, r, Udbytteskat25);
    LYRO_LOG_AMOUNT(p, r, UdbytteEjSkat25);
    LYRO_LOG_INT(p, r, Aar);
    LYRO_LOG_INT(p, r, EjerskabOver5Pct);
}

void XMLAddModificeretKurs(pugi::xml_node p, const TDekModificeretKurs& r) {
    const TDato dato = r.Dato;
    XMLAddTextChild(p, "Dato", LogDate(dato));
    LYRO_LOG_AMOUNT(p, r, Kurs);
}

void XMLAddDekObligationRec(pugi::xml_node p, const TDekObligationRec& r) {
    LYRO_LOG_TEXT(p, r, FondsKode);
    LYRO_LOG_TEXT(p, r, Navn);
    LYRO_LOG_AMOUNT(p, r, RenteSats);
    LYRO_LOG_INT(p, r, Tilskriv);
    LYRO_LOG_INT(p, r, NBev);
    LYRO_LOG_INT(p, r, NAarl);
    LYRO_LOG_INT(p, r, MindstRente);
    LYRO_LOG_INT(p, r, LaanMidler);
    LYRO_LOG_INT(p, r, VedlNaering);
    LYRO_LOG_INT(p, r, BorsNoteret);
    LYRO_LOG_INT(p, r, InvBevis);
    LYRO_LOG_AMOUNT(p, r, K311297);
    LYRO_LOG_INT(p, r, BenytKurs);
    LYRO_LOG_AMOUNT(p, r, K160692);
    LYRO_LOG_AMOUNT(p, r, K311290);
    LYRO_LOG_INT(p, r, FraAar);
    LYRO_LOG_INT(p, r, TilAar);
    LYRO_LOG_INT(p, r, IndkAar);
    LYRO_LOG_INT(p, r, Princip);
    for (const TDekSkat& skat : r.OSkat) AddSkat(p, skat);
    LYRO_LOG_INT(p, r, VPRegistreret);
}

void XMLAddDekBevagelseOblRec(pugi::xml_node p, const TDekBevagelseOblRec& r) {
    LYRO_LOG_TEXT(p, r, Valuta);
    LYRO_LOG_AMOUNT(p, r, ValKurs);
    LYRO_LOG_AMOUNT(p, r, NomBelob);
    LYRO_LOG_AMOUNT(p, r, Kurs);
    LYRO_LOG_AMOUNT(p, r, Indeks);
    LYRO_LOG_AMOUNT(p, r, TransOmk);
    LYRO_LOG_AMOUNT(p, r, HandelsRt);
    LYRO_LOG_INT(p, r, Person);
}

void XMLAddDekAarligOplOblRec(pugi::xml_node p, const TDekAarligOplOblRec& r) {
    LYRO_LOG_AMOUNT(p, r, Kurs);
    LYRO_LOG_AMOUNT(p, r, Rente);
    LYRO_LOG_INT(p, r, Person);
    LYRO_LOG_TEXT(p, r, Valuta);
    LYRO_LOG_AMOUNT(p, r, ValKursUdb);
    LYRO_LOG_AMOUNT(p, r, UdbytteKI);
    LYRO_LOG_AMOUNT(p, r, UdbytteEjSk);
    LYRO_LOG_AMOUNT(p, r, Indeks);
    LYRO_LOG_AMOUNT(p, r, UdbytteKI25);
    LYRO_LOG_AMOUNT(p, r, UdbytteSkat25);
    LYRO_LOG_INT(p, r, Aar);
}

void XMLAddDekGraenseRec(pugi::xml_node p, const TDekGraenseRec& r) {
    LYRO_LOG_TEXT(p, r, AktFond);
    LYRO_LOG_INT(p, r, NGrDato);
    LYRO_LOG_INT(p, r, AvanceIndgangsvrdiFaktisk);
}

void XMLAddDekGranseVardiRec(pugi::xml_node p, const TDekGranseVardiRec& r) {
    LYRO_LOG_AMOUNT(p, r, GraenseKurs);
    LYRO_LOG_AMOUNT(p, r, GraenseNom);
    LYRO_LOG_AMOUNT(p, r, GraenseStkStr);
}

void XMLAddDekSalgLinie(pugi::xml_node p, const TDekSalgLinie& r) {
    LYRO_LOG_INT(p, r, Beskatning);
    LYRO_LOG_AMOUNT(p, r, NomSalg);
    LYRO_LOG_AMOUNT(p, r, Kurs);
    LYRO_LOG_AMOUNT(p, r, SalgsSum);
    LYRO_LOG_AMOUNT(p, r, AnskfSum);
    LYRO_LOG_AMOUNT(p, r, Nedslag);
    LYRO_LOG_AMOUNT(p, r, Avance);
}

namespace {
template <class R>
void AddStatus(pugi::xml_node p, const R& r) {
    LYRO_LOG_AMOUNT(p, r, Nominel);
    LYRO_LOG_AMOUNT(p, r, KursVaerdi);
    LYRO_LOG_AMOUNT(p, r, AnskSum);
}
}  // namespace

void XMLAddDekStatusAktieOutput(pugi::xml_node p, const TDekStatusAktieOutput& r) {
    AddStatus(p, r);
}

void XMLAddDekStatusOblOutput(pugi::xml_node p, const TDekStatusOblOutput& r) {
    AddStatus(p, r);
}

void XMLAddDekOvsKursOvsNomNoteOutput(pugi::xml_node p, const TDekOvsKursOvsNomNoteOutput& r) {
    LYRO_LOG_AMOUNT(p, r, OvsNomPrimo);
    LYRO_LOG_AMOUNT(p, r, OvsNomTilgang);
    LYRO_LOG_AMOUNT(p, r, OvsNomAfgang);
    LYRO_LOG_AMOUNT(p, r, OvsNomUltimo);
    LYRO_LOG_AMOUNT(p, r, OvsKursPrimo);
    LYRO_LOG_AMOUNT(p, r, OvsKursTilgang);
    LYRO_LOG_AMOUNT(p, r, OvsKursAfgang);
    LYRO_LOG_AMOUNT(p, r, OvsKursUltimo);
    LYRO_LOG_AMOUNT(p, r, OvsKursKursReg);
    LYRO_LOG_AMOUNT(p, r, NotePrimo);
    LYRO_LOG_AMOUNT(p, r, NoteTilgang);
    LYRO_LOG_AMOUNT(p, r, NoteAfgang);
    LYRO_LOG_AMOUNT(p, r, NoteUltimo);
    LYRO_LOG_AMOUNT(p, r, NoteKursReg);
}

void XMLAddDekRegnskabNoteROOutput(pugi::xml_node p, const TDekRegnskabNoteROOutput& r) {
    LYRO_LOG_AMOUNT(p, r, AnsPrimo);
    LYRO_LOG_AMOUNT(p, r, AnsTilgang);
    LYRO_LOG_AMOUNT(p, r, AnsAfgang);
    LYRO_LOG_AMOUNT(p, r, AnsUltimo);
    LYRO_LOG_AMOUNT(p, r, VaerdiUnder3Aar);
    LYRO_LOG_AMOUNT(p, r, VaerdiOver3Aar);
    LYRO_LOG_AMOUNT(p, r, OpsPrimo);
    LYRO_LOG_AMOUNT(p, r, OpsTilgang);
    LYRO_LOG_AMOUNT(p, r, OpsAfgang);
    LYRO_LOG_AMOUNT(p, r, OpsUltimo);
    LYRO_LOG_AMOUNT(p, r, NedsPrimo);
    LYRO_LOG_AMOUNT(p, r, NedsTilgang);
    LYRO_LOG_AMOUNT(p, r, NedsAfgang);
    LYRO_LOG_AMOUNT(p, r, NedsUltimo);
    LYRO_LOG_AMOUNT(p, r, VaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, VaerdiPrimo);
}

void XMLAddDekTotalOvsOutput(pugi::xml_node p, const TDekTotalOvsOutput& r) {
    LYRO_LOG_AMOUNT(p, r, NominelPrimo);
    LYRO_LOG_AMOUNT(p, r, NominelTilgang);
    LYRO_LOG_AMOUNT(p, r, NominelAfgang);
    LYRO_LOG_AMOUNT(p, r, NominelUltimo);
    LYRO_LOG_AMOUNT(p, r, KursPrimo);
    LYRO_LOG_AMOUNT(p, r, KursTilgang);
    LYRO_LOG_AMOUNT(p, r, KursAfgang);
    LYRO_LOG_AMOUNT(p, r, KursUltimo);
    LYRO_LOG_AMOUNT(p, r, KursRegPrimo);
    LYRO_LOG_AMOUNT(p, r, KursRegTilgang);
    LYRO_LOG_AMOUNT(p, r, KursRegAfgang);
    LYRO_LOG_AMOUNT(p, r, KursKursGns);
    LYRO_LOG_AMOUNT(p, r, KursRealiseret);
    LYRO_LOG_AMOUNT(p, r, KursUrealiseret);
    LYRO_LOG_AMOUNT(p, r, AnskGnsPrimo);
    LYRO_LOG_AMOUNT(p, r, AnskGnsTilgang);
    LYRO_LOG_AMOUNT(p, r, AnskGnsAfgang);
    LYRO_LOG_AMOUNT(p, r, AnskGnsUltimo);
    LYRO_LOG_AMOUNT(p, r, AnskGnsGns);
    LYRO_LOG_AMOUNT(p, r, AnskGnsRealiseret);
    LYRO_LOG_AMOUNT(p, r, AnskGnsUrealiseret);
    LYRO_LOG_AMOUNT(p, r, AnskLifoPrimo);
    LYRO_LOG_AMOUNT(p, r, AnskLifoTilgang);
    LYRO_LOG_AMOUNT(p, r, AnskLifoAfgang);
    LYRO_LOG_AMOUNT(p, r, AnskLifoUltimo);
    LYRO_LOG_AMOUNT(p, r, AnskLifoGnsKurs);
    LYRO_LOG_AMOUNT(p, r, AnskLifoRealiseret);
    LYRO_LOG_AMOUNT(p, r, AnskLifoUrealiseret);
}

void XMLAddDekSimAvanceOutput(pugi::xml_node p, const TDekSimAvanceOutput& r) {
    for (int i = 0; i < CMaxSimLinier; ++i) {
        const TDekSimAvanceLinie& linie = r.Linie[i];
        pugi::xml_node node = p.append_child("Kurs");
        XMLAddAttr(node, "Index", LogInt(i));
        LYRO_LOG_AMOUNT(node, linie, Interval);
        LYRO_LOG_AMOUNT(node, linie, Kurs);
        LYRO_LOG_AMOUNT(node, linie, Avance);
    }
}

void XMLAddDekGenerelSkat(pugi::xml_node p, const TDekGenerelSkat& r) {
    LYRO_LOG_PAIR(p, r, Felt501);
    LYRO_LOG_PAIR(p, r, Felt502);
    LYRO_LOG_PAIR(p, r, Felt214);
    LYRO_LOG_PAIR(p, r, Felt233);
    LYRO_LOG_PAIR(p, r, Felt239);
    LYRO_LOG_PAIR(p, r, Felt247);
    LYRO_LOG_PAIR(p, r, Felt312);
    LYRO_LOG_PAIR(p, r, Felt505);
    LYRO_LOG_PAIR(p, r, Felt532);
    LYRO_LOG_PAIR(p, r, Felt828);
}

void XMLAddDekAktieAvanceUdskrift(pugi::xml_node p, const TDekAktieAvanceUdskrift& r) {
    LYRO_LOG_PAIR(p, r, Felt502Udskrift);
    LYRO_LOG_PAIR(p, r, Felt504Udskrift);
    LYRO_LOG_PAIR(p, r, Felt312Udskrift);
    LYRO_LOG_PAIR(p, r, Felt314Udskrift);
    LYRO_LOG_PAIR(p, r, Felt828Udskrift);
}

void XMLAddDekObligationAvanceUdskrift(pugi::xml_node p, const TDekObligationAvanceUdskrift& r) {
    LYRO_LOG_PAIR(p, r, Felt214Udskrift);
    LYRO_LOG_PAIR(p, r, Felt239Udskrift);
}

void XMLAddDekAktRec(pugi::xml_node p, const TDekAktRec& r) {
    AddTransferHead(p, r);
    LYRO_LOG_INT(p, r, AktieType);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, KursUltimo);
    AddTransferValues(p, r);
    LYRO_LOG_AMOUNT(p, r, UdbytteUIndeholdtSkatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdbytteUIndeholdtSkatUltimo);
    LYRO_LOG_AMOUNT(p, r, UdbytteMIndeholdtSkatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdbytteMIndeholdtSkatUltimo);
    AddTransferGains(p, r);
    AddTransferMovements(p, r);
    LYRO_LOG_AMOUNT(p, r, UdbytteMIndeholdtSkat25Primo);
    LYRO_LOG_AMOUNT(p, r, UdbytteMIndeholdtSkat25Ultimo);
    LYRO_LOG_INT(p, r, EjerOver5Pct);
}

void XMLAddDekInvRec(pugi::xml_node p, const TDekInvRec& r) {
    AddTransferHead(p, r);
    LYRO_LOG_INT(p, r, InvType);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, KursUltimo);
    AddTransferValues(p, r);
    LYRO_LOG_AMOUNT(p, r, UdlodningAIPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningAIUltimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningAIudenSkatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningAIudenSkatUltimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKIPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKIUltimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKIudenSkatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKIudenSkatUltimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningEjBeskatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningEjBeskatUltimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningMIndeholdtSkatPrimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningMIndeholdtSkatUltimo);
    AddTransferGains(p, r);
    AddTransferMovements(p, r);
    LYRO_LOG_AMOUNT(p, r, UdlodningAI25Primo);
    LYRO_LOG_AMOUNT(p, r, UdlodningAI25Ultimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKI25Primo);
    LYRO_LOG_AMOUNT(p, r, UdlodningKI25Ultimo);
    LYRO_LOG_AMOUNT(p, r, UdlodningMIndeholdtSkat25Primo);
    LYRO_LOG_AMOUNT(p, r, UdlodningMIndeholdtSkat25Ultimo);
    LYRO_LOG_INT(p, r, InvesteringsType);
    LYRO_LOG_INT(p, r, IndberettetTilSKAT);
}

void XMLAddDekOblRec(pugi::xml_node p, const TDekOblRec& r) {
    AddTransferHead(p, r);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiPrimo);
    LYRO_LOG_AMOUNT(p, r, NomVaerdiUltimo);
    LYRO_LOG_AMOUNT(p, r, KursUltimo);
    LYRO_LOG_AMOUNT(p, r, IndeksFaktorUltimo);
    LYRO_LOG_AMOUNT(p, r, KursIndeksFaktorUltimo);
    AddTransferValues(p, r);
    LYRO_LOG_AMOUNT(p, r, RenteIndtaegtPrimo);
    LYRO_LOG_AMOUNT(p, r, RenteIndtaegtUltimo);
    LYRO_LOG_AMOUNT(p, r, HandelsRenterPrimo);
    LYRO_LOG_AMOUNT(p, r, HandelsRenterUltimo);
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvancePrimo);
    LYRO_LOG_AMOUNT(p, r, SkatPlKursAvanceUltimo);
    LYRO_LOG_AMOUNT(p, r, RealGevinstTabPrimo);
    LYRO_LOG_AMOUNT(p, r, RealGevinstTabUltimo);
    AddTransferMovements(p, r);
}

#undef LYRO_LOG_AMOUNT
#undef LYRO_LOG_INT
#undef LYRO_LOG_TEXT
#undef LYRO_LOG_PAIR

}  // namespace lyro
