/*
 * Builds the XML elements that log the records sent to the calculation library and those received
 * from it. The caller decides the nesting: a function here hangs its element below the node passed
 * in and returns a node that can be the parent of the next level, so a parent has to be logged
 * before its children. Nothing is kept between the calls. The nodes are light pugixml handles that
 * own nothing, so the document behind them must outlive them. Record fields are mostly left to the
 * XMLAdd helpers, which run after the indexes that tell which record it is.
 */
#include "bridge/logelements.h"

#include "bridge/xmllog.h"
#include "bridge/xmlrecords.h"

namespace lyro {
namespace {

// append_child puts the element after the children already there, so the log shows the calls in
// the order they were made. On an empty parent handle pugixml returns an empty node instead of
// failing.
pugi::xml_node Child(pugi::xml_node parent, const char* name) {
    return parent.append_child(name);
}

// The long long parameter takes the int arguments and the records' integer fields alike without
// loss. An amount must not come this way: 12.75 would be cut to 12 without an error.
void Int(pugi::xml_node node, const char* name, long long value) {
    XMLAddAttr(node, name, LogInt(value));
}

// An element with "SubIdx" and "MasterIdx", the two indexes of a paper's sub-record.
pugi::xml_node SubRecord(pugi::xml_node paper, const char* name, int subIdx, int masterIdx) {
    pugi::xml_node node = Child(paper, name);
    // Movement 2 of paper 0 gives SubIdx 2 and MasterIdx 0. Both are plain ints, so swapped
    // arguments compile and only show up as wrong numbers in the log.
    Int(node, "SubIdx", subIdx);
    Int(node, "MasterIdx", masterIdx);
    return node;
}

}  // namespace

// The returned node is the parent for the LogAktieRec elements. Unlike the bond version below,
// this one also records giftHeleAaret.
pugi::xml_node LogPrepareAktier(pugi::xml_node call, int numberOfAktier, int beskatning,
                                int giftHeleAaret, int antalDec) {
    pugi::xml_node node = Child(call, "PrepareOverfoersel_TAktier");
    Int(node, "NumberOfAktier", numberOfAktier);
    Int(node, "Beskatning", beskatning);
    Int(node, "GiftHeleAaret", giftHeleAaret);
    Int(node, "AntalDec", antalDec);
    return node;
}

// The returned node takes the share's movements, annual rows and modified prices as children. The
// masterIdx given here should be the one its sub-records get, since that is what ties them
// together by number as well as by nesting.
pugi::xml_node LogAktieRec(pugi::xml_node prepare, int masterIdx, const TDekAktieRec& rec) {
    pugi::xml_node node = Child(prepare, "Overfoer_TAktieRec");
    Int(node, "MasterIdx", masterIdx);
    XMLAddDekAktieRec(node, rec);
    return node;
}

// The element names differ in case from function to function (OverFoer here, Overfoer in
// LogAktieRec). XML names are case sensitive, so whoever searches the log has to use each name
// exactly as it is written here.
pugi::xml_node LogBevagelseAktRec(pugi::xml_node aktie, int subIdx, int masterIdx,
                                  const TDekBevagelseAktieRec& rec) {
    pugi::xml_node node = SubRecord(aktie, "OverFoer_TBevagelseAktRec", subIdx, masterIdx);
    XMLAddDekBevagelseAktieRec(node, rec);
    return node;
}

pugi::xml_node LogAarligOplAktRec(pugi::xml_node aktie, int subIdx, int masterIdx,
                                  const TDekAarligOplAktieRec& rec) {
    pugi::xml_node node = SubRecord(aktie, "OverFoer_TAarligOplAktRec", subIdx, masterIdx);
    XMLAddDekAarligOplAktieRec(node, rec);
    return node;
}

// Carries a single Idx and no MasterIdx, so only the nesting below its paper tells which paper the
// price belongs to.
pugi::xml_node LogModificeretKurs(pugi::xml_node paper, int idx, const TDekModificeretKurs& rec) {
    pugi::xml_node node = Child(paper, "Overfoer_TModificeretLagerprincipKurser");
    Int(node, "Idx", idx);
    XMLAddModificeretKurs(node, rec);
    return node;
}

pugi::xml_node LogPrepareObligation(pugi::xml_node call, int numberOfObl, int beskatning,
                                    int antalDec) {
    pugi::xml_node node = Child(call, "PrepareOverfoersel_TObligation");
    Int(node, "NumberOfObl", numberOfObl);
    Int(node, "Beskatning", beskatning);
    Int(node, "AntalDec", antalDec);
    return node;
}

// Plays the part LogAktieRec has for shares: the bond's movements and annual rows go below the
// node returned.
pugi::xml_node LogObligationRec(pugi::xml_node prepare, int masterIdx,
                                const TDekObligationRec& rec) {
    pugi::xml_node node = Child(prepare, "OverFoer_TObligationRec");
    Int(node, "MasterIdx", masterIdx);
    XMLAddDekObligationRec(node, rec);
    return node;
}

pugi::xml_node LogBevagelseOblRec(pugi::xml_node obligation, int subIdx, int masterIdx,
                                  const TDekBevagelseOblRec& rec) {
    pugi::xml_node node =
        SubRecord(obligation, "Overfoer_TBevagelseObligationRec", subIdx, masterIdx);
    XMLAddDekBevagelseOblRec(node, rec);
    return node;
}

pugi::xml_node LogAarligOplOblRec(pugi::xml_node obligation, int subIdx, int masterIdx,
                                  const TDekAarligOplOblRec& rec) {
    pugi::xml_node node =
        SubRecord(obligation, "OverFoer_TAarligOpligationAktRec", subIdx, masterIdx);
    XMLAddDekAarligOplOblRec(node, rec);
    return node;
}

// Opens the limits of one person. nGraense is the number the caller states; it is not checked
// against the LogGraenseRec elements that follow.
pugi::xml_node LogGraensePerson(pugi::xml_node call, int person, int nGraense) {
    pugi::xml_node node = Child(call, "Overfoer_TGraensePerson");
    Int(node, "Person", person);
    Int(node, "NGraense", nGraense);
    return node;
}

// Repeats the person although the parent already holds it, so the element can be read on its own.
// The limit values go below it through LogGranseVardiRec.
pugi::xml_node LogGraenseRec(pugi::xml_node graensePerson, int person, int granse,
                             const TDekGraenseRec& rec) {
    pugi::xml_node node = Child(graensePerson, "OverFoer_TGraenseRec");
    Int(node, "Person", person);
    Int(node, "Granse", granse);
    XMLAddDekGraenseRec(node, rec);
    return node;
}

pugi::xml_node LogGranseVardiRec(pugi::xml_node graenseRec, int person, int datoNr,
                                 const TDekGranseVardiRec& rec) {
    pugi::xml_node node = Child(graenseRec, "OverFoer_TGranseVardiRec");
    Int(node, "Person", person);
    Int(node, "DatoNr", datoNr);
    XMLAddDekGranseVardiRec(node, rec);
    return node;
}

// Logs a count call together with its answer, so it can only be written once the library has
// returned. The rows fetched afterwards go below it through LogModtagAarligOplAktRec.
pugi::xml_node LogCountAarligOplAkt(pugi::xml_node call, int index, const std::string& navn,
                                    int result) {
    pugi::xml_node node = Child(call, "Count_AarligOplAkt");
    Int(node, "Index", index);
    XMLAddAttr(node, "Aktie", navn);
    Int(node, "Result", result);
    return node;
}

pugi::xml_node LogModtagAarligOplAktRec(pugi::xml_node count, int k,
                                        const TDekAarligOplAktieRec& rec) {
    pugi::xml_node node = Child(count, "Modtag_TAarligOplAktieRec");
    Int(node, "Index", k);
    XMLAddDekAarligOplAktieRec(node, rec);
    return node;
}

pugi::xml_node LogCountAarligOplObligation(pugi::xml_node call, int index, const std::string& navn,
                                           int result) {
    pugi::xml_node node = Child(call, "Count_AarligOplObligation");
    Int(node, "Index", index);
    XMLAddAttr(node, "Obligation", navn);
    Int(node, "Result", result);
    return node;
}

pugi::xml_node LogModtagAarligOplOblRec(pugi::xml_node count, int k,
                                        const TDekAarligOplOblRec& rec) {
    pugi::xml_node node = Child(count, "Modtag_TAarligOplOblRec");
    Int(node, "Index", k);
    XMLAddDekAarligOplOblRec(node, rec);
    return node;
}

pugi::xml_node LogModtagGraensePerson(pugi::xml_node call, int person, int graenseAntal) {
    pugi::xml_node node = Child(call, "Modtag_TGraensePerson");
    Int(node, "Person", person);
    Int(node, "GraenseAntal", graenseAntal);
    return node;
}

// Appends two nested elements, Modtag_TGraenseRec with a GranseRec inside it, where the sending
// side puts index and record fields on one element.
pugi::xml_node LogModtagGraenseRec(pugi::xml_node graensePerson, int graense,
                                   const TDekGraenseRec& rec) {
    pugi::xml_node node = Child(graensePerson, "Modtag_TGraenseRec");
    Int(node, "Graense", graense);
    pugi::xml_node granseRec = Child(node, "GranseRec");
    // AktFond is a fixed text field of the record, so RecordText turns it into a string before it
    // can be an attribute.
    XMLAddAttr(granseRec, "AktFond", RecordText(rec.AktFond));
    Int(granseRec, "NGrDato", rec.NGrDato);
    Int(granseRec, "AvanceIndgangsvrdiFaktisk", rec.AvanceIndgangsvrdiFaktisk);
    // The inner element is returned, not the outer one, so that the values logged by
    // LogModtagGranseVardiRec land inside GranseRec. Returning node would move them one level up.
    return granseRec;
}

// Also two levels deep, but here the outer element is returned, as no function here adds anything
// below the inner one.
pugi::xml_node LogModtagGranseVardiRec(pugi::xml_node granseRec, int grDato,
                                       const TDekGranseVardiRec& rec) {
    pugi::xml_node node = Child(granseRec, "Modtag_TGranseVardiRec");
    Int(node, "GrDato", grDato);
    pugi::xml_node value = Child(node, "GranseVardiRec");
    XMLAddDekGranseVardiRec(value, rec);
    return node;
}

// Person, salgType and isin are the keys of the count. The sales lines below it carry only their
// own line number and depend on this parent for the rest.
pugi::xml_node LogCountSalgLinier(pugi::xml_node call, int person, int salgType,
                                  const std::string& isin, int result) {
    pugi::xml_node node = Child(call, "Count_SalgLinier");
    Int(node, "Person", person);
    Int(node, "SalgType", salgType);
    XMLAddAttr(node, "ISINKode", isin);
    Int(node, "Result", result);
    return node;
}

pugi::xml_node LogModtagSalgsLinie(pugi::xml_node count, int salgLinie, const TDekSalgLinie& rec) {
    pugi::xml_node node = Child(count, "ModtagSalgsLinier");
    Int(node, "SalgLinie", salgLinie);
    XMLAddDekSalgLinie(node, rec);
    return node;
}

pugi::xml_node LogModtagNyeStykvaerdier(pugi::xml_node call, int bev, double result) {
    pugi::xml_node node = Child(call, "Modtag_NyeStykvaerdier");
    Int(node, "Bev", bev);
    // The result has decimals, so it goes through LogAmount and not through Int, which would drop
    // them.
    XMLAddAttr(node, "Result", LogAmount(result));
    return node;
}

// The element name comes from the caller, so this one function serves several lists that differ
// only in name.
pugi::xml_node LogCountOverforsel(pugi::xml_node lists, const char* name, int antal) {
    pugi::xml_node node = Child(lists, name);
    Int(node, "Antal", antal);
    return node;
}

}  // namespace lyro
