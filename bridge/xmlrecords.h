#pragma once
// The record writers of the call log: each appends one child element per shown field of a
// library record to the given parent, in the log's order. Amounts are written by LogAmount,
// integers by LogInt, texts by RecordText; the date fields of the records are not shown, except the
// modified price's "Dato" ("dd-mm-yyyy"). A null parent writes nothing.
#include <pugixml.hpp>
#include <string>

#include "calclib/ro2009_records.h"

namespace lyro {

// A library date "ddmmyyyy" as "dd-mm-yyyy"; "" when it holds no eight digits.
std::string LogDate(const TDato& date);

void XMLAddDekAktieRec(pugi::xml_node parent, const TDekAktieRec& rec);
void XMLAddDekBevagelseAktieRec(pugi::xml_node parent, const TDekBevagelseAktieRec& rec);
void XMLAddDekAarligOplAktieRec(pugi::xml_node parent, const TDekAarligOplAktieRec& rec);
void XMLAddModificeretKurs(pugi::xml_node parent, const TDekModificeretKurs& rec);
void XMLAddDekObligationRec(pugi::xml_node parent, const TDekObligationRec& rec);
void XMLAddDekBevagelseOblRec(pugi::xml_node parent, const TDekBevagelseOblRec& rec);
void XMLAddDekAarligOplOblRec(pugi::xml_node parent, const TDekAarligOplOblRec& rec);
void XMLAddDekGraenseRec(pugi::xml_node parent, const TDekGraenseRec& rec);
void XMLAddDekGranseVardiRec(pugi::xml_node parent, const TDekGranseVardiRec& rec);
void XMLAddDekSalgLinie(pugi::xml_node parent, const TDekSalgLinie& rec);
void XMLAddDekStatusAktieOutput(pugi::xml_node parent, const TDekStatusAktieOutput& rec);
void XMLAddDekStatusOblOutput(pugi::xml_node parent, const TDekStatusOblOutput& rec);
void XMLAddDekOvsKursOvsNomNoteOutput(pugi::xml_node parent,
                                      const TDekOvsKursOvsNomNoteOutput& rec);
void XMLAddDekRegnskabNoteROOutput(pugi::xml_node parent, const TDekRegnskabNoteROOutput& rec);
void XMLAddDekTotalOvsOutput(pugi::xml_node parent, const TDekTotalOvsOutput& rec);
void XMLAddDekSimAvanceOutput(pugi::xml_node parent, const TDekSimAvanceOutput& rec);
// Ten of the fourteen pairs: the two unlabelled pairs of fields 310 and 316 and the first and
// tenth pair are not shown.
void XMLAddDekGenerelSkat(pugi::xml_node parent, const TDekGenerelSkat& rec);
// The first five pairs of seven.
void XMLAddDekAktieAvanceUdskrift(pugi::xml_node parent, const TDekAktieAvanceUdskrift& rec);
// The first two pairs of three.
void XMLAddDekObligationAvanceUdskrift(pugi::xml_node parent,
                                       const TDekObligationAvanceUdskrift& rec);
void XMLAddDekAktRec(pugi::xml_node parent, const TDekAktRec& rec);
void XMLAddDekInvRec(pugi::xml_node parent, const TDekInvRec& rec);
// The bond type and the last four amounts are not shown.
void XMLAddDekOblRec(pugi::xml_node parent, const TDekOblRec& rec);

}  // namespace lyro
