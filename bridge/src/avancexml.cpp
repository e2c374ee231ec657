/*
 * Writes a customer's shares and their sale lines as nested XML. SaveAvanceXml opens a document
 * with a TKunde node, and control then descends from customer to share, person and line, each
 * writer appending child nodes and passing them to the next. The pugi node is a light handle, so
 * passing it by value still changes the same tree. The file is saved once the whole tree is built.
 */
#include "bridge/avancexml.h"

#include "bridge/xmllog.h"
#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/results.h"
#include "domain/zuvedozoruz.h"
#include "store/util/dateconv.h"

namespace lyro {

void WriteZuvedoZoruzXml(pugi::xml_node node, const TZuvedoZoruz& paper) {
    XMLAddTextChild(node, "Navn", paper.Navn);
    XMLAddTextChild(node, "AnlagAktivType", AnlagTypeToStr(paper.AnlagAktivType));
    XMLAddTextChild(node, "FondsKode", paper.FondsKode);
    XMLAddTextChild(node, "BeregningsPrincipP1", LogInt(paper.BeregningsPrincipP1));
    XMLAddTextChild(node, "BeregningsPrincipP2", LogInt(paper.BeregningsPrincipP2));
    XMLAddTextChild(node, "IndkomstAarP1", LogInt(paper.IndkomstAarP1));
    XMLAddTextChild(node, "IndkomstAarP2", LogInt(paper.IndkomstAarP2));
    XMLAddTextChild(node, "FraDato", DateToText(paper.FraDato));
    XMLAddTextChild(node, "TilDato", DateToText(paper.TilDato));
}

void WriteAktieXml(pugi::xml_node node, const TAktie& aktie) {
    WriteZuvedoZoruzXml(node.append_child("TZuvedoZoruz"), aktie);
    pugi::xml_node salgList = node.append_child("SalgList");
    for (int i = 0; i < aktie.SalgPersonCount(); ++i) {
        const TNySalgPerson* salg = aktie.GetSalgPerson(i);
        // Empty person slots are skipped but not renumbered: if only slot 1 is filled, the single
        // child carries i = 1.
        if (!salg) continue;
        pugi::xml_node child = salgList.append_child("TNySalgPerson");
        XMLAddAttr(child, "i", LogInt(i));
        WriteNySalgPersonXml(child, *salg);
    }
}

void WriteNySalgPersonXml(pugi::xml_node node, const TNySalgPerson& salg) {
    pugi::xml_node list = node.append_child("AvanceList");
    for (int i = 0; i < salg.AvanceObjCount(); ++i) {
        pugi::xml_node child = list.append_child("TAvanceObj");
        XMLAddAttr(child, "i", LogInt(i));
        // Unlike persons and shares, lines are dereferenced unchecked, so each position below
        // AvanceObjCount must hold an object.
        WriteAvanceObjXml(child, *salg.GetAvanceObj(i));
    }
}

void WriteAvanceObjXml(pugi::xml_node node, const TAvanceObj& line) {
    XMLAddTextChild(node, "Beskatning", LogInt(line.Beskatning));
    XMLAddTextChild(node, "NomSalg", LogAmount(line.NomSalg));
    XMLAddTextChild(node, "Dato", DateToText(line.Dato));
    XMLAddTextChild(node, "Kurs", LogAmount(line.Kurs));
    XMLAddTextChild(node, "SalgsSum", LogAmount(line.SalgsSum));
    XMLAddTextChild(node, "AnskfSum", LogAmount(line.AnskfSum));
    XMLAddTextChild(node, "Nedslag", LogAmount(line.Nedslag));
    XMLAddTextChild(node, "Avance", LogAmount(line.Avance));
}

void WriteAvanceXml(pugi::xml_node node, const TKunde& kunde) {
    pugi::xml_node list = node.append_child("AktieList");
    for (int i = 0; i < kunde.AktieCount(); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        if (!aktie) continue;
        pugi::xml_node child = list.append_child("TAktie");
        // The share's position is not written, so the ISIN identifies the node; the same value
        // appears again below as FondsKode.
        XMLAddAttr(child, "Isin", aktie->FondsKode);
        WriteAktieXml(child, *aktie);
    }
}

// Appends the extension without removing an existing one: "a.dat" is saved as "a.dat.xml", while
// the Fil attribute keeps "a.dat". The result is that of the save.
bool SaveAvanceXml(const TKunde& kunde, const std::string& fileName) {
    TXMLLog log;
    log.XmlAll = true;
    log.OpenDocument();
    const XmlLogNode node = log.AddCallNode("TKunde");
    XMLAddAttr(node.Get(), "Fil", fileName);
    WriteAvanceXml(node.Get(), kunde);
    return log.SaveToFile(fileName + ".xml");
}

}  // namespace lyro
