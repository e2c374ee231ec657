#pragma once
// The domain's one-byte enumerations with their Danish display texts, the converters between
// values and texts, and the routines that fill a list with the values a dialog offers.
//
// Every stored enumeration is one unsigned byte holding the value number. The value names
// (`rpKursvardi`) are the program's own and appear in the converters' error messages.
// Converters raise Exception for a value or text outside their table; none returns a default.
#include <cstdint>
#include <string>
#include <vector>

namespace lyro {

// The customer's valuation principle.
enum TKundeRgnSkPrincip : std::uint8_t {
    rpNoPrincip,
    rpKursvardi,
    rpAnskafSumGns,
    rpAnskafSumFifo,
    rpAnskafSumLifo
};
// The customer's taxation kind.
enum TBeskatning : std::uint8_t { bNoBeskatning, bPerson, bSelskab };
// The kind of a security.
enum TAnlagType : std::uint8_t { atNoType, atAktie, atObligation };
// Whether a share is listed.
enum TNoteringStat : std::uint8_t { nsNoNotering, nsNoteret, nsEjNoteret };
// Whether the owner is a main shareholder.
enum TAktionarStat : std::uint8_t { asNoStat, asHovedAktienar, asEjHovedAktionar };
// The kind of share of a share movement.
enum TAktieType : std::uint8_t {
    aktNoType,
    aktFondsAktie,
    aktTegningsRet,
    aktAktie,
    aktNaering,
    aktFondsTilkb,
    aktTegnTilkb,
    aktFondUdn,
    aktTegnUdn,
    aktVederlagsNaering
};
// The interest crediting period of a bond.
enum TTilskrivType : std::uint8_t { tsNoTilskriv, tsAarlig, tsHalvAar, tsKvartal, tsMaaned };
// The tax class of a share sale line.
enum TSalgSkat : std::uint8_t {
    ssAINot,
    ssAIUnot,
    ssKINot,
    ssDummy1,
    ssPINaering,
    ssDummy2,
    ssDummy3,
    ssDummy4,
    ssAIUnotOvg,
    ssDummy5,
    ssSkattefri,
    ssSelskab
};
// The tax class of a bond sale line.
enum TSalgSkatObl : std::uint8_t { ssoKapIndk, ssoSkattefri, ssoPersIndk, ssoSelskab };
// The owner of a movement or an annual record.
enum TPersonNavn : std::uint8_t { pPerson1, pPerson2 };
// A person selector: 0 person 1, 1 person 2 (callers counting for both pass 2 themselves).
using TUsePerson = std::uint8_t;
// The movement type. A bond sale is entered as "Salg/udtrækning" and stored as ptSalg.
enum TPostType : std::uint8_t {
    ptSalg,
    ptKob,
    ptNedskriv,
    ptOpskriv,
    ptTilbfNedskriv,
    ptTilbfOpskriv,
    ptAktiesplit,
    ptKreditnota,
    ptEkspro,
    ptDraen,
    ptKMaelk,
    ptSMaelk,
    ptPaalFrigorelse,
    ptBortFrigorelse,
    ptSkader,
    ptSubstand,
    ptSalgUdt
};

// Value to text: "%sToStr fejl: '%s' har ingen streng-repræsentation." for a value without
// text (and every value past the last), with the type word and the value's name.
std::string KundeRegnskabPrincipToStr(std::uint8_t value);
std::string BeskatningToStr(std::uint8_t value);
std::string AnlagTypeToStr(std::uint8_t value);
std::string NoteringStatToStr(std::uint8_t value);
std::string AktionarStatToStr(std::uint8_t value);
std::string AktieTypeToStr(std::uint8_t value);
std::string TilskrivTypeToStr(std::uint8_t value);
std::string SalgSkatToStr(std::uint8_t value);
std::string SalgSkatOblToStr(std::uint8_t value);
std::string PersonNavnToStr(std::uint8_t value);
std::string PostTypeToStr(std::uint8_t value);

// The low byte of the integer converted (256 gives "(ikke angivet)").
std::string NoteringStatIntToStr(std::int32_t value);
std::string AktionarStatIntToStr(std::int32_t value);
// "Ja" when not 0, else "Nej".
std::string JaNejToStr(std::uint8_t value);
// 1 when not 0, else 0.
std::int32_t ByteToBool(std::uint8_t value);
// 0 false, 1 true; any other value raises the "%sToStr fejl" message with "UsePerson" and the
// name of the TPostType value of that number.
bool UsePersonToBool(std::uint8_t value);
// 0 and 1 as they are; any other value raises as UsePersonToBool, with "PersonNavn".
std::int32_t PersonNavnToInt(std::uint8_t value);

// Text to value, exact and case-sensitive; "StrTo%s fejl: '%s' er ikke en lovlig %s." else.
TBeskatning StrToBeskatning(const std::string& text);
TAktieType StrToAktieType(const std::string& text);
TTilskrivType StrToTilskrivType(const std::string& text);
// "Salg" and "Salg/udtrækning" give ptSalg, the texts of values 1 to 15 their values;
// "%sToInt fejl: '%s' har ingen integer-repræsentation." else.
TPostType PostTypeToInt(const std::string& text);

// Each clears the list and adds the texts a dialog offers, in the dialog's order.
void FillBeskatningList(std::vector<std::string>& list);
void FillAktieTypeList(std::vector<std::string>& list);
void FillTilskrivTypeList(std::vector<std::string>& list);
void FillAktiePostTypeList(std::vector<std::string>& list);
void FillObligationPostTypeList(std::vector<std::string>& list);

}  // namespace lyro
