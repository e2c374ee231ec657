#pragma once
// The transfer and read-back elements of the XML call log with their attributes, in the names
// the log's readers know. Every writer takes the parent element and returns the element it
// appended; with a null parent (category off, no document, a stale node) it writes nothing and
// returns a null element.
#include <pugixml.hpp>
#include <string>

#include "calclib/ro2009_records.h"

namespace lyro {

// ---- Transfer elements -------------------------------------------------------------------
pugi::xml_node LogPrepareAktier(pugi::xml_node call, int numberOfAktier, int beskatning,
                                int giftHeleAaret, int antalDec);
pugi::xml_node LogAktieRec(pugi::xml_node prepare, int masterIdx, const TDekAktieRec& rec);
// subIdx: the movement index sent.
pugi::xml_node LogBevagelseAktRec(pugi::xml_node aktie, int subIdx, int masterIdx,
                                  const TDekBevagelseAktieRec& rec);
// subIdx: the row's position in the share's own list (not the index sent).
pugi::xml_node LogAarligOplAktRec(pugi::xml_node aktie, int subIdx, int masterIdx,
                                  const TDekAarligOplAktieRec& rec);
pugi::xml_node LogModificeretKurs(pugi::xml_node paper, int idx, const TDekModificeretKurs& rec);
pugi::xml_node LogPrepareObligation(pugi::xml_node call, int numberOfObl, int beskatning,
                                    int antalDec);
pugi::xml_node LogObligationRec(pugi::xml_node prepare, int masterIdx,
                                const TDekObligationRec& rec);
pugi::xml_node LogBevagelseOblRec(pugi::xml_node obligation, int subIdx, int masterIdx,
                                  const TDekBevagelseOblRec& rec);
pugi::xml_node LogAarligOplOblRec(pugi::xml_node obligation, int subIdx, int masterIdx,
                                  const TDekAarligOplOblRec& rec);
pugi::xml_node LogGraensePerson(pugi::xml_node call, int person, int nGraense);
pugi::xml_node LogGraenseRec(pugi::xml_node graensePerson, int person, int granse,
                             const TDekGraenseRec& rec);
pugi::xml_node LogGranseVardiRec(pugi::xml_node graenseRec, int person, int datoNr,
                                 const TDekGranseVardiRec& rec);

// ---- Read-back elements ------------------------------------------------------------------
// Shares: "Count_AarligOplAkt" with "Index", "Aktie" and "Result".
pugi::xml_node LogCountAarligOplAkt(pugi::xml_node call, int index, const std::string& navn,
                                    int result);
pugi::xml_node LogModtagAarligOplAktRec(pugi::xml_node count, int k,
                                        const TDekAarligOplAktieRec& rec);
// Bonds: "Count_AarligOplObligation" with "Index", "Obligation" and "Result".
pugi::xml_node LogCountAarligOplObligation(pugi::xml_node call, int index, const std::string& navn,
                                           int result);
pugi::xml_node LogModtagAarligOplOblRec(pugi::xml_node count, int k,
                                        const TDekAarligOplOblRec& rec);
pugi::xml_node LogModtagGraensePerson(pugi::xml_node call, int person, int graenseAntal);
// Returns the "GranseRec" element, under which the limit's values go.
pugi::xml_node LogModtagGraenseRec(pugi::xml_node graensePerson, int graense,
                                   const TDekGraenseRec& rec);
pugi::xml_node LogModtagGranseVardiRec(pugi::xml_node granseRec, int grDato,
                                       const TDekGranseVardiRec& rec);
// salgType: 0 shares, 1 bonds.
pugi::xml_node LogCountSalgLinier(pugi::xml_node call, int person, int salgType,
                                  const std::string& isin, int result);
pugi::xml_node LogModtagSalgsLinie(pugi::xml_node count, int salgLinie, const TDekSalgLinie& rec);
// The new unit value of movement bev, rounded to 2 decimals.
pugi::xml_node LogModtagNyeStykvaerdier(pugi::xml_node call, int bev, double result);

// ---- The NQ transfer lists ---------------------------------------------------------------
// "Count_OverforselAktieNQ" and its three siblings, each with "Antal".
pugi::xml_node LogCountOverforsel(pugi::xml_node lists, const char* name, int antal);

}  // namespace lyro
