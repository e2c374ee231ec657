#pragma once
// The XML dump of the gains a customer holds: per share its paper fields and the gain lines of
// each person's sale list, as the last gain calculation left them (nothing is computed; bonds
// are not dumped). The developer command "Kunde2XML" writes it for the open customer under the
// customer number: the dump of the customer file 12345678.9D1 is 12345678.xml in the current
// folder.
#include <pugixml.hpp>
#include <string>

namespace lyro {

class TKunde;
class TZuvedoZoruz;
class TAktie;
class TNySalgPerson;
class TAvanceObj;

// The paper's fields as text children: Navn (as stored), AnlagAktivType (its text), FondsKode,
// the two principles and first income years, FraDato and TilDato ("dd-mm-yyyy").
void WriteZuvedoZoruzXml(pugi::xml_node node, const TZuvedoZoruz& paper);
// A "TZuvedoZoruz" child with the paper's fields, then a "SalgList" child with one
// "TNySalgPerson" (attribute "i") per sale list.
void WriteAktieXml(pugi::xml_node node, const TAktie& aktie);
// An "AvanceList" child with one "TAvanceObj" (attribute "i") per gain line.
void WriteNySalgPersonXml(pugi::xml_node node, const TNySalgPerson& salg);
// Beskatning (integer), NomSalg, Dato ("dd-mm-yyyy"), Kurs, SalgsSum, AnskfSum, Nedslag, Avance
// (amounts with 2 decimals).
void WriteAvanceObjXml(pugi::xml_node node, const TAvanceObj& line);
// An "AktieList" child with one "TAktie" (attribute "Isin") per share, in list order.
void WriteAvanceXml(pugi::xml_node node, const TKunde& kunde);
// Writes the dump with a log object of its own: the root with its version information, a
// "TKunde" element (attribute "Fil" = fileName) with the shares, saved as fileName + ".xml". A
// file that cannot be written is reported through the notifier; false then.
bool SaveAvanceXml(const TKunde& kunde, const std::string& fileName);

}  // namespace lyro
