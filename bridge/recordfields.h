#pragma once
// The field lists of the calculation library's packed records. Each record names the fields the
// program reads or shows once, in the record's order, each with its kind, the member and the
// name the call log and the objects use for it:
//
//   template <> struct TRecordFields<TDekGraenseRec> {
//       template <class V> static void Visit(V& v) {
//           using R = TDekGraenseRec;
//           v(Text(&R::AktFond, "AktFond"));
//           v(Int(&R::NGrDato, "NGrDato"));
//       }
//   };
//
// The call log writes one element per shown field from these lists (xmlrecords.cpp); the
// transfer records are copied into the NQ objects, and the result records read back into the
// customer's objects, field by field by name (src/recordcopy.h). Fields the log does not show
// are marked Unlogged. The records are packed: a number is read and written through
// ValueOf / SetValue, which copy its bytes and assume no alignment; a text, a date or a pair has
// no alignment of its own and is used in place.
#include <cstring>

#include "calclib/ro2009_records.h"

namespace lyro::recfields {

// The kinds of a field: how the log writes it and how it is copied.
struct KAmount {};    // a double: LogAmount
struct KInt {};       // an integer: LogInt
struct KText {};      // a character array: RecordText
struct KDate {};      // a TDato: LogDate, read back as a date
struct KPair {};      // a TPersonDouble: the attributes P1 and P2
struct KTaxLines {};  // a paper's two TDekSkat: an element "OSkat" each

template <class K, class R, class M>
struct TRecField {
    using Kind = K;
    using Record = R;
    using Member = M;
    M R::*Mem;
    const char* Name;
    bool Logged = true;
    TRecField Unlogged() const {
        auto f = *this;
        f.Logged = false;
        return f;
    }
};

// The number a field of rec holds, and a new one put into it.
template <class F>
typename F::Member ValueOf(const F& f, const typename F::Record& rec) {
    typename F::Member v;
    std::memcpy(&v, &(rec.*f.Mem), sizeof v);
    return v;
}
template <class F>
void SetValue(const F& f, typename F::Record& rec, typename F::Member v) {
    std::memcpy(&(rec.*f.Mem), &v, sizeof v);
}

template <class R, class M>
constexpr TRecField<KAmount, R, M> Amount(M R::*mem, const char* name) {
    return {mem, name};
}
template <class R, class M>
constexpr TRecField<KInt, R, M> Int(M R::*mem, const char* name) {
    return {mem, name};
}
template <class R, class M>
constexpr TRecField<KText, R, M> Text(M R::*mem, const char* name) {
    return {mem, name};
}
template <class R>
constexpr TRecField<KDate, R, TDato> Date(TDato R::*mem, const char* name) {
    return {mem, name};
}
template <class R>
constexpr TRecField<KPair, R, TPersonDouble> Pair(TPersonDouble R::*mem, const char* name) {
    return {mem, name};
}
template <class R>
constexpr TRecField<KTaxLines, R, TDekSkat[2]> TaxLines(TDekSkat (R::*mem)[2], const char* name) {
    return {mem, name};
}

// The list of record R; specialised for every record the program reads or shows.
template <class R>
struct TRecordFields;

// ---- Papers, movements and annual rows in ----

template <>
struct TRecordFields<TDekSkatLinie> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekSkatLinie;
        v(Amount(&R::AI, "AI"));
        v(Amount(&R::KI, "KI"));
        v(Amount(&R::PI, "PI"));
    }
};

template <>
struct TRecordFields<TDekAktieRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekAktieRec;
        v(Text(&R::AktFond, "AktFond"));
        v(Text(&R::Navn, "Navn"));
        v(Int(&R::BorsNot, "BorsNot"));
        v(Int(&R::HovedAkt, "HovedAkt"));
        v(Amount(&R::OvKurs, "OvKurs"));
        v(Int(&R::OvGraense, "OvGraense"));
        v(Int(&R::NBev, "NBev"));
        v(Int(&R::NAarl, "NAarl"));
        v(Int(&R::Princip, "Princip"));
        v(Int(&R::IndkAar, "IndkAar"));
        v(Int(&R::FraAar, "FraAar"));
        v(Int(&R::TilAar, "TilAar"));
        v(Int(&R::DanskDepot, "DanskDepot"));
        v(Int(&R::InvBevis, "InvBevis"));
    }
};

template <>
struct TRecordFields<TDekBevagelseAktieRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekBevagelseAktieRec;
        v(Amount(&R::AntStyk, "AntStyk"));
        v(Text(&R::Valuta, "Valuta"));
        v(Amount(&R::AktValKurs, "AktValKurs"));
        v(Amount(&R::AktStkStr, "AktStkStr"));
        v(Amount(&R::AktKurs, "AktKurs"));
        v(Amount(&R::AktOmk, "AktOmk"));
        v(Int(&R::AktType, "AktType"));
        v(Int(&R::AktHoved, "AktHoved"));
        v(Int(&R::Person, "Person"));
    }
};

template <>
struct TRecordFields<TDekAarligOplAktieRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekAarligOplAktieRec;
        v(Date(&R::Dato, "Dato").Unlogged());
        v(Amount(&R::Kurs, "Kurs"));
        v(Text(&R::Valuta, "Valuta"));
        v(Amount(&R::ValKursUdb, "ValKursUdb"));
        v(Amount(&R::UdbytteKI, "UdbytteKI"));
        v(Amount(&R::UdbytteAI, "UdbytteAI"));
        v(Amount(&R::UdbytteEjSkat, "UdbytteEjSkat"));
        v(Amount(&R::UdbytteSkat, "UdbytteSkat"));
        v(Int(&R::Ejer, "Ejer"));
        v(Amount(&R::UdbytteKI25, "UdbytteKI25"));
        v(Amount(&R::UdbytteAI25, "UdbytteAI25"));
        v(Amount(&R::Udbytteskat25, "Udbytteskat25"));
        v(Amount(&R::UdbytteEjSkat25, "UdbytteEjSkat25"));
        v(Int(&R::Aar, "Aar"));
        v(Int(&R::EjerskabOver5Pct, "EjerskabOver5Pct"));
    }
};

template <>
struct TRecordFields<TDekModificeretKurs> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekModificeretKurs;
        v(Date(&R::Dato, "Dato"));
        v(Amount(&R::Kurs, "Kurs"));
    }
};

template <>
struct TRecordFields<TDekObligationRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekObligationRec;
        v(Text(&R::FondsKode, "FondsKode"));
        v(Text(&R::Navn, "Navn"));
        v(Amount(&R::RenteSats, "RenteSats"));
        v(Int(&R::Tilskriv, "Tilskriv"));
        v(Int(&R::NBev, "NBev"));
        v(Int(&R::NAarl, "NAarl"));
        v(Int(&R::MindstRente, "MindstRente"));
        v(Int(&R::LaanMidler, "LaanMidler"));
        v(Int(&R::VedlNaering, "VedlNaering"));
        v(Int(&R::BorsNoteret, "BorsNoteret"));
        v(Int(&R::InvBevis, "InvBevis"));
        v(Amount(&R::K311297, "K311297"));
        v(Int(&R::BenytKurs, "BenytKurs"));
        v(Amount(&R::K160692, "K160692"));
        v(Amount(&R::K311290, "K311290"));
        v(Int(&R::FraAar, "FraAar"));
        v(Int(&R::TilAar, "TilAar"));
        v(Int(&R::IndkAar, "IndkAar"));
        v(Int(&R::Princip, "Princip"));
        v(TaxLines(&R::OSkat, "OSkat"));
        v(Int(&R::VPRegistreret, "VPRegistreret"));
    }
};

template <>
struct TRecordFields<TDekBevagelseOblRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekBevagelseOblRec;
        v(Text(&R::Valuta, "Valuta"));
        v(Amount(&R::ValKurs, "ValKurs"));
        v(Amount(&R::NomBelob, "NomBelob"));
        v(Amount(&R::Kurs, "Kurs"));
        v(Amount(&R::Indeks, "Indeks"));
        v(Amount(&R::TransOmk, "TransOmk"));
        v(Amount(&R::HandelsRt, "HandelsRt"));
        v(Int(&R::Person, "Person"));
    }
};

template <>
struct TRecordFields<TDekAarligOplOblRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekAarligOplOblRec;
        v(Date(&R::Dato, "Dato").Unlogged());
        v(Amount(&R::Kurs, "Kurs"));
        v(Amount(&R::Rente, "Rente"));
        v(Int(&R::Person, "Person"));
        v(Text(&R::Valuta, "Valuta"));
        v(Amount(&R::ValKursUdb, "ValKursUdb"));
        v(Amount(&R::UdbytteKI, "UdbytteKI"));
        v(Amount(&R::UdbytteEjSk, "UdbytteEjSk"));
        v(Amount(&R::Indeks, "Indeks"));
        v(Amount(&R::UdbytteKI25, "UdbytteKI25"));
        v(Amount(&R::UdbytteSkat25, "UdbytteSkat25"));
        v(Int(&R::Aar, "Aar"));
    }
};

// ---- Limits and sales ----

template <>
struct TRecordFields<TDekGraenseRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekGraenseRec;
        v(Text(&R::AktFond, "AktFond"));
        v(Int(&R::NGrDato, "NGrDato"));
        v(Int(&R::AvanceIndgangsvrdiFaktisk, "AvanceIndgangsvrdiFaktisk"));
    }
};

template <>
struct TRecordFields<TDekGranseVardiRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekGranseVardiRec;
        v(Amount(&R::GraenseKurs, "GraenseKurs"));
        v(Amount(&R::GraenseNom, "GraenseNom"));
        v(Amount(&R::GraenseStkStr, "GraenseStkStr"));
    }
};

template <>
struct TRecordFields<TDekSalgLinie> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekSalgLinie;
        v(Int(&R::Beskatning, "Beskatning"));
        v(Amount(&R::NomSalg, "NomSalg"));
        v(Date(&R::Dato, "Dato").Unlogged());
        v(Amount(&R::Kurs, "Kurs"));
        v(Amount(&R::SalgsSum, "SalgsSum"));
        v(Amount(&R::AnskfSum, "AnskfSum"));
        v(Amount(&R::Nedslag, "Nedslag"));
        v(Amount(&R::Avance, "Avance"));
    }
};

// ---- Results out ----

// The status of a share or a bond.
template <class R>
struct TStatusFields {
    template <class V>
    static void Visit(V& v) {
        v(Amount(&R::Nominel, "Nominel"));
        v(Amount(&R::KursVaerdi, "KursVaerdi"));
        v(Amount(&R::AnskSum, "AnskSum"));
    }
};
template <>
struct TRecordFields<TDekStatusAktieOutput> : TStatusFields<TDekStatusAktieOutput> {};
template <>
struct TRecordFields<TDekStatusOblOutput> : TStatusFields<TDekStatusOblOutput> {};

template <>
struct TRecordFields<TDekOvsKursOvsNomNoteOutput> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekOvsKursOvsNomNoteOutput;
        v(Amount(&R::OvsNomPrimo, "OvsNomPrimo"));
        v(Amount(&R::OvsNomTilgang, "OvsNomTilgang"));
        v(Amount(&R::OvsNomAfgang, "OvsNomAfgang"));
        v(Amount(&R::OvsNomUltimo, "OvsNomUltimo"));
        v(Amount(&R::OvsKursPrimo, "OvsKursPrimo"));
        v(Amount(&R::OvsKursTilgang, "OvsKursTilgang"));
        v(Amount(&R::OvsKursAfgang, "OvsKursAfgang"));
        v(Amount(&R::OvsKursUltimo, "OvsKursUltimo"));
        v(Amount(&R::OvsKursKursReg, "OvsKursKursReg"));
        v(Amount(&R::NotePrimo, "NotePrimo"));
        v(Amount(&R::NoteTilgang, "NoteTilgang"));
        v(Amount(&R::NoteAfgang, "NoteAfgang"));
        v(Amount(&R::NoteUltimo, "NoteUltimo"));
        v(Amount(&R::NoteKursReg, "NoteKursReg"));
    }
};

template <>
struct TRecordFields<TDekRegnskabNoteROOutput> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekRegnskabNoteROOutput;
        v(Amount(&R::AnsPrimo, "AnsPrimo"));
        v(Amount(&R::AnsTilgang, "AnsTilgang"));
        v(Amount(&R::AnsAfgang, "AnsAfgang"));
        v(Amount(&R::AnsUltimo, "AnsUltimo"));
        v(Amount(&R::VaerdiUnder3Aar, "VaerdiUnder3Aar"));
        v(Amount(&R::VaerdiOver3Aar, "VaerdiOver3Aar"));
        v(Amount(&R::OpsPrimo, "OpsPrimo"));
        v(Amount(&R::OpsTilgang, "OpsTilgang"));
        v(Amount(&R::OpsAfgang, "OpsAfgang"));
        v(Amount(&R::OpsUltimo, "OpsUltimo"));
        v(Amount(&R::NedsPrimo, "NedsPrimo"));
        v(Amount(&R::NedsTilgang, "NedsTilgang"));
        v(Amount(&R::NedsAfgang, "NedsAfgang"));
        v(Amount(&R::NedsUltimo, "NedsUltimo"));
        v(Amount(&R::VaerdiUltimo, "VaerdiUltimo"));
        v(Amount(&R::VaerdiPrimo, "VaerdiPrimo"));
    }
};

template <>
struct TRecordFields<TDekTotalOvsOutput> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekTotalOvsOutput;
        v(Amount(&R::NominelPrimo, "NominelPrimo"));
        v(Amount(&R::NominelTilgang, "NominelTilgang"));
        v(Amount(&R::NominelAfgang, "NominelAfgang"));
        v(Amount(&R::NominelUltimo, "NominelUltimo"));
        v(Amount(&R::KursPrimo, "KursPrimo"));
        v(Amount(&R::KursTilgang, "KursTilgang"));
        v(Amount(&R::KursAfgang, "KursAfgang"));
        v(Amount(&R::KursUltimo, "KursUltimo"));
        v(Amount(&R::KursRegPrimo, "KursRegPrimo"));
        v(Amount(&R::KursRegTilgang, "KursRegTilgang"));
        v(Amount(&R::KursRegAfgang, "KursRegAfgang"));
        v(Amount(&R::KursKursGns, "KursKursGns"));
        v(Amount(&R::KursRealiseret, "KursRealiseret"));
        v(Amount(&R::KursUrealiseret, "KursUrealiseret"));
        v(Amount(&R::AnskGnsPrimo, "AnskGnsPrimo"));
        v(Amount(&R::AnskGnsTilgang, "AnskGnsTilgang"));
        v(Amount(&R::AnskGnsAfgang, "AnskGnsAfgang"));
        v(Amount(&R::AnskGnsUltimo, "AnskGnsUltimo"));
        v(Amount(&R::AnskGnsGns, "AnskGnsGns"));
        v(Amount(&R::AnskGnsRealiseret, "AnskGnsRealiseret"));
        v(Amount(&R::AnskGnsUrealiseret, "AnskGnsUrealiseret"));
        v(Amount(&R::AnskLifoPrimo, "AnskLifoPrimo"));
        v(Amount(&R::AnskLifoTilgang, "AnskLifoTilgang"));
        v(Amount(&R::AnskLifoAfgang, "AnskLifoAfgang"));
        v(Amount(&R::AnskLifoUltimo, "AnskLifoUltimo"));
        v(Amount(&R::AnskLifoGnsKurs, "AnskLifoGnsKurs"));
        v(Amount(&R::AnskLifoRealiseret, "AnskLifoRealiseret"));
        v(Amount(&R::AnskLifoUrealiseret, "AnskLifoUrealiseret"));
    }
};

template <>
struct TRecordFields<TDekSimAvanceLinie> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekSimAvanceLinie;
        v(Amount(&R::Interval, "Interval"));
        v(Amount(&R::Kurs, "Kurs"));
        v(Amount(&R::Avance, "Avance"));
    }
};

// Ten of the fourteen pairs: the two unlabelled pairs of fields 310 and 316 and the first and
// tenth pair are not shown; the transfer to the tax program reads them by hand.
template <>
struct TRecordFields<TDekGenerelSkat> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekGenerelSkat;
        v(Pair(&R::Felt501, "Felt501"));
        v(Pair(&R::Felt502, "Felt502"));
        v(Pair(&R::Felt214, "Felt214"));
        v(Pair(&R::Felt233, "Felt233"));
        v(Pair(&R::Felt239, "Felt239"));
        v(Pair(&R::Felt247, "Felt247"));
        v(Pair(&R::Felt312, "Felt312"));
        v(Pair(&R::Felt505, "Felt505"));
        v(Pair(&R::Felt532, "Felt532"));
        v(Pair(&R::Felt828, "Felt828"));
    }
};

template <>
struct TRecordFields<TDekAktieAvanceUdskrift> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekAktieAvanceUdskrift;
        v(Pair(&R::Felt502Udskrift, "Felt502Udskrift"));
        v(Pair(&R::Felt504Udskrift, "Felt504Udskrift"));
        v(Pair(&R::Felt312Udskrift, "Felt312Udskrift"));
        v(Pair(&R::Felt314Udskrift, "Felt314Udskrift"));
        v(Pair(&R::Felt828Udskrift, "Felt828Udskrift"));
    }
};

template <>
struct TRecordFields<TDekObligationAvanceUdskrift> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekObligationAvanceUdskrift;
        v(Pair(&R::Felt214Udskrift, "Felt214Udskrift"));
        v(Pair(&R::Felt239Udskrift, "Felt239Udskrift"));
    }
};

// ---- Transfer records for the NQ program ----

// The three leading texts and the share of person 1, common to the three records.
template <class R, class V>
void TransferHead(V& v) {
    v(Text(&R::Tekst, "Tekst"));
    v(Amount(&R::AndelPerson1, "AndelPerson1"));
    v(Text(&R::SeNrRegNr, "SeNrRegNr"));
    v(Text(&R::KontoNrDepotNr, "KontoNrDepotNr"));
    v(Text(&R::FondsKode, "FondsKode"));
}
// The holding at the start and end of the year and the year-end price.
template <class R, class V>
void TransferHolding(V& v) {
    v(Amount(&R::NomVaerdiPrimo, "NomVaerdiPrimo"));
    v(Amount(&R::NomVaerdiUltimo, "NomVaerdiUltimo"));
    v(Amount(&R::KursUltimo, "KursUltimo"));
}
// Values at the start and end of the year.
template <class R, class V>
void TransferValues(V& v) {
    v(Amount(&R::KursVaerdiPrimo, "KursVaerdiPrimo"));
    v(Amount(&R::KursVaerdiUltimo, "KursVaerdiUltimo"));
    v(Amount(&R::AnskafSumPrimo, "AnskafSumPrimo"));
    v(Amount(&R::AnskafSumUltimo, "AnskafSumUltimo"));
}
// The tax amounts of shares and certificates (gains and deductible losses, AI and KI).
template <class R, class V>
void TransferGains(V& v) {
    v(Amount(&R::SkatPlKursAvanceAIPrimo, "SkatPlKursAvanceAIPrimo"));
    v(Amount(&R::SkatPlKursAvanceAIUltimo, "SkatPlKursAvanceAIUltimo"));
    v(Amount(&R::FradBeretTabAIPrimo, "FradBeretTabAIPrimo"));
    v(Amount(&R::FradBeretTabAIUltimo, "FradBeretTabAIUltimo"));
    v(Amount(&R::SkatPlKursAvanceKIPrimo, "SkatPlKursAvanceKIPrimo"));
    v(Amount(&R::SkatPlKursAvanceKIUltimo, "SkatPlKursAvanceKIUltimo"));
    v(Amount(&R::FradBeretTabKIPrimo, "FradBeretTabKIPrimo"));
    v(Amount(&R::FradBeretTabKIUltimo, "FradBeretTabKIUltimo"));
}
// The realised result and the amounts from the acquisitions to the price adjustments, common
// to the three records.
template <class R, class V>
void TransferMovements(V& v) {
    v(Amount(&R::RealGevinstTabPrimo, "RealGevinstTabPrimo"));
    v(Amount(&R::RealGevinstTabUltimo, "RealGevinstTabUltimo"));
    v(Amount(&R::TilgangNomVaerdiPrimo, "TilgangNomVaerdiPrimo"));
    v(Amount(&R::TilgangNomVaerdiUltimo, "TilgangNomVaerdiUltimo"));
    v(Amount(&R::TilgangKoebsPrisPrimo, "TilgangKoebsPrisPrimo"));
    v(Amount(&R::TilgangKoebsPrisUltimo, "TilgangKoebsPrisUltimo"));
    v(Amount(&R::AfgangNomVaerdiPrimo, "AfgangNomVaerdiPrimo"));
    v(Amount(&R::AfgangNomVaerdiUltimo, "AfgangNomVaerdiUltimo"));
    v(Amount(&R::AfgangSalgsprisPrimo, "AfgangSalgsprisPrimo"));
    v(Amount(&R::AfgangSalgsprisUltimo, "AfgangSalgsprisUltimo"));
    v(Amount(&R::KursReguVedrAfgangPrimo, "KursReguVedrAfgangPrimo"));
    v(Amount(&R::KursReguVedrAfgangUltimo, "KursReguVedrAfgangUltimo"));
    v(Amount(&R::KursReguVedrPrimoBehold, "KursReguVedrPrimoBehold"));
    v(Amount(&R::KursReguVedrUltimoBehold, "KursReguVedrUltimoBehold"));
}

template <>
struct TRecordFields<TDekAktRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekAktRec;
        TransferHead<R>(v);
        v(Int(&R::AktieType, "AktieType"));
        TransferHolding<R>(v);
        TransferValues<R>(v);
        v(Amount(&R::UdbytteUIndeholdtSkatPrimo, "UdbytteUIndeholdtSkatPrimo"));
        v(Amount(&R::UdbytteUIndeholdtSkatUltimo, "UdbytteUIndeholdtSkatUltimo"));
        v(Amount(&R::UdbytteMIndeholdtSkatPrimo, "UdbytteMIndeholdtSkatPrimo"));
        v(Amount(&R::UdbytteMIndeholdtSkatUltimo, "UdbytteMIndeholdtSkatUltimo"));
        TransferGains<R>(v);
        TransferMovements<R>(v);
        v(Amount(&R::UdbytteMIndeholdtSkat25Primo, "UdbytteMIndeholdtSkat25Primo"));
        v(Amount(&R::UdbytteMIndeholdtSkat25Ultimo, "UdbytteMIndeholdtSkat25Ultimo"));
        v(Int(&R::EjerOver5Pct, "EjerOver5Pct"));
    }
};

// The last two amounts of the record are neither shown nor read.
template <>
struct TRecordFields<TDekInvRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekInvRec;
        TransferHead<R>(v);
        v(Int(&R::InvType, "InvType"));
        TransferHolding<R>(v);
        TransferValues<R>(v);
        v(Amount(&R::UdlodningAIPrimo, "UdlodningAIPrimo"));
        v(Amount(&R::UdlodningAIUltimo, "UdlodningAIUltimo"));
        v(Amount(&R::UdlodningAIudenSkatPrimo, "UdlodningAIudenSkatPrimo"));
        v(Amount(&R::UdlodningAIudenSkatUltimo, "UdlodningAIudenSkatUltimo"));
        v(Amount(&R::UdlodningKIPrimo, "UdlodningKIPrimo"));
        v(Amount(&R::UdlodningKIUltimo, "UdlodningKIUltimo"));
        v(Amount(&R::UdlodningKIudenSkatPrimo, "UdlodningKIudenSkatPrimo"));
        v(Amount(&R::UdlodningKIudenSkatUltimo, "UdlodningKIudenSkatUltimo"));
        v(Amount(&R::UdlodningEjBeskatPrimo, "UdlodningEjBeskatPrimo"));
        v(Amount(&R::UdlodningEjBeskatUltimo, "UdlodningEjBeskatUltimo"));
        v(Amount(&R::UdlodningMIndeholdtSkatPrimo, "UdlodningMIndeholdtSkatPrimo"));
        v(Amount(&R::UdlodningMIndeholdtSkatUltimo, "UdlodningMIndeholdtSkatUltimo"));
        TransferGains<R>(v);
        TransferMovements<R>(v);
        v(Amount(&R::UdlodningAI25Primo, "UdlodningAI25Primo"));
        v(Amount(&R::UdlodningAI25Ultimo, "UdlodningAI25Ultimo"));
        v(Amount(&R::UdlodningKI25Primo, "UdlodningKI25Primo"));
        v(Amount(&R::UdlodningKI25Ultimo, "UdlodningKI25Ultimo"));
        v(Amount(&R::UdlodningMIndeholdtSkat25Primo, "UdlodningMIndeholdtSkat25Primo"));
        v(Amount(&R::UdlodningMIndeholdtSkat25Ultimo, "UdlodningMIndeholdtSkat25Ultimo"));
        v(Int(&R::InvesteringsType, "InvesteringsType"));
        v(Int(&R::IndberettetTilSKAT, "IndberettetTilSKAT"));
    }
};

// The bond type is read by hand (the object names it ObligationType) and not shown; the last
// four amounts are neither shown nor read.
template <>
struct TRecordFields<TDekOblRec> {
    template <class V>
    static void Visit(V& v) {
        using R = TDekOblRec;
        TransferHead<R>(v);
        TransferHolding<R>(v);
        v(Amount(&R::IndeksFaktorUltimo, "IndeksFaktorUltimo"));
        v(Amount(&R::KursIndeksFaktorUltimo, "KursIndeksFaktorUltimo"));
        TransferValues<R>(v);
        v(Amount(&R::RenteIndtaegtPrimo, "RenteIndtaegtPrimo"));
        v(Amount(&R::RenteIndtaegtUltimo, "RenteIndtaegtUltimo"));
        v(Amount(&R::HandelsRenterPrimo, "HandelsRenterPrimo"));
        v(Amount(&R::HandelsRenterUltimo, "HandelsRenterUltimo"));
        v(Amount(&R::SkatPlKursAvancePrimo, "SkatPlKursAvancePrimo"));
        v(Amount(&R::SkatPlKursAvanceUltimo, "SkatPlKursAvanceUltimo"));
        TransferMovements<R>(v);
    }
};

}  // namespace lyro::recfields
