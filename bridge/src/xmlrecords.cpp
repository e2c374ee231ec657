/*
 * Turns the records of the calls into child elements of a given XML node. The public functions
 * pass their record to AddFields, which lets the record type's field list call TLogVisitor once
 * per listed field, and the field's kind decides how the value is written. Tax lines are records
 * inside a record, so they go through AddSkat back into AddFields. The simulation output is
 * handled apart, with one indexed element per line.
 */
#include "bridge/xmlrecords.h"

#include <cctype>
#include <type_traits>

#include "bridge/recordfields.h"
#include "bridge/xmllog.h"

namespace lyro {
namespace {

// Declared ahead because the visitor calls AddSkat, which itself needs AddFields and so the
// visitor.
void AddSkat(pugi::xml_node parent, const TDekSkat& skat);

// Appends one element per shown field of the record, named after the field, in the list's
// order.
template <class R>
struct TLogVisitor {
    pugi::xml_node Parent;
    const R& Rec;
    template <class K, class M>
    void operator()(const recfields::TRecField<K, R, M>& f) {
        // A field that is not logged leaves no element at all, whereas an empty text still gives
        // an empty element.
        if (!f.Logged) return;
        if constexpr (std::is_same_v<K, recfields::KAmount>)
            XMLAddTextChild(Parent, f.Name, LogAmount(recfields::ValueOf(f, Rec)));
        else if constexpr (std::is_same_v<K, recfields::KInt>)
            XMLAddTextChild(Parent, f.Name, LogInt(recfields::ValueOf(f, Rec)));
        else if constexpr (std::is_same_v<K, recfields::KText>)
            XMLAddTextChild(Parent, f.Name, RecordText(Rec.*f.Mem));
        else if constexpr (std::is_same_v<K, recfields::KDate>) {
            const TDato date = Rec.*f.Mem;
            XMLAddTextChild(Parent, f.Name, LogDate(date));
        } else if constexpr (std::is_same_v<K, recfields::KPair>) {
            const TPersonDouble pair = Rec.*f.Mem;
            XMLAddPersonDouble(Parent, f.Name, pair);
        } else {
            // A field kind without a branch above stops the build here instead of being written as
            // tax lines.
            static_assert(std::is_same_v<K, recfields::KTaxLines>);
            // The field's own name is not used: each entry becomes an OSkat element directly under
            // Parent.
            for (const TDekSkat& skat : Rec.*f.Mem) AddSkat(Parent, skat);
        }
    }
};

template <class R>
void AddFields(pugi::xml_node parent, const R& rec) {
    TLogVisitor<R> v{parent, rec};
    recfields::TRecordFields<R>::Visit(v);
}

void AddSkat(pugi::xml_node parent, const TDekSkat& skat) {
    pugi::xml_node node = parent.append_child("OSkat");
    for (const TDekSkatLinie& linie : skat.Linie) AddFields(node.append_child("Linie"), linie);
}

}  // namespace

// Splits eight digits as 2, 2 and 4, so "03082009" becomes "03-08-2009". One character that is not
// a digit, as in a blank date, gives an empty text. The calendar is not checked: "99999999" comes
// out as "99-99-9999".
std::string LogDate(const TDato& date) {
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(date.Tekst[i]))) return {};
    const std::string t(date.Tekst, 8);
    return t.substr(0, 2) + "-" + t.substr(2, 2) + "-" + t.substr(4, 4);
}

// The fields land directly under p with no element around them, so the caller names the record by
// the node it passes. The other functions that only call AddFields work the same way.
void XMLAddDekAktieRec(pugi::xml_node p, const TDekAktieRec& r) {
    AddFields(p, r);
}

void XMLAddDekBevagelseAktieRec(pugi::xml_node p, const TDekBevagelseAktieRec& r) {
    AddFields(p, r);
}

void XMLAddDekAarligOplAktieRec(pugi::xml_node p, const TDekAarligOplAktieRec& r) {
    AddFields(p, r);
}

void XMLAddModificeretKurs(pugi::xml_node p, const TDekModificeretKurs& r) {
    AddFields(p, r);
}

void XMLAddDekObligationRec(pugi::xml_node p, const TDekObligationRec& r) {
    AddFields(p, r);
}

void XMLAddDekBevagelseOblRec(pugi::xml_node p, const TDekBevagelseOblRec& r) {
    AddFields(p, r);
}

void XMLAddDekAarligOplOblRec(pugi::xml_node p, const TDekAarligOplOblRec& r) {
    AddFields(p, r);
}

void XMLAddDekGraenseRec(pugi::xml_node p, const TDekGraenseRec& r) {
    AddFields(p, r);
}

void XMLAddDekGranseVardiRec(pugi::xml_node p, const TDekGranseVardiRec& r) {
    AddFields(p, r);
}

void XMLAddDekSalgLinie(pugi::xml_node p, const TDekSalgLinie& r) {
    AddFields(p, r);
}

void XMLAddDekStatusAktieOutput(pugi::xml_node p, const TDekStatusAktieOutput& r) {
    AddFields(p, r);
}

void XMLAddDekStatusOblOutput(pugi::xml_node p, const TDekStatusOblOutput& r) {
    AddFields(p, r);
}

void XMLAddDekOvsKursOvsNomNoteOutput(pugi::xml_node p, const TDekOvsKursOvsNomNoteOutput& r) {
    AddFields(p, r);
}

void XMLAddDekRegnskabNoteROOutput(pugi::xml_node p, const TDekRegnskabNoteROOutput& r) {
    AddFields(p, r);
}

void XMLAddDekTotalOvsOutput(pugi::xml_node p, const TDekTotalOvsOutput& r) {
    AddFields(p, r);
}

void XMLAddDekSimAvanceOutput(pugi::xml_node p, const TDekSimAvanceOutput& r) {
    // Every line up to CMaxSimLinier is written, filled in or not. Index counts from 0 and tells
    // the equally named Kurs elements apart.
    for (int i = 0; i < CMaxSimLinier; ++i) {
        pugi::xml_node node = p.append_child("Kurs");
        XMLAddAttr(node, "Index", LogInt(i));
        AddFields(node, r.Linie[i]);
    }
}

void XMLAddDekGenerelSkat(pugi::xml_node p, const TDekGenerelSkat& r) {
    AddFields(p, r);
}

void XMLAddDekAktieAvanceUdskrift(pugi::xml_node p, const TDekAktieAvanceUdskrift& r) {
    AddFields(p, r);
}

void XMLAddDekObligationAvanceUdskrift(pugi::xml_node p, const TDekObligationAvanceUdskrift& r) {
    AddFields(p, r);
}

void XMLAddDekAktRec(pugi::xml_node p, const TDekAktRec& r) {
    AddFields(p, r);
}

void XMLAddDekInvRec(pugi::xml_node p, const TDekInvRec& r) {
    AddFields(p, r);
}

// Two records added to the same p would have their fields in one run, with nothing marking where
// the second starts, so each needs a node of its own.
void XMLAddDekOblRec(pugi::xml_node p, const TDekOblRec& r) {
    AddFields(p, r);
}

}  // namespace lyro
