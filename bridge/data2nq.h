/*
 * Lays down the stored form of the yearly records handed to NQ and of the block that carries them.
 * Each of the three record classes, and the block itself, passes its members to a visitor in a
 * static Fields template, and the sequence of those calls is the file format. Filled records are
 * handed to the block through its Add methods, which take ownership, and WriteData2NqBlock stores
 * the result. On the way back the validator judges the header first, TAPObjLoad then makes objects
 * from the stored ids, and CRecordList puts them into the typed lists. The block version links
 * both directions, since it decides which banded fields a record holds.
 */
#pragma once
// The transfer block "ANLAEG2NQ" for the sibling program NQ: one record per share, investment
// certificate and bond of a customer taxed as a person, with the year's holdings, values,
// dividends, gains and movements. The NQ computation fills the three lists; every save writes
// the block (empty for other customers). Read back only by the developer view.
//
// Each record states its fields once, in stored order; the fields added by later block
// versions carry their version band, so a block of version 400 or 410 reads with the fields
// it lacks left at 0.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/objstream/classlist.h"
#include "store/objstream/fields.h"
#include "store/prvd/prvdblock.h"
#include "store/prvd/prvdstream.h"

namespace lyro {

// The header version this program writes, and its text.
inline constexpr std::int32_t kNqBlockVersion = 420;
// The text form of kNqBlockVersion, 420 written as 4.20. Nothing ties the two constants together,
// so they have to be changed as a pair.
inline constexpr const char* kNqBlockVersionStr = "4.20";
// Part of the file format: customer files already written hold their block under this text, so
// another spelling would no longer match them.
inline constexpr const char* kNqBlockName = "ANLAEG2NQ";
// The block versions that added fields: 410 the share's EjerOver5Pct and the certificate's
// InvType and AI distributions without tax; 420 the certificate's IndberettetTilSKAT.
inline constexpr std::int32_t kNqVersionOwnerAndInvType = 410;
// Equal to kNqBlockVersion, so a newly written block includes the fields of this band. A further
// stored field needs a band constant of its own and a higher kNqBlockVersion; otherwise blocks
// with and without the field would both say 420 and could not be told apart.
inline constexpr std::int32_t kNqVersionReported = 420;

// The year a block version belongs to: 100..199 is 1999, ..., 900..999 is 2007; -1 otherwise.
int BlockVersionToYear(std::int32_t version);

// What the three records have in common beside their figures: the four texts and the share
// of person 1 (-1 until the computation sets it).
class TAPRecordTexts : public TPrvdBaseObj {
  public:
    // The getters return references into the record, so the text seen through them changes with
    // the next Set call and is gone once the record is destroyed. The setters copy the text as
    // given, without a check of length or form.
    const std::string& GetTekst() const { return tekst_; }
    void SetTekst(const std::string& s) { tekst_ = s; }
    const std::string& GetSeNrRegNr() const { return seNrRegNr_; }
    void SetSeNrRegNr(const std::string& s) { seNrRegNr_ = s; }
    const std::string& GetKontoNrDepotNr() const { return kontoNrDepotNr_; }
    void SetKontoNrDepotNr(const std::string& s) { kontoNrDepotNr_ = s; }
    const std::string& GetFondsKode() const { return fondsKode_; }
    void SetFondsKode(const std::string& s) { fondsKode_ = s; }

    // The -1 keeps "not yet set" apart from a real share of 0. The three record classes store this
    // member like any other figure, so a record written before the computation has set it carries
    // -1 into the file.
    double AndelPerson1 = -1;

  protected:
    // Protected, so a record class has to name them through itself, as &T::tekst_ in its Fields;
    // &TAPRecordTexts::tekst_ would not compile there. This base has no Fields of its own, which
    // is why each record class lists the four texts and AndelPerson1 again.
    std::string tekst_, seNrRegNr_, kontoNrDepotNr_, fondsKode_;
};

// A share (15120).
class TAPAktieObj : public TFielded<TAPAktieObj, TAPRecordTexts> {
  public:
    // The id stands in the file and the factory picks the class by it, so a new number would cut
    // off shares already stored. It also has to lie within the range of TAPClasses, 15110 to
    // 15150.
    LYRO_STORED_CLASS(TAPAktieObj, 15120)
    template <class V>
    static void Fields(V& v) {
        using T = TAPAktieObj;
        // These calls give the stored order, 42 fields in all, or 41 in a block of version 400.
        // Moving or dropping a line, or inserting one without a version band, would shift whatever
        // follows it in blocks already written. The member declarations further down may be
        // rearranged without touching the format.
        v(fields::TaggedLongStr(&T::tekst_, "Tekst"));
        v(fields::Double(&T::AndelPerson1, "AndelPerson1"));
        v(fields::TaggedLongStr(&T::seNrRegNr_, "SeNrRegNr"));
        v(fields::TaggedLongStr(&T::kontoNrDepotNr_, "KontoNrDepotNr"));
        v(fields::TaggedLongStr(&T::fondsKode_, "FondsKode"));
        v(fields::Byte(&T::AktieType, "AktieType"));
        v(fields::Double(&T::NomVaerdiPrimo, "NomVaerdiPrimo"));
        v(fields::Double(&T::NomVaerdiUltimo, "NomVaerdiUltimo"));
        // Breaks the pattern of Primo and Ultimo pairs: there is no KursUltimo counterpart for
        // Primo, so the fields cannot be treated as a plain run of pairs.
        v(fields::Double(&T::KursUltimo, "KursUltimo"));
        v(fields::Double(&T::KursVaerdiPrimo, "KursVaerdiPrimo"));
        v(fields::Double(&T::KursVaerdiUltimo, "KursVaerdiUltimo"));
        v(fields::Double(&T::AnskafSumPrimo, "AnskafSumPrimo"));
        v(fields::Double(&T::AnskafSumUltimo, "AnskafSumUltimo"));
        v(fields::Double(&T::UdbytteUIndeholdtSkatPrimo, "UdbytteUIndeholdtSkatPrimo"));
        v(fields::Double(&T::UdbytteUIndeholdtSkatUltimo, "UdbytteUIndeholdtSkatUltimo"));
        v(fields::Double(&T::UdbytteMIndeholdtSkatPrimo, "UdbytteMIndeholdtSkatPrimo"));
        v(fields::Double(&T::UdbytteMIndeholdtSkatUltimo, "UdbytteMIndeholdtSkatUltimo"));
        v(fields::Double(&T::SkatPlKursAvanceAIPrimo, "SkatPlKursAvanceAIPrimo"));
        v(fields::Double(&T::SkatPlKursAvanceAIUltimo, "SkatPlKursAvanceAIUltimo"));
        v(fields::Double(&T::FradBeretTabAIPrimo, "FradBeretTabAIPrimo"));
        v(fields::Double(&T::FradBeretTabAIUltimo, "FradBeretTabAIUltimo"));
        v(fields::Double(&T::SkatPlKursAvanceKIPrimo, "SkatPlKursAvanceKIPrimo"));
        v(fields::Double(&T::SkatPlKursAvanceKIUltimo, "SkatPlKursAvanceKIUltimo"));
        v(fields::Double(&T::FradBeretTabKIPrimo, "FradBeretTabKIPrimo"));
        v(fields::Double(&T::FradBeretTabKIUltimo, "FradBeretTabKIUltimo"));
        v(fields::Double(&T::RealGevinstTabPrimo, "RealGevinstTabPrimo"));
        v(fields::Double(&T::RealGevinstTabUltimo, "RealGevinstTabUltimo"));
        v(fields::Double(&T::TilgangNomVaerdiPrimo, "TilgangNomVaerdiPrimo"));
        v(fields::Double(&T::TilgangNomVaerdiUltimo, "TilgangNomVaerdiUltimo"));
        v(fields::Double(&T::TilgangKoebsPrisPrimo, "TilgangKoebsPrisPrimo"));
        v(fields::Double(&T::TilgangKoebsPrisUltimo, "TilgangKoebsPrisUltimo"));
        v(fields::Double(&T::AfgangNomVaerdiPrimo, "AfgangNomVaerdiPrimo"));
        v(fields::Double(&T::AfgangNomVaerdiUltimo, "AfgangNomVaerdiUltimo"));
        v(fields::Double(&T::AfgangSalgsprisPrimo, "AfgangSalgsprisPrimo"));
        v(fields::Double(&T::AfgangSalgsprisUltimo, "AfgangSalgsprisUltimo"));
        v(fields::Double(&T::KursReguVedrAfgangPrimo, "KursReguVedrAfgangPrimo"));
        v(fields::Double(&T::KursReguVedrAfgangUltimo, "KursReguVedrAfgangUltimo"));
        // In these two names Primo and Ultimo stand in the middle, not at the end, so code that
        // matches pairs by suffix would miss them. The Primo field still comes first.
        v(fields::Double(&T::KursReguVedrPrimoBehold, "KursReguVedrPrimoBehold"));
        v(fields::Double(&T::KursReguVedrUltimoBehold, "KursReguVedrUltimoBehold"));
        // Stored here and not beside UdbytteMIndeholdtSkatPrimo and its partner. The pair has no
        // version band, so a block of version 400 holds it too.
        v(fields::Double(&T::UdbytteMIndeholdtSkat25Primo, "UdbytteMIndeholdtSkat25Primo"));
        v(fields::Double(&T::UdbytteMIndeholdtSkat25Ultimo, "UdbytteMIndeholdtSkat25Ultimo"));
        // In a block of version 400 the share ends with the field before this one. Without the
        // band, reading such a block would take this int16 from the bytes of whatever comes next,
        // and the rest of the list would be misread.
        v(fields::Int16(&T::EjerOver5Pct, "EjerOver5Pct").Since(kNqVersionOwnerAndInvType));
    }

    // Stored as one byte, so the value range is 0 to 255.
    std::uint8_t AktieType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    // The figures are public and set one by one; nothing here keeps them consistent. Changing
    // NomVaerdiUltimo or KursUltimo, for instance, leaves KursVaerdiUltimo as it was.
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0;
    double AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double UdbytteUIndeholdtSkatPrimo = 0, UdbytteUIndeholdtSkatUltimo = 0;
    double UdbytteMIndeholdtSkatPrimo = 0, UdbytteMIndeholdtSkatUltimo = 0;
    double SkatPlKursAvanceAIPrimo = 0, SkatPlKursAvanceAIUltimo = 0;
    double FradBeretTabAIPrimo = 0, FradBeretTabAIUltimo = 0;
    double SkatPlKursAvanceKIPrimo = 0, SkatPlKursAvanceKIUltimo = 0;
    double FradBeretTabKIPrimo = 0, FradBeretTabKIUltimo = 0;
    double RealGevinstTabPrimo = 0, RealGevinstTabUltimo = 0;
    double TilgangNomVaerdiPrimo = 0, TilgangNomVaerdiUltimo = 0;
    double TilgangKoebsPrisPrimo = 0, TilgangKoebsPrisUltimo = 0;
    double AfgangNomVaerdiPrimo = 0, AfgangNomVaerdiUltimo = 0;
    double AfgangSalgsprisPrimo = 0, AfgangSalgsprisUltimo = 0;
    double KursReguVedrAfgangPrimo = 0, KursReguVedrAfgangUltimo = 0;
    double KursReguVedrPrimoBehold = 0, KursReguVedrUltimoBehold = 0;
    double UdbytteMIndeholdtSkat25Primo = 0, UdbytteMIndeholdtSkat25Ultimo = 0;
    // The initializer is what remains after reading a block of version 400. A 0 can therefore be a
    // stored 0 or a field the block did not have, and only the block version tells which.
    std::int16_t EjerOver5Pct = 0;
};

// A bond (15130). No field depends on the block version.
class TAPObligationObj : public TFielded<TAPObligationObj, TAPRecordTexts> {
  public:
    // With no banded field, a bond has the same 35 fields in versions 400, 410 and 420. The first
    // field added later will have to bring a band with it.
    LYRO_STORED_CLASS(TAPObligationObj, 15130)
    template <class V>
    static void Fields(V& v) {
        using T = TAPObligationObj;
        v(fields::TaggedLongStr(&T::tekst_, "Tekst"));
        v(fields::Double(&T::AndelPerson1, "AndelPerson1"));
        // The type byte comes third here, straight after AndelPerson1, whereas the share and the
        // certificate have theirs sixth, after FondsKode. The opening fields of the three records
        // are therefore not interchangeable, although they share the same base members.
        v(fields::Byte(&T::ObligationType, "ObligationType"));
        v(fields::TaggedLongStr(&T::seNrRegNr_, "SeNrRegNr"));
        v(fields::TaggedLongStr(&T::kontoNrDepotNr_, "KontoNrDepotNr"));
        v(fields::TaggedLongStr(&T::fondsKode_, "FondsKode"));
        v(fields::Double(&T::NomVaerdiPrimo, "NomVaerdiPrimo"));
        v(fields::Double(&T::NomVaerdiUltimo, "NomVaerdiUltimo"));
        v(fields::Double(&T::KursUltimo, "KursUltimo"));
        // With KursUltimo before it and KursIndeksFaktorUltimo after it, this makes three Ultimo
        // values in a row that have no Primo partner.
        v(fields::Double(&T::IndeksFaktorUltimo, "IndeksFaktorUltimo"));
        v(fields::Double(&T::KursIndeksFaktorUltimo, "KursIndeksFaktorUltimo"));
        v(fields::Double(&T::KursVaerdiPrimo, "KursVaerdiPrimo"));
        v(fields::Double(&T::KursVaerdiUltimo, "KursVaerdiUltimo"));
        v(fields::Double(&T::AnskafSumPrimo, "AnskafSumPrimo"));
        v(fields::Double(&T::AnskafSumUltimo, "AnskafSumUltimo"));
        v(fields::Double(&T::RenteIndtaegtPrimo, "RenteIndtaegtPrimo"));
        v(fields::Double(&T::RenteIndtaegtUltimo, "RenteIndtaegtUltimo"));
        v(fields::Double(&T::HandelsRenterPrimo, "HandelsRenterPrimo"));
        v(fields::Double(&T::HandelsRenterUltimo, "HandelsRenterUltimo"));
        v(fields::Double(&T::SkatPlKursAvancePrimo, "SkatPlKursAvancePrimo"));
        v(fields::Double(&T::SkatPlKursAvanceUltimo, "SkatPlKursAvanceUltimo"));
        v(fields::Double(&T::RealGevinstTabPrimo, "RealGevinstTabPrimo"));
        v(fields::Double(&T::RealGevinstTabUltimo, "RealGevinstTabUltimo"));
        v(fields::Double(&T::TilgangNomVaerdiPrimo, "TilgangNomVaerdiPrimo"));
        v(fields::Double(&T::TilgangNomVaerdiUltimo, "TilgangNomVaerdiUltimo"));
        v(fields::Double(&T::TilgangKoebsPrisPrimo, "TilgangKoebsPrisPrimo"));
        v(fields::Double(&T::TilgangKoebsPrisUltimo, "TilgangKoebsPrisUltimo"));
        v(fields::Double(&T::AfgangNomVaerdiPrimo, "AfgangNomVaerdiPrimo"));
        v(fields::Double(&T::AfgangNomVaerdiUltimo, "AfgangNomVaerdiUltimo"));
        v(fields::Double(&T::AfgangSalgsprisPrimo, "AfgangSalgsprisPrimo"));
        v(fields::Double(&T::AfgangSalgsprisUltimo, "AfgangSalgsprisUltimo"));
        v(fields::Double(&T::KursReguVedrAfgangPrimo, "KursReguVedrAfgangPrimo"));
        v(fields::Double(&T::KursReguVedrAfgangUltimo, "KursReguVedrAfgangUltimo"));
        v(fields::Double(&T::KursReguVedrPrimoBehold, "KursReguVedrPrimoBehold"));
        v(fields::Double(&T::KursReguVedrUltimoBehold, "KursReguVedrUltimoBehold"));
    }

    std::uint8_t ObligationType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    // Both start at 0, not at 1. A bond for which nobody sets the factor is stored with 0, and a
    // product formed with it would be 0 as well.
    double IndeksFaktorUltimo = 0, KursIndeksFaktorUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0;
    double AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double RenteIndtaegtPrimo = 0, RenteIndtaegtUltimo = 0;
    double HandelsRenterPrimo = 0, HandelsRenterUltimo = 0;
    double SkatPlKursAvancePrimo = 0, SkatPlKursAvanceUltimo = 0;
    double RealGevinstTabPrimo = 0, RealGevinstTabUltimo = 0;
    double TilgangNomVaerdiPrimo = 0, TilgangNomVaerdiUltimo = 0;
    double TilgangKoebsPrisPrimo = 0, TilgangKoebsPrisUltimo = 0;
    double AfgangNomVaerdiPrimo = 0, AfgangNomVaerdiUltimo = 0;
    double AfgangSalgsprisPrimo = 0, AfgangSalgsprisUltimo = 0;
    double KursReguVedrAfgangPrimo = 0, KursReguVedrAfgangUltimo = 0;
    double KursReguVedrPrimoBehold = 0, KursReguVedrUltimoBehold = 0;
};

// An investment certificate (15140).
class TAPInvBevisObj : public TFielded<TAPInvBevisObj, TAPRecordTexts> {
  public:
    // Has the most version-dependent layout of the three records: 51 fields in a block of version
    // 400, 54 in 410 and 55 in 420.
    LYRO_STORED_CLASS(TAPInvBevisObj, 15140)
    template <class V>
    static void Fields(V& v) {
        using T = TAPInvBevisObj;
        v(fields::TaggedLongStr(&T::tekst_, "Tekst"));
        v(fields::Double(&T::AndelPerson1, "AndelPerson1"));
        v(fields::TaggedLongStr(&T::seNrRegNr_, "SeNrRegNr"));
        v(fields::TaggedLongStr(&T::kontoNrDepotNr_, "KontoNrDepotNr"));
        v(fields::TaggedLongStr(&T::fondsKode_, "FondsKode"));
        // This band lies in the middle of the record, not at its end. In a block of version 400
        // NomVaerdiPrimo follows directly on FondsKode; reading a byte for InvType there would put
        // every later double one byte off.
        v(fields::Byte(&T::InvType, "InvType").Since(kNqVersionOwnerAndInvType));
        v(fields::Double(&T::NomVaerdiPrimo, "NomVaerdiPrimo"));
        v(fields::Double(&T::NomVaerdiUltimo, "NomVaerdiUltimo"));
        v(fields::Double(&T::KursUltimo, "KursUltimo"));
        v(fields::Double(&T::KursVaerdiPrimo, "KursVaerdiPrimo"));
        v(fields::Double(&T::KursVaerdiUltimo, "KursVaerdiUltimo"));
        v(fields::Double(&T::AnskafSumPrimo, "AnskafSumPrimo"));
        v(fields::Double(&T::AnskafSumUltimo, "AnskafSumUltimo"));
        v(fields::Double(&T::UdlodningAIPrimo, "UdlodningAIPrimo"));
        v(fields::Double(&T::UdlodningAIUltimo, "UdlodningAIUltimo"));
        // A band covers just the field it is attached to, so both fields of this pair carry one.
        // In a block of version 400 UdlodningAIUltimo is followed at once by UdlodningKIPrimo.
        v(fields::Double(&T::UdlodningAIudenSkatPrimo, "UdlodningAIudenSkatPrimo")
              .Since(kNqVersionOwnerAndInvType));
        v(fields::Double(&T::UdlodningAIudenSkatUltimo, "UdlodningAIudenSkatUltimo")
              .Since(kNqVersionOwnerAndInvType));
        v(fields::Double(&T::UdlodningKIPrimo, "UdlodningKIPrimo"));
        v(fields::Double(&T::UdlodningKIUltimo, "UdlodningKIUltimo"));
        v(fields::Double(&T::UdlodningMIndeholdtSkatPrimo, "UdlodningMIndeholdtSkatPrimo"));
        v(fields::Double(&T::UdlodningMIndeholdtSkatUltimo, "UdlodningMIndeholdtSkatUltimo"));
        // Unlike the similarly named AI pair above, this KI pair has no band and is present from
        // version 400 on.
        v(fields::Double(&T::UdlodningKIudenSkatPrimo, "UdlodningKIudenSkatPrimo"));
        v(fields::Double(&T::UdlodningKIudenSkatUltimo, "UdlodningKIudenSkatUltimo"));
        v(fields::Double(&T::UdlodningEjBeskatPrimo, "UdlodningEjBeskatPrimo"));
        v(fields::Double(&T::UdlodningEjBeskatUltimo, "UdlodningEjBeskatUltimo"));
        v(fields::Double(&T::SkatPlKursAvanceAIPrimo, "SkatPlKursAvanceAIPrimo"));
        v(fields::Double(&T::SkatPlKursAvanceAIUltimo, "SkatPlKursAvanceAIUltimo"));
        v(fields::Double(&T::FradBeretTabAIPrimo, "FradBeretTabAIPrimo"));
        v(fields::Double(&T::FradBeretTabAIUltimo, "FradBeretTabAIUltimo"));
        v(fields::Double(&T::SkatPlKursAvanceKIPrimo, "SkatPlKursAvanceKIPrimo"));
        v(fields::Double(&T::SkatPlKursAvanceKIUltimo, "SkatPlKursAvanceKIUltimo"));
        v(fields::Double(&T::FradBeretTabKIPrimo, "FradBeretTabKIPrimo"));
        v(fields::Double(&T::FradBeretTabKIUltimo, "FradBeretTabKIUltimo"));
        v(fields::Double(&T::RealGevinstTabPrimo, "RealGevinstTabPrimo"));
        v(fields::Double(&T::RealGevinstTabUltimo, "RealGevinstTabUltimo"));
        v(fields::Double(&T::TilgangNomVaerdiPrimo, "TilgangNomVaerdiPrimo"));
        v(fields::Double(&T::TilgangNomVaerdiUltimo, "TilgangNomVaerdiUltimo"));
        v(fields::Double(&T::TilgangKoebsPrisPrimo, "TilgangKoebsPrisPrimo"));
        v(fields::Double(&T::TilgangKoebsPrisUltimo, "TilgangKoebsPrisUltimo"));
        v(fields::Double(&T::AfgangNomVaerdiPrimo, "AfgangNomVaerdiPrimo"));
        v(fields::Double(&T::AfgangNomVaerdiUltimo, "AfgangNomVaerdiUltimo"));
        v(fields::Double(&T::AfgangSalgsprisPrimo, "AfgangSalgsprisPrimo"));
        v(fields::Double(&T::AfgangSalgsprisUltimo, "AfgangSalgsprisUltimo"));
        v(fields::Double(&T::KursReguVedrAfgangPrimo, "KursReguVedrAfgangPrimo"));
        v(fields::Double(&T::KursReguVedrAfgangUltimo, "KursReguVedrAfgangUltimo"));
        v(fields::Double(&T::KursReguVedrPrimoBehold, "KursReguVedrPrimoBehold"));
        v(fields::Double(&T::KursReguVedrUltimoBehold, "KursReguVedrUltimoBehold"));
        v(fields::Double(&T::UdlodningAI25Primo, "UdlodningAI25Primo"));
        v(fields::Double(&T::UdlodningAI25Ultimo, "UdlodningAI25Ultimo"));
        v(fields::Double(&T::UdlodningKI25Primo, "UdlodningKI25Primo"));
        v(fields::Double(&T::UdlodningKI25Ultimo, "UdlodningKI25Ultimo"));
        v(fields::Double(&T::UdlodningMIndeholdtSkat25Primo, "UdlodningMIndeholdtSkat25Primo"));
        v(fields::Double(&T::UdlodningMIndeholdtSkat25Ultimo, "UdlodningMIndeholdtSkat25Ultimo"));
        // A different field from InvType, with a byte of its own. This one is in blocks of all
        // three versions, while InvType is missing from version 400, so neither can stand in for
        // the other.
        v(fields::Byte(&T::InvesteringsType, "InvesteringsType"));
        // A record in a block of version 400 or 410 ends with InvesteringsType, and this member
        // then keeps its 0. As the conversion sets 1 or 2, a 0 means that the value was not in the
        // block or was not set before writing.
        v(fields::Byte(&T::IndberettetTilSKAT, "IndberettetTilSKAT").Since(kNqVersionReported));
    }

    // Stays 0 after reading a block of version 400, where the field does not exist; a 0 from such
    // a block says nothing about the certificate.
    std::uint8_t InvType = 0;
    double NomVaerdiPrimo = 0, NomVaerdiUltimo = 0, KursUltimo = 0;
    double KursVaerdiPrimo = 0, KursVaerdiUltimo = 0;
    double AnskafSumPrimo = 0, AnskafSumUltimo = 0;
    double UdlodningAIPrimo = 0, UdlodningAIUltimo = 0;
    double UdlodningAIudenSkatPrimo = 0, UdlodningAIudenSkatUltimo = 0;
    double UdlodningKIPrimo = 0, UdlodningKIUltimo = 0;
    double UdlodningMIndeholdtSkatPrimo = 0, UdlodningMIndeholdtSkatUltimo = 0;
    double UdlodningKIudenSkatPrimo = 0, UdlodningKIudenSkatUltimo = 0;
    double UdlodningEjBeskatPrimo = 0, UdlodningEjBeskatUltimo = 0;
    double SkatPlKursAvanceAIPrimo = 0, SkatPlKursAvanceAIUltimo = 0;
    double FradBeretTabAIPrimo = 0, FradBeretTabAIUltimo = 0;
    double SkatPlKursAvanceKIPrimo = 0, SkatPlKursAvanceKIUltimo = 0;
    double FradBeretTabKIPrimo = 0, FradBeretTabKIUltimo = 0;
    double RealGevinstTabPrimo = 0, RealGevinstTabUltimo = 0;
    double TilgangNomVaerdiPrimo = 0, TilgangNomVaerdiUltimo = 0;
    double TilgangKoebsPrisPrimo = 0, TilgangKoebsPrisUltimo = 0;
    double AfgangNomVaerdiPrimo = 0, AfgangNomVaerdiUltimo = 0;
    double AfgangSalgsprisPrimo = 0, AfgangSalgsprisUltimo = 0;
    double KursReguVedrAfgangPrimo = 0, KursReguVedrAfgangUltimo = 0;
    double KursReguVedrPrimoBehold = 0, KursReguVedrUltimoBehold = 0;
    double UdlodningAI25Primo = 0, UdlodningAI25Ultimo = 0;
    double UdlodningKI25Primo = 0, UdlodningKI25Ultimo = 0;
    double UdlodningMIndeholdtSkat25Primo = 0, UdlodningMIndeholdtSkat25Ultimo = 0;
    std::uint8_t InvesteringsType = 0;
    // 1 or 2, as the conversion of the library's record sets it.
    std::uint8_t IndberettetTilSKAT = 0;
};

// Known to the factory only; no fields of its own (15110).
class TAPBasisObj : public TPrvdBaseObj {
  public:
    // Not the base of the records, which derive from TPrvdBaseObj through TAPRecordTexts. It
    // occupies the id 15110, the lower end of the range in TAPClasses.
    LYRO_STORED_CLASS(TAPBasisObj, 15110)
};

// A list of records of one class, stored as a TObjList (int16 105, int16 count, the records
// tagged). A stored list of another class, or a record of another class in it, is the
// stream's wrong-id error.
template <class T>
struct CRecordList {
    using Value = std::vector<std::unique_ptr<T>>;
    // The stored count is an int16, so the format has room for at most 32767 records in one list,
    // although the vector itself can grow beyond that.
    static void Write(TStrmDskObj& s, const Value& v);
    // The check on the class is what lets the vector hold plain T pointers: the factory makes
    // objects from the ids in the file, and a bond (15130) inside a share list must not end up as
    // a TAPAktieObj.
    static void Read(TStrmDskObj& s, Value& v, const TObjStrmBase& owner);
    // Needed because == on two vectors of unique_ptr compares addresses: two lists with identical
    // figures in separate records would count as different.
    static bool Equal(const Value& a, const Value& b);
    // A vector of unique_ptr cannot be copied by assignment, since each record has one owner. The
    // destination therefore needs records of its own.
    static void Copy(const Value& src, Value& dst);
    static void DumpText(std::ostream& f, int indent, const std::string& label, const std::string&,
                         const Value& v);
    // Changes the list by making it one record longer: an empty list gets one record, a list of
    // two gets a third. The records already there are left alone.
    static void Vary(Value& v) {
        v.push_back(std::make_unique<T>());
        // Has to follow the push_back, because back() on an empty vector is undefined. Passing the
        // new record on to VaryAll takes the variation down to the fields of the record as well.
        fields::VaryAll(*v.back());
    }
};

// The block (15150): the share, investment-certificate and bond records, in that order.
class TAPData2NqObj : public TFielded<TAPData2NqObj, TPrvdDataBlockObj> {
  public:
    // The block is itself a stored class, and its id is the upper end of the range in TAPClasses.
    // A class with a higher id would need that range widened.
    LYRO_STORED_CLASS(TAPData2NqObj, 15150)
    template <class V>
    static void Fields(V& v) {
        using T = TAPData2NqObj;
        // An empty list still takes its place in the stream with a count of 0. The block of a
        // customer without holdings thus consists of three such lists, and a reader can rely on
        // finding them in this sequence.
        v(fields::Field<CRecordList<TAPAktieObj>>(&T::aktier_, "AktieList"));
        // The certificates come before the bonds here although their id is the higher one (15140
        // against 15130); the ids say nothing about the order of the lists.
        v(fields::Field<CRecordList<TAPInvBevisObj>>(&T::invBeviser_, "InvBevisList"));
        v(fields::Field<CRecordList<TAPObligationObj>>(&T::obligationer_, "ObligationList"));
    }
    // An empty block named "ANLAEG2NQ".
    TAPData2NqObj();

    // The valid indexes for GetAktieObj run from 0 to this count less 1; with a count of 0 there
    // is none. The other two counts pair with their getters in the same way.
    int AktieCount() const { return static_cast<int>(aktier_.size()); }
    int InvBevisCount() const { return static_cast<int>(invBeviser_.size()); }
    int ObligationCount() const { return static_cast<int>(obligationer_.size()); }
    // The record at index (0-based); EListError "TAPData2NqObj.GetAktieObj: Index out of
    // bounds: <index>" (GetInvBevisObj, GetObligationObj likewise) outside the list.
    TAPAktieObj& GetAktieObj(int index) const;
    // Callable on a const block, yet the record it returns can be changed: const covers the list,
    // not the records its pointers lead to.
    TAPInvBevisObj& GetInvBevisObj(int index) const;
    TAPObligationObj& GetObligationObj(int index) const;
    // Appends a record; the block owns it. Returns it.
    TAPAktieObj& AddAktie(std::unique_ptr<TAPAktieObj> rec);
    // The pointer is taken by value, so the caller has to move it in and should go on with the
    // returned reference. That reference survives later additions, because a growing vector moves
    // the pointers and not the records themselves.
    TAPInvBevisObj& AddInvBevis(std::unique_ptr<TAPInvBevisObj> rec);
    TAPObligationObj& AddObligation(std::unique_ptr<TAPObligationObj> rec);

  private:
    // One vector per class, so an index counts within its own kind: share 0 and bond 0 are
    // unrelated records.
    std::vector<std::unique_ptr<TAPAktieObj>> aktier_;
    std::vector<std::unique_ptr<TAPInvBevisObj>> invBeviser_;
    std::vector<std::unique_ptr<TAPObligationObj>> obligationer_;
};

// Admits versions 400 to 420 (the year of 420, not above it); records the version read.
class TAPData2NqValidatorObj : public TPrvdBlockHeaderValidatorObj {
  public:
    const char* ClassName() const override { return "TAPData2NqValidatorObj"; }
    // The year test alone would be too wide. By BlockVersionToYear 400 to 499 all belong to 2002,
    // so 421 would pass it, and the upper limit of 420 is what turns away a layout this program
    // does not know. A block of version 399 already belongs to 2001 and is refused.
    bool Validate(const std::string& headerStr, const TStrmBookMarkHeader& bookMarkHeader) override;
};

// The classes of the NQ transfer block, from which its factory is made.
using TAPClasses = TClassRange<15110, 15150, TAPBasisObj, TAPAktieObj, TAPObligationObj,
                               TAPInvBevisObj, TAPData2NqObj>;

// The factory of the ids 15110 to 15150.
class TAPObjLoad : public TPrvdObjLoad {
  public:
    const char* ClassName() const override { return "TAPObjLoad"; }
    // Receives the id found in the stream and returns the object as its common base, leaving it to
    // the reader of a list to check that the class fits. A new stored class has to be entered in
    // TAPClasses, or its id will not be known here.
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& strm) override;
};

// The block "ANLAEG2NQ" of a customer file, when the validator admits its header; nullptr
// when the file has no such block or the header is refused. The validator stays the
// caller's. Errors of the store (not found, in use, damage) raise.
std::unique_ptr<TAPData2NqObj> ReadData2NqBlock(const std::string& fileName,
                                                TPrvdBlockHeaderValidatorObj* validator);
// Writes the block under a header of version 420, replacing a stored block whatever its
// version, appending one when there is none; a missing file is created. Every other block
// of the file stays as it was.
bool WriteData2NqBlock(const std::string& fileName, const std::string& descStr,
                       const std::string& wrProgId, std::int32_t wrProgVersion,
                       TAPData2NqObj& block);

// The four classes built on TFielded are named here. TAPBasisObj is absent because it derives
// directly from TPrvdBaseObj and has no Fields.
LYRO_FIELDED_EXTERN(TAPAktieObj);
LYRO_FIELDED_EXTERN(TAPObligationObj);
LYRO_FIELDED_EXTERN(TAPInvBevisObj);
LYRO_FIELDED_EXTERN(TAPData2NqObj);

}  // namespace lyro
