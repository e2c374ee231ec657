// The record writers of the call log: the element names in their order, as the log's readers
// expect them, and the kind (amount, integer, text, date) of each value.
#include "bridge/xmlrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

#include "bridge/xmllog.h"

namespace lyro {
namespace {

// Names of the children of a node, comma separated.
std::string ChildNames(pugi::xml_node node) {
    // Children are taken in document order, a repeated name is repeated, and attributes are not
    // seen. Two OSkat children give "OSkat,OSkat"; a node without children, or a null node, gives
    // an empty string.
    std::string names;
    for (pugi::xml_node c : node.children())
        names += (names.empty() ? "" : ",") + std::string(c.name());
    return names;
}

// Runs one writer on an all-zero record and returns the names of the elements it added. R is
// deduced from the writer's signature, so a table row needs only the function's address.
template <class R>
std::string NamesOf(void (*writer)(pugi::xml_node, const R&)) {
    // Clearing the bytes needs R to be a plain data record; a member with a constructor, such as
    // std::string, would be broken by it.
    R rec;
    std::memset(&rec, 0, sizeof rec);
    pugi::xml_document doc;
    // The writer adds directly under the node it is given and makes no wrapping element of its
    // own, so the names are found as R's children.
    writer(doc.append_child("R"), rec);
    return ChildNames(doc.child("R"));
}

// Zeros and empty texts must be written rather than skipped, since the records are all zero and
// their names are still expected. Adding, renaming or moving an element in a writer needs the same
// change in its list here.
TEST(RecordWriters, ElementNamesInOrder) {
    // The first string of a pair is computed while the table is built, the second is the expected
    // list. Both are joined strings, so a change of order fails just like a missing name.
    const std::pair<std::string, std::string> cases[] = {
        {NamesOf(&XMLAddDekAktieRec),
         "AktFond,Navn,BorsNot,HovedAkt,OvKurs,OvGraense,NBev,NAarl,Princip,IndkAar,FraAar,"
         "TilAar,DanskDepot,InvBevis"},
        {NamesOf(&XMLAddDekBevagelseAktieRec),
         "AntStyk,Valuta,AktValKurs,AktStkStr,AktKurs,AktOmk,AktType,AktHoved,Person"},
        {NamesOf(&XMLAddDekAarligOplAktieRec),
         "Kurs,Valuta,ValKursUdb,UdbytteKI,UdbytteAI,UdbytteEjSkat,UdbytteSkat,Ejer,UdbytteKI25,"
         "UdbytteAI25,Udbytteskat25,UdbytteEjSkat25,Aar,EjerskabOver5Pct"},
        {NamesOf(&XMLAddModificeretKurs), "Dato,Kurs"},
        {NamesOf(&XMLAddDekObligationRec),
         "FondsKode,Navn,RenteSats,Tilskriv,NBev,NAarl,MindstRente,LaanMidler,VedlNaering,"
         "BorsNoteret,InvBevis,K311297,BenytKurs,K160692,K311290,FraAar,TilAar,IndkAar,Princip,"
         "OSkat,OSkat,VPRegistreret"},
        {NamesOf(&XMLAddDekBevagelseOblRec),
         "Valuta,ValKurs,NomBelob,Kurs,Indeks,TransOmk,HandelsRt,Person"},
        {NamesOf(&XMLAddDekAarligOplOblRec),
         "Kurs,Rente,Person,Valuta,ValKursUdb,UdbytteKI,UdbytteEjSk,Indeks,UdbytteKI25,"
         "UdbytteSkat25,Aar"},
        {NamesOf(&XMLAddDekGraenseRec), "AktFond,NGrDato,AvanceIndgangsvrdiFaktisk"},
        {NamesOf(&XMLAddDekGranseVardiRec), "GraenseKurs,GraenseNom,GraenseStkStr"},
        {NamesOf(&XMLAddDekSalgLinie), "Beskatning,NomSalg,Kurs,SalgsSum,AnskfSum,Nedslag,Avance"},
        {NamesOf(&XMLAddDekStatusAktieOutput), "Nominel,KursVaerdi,AnskSum"},
        {NamesOf(&XMLAddDekStatusOblOutput), "Nominel,KursVaerdi,AnskSum"},
        {NamesOf(&XMLAddDekOvsKursOvsNomNoteOutput),
         "OvsNomPrimo,OvsNomTilgang,OvsNomAfgang,OvsNomUltimo,OvsKursPrimo,OvsKursTilgang,"
         "OvsKursAfgang,OvsKursUltimo,OvsKursKursReg,NotePrimo,NoteTilgang,NoteAfgang,NoteUltimo,"
         "NoteKursReg"},
        {NamesOf(&XMLAddDekRegnskabNoteROOutput),
         "AnsPrimo,AnsTilgang,AnsAfgang,AnsUltimo,VaerdiUnder3Aar,VaerdiOver3Aar,OpsPrimo,"
         "OpsTilgang,OpsAfgang,OpsUltimo,NedsPrimo,NedsTilgang,NedsAfgang,NedsUltimo,VaerdiUltimo,"
         "VaerdiPrimo"},
        {NamesOf(&XMLAddDekTotalOvsOutput),
         "NominelPrimo,NominelTilgang,NominelAfgang,NominelUltimo,KursPrimo,KursTilgang,"
         "KursAfgang,KursUltimo,KursRegPrimo,KursRegTilgang,KursRegAfgang,KursKursGns,"
         "KursRealiseret,KursUrealiseret,AnskGnsPrimo,AnskGnsTilgang,AnskGnsAfgang,AnskGnsUltimo,"
         "AnskGnsGns,AnskGnsRealiseret,AnskGnsUrealiseret,AnskLifoPrimo,AnskLifoTilgang,"
         "AnskLifoAfgang,AnskLifoUltimo,AnskLifoGnsKurs,AnskLifoRealiseret,AnskLifoUrealiseret"},
        {NamesOf(&XMLAddDekGenerelSkat),
         "Felt501,Felt502,Felt214,Felt233,Felt239,Felt247,Felt312,Felt505,Felt532,Felt828"},
        {NamesOf(&XMLAddDekAktieAvanceUdskrift),
         "Felt502Udskrift,Felt504Udskrift,Felt312Udskrift,Felt314Udskrift,Felt828Udskrift"},
        {NamesOf(&XMLAddDekObligationAvanceUdskrift), "Felt214Udskrift,Felt239Udskrift"},
        {NamesOf(&XMLAddDekAktRec),
         "Tekst,AndelPerson1,SeNrRegNr,KontoNrDepotNr,FondsKode,AktieType,NomVaerdiPrimo,"
         "NomVaerdiUltimo,KursUltimo,KursVaerdiPrimo,KursVaerdiUltimo,AnskafSumPrimo,"
         "AnskafSumUltimo,UdbytteUIndeholdtSkatPrimo,UdbytteUIndeholdtSkatUltimo,"
         "UdbytteMIndeholdtSkatPrimo,UdbytteMIndeholdtSkatUltimo,SkatPlKursAvanceAIPrimo,"
         "SkatPlKursAvanceAIUltimo,FradBeretTabAIPrimo,FradBeretTabAIUltimo,"
         "SkatPlKursAvanceKIPrimo,SkatPlKursAvanceKIUltimo,FradBeretTabKIPrimo,"
         "FradBeretTabKIUltimo,RealGevinstTabPrimo,RealGevinstTabUltimo,TilgangNomVaerdiPrimo,"
         "TilgangNomVaerdiUltimo,TilgangKoebsPrisPrimo,TilgangKoebsPrisUltimo,"
         "AfgangNomVaerdiPrimo,AfgangNomVaerdiUltimo,AfgangSalgsprisPrimo,AfgangSalgsprisUltimo,"
         "KursReguVedrAfgangPrimo,KursReguVedrAfgangUltimo,KursReguVedrPrimoBehold,"
         "KursReguVedrUltimoBehold,UdbytteMIndeholdtSkat25Primo,UdbytteMIndeholdtSkat25Ultimo,"
         "EjerOver5Pct"},
        {NamesOf(&XMLAddDekInvRec),
         "Tekst,AndelPerson1,SeNrRegNr,KontoNrDepotNr,FondsKode,InvType,NomVaerdiPrimo,"
         "NomVaerdiUltimo,KursUltimo,KursVaerdiPrimo,KursVaerdiUltimo,AnskafSumPrimo,"
         "AnskafSumUltimo,UdlodningAIPrimo,UdlodningAIUltimo,UdlodningAIudenSkatPrimo,"
         "UdlodningAIudenSkatUltimo,UdlodningKIPrimo,UdlodningKIUltimo,UdlodningKIudenSkatPrimo,"
         "UdlodningKIudenSkatUltimo,UdlodningEjBeskatPrimo,UdlodningEjBeskatUltimo,"
         "UdlodningMIndeholdtSkatPrimo,UdlodningMIndeholdtSkatUltimo,SkatPlKursAvanceAIPrimo,"
         "SkatPlKursAvanceAIUltimo,FradBeretTabAIPrimo,FradBeretTabAIUltimo,"
         "SkatPlKursAvanceKIPrimo,SkatPlKursAvanceKIUltimo,FradBeretTabKIPrimo,"
         "FradBeretTabKIUltimo,RealGevinstTabPrimo,RealGevinstTabUltimo,TilgangNomVaerdiPrimo,"
         "TilgangNomVaerdiUltimo,TilgangKoebsPrisPrimo,TilgangKoebsPrisUltimo,"
         "AfgangNomVaerdiPrimo,AfgangNomVaerdiUltimo,AfgangSalgsprisPrimo,AfgangSalgsprisUltimo,"
         "KursReguVedrAfgangPrimo,KursReguVedrAfgangUltimo,KursReguVedrPrimoBehold,"
         "KursReguVedrUltimoBehold,UdlodningAI25Primo,UdlodningAI25Ultimo,UdlodningKI25Primo,"
         "UdlodningKI25Ultimo,UdlodningMIndeholdtSkat25Primo,UdlodningMIndeholdtSkat25Ultimo,"
         "InvesteringsType,IndberettetTilSKAT"},
        {NamesOf(&XMLAddDekOblRec),
         "Tekst,AndelPerson1,SeNrRegNr,KontoNrDepotNr,FondsKode,NomVaerdiPrimo,NomVaerdiUltimo,"
         "KursUltimo,IndeksFaktorUltimo,KursIndeksFaktorUltimo,KursVaerdiPrimo,KursVaerdiUltimo,"
         "AnskafSumPrimo,AnskafSumUltimo,RenteIndtaegtPrimo,RenteIndtaegtUltimo,"
         "HandelsRenterPrimo,HandelsRenterUltimo,SkatPlKursAvancePrimo,SkatPlKursAvanceUltimo,"
         "RealGevinstTabPrimo,RealGevinstTabUltimo,TilgangNomVaerdiPrimo,TilgangNomVaerdiUltimo,"
         "TilgangKoebsPrisPrimo,TilgangKoebsPrisUltimo,AfgangNomVaerdiPrimo,"
         "AfgangNomVaerdiUltimo,AfgangSalgsprisPrimo,AfgangSalgsprisUltimo,"
         "KursReguVedrAfgangPrimo,KursReguVedrAfgangUltimo,KursReguVedrPrimoBehold,"
         "KursReguVedrUltimoBehold"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Covers flat values, nested arrays, a date, numbered lines and a person pair. Each record goes
// under its own top-level node, so a lookup by name or by last child cannot meet elements of
// another record.
TEST(RecordWriters, ValuesByKind) {
    pugi::xml_document doc;
    pugi::xml_node p = doc.append_child("R");

    TDekObligationRec obl{};
    std::memcpy(obl.FondsKode, "DK0009923138", 13);
    // Sixteen bytes: fifteen characters and the terminator. The record holds Æ as the single byte
    // C6 while the log's text is UTF-8, so the value has to be converted, not copied.
    std::memcpy(obl.Navn, "4% Realkredit \xC6", 16);
    // An amount gets two decimals, so 4.0 reads "4,00", while the integer 2 on the next line stays
    // "2".
    obl.RenteSats = 4.0;
    obl.Tilskriv = 2;
    // The values go into the second OSkat, one in each Linie, so a writer that repeated element 0
    // or swapped the lines would fail below.
    obl.OSkat[1].Linie[0].KI = -12.5;
    obl.OSkat[1].Linie[1].PI = 7.126;
    XMLAddDekObligationRec(p, obl);
    EXPECT_STREQ(p.child_value("FondsKode"), "DK0009923138");
    EXPECT_STREQ(p.child_value("Navn"), "4% Realkredit Æ");
    EXPECT_STREQ(p.child_value("RenteSats"), "4,00");
    EXPECT_STREQ(p.child_value("Tilskriv"), "2");
    pugi::xml_node second = p.child("OSkat").next_sibling("OSkat");
    EXPECT_EQ(ChildNames(second), "Linie,Linie");
    EXPECT_EQ(ChildNames(second.child("Linie")), "AI,KI,PI");
    EXPECT_STREQ(second.child("Linie").child_value("KI"), "-12,50");
    // The last child is Linie[1], where 7.126 rounds to "7,13".
    EXPECT_STREQ(second.last_child().child_value("PI"), "7,13");

    pugi::xml_node k = doc.append_child("K");
    TDekModificeretKurs kurs{};
    // Eight digits for day, month and year, and the terminator; the writer puts hyphens between
    // the parts.
    std::memcpy(kurs.Dato.Tekst, "31122009", 9);
    kurs.Kurs = 101.256;
    XMLAddModificeretKurs(k, kurs);
    EXPECT_STREQ(k.child_value("Dato"), "31-12-2009");
    EXPECT_STREQ(k.child_value("Kurs"), "101,26");
    // A zeroed date gives an empty text, not bare hyphens.
    TDato none{};
    EXPECT_EQ(LogDate(none), "");

    pugi::xml_node s = doc.append_child("S");
    TDekSimAvanceOutput sim{};
    // Rounds to zero at two decimals, and the minus sign must go too: "0,00", not "-0,00". Index
    // 19 is the last line, so this also shows that the writer reaches the end of the array.
    sim.Linie[19].Avance = -0.004;
    sim.Linie[3].Kurs = 250;
    XMLAddDekSimAvanceOutput(s, sim);
    // All twenty lines are written, including the eighteen left at zero.
    EXPECT_EQ(std::distance(s.children("Kurs").begin(), s.children("Kurs").end()), 20);
    EXPECT_STREQ(s.last_child().attribute("Index").value(), "19");
    // The name Kurs is used on two levels, for the line element and for the price inside it, so
    // reading a price takes both lookups.
    EXPECT_EQ(ChildNames(s.last_child()), "Interval,Kurs,Avance");
    EXPECT_STREQ(s.last_child().child_value("Avance"), "0,00");
    EXPECT_STREQ(s.find_child_by_attribute("Kurs", "Index", "3").child_value("Kurs"), "250,00");

    pugi::xml_node g = doc.append_child("G");
    TDekGenerelSkat skat{};
    // A person pair becomes one element with the attributes P1 and P2, in that order, instead of
    // child elements.
    skat.Felt828 = {1.5, -2.25};
    XMLAddDekGenerelSkat(g, skat);
    EXPECT_STREQ(g.child("Felt828").attribute("P1").value(), "1,50");
    EXPECT_STREQ(g.child("Felt828").attribute("P2").value(), "-2,25");
    EXPECT_STREQ(g.child("Felt828").first_attribute().name(), "P1");
}

// The document as text, to compare before and after a write.
std::string Text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// Writes a zeroed record under `parent` (a node of `doc` or a null node).
template <class R>
std::function<void(pugi::xml_node)> Writing(void (*writer)(pugi::xml_node, const R&)) {
    // The lambda hides the record type, which lets writers for different records share one table.
    // A new zeroed record is made per call, so nothing carries over from the null write to the
    // real one.
    return [writer](pugi::xml_node parent) {
        R rec;
        std::memset(&rec, 0, sizeof rec);
        writer(parent, rec);
    };
}

// Relies on pugixml's null handles: a failed lookup returns an empty node, and appending to it
// does nothing and yields another empty node. The table includes writers with nested arrays,
// numbered lines and person pairs, which go on to fill nodes they have just appended.
TEST(RecordWriters, NullParentWritesNothing) {
    const std::pair<const char*, std::function<void(pugi::xml_node)>> writers[] = {
        {"DekAktRec", Writing(&XMLAddDekAktRec)},
        {"DekAktieRec", Writing(&XMLAddDekAktieRec)},
        {"DekObligationRec", Writing(&XMLAddDekObligationRec)},
        {"DekSalgLinie", Writing(&XMLAddDekSalgLinie)},
        {"DekSimAvanceOutput", Writing(&XMLAddDekSimAvanceOutput)},
        {"DekGenerelSkat", Writing(&XMLAddDekGenerelSkat)},
        {"DekInvRec", Writing(&XMLAddDekInvRec)},
        {"DekOblRec", Writing(&XMLAddDekOblRec)},
    };
    for (const auto& [name, write] : writers) {
        // The checks are the same lines for each writer, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(name);
        pugi::xml_document doc;
        // The existing content would reveal a write that landed in the wrong place, and a new
        // document per writer keeps one writer's output out of the next comparison.
        doc.append_child("Log").append_child("Forrige").text().set("1");
        const std::string before = Text(doc);
        // The parent a caller looked up and did not find: the document stays as it was.
        write(doc.child("Log").child("Mangler"));
        EXPECT_EQ(Text(doc), before);
        // The same record under a real parent does write, so the comparison above means something.
        write(doc.child("Log"));
        EXPECT_NE(Text(doc), before);
    }
}

}  // namespace
}  // namespace lyro
