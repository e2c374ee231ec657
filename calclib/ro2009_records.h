/*
 * Fixes the byte layout of the values that pass between the program and the calculation library,
 * so that both sides can use the same memory without converting it. Text arrays, a date and a pair
 * of amounts are the building blocks; the records for papers, movements, limits, sales and results
 * are made from them. The structs must stay between the pack push and pop, since one declared
 * outside could get padding. The size table and the name table run in parallel, so a differing
 * slot can be reported by its type name. The asserts stop the build when a field is added, dropped
 * or resized and the expected numbers are not changed with it.
 */
#pragma once
// The records that cross between the program and the calculation library RO2009.
//
// Both sides build from this one header. Every record is packed: no field is aligned and a
// field starts at the byte after the previous one. Integers are little-endian and signed,
// doubles are IEEE 754. A text field of n bytes holds at most n - 1 Windows-1252 characters
// followed by a zero byte. Sizes and offsets are fixed by the static_asserts at the end.
//
// Packed fields must be read and written by value (no references or pointers to a field).
#include <cstddef>
#include <cstdint>

namespace lyro {

using SmallIntShort = std::int16_t;  // flags and kinds
using DoubleDouble = double;         // amounts
using IntegerInt = std::int32_t;     // counts, years and indexes

using TIsin = char[13];            // paper code (ISIN), 12 characters and terminator
using TValutaAr = char[4];         // currency code, 3 characters and terminator
using TNavn = char[31];            // paper name, 30 characters and terminator
using TTekst = char[101];          // text, 100 characters and terminator
using TSeNrRegNr = char[9];        // registration number, 8 characters and terminator
using TKontoNrDepotNr = char[16];  // account or deposit number, 15 characters and terminator

#pragma pack(push, 1)

// A date as 8 digits DDMMYYYY and a zero byte. "01011900" is the empty date of the library's
// own records; an empty text (first byte zero) also means no date.
struct TDato {
    // 31 December 2009 is stored as "31122009" plus the zero byte. Because the day comes first,
    // comparing two texts does not give their order in time: "01012010" sorts before "31122009"
    // although it is the later date. Rearrange to year, month, day before comparing.
    char Tekst[9];
};

// Being packed, the type has an alignment of 1, so a reference to a whole pair, as
// XMLAddPersonDouble takes, is valid wherever the pair lies in a record. A double reference to P1
// or P2 alone would assume an alignment that the packed layout does not promise.
struct TPersonDouble {
    double P1;
    double P2;
};

struct TDekCheckSizeof {
    // The slots follow the order of kRecordSizes and kRecordNames. Slot 0 describes this record
    // itself: 40 slots of 4 bytes give 160. A 41st slot would change this size too, so the array,
    // both tables and the assert have to move together, on both sides of the interface.
    std::int32_t Size[40];
};

// ---- Papers in --------------------------------------------------------------------------

struct TDekSimulation {
    double KursSalg;
    double OnsketAvance;
    // The 9-byte date puts the two intervals after it on odd offsets, 25 and 33. That is why a
    // double in these records has to be copied out by value and not reached through a pointer.
    TDato SimDato;
    double KursInterval;
    double NominelInterval;
};

struct TDekSkatLinie {
    double AI;
    double KI;
    double PI;
};

struct TDekSkat {
    // An array of two lines without a count, so both are part of the record whether they are used
    // or not. Clear the unused one before a transfer, or it carries whatever the memory held.
    TDekSkatLinie Linie[2];
};

// The master data of one share. Its movements, annual statements and modified prices travel in
// records that carry no paper code, so the index i given to their transfer functions is the sole
// link back to this record. If the papers are renumbered between the calls, the details land on
// another paper.
struct TDekAktieRec {
    TIsin AktFond;
    TNavn Navn;
    std::int16_t BorsNot;
    std::int16_t HovedAkt;
    TDato OvDato;
    double OvKurs;
    std::int32_t OvGraense;
    std::int32_t NBev;
    std::int32_t NAarl;
    double Kurs19930519;
    // The numbered doubles and flags are not one unbroken run each. AktDbl1 to AktDbl6 stand here,
    // AktDbl7 follows AktFlag9, and AktFlag10 comes after AltKurs. Code that steps through them as
    // if they were arrays would run into neighbouring fields.
    double AktDbl1;
    double AktDbl2;
    double AktDbl3;
    double AktDbl4;
    double AktDbl5;
    double AktDbl6;
    std::int16_t AktFlag1;
    std::int16_t AktFlag2;
    std::int16_t AktFlag3;
    std::int16_t AktFlag4;
    std::int16_t AktFlag5;
    std::int16_t AktFlag6;
    std::int16_t AktFlag7;
    std::int16_t AktFlag8;
    std::int16_t AktFlag9;
    double AktDbl7;
    std::int16_t Kurs1993Fravalgt;
    std::int16_t AltKursValgt;
    double AltKurs;
    std::int16_t AktFlag10;
    std::int16_t AktFlag11;
    std::int16_t AktFlag12;
    std::int16_t AktFlag13;
    // Princip is one 32-bit value for the paper, while BeregningsPrincipP1 and BeregningsPrincipP2
    // further down are 16-bit and come in a pair. Copying between them changes the width, so
    // assign by value and never by raw bytes.
    std::int32_t Princip;
    std::int32_t IndkAar;
    std::int32_t FraAar;
    std::int32_t TilAar;
    TDekSimulation Simulation;
    // Two TDekSkat of two lines with three doubles each, 2 * 2 * 3 * 8 = 96 bytes.
    // ASkat[1].Linie[1].KI therefore lies at 236 + 48 + 24 + 8 = 316 in the share record.
    TDekSkat ASkat[2];
    std::int16_t DanskDepot;
    std::int16_t InvBevis;
    std::int16_t BeregningsPrincipP1;
    std::int16_t BeregningsPrincipP2;
    std::int32_t IndkomstAarP1;
    std::int32_t IndkomstAarP2;
    TDato FraDato;
    TDato TilDato;
    std::int32_t AntalModifKurser;
};

// Holds much the same kind of data as the share record but in another order, so no part beyond the
// code and the name can be copied as a block. FraAar, TilAar, IndkAar and Princip stand in that
// order here, whereas the share record has Princip, IndkAar, FraAar and TilAar.
struct TDekObligationRec {
    TIsin FondsKode;
    TNavn Navn;
    double RenteSats;
    std::int32_t Tilskriv;
    TDato Termin;
    std::int32_t NBev;
    std::int32_t NAarl;
    std::int16_t MindstRente;
    std::int16_t LaanMidler;
    std::int16_t VedlNaering;
    std::int16_t BorsNoteret;
    std::int16_t InvBevis;
    // The three prices K311297, K160692 and K311290 are not adjacent as a group: the 16-bit
    // BenytKurs sits between the first and the second. Set them by name.
    double K311297;
    std::int16_t BenytKurs;
    double K160692;
    double K311290;
    std::int32_t FraAar;
    std::int32_t TilAar;
    std::int32_t IndkAar;
    std::int32_t Princip;
    TDekSkat OSkat[2];
    std::int16_t VPRegistreret;
    std::int16_t BeregningsPrincipP1;
    std::int16_t BeregningsPrincipP2;
    std::int32_t IndkomstAarP1;
    std::int32_t IndkomstAarP2;
    TDato FraDato;
    TDato TilDato;
    std::int32_t AntalModifKurser;
};

// A modified year-end price (17 bytes, no slot in the size table).
struct TDekModificeretKurs {
    // With no slot in the size table, this layout cannot be compared through _RecordSize at run
    // time. The asserts on its size and offsets are what guards it, and they cover just the side
    // being compiled.
    TDato Dato;
    double Kurs;
};

// ---- Movements in -----------------------------------------------------------------------

struct TDekBevagelseAktieRec {
    // Starts with the quantity, while the bond movement starts with the currency: Valuta is at 8
    // here and at 0 there. The two types also have different lengths, 65 and 78 bytes, so an array
    // of one must not be read as the other.
    double AntStyk;
    TValutaAr Valuta;
    double AktValKurs;
    double AktStkStr;
    TDato AktDato;
    std::int32_t Kl;
    double AktKurs;
    double AktOmk;
    std::int16_t AktType;
    std::int16_t AktHoved;
    std::int32_t Person;
};

// Carries two dates, Dato at 20 and ValoerDato at 65. Both need a valid text or an empty one,
// since an uninitialised array has no guaranteed zero byte at its end.
struct TDekBevagelseOblRec {
    TValutaAr Valuta;
    double ValKurs;
    double NomBelob;
    TDato Dato;
    std::int32_t Kl;
    double Kurs;
    double Indeks;
    double TransOmk;
    double HandelsRt;
    TDato ValoerDato;
    std::int32_t Person;
};

// ---- Annual statements (in, and out after the library's annual pass) ---------------------

struct TDekAarligOplAktieRec {
    // The same type serves the transfer in and the read-back after the annual pass. Receiving into
    // the record that was sent overwrites the figures in it, so a caller that still needs its own
    // input must read back into a second record.
    TDato Dato;
    double Kurs;
    TValutaAr Valuta;
    double ValKursUdb;
    double UdbytteKI;
    double UdbytteAI;
    double UdbytteEjSkat;
    double UdbytteSkat;
    std::int32_t Ejer;
    double UdbytteKI25;
    double UdbytteAI25;
    double Udbytteskat25;
    double UdbytteEjSkat25;
    std::int32_t Aar;
    std::int16_t EjerskabOver5Pct;
};

// Not a shortened share statement: Person stands at 25, ahead of the currency, while the share
// record has Ejer at 61, behind its first block of amounts. Fields that share a name, such as
// Valuta and Indeks's neighbours, have to be mapped one by one.
struct TDekAarligOplOblRec {
    TDato Dato;
    double Kurs;
    double Rente;
    std::int32_t Person;
    TValutaAr Valuta;
    double ValKursUdb;
    double UdbytteKI;
    double UdbytteEjSk;
    double Indeks;
    double UdbytteKI25;
    double UdbytteSkat25;
    std::int32_t Aar;
};

// ---- Limits -----------------------------------------------------------------------------

struct TDekGraenseRec {
    // Neither this record nor its values store the indexes p, n and v under which they are
    // transferred. The caller has to keep them, because a record that has been read back does not
    // tell which position it came from.
    TIsin AktFond;
    std::int32_t NGrDato;
    std::int16_t AvanceIndgangsvrdiFaktisk;
};

// A date followed by three doubles, 9 + 3 * 8 = 33 bytes. It holds no paper code of its own; that
// stands in the TDekGraenseRec with the same p and n.
struct TDekGranseVardiRec {
    TDato GraenseDato;
    double GraenseKurs;
    double GraenseNom;
    double GraenseStkStr;
};

// ---- Sales ------------------------------------------------------------------------------

struct TDekCountSalgsLinier {
    // The request for a count. It has the same three search fields as TDekModtagSalgsLinier, but
    // that record has Index in second place, so SalgType is at 4 here and at 8 there. A cast from
    // one to the other would take the index for the sale type.
    std::int32_t Person;
    std::int32_t SalgType;  // 0 share, 1 bond
    TIsin ISINKode;
};

struct TDekModtagSalgsLinier {
    std::int32_t Person;
    // The one field that changes from call to call while the lines of a paper are fetched; the
    // other three stay as they were in the count request.
    std::int32_t Index;
    std::int32_t SalgType;
    TIsin ISINKode;
};

// A sale's summary line comes in the same type as its other lines and is told apart by Beskatning
// alone. Code that adds up amounts has to treat the value 20 separately, or a sale of 1000 listed
// in detail and again in the summary would count as 2000.
struct TDekSalgLinie {
    std::int32_t Beskatning;  // TSalgSkat / TSalgSkatObl; 20 on a sale's summary line
    double NomSalg;
    TDato Dato;
    double Kurs;
    double SalgsSum;
    double AnskfSum;
    double Nedslag;
    double Avance;
};

// ---- Results out ------------------------------------------------------------------------

struct TDekStatusAktieOutput {
    // Has the same three doubles as TDekStatusOblOutput below but is a type of its own, so passing
    // a share result to the bond function does not compile. Each of the two also has its own slot
    // in the size table, 21 and 33.
    double Nominel;
    double KursVaerdi;
    double AnskSum;
};

struct TDekStatusOblOutput {
    double Nominel;
    double KursVaerdi;
    double AnskSum;
};

// Three groups of doubles: four OvsNom, five OvsKurs and five Note, 14 * 8 = 112 bytes. The first
// group has no KursReg field, so the groups cannot be walked with one common stride.
struct TDekOvsKursOvsNomNoteOutput {
    double OvsNomPrimo;
    double OvsNomTilgang;
    double OvsNomAfgang;
    double OvsNomUltimo;
    double OvsKursPrimo;
    double OvsKursTilgang;
    double OvsKursAfgang;
    double OvsKursUltimo;
    double OvsKursKursReg;
    double NotePrimo;
    double NoteTilgang;
    double NoteAfgang;
    double NoteUltimo;
    double NoteKursReg;
};

// Four groups lie end to end: four Nominel doubles, ten Kurs, seven AnskGns and seven AnskLifo, 28
// in all. The last two groups run in parallel, so a figure in the one has its counterpart 7 * 8 =
// 56 bytes further on.
struct TDekTotalOvsOutput {
    double NominelPrimo;
    double NominelTilgang;
    double NominelAfgang;
    double NominelUltimo;
    double KursPrimo;
    double KursTilgang;
    double KursAfgang;
    double KursUltimo;
    double KursRegPrimo;
    double KursRegTilgang;
    double KursRegAfgang;
    double KursKursGns;
    double KursRealiseret;
    double KursUrealiseret;
    double AnskGnsPrimo;
    double AnskGnsTilgang;
    double AnskGnsAfgang;
    double AnskGnsUltimo;
    double AnskGnsGns;
    double AnskGnsRealiseret;
    double AnskGnsUrealiseret;
    double AnskLifoPrimo;
    double AnskLifoTilgang;
    double AnskLifoAfgang;
    double AnskLifoUltimo;
    double AnskLifoGnsKurs;
    double AnskLifoRealiseret;
    double AnskLifoUrealiseret;
};

struct TDekRegnskabNoteROOutput {
    double AnsPrimo;
    double AnsTilgang;
    double AnsAfgang;
    double AnsUltimo;
    // The date interrupts the run of doubles: four stand before it and twelve after it, so the
    // fields from VaerdiUnder3Aar on start at odd offsets.
    TDato AnskDato;
    double VaerdiUnder3Aar;
    double VaerdiOver3Aar;
    double OpsPrimo;
    double OpsTilgang;
    double OpsAfgang;
    double OpsUltimo;
    double NedsPrimo;
    double NedsTilgang;
    double NedsAfgang;
    double NedsUltimo;
    // Here Ultimo comes before Primo, the reverse of the groups above. Filling the two by position
    // instead of by name would exchange the closing and the opening value.
    double VaerdiUltimo;
    double VaerdiPrimo;
};

// Sets the length of the array below and with it the record's size, 20 * 24 = 480 bytes. Raising
// it on one side alone would let that side write past the other's record; the size assert forces a
// deliberate change.
constexpr int CMaxSimLinier = 20;

struct TDekSimAvanceLinie {
    double Interval;
    double Kurs;
    double Avance;
};

// Carries no count of the lines in use. Zero the record before the call if unused lines must be
// recognisable afterwards.
struct TDekSimAvanceOutput {
    TDekSimAvanceLinie Linie[CMaxSimLinier];
};

// ---- Tax figures out --------------------------------------------------------------------

struct TDekGenerelSkat {
    // Fourteen pairs without any other data, so pair number n starts at (n - 1) * 16. The tenth,
    // FeltD, is at 9 * 16 = 144. The call log leaves out some of the pairs, so a figure missing
    // there can still be present in the record.
    TPersonDouble FeltA;
    TPersonDouble Felt214;
    TPersonDouble Felt233;
    TPersonDouble Felt239;
    TPersonDouble Felt247;
    TPersonDouble FeltB;
    TPersonDouble Felt312;
    TPersonDouble FeltC;
    TPersonDouble Felt501;
    TPersonDouble FeltD;
    TPersonDouble Felt502;
    TPersonDouble Felt505;
    TPersonDouble Felt532;
    TPersonDouble Felt828;
};

// The call log writes the first five pairs, which leaves UdskriftA and UdskriftB unlogged; look at
// the record itself when checking those two.
struct TDekAktieAvanceUdskrift {
    TPersonDouble Felt502Udskrift;
    TPersonDouble Felt504Udskrift;
    TPersonDouble Felt312Udskrift;
    TPersonDouble Felt314Udskrift;
    TPersonDouble Felt828Udskrift;
    TPersonDouble UdskriftA;
    TPersonDouble UdskriftB;
};

// UdskriftC, the last pair, is the one that the call log does not write.
struct TDekObligationAvanceUdskrift {
    TPersonDouble Felt214Udskrift;
    TPersonDouble Felt239Udskrift;
    TPersonDouble UdskriftC;
};

// ---- Transfer records for the NQ program ------------------------------------------------

struct TDekAktRec {
    // The text of up to 100 characters has its zero byte within the 101, and AndelPerson1 follows
    // at once. A copy that fills all 101 bytes with characters would leave no end mark, and a
    // reader would run on into the double.
    TTekst Tekst;
    double AndelPerson1;
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    std::int16_t AktieType;
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    // Has no Primo partner, unlike the amounts around it. From here on the Primo fields are no
    // longer at an even distance from the first one, so pairs cannot be found by counting from
    // NomVaerdiPrimo.
    double KursUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    // This pair and the pair two lines down differ in a single letter, U or M, and have the same
    // type. An exchange would compile and keep all offsets, so check the letter when assigning
    // them.
    double UdbytteUIndeholdtSkatPrimo;
    double UdbytteUIndeholdtSkatUltimo;
    double UdbytteMIndeholdtSkatPrimo;
    double UdbytteMIndeholdtSkatUltimo;
    double SkatPlKursAvanceAIPrimo;
    double SkatPlKursAvanceAIUltimo;
    double FradBeretTabAIPrimo;
    double FradBeretTabAIUltimo;
    double SkatPlKursAvanceKIPrimo;
    double SkatPlKursAvanceKIUltimo;
    double FradBeretTabKIPrimo;
    double FradBeretTabKIUltimo;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    double UdbytteMIndeholdtSkat25Primo;
    double UdbytteMIndeholdtSkat25Ultimo;
    std::int16_t EjerOver5Pct;
};

struct TDekOblRec {
    TTekst Tekst;
    double AndelPerson1;
    // The kind stands before the registration number here, while the share and investment records
    // have theirs after FondsKode. SeNrRegNr is therefore at 111 instead of 109, though the
    // amounts begin at 149 in all three records.
    std::int16_t OblType;
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    double KursUltimo;
    double IndeksFaktorUltimo;
    double KursIndeksFaktorUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    double RenteIndtaegtPrimo;
    double RenteIndtaegtUltimo;
    double HandelsRenterPrimo;
    double HandelsRenterUltimo;
    double SkatPlKursAvancePrimo;
    double SkatPlKursAvanceUltimo;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    // These four closing amounts and OblType are passed in the record but not written to the call
    // log, so the log does not show the whole transfer.
    double AvanceKIPrimo;
    double AvanceKIUltimo;
    double AvancePIPrimo;
    double AvancePIUltimo;
};

// Matches TDekAktRec field for field up to KursVaerdiUltimo and AnskafSumUltimo, then goes its own
// way with the Udlodning fields. The common start is no reason to cast: the lengths are 545 and
// 431 bytes.
struct TDekInvRec {
    TTekst Tekst;
    double AndelPerson1;
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    std::int16_t InvType;
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    double KursUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    double UdlodningAIPrimo;
    double UdlodningAIUltimo;
    double UdlodningAIudenSkatPrimo;
    double UdlodningAIudenSkatUltimo;
    double UdlodningKIPrimo;
    double UdlodningKIUltimo;
    double UdlodningKIudenSkatPrimo;
    double UdlodningKIudenSkatUltimo;
    double UdlodningEjBeskatPrimo;
    double UdlodningEjBeskatUltimo;
    double UdlodningMIndeholdtSkatPrimo;
    double UdlodningMIndeholdtSkatUltimo;
    double SkatPlKursAvanceAIPrimo;
    double SkatPlKursAvanceAIUltimo;
    double FradBeretTabAIPrimo;
    double FradBeretTabAIUltimo;
    double SkatPlKursAvanceKIPrimo;
    double SkatPlKursAvanceKIUltimo;
    double FradBeretTabKIPrimo;
    double FradBeretTabKIUltimo;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    double UdlodningAI25Primo;
    double UdlodningAI25Ultimo;
    double UdlodningKI25Primo;
    double UdlodningKI25Ultimo;
    double UdlodningMIndeholdtSkat25Primo;
    double UdlodningMIndeholdtSkat25Ultimo;
    // Two 16-bit fields split the amounts: 47 doubles stand before them and the AvancePI pair
    // after them. A loop over the doubles has to stop here and start again 4 bytes later.
    std::int16_t InvesteringsType;
    std::int16_t IndberettetTilSKAT;
    double AvancePIPrimo;
    double AvancePIUltimo;
};

// Listed in the size table only; its inner layout is the library's own.
struct TDekExtraOplysningRec {
    // Kept as plain bytes so that slot 27 of the size table has a type to measure. Nothing in this
    // header gives the bytes a meaning, so they should be passed on untouched.
    char Data[102];
};

#pragma pack(pop)

// ---- The size table, in slot order ------------------------------------------------------

inline constexpr std::int32_t kRecordSizes[40] = {
    sizeof(TDekCheckSizeof),
    sizeof(SmallIntShort),
    sizeof(DoubleDouble),
    sizeof(IntegerInt),
    sizeof(TDato),
    sizeof(TPersonDouble),
    sizeof(TIsin),
    sizeof(TValutaAr),
    sizeof(TNavn),
    sizeof(TTekst),
    sizeof(TSeNrRegNr),
    sizeof(TKontoNrDepotNr),
    sizeof(TDekGenerelSkat),
    sizeof(TDekRegnskabNoteROOutput),
    sizeof(TDekInvRec),
    sizeof(TDekAktRec),
    sizeof(TDekOblRec),
    sizeof(TDekCountSalgsLinier),
    sizeof(TDekOvsKursOvsNomNoteOutput),
    sizeof(TDekSimAvanceLinie),
    sizeof(TDekSimAvanceOutput),
    sizeof(TDekStatusAktieOutput),
    sizeof(TDekTotalOvsOutput),
    sizeof(TDekGraenseRec),
    sizeof(TDekGranseVardiRec),
    sizeof(TDekAarligOplAktieRec),
    sizeof(TDekBevagelseAktieRec),
    sizeof(TDekExtraOplysningRec),
    sizeof(TDekSimulation),
    sizeof(TDekSkatLinie),
    sizeof(TDekSkat),
    sizeof(TDekAktieRec),
    sizeof(TDekAktieAvanceUdskrift),
    sizeof(TDekStatusOblOutput),
    sizeof(TDekModtagSalgsLinier),
    sizeof(TDekSalgLinie),
    sizeof(TDekAarligOplOblRec),
    sizeof(TDekBevagelseOblRec),
    sizeof(TDekObligationRec),
    sizeof(TDekObligationAvanceUdskrift),
};

// The type names of the size table, in slot order (for the record-size test and logs).
inline constexpr const char* kRecordNames[40] = {
    "TDekCheckSizeof",
    "SmallIntShort",
    "DoubleDouble",
    "IntegerInt",
    "TDato",
    "TPersonDouble",
    "TIsin",
    "TValutaAr",
    "TNavn",
    "TTekst",
    "TSeNrRegNr",
    "TKontoNrDepotNr",
    "TDekGenerelSkat",
    "TDekRegnskabNoteROOutput",
    "TDekInvRec",
    "TDekAktRec",
    "TDekOblRec",
    "TDekCountSalgsLinier",
    "TDekOvsKursOvsNomNoteOutput",
    "TDekSimAvanceLinie",
    "TDekSimAvanceOutput",
    "TDekStatusAktieOutput",
    "TDekTotalOvsOutput",
    "TDekGraenseRec",
    "TDekGranseVardiRec",
    "TDekAarligOplAktieRec",
    "TDekBevagelseAktieRec",
    "TDekExtraOplysningRec",
    "TDekSimulation",
    "TDekSkatLinie",
    "TDekSkat",
    "TDekAktieRec",
    "TDekAktieAvanceUdskrift",
    "TDekStatusOblOutput",
    "TDekModtagSalgsLinier",
    "TDekSalgLinie",
    "TDekAarligOplOblRec",
    "TDekBevagelseOblRec",
    "TDekObligationRec",
    "TDekObligationAvanceUdskrift",
};

// ---- Sizes ------------------------------------------------------------------------------

static_assert(sizeof(TDekCheckSizeof) == 160);
static_assert(sizeof(SmallIntShort) == 2);
static_assert(sizeof(DoubleDouble) == 8);
static_assert(sizeof(IntegerInt) == 4);
// Eight digits and the zero byte. An added separator or a wider date would shift the fields behind
// each embedded date.
static_assert(sizeof(TDato) == 9);
static_assert(sizeof(TPersonDouble) == 16);
static_assert(sizeof(TIsin) == 13);
static_assert(sizeof(TValutaAr) == 4);
static_assert(sizeof(TNavn) == 31);
static_assert(sizeof(TTekst) == 101);
static_assert(sizeof(TSeNrRegNr) == 9);
static_assert(sizeof(TKontoNrDepotNr) == 16);
// The same 224 bytes as TDekTotalOvsOutput, since 14 pairs and 28 single doubles take equal room.
// A size comparison cannot tell these two types apart; the type of the out pointer does that.
static_assert(sizeof(TDekGenerelSkat) == 224);
static_assert(sizeof(TDekRegnskabNoteROOutput) == 137);
static_assert(sizeof(TDekInvRec) == 545);
static_assert(sizeof(TDekAktRec) == 431);
static_assert(sizeof(TDekOblRec) == 413);
static_assert(sizeof(TDekCountSalgsLinier) == 21);
static_assert(sizeof(TDekOvsKursOvsNomNoteOutput) == 112);
static_assert(sizeof(TDekSimAvanceLinie) == 24);
static_assert(sizeof(TDekSimAvanceOutput) == 480);
static_assert(sizeof(TDekStatusAktieOutput) == 24);
static_assert(sizeof(TDekTotalOvsOutput) == 224);
static_assert(sizeof(TDekGraenseRec) == 19);
static_assert(sizeof(TDekGranseVardiRec) == 33);
static_assert(sizeof(TDekAarligOplAktieRec) == 103);
static_assert(sizeof(TDekBevagelseAktieRec) == 65);
static_assert(sizeof(TDekExtraOplysningRec) == 102);
static_assert(sizeof(TDekSimulation) == 41);
static_assert(sizeof(TDekSkatLinie) == 24);
static_assert(sizeof(TDekSkat) == 48);
static_assert(sizeof(TDekAktieRec) == 370);
// Seven pairs of 16 bytes, which again equals the 14 doubles of TDekOvsKursOvsNomNoteOutput. A
// matching number in the size table is thus no proof that the right slot was compared.
static_assert(sizeof(TDekAktieAvanceUdskrift) == 112);
static_assert(sizeof(TDekStatusOblOutput) == 24);
static_assert(sizeof(TDekModtagSalgsLinier) == 25);
static_assert(sizeof(TDekSalgLinie) == 61);
static_assert(sizeof(TDekAarligOplOblRec) == 85);
static_assert(sizeof(TDekBevagelseOblRec) == 78);
static_assert(sizeof(TDekObligationRec) == 257);
static_assert(sizeof(TDekObligationAvanceUdskrift) == 48);
static_assert(sizeof(TDekModificeretKurs) == 17);

// ---- Offsets ----------------------------------------------------------------------------

#define LYRO_RO2009_AT(T, field, off) static_assert(offsetof(T, field) == (off), #T "." #field)

// The expected offsets are written as numbers and not derived from the struct, so that an
// accidental change to the struct cannot change the expectation with it. A failing line names its
// record and field, for example "TDekAktieRec.AktFond".
LYRO_RO2009_AT(TDekAktieRec, AktFond, 0);
LYRO_RO2009_AT(TDekAktieRec, Navn, 13);
LYRO_RO2009_AT(TDekAktieRec, BorsNot, 44);
LYRO_RO2009_AT(TDekAktieRec, HovedAkt, 46);
LYRO_RO2009_AT(TDekAktieRec, OvDato, 48);
LYRO_RO2009_AT(TDekAktieRec, OvKurs, 57);
LYRO_RO2009_AT(TDekAktieRec, OvGraense, 65);
LYRO_RO2009_AT(TDekAktieRec, NBev, 69);
LYRO_RO2009_AT(TDekAktieRec, NAarl, 73);
LYRO_RO2009_AT(TDekAktieRec, Kurs19930519, 77);
// Stands for the whole run up to AktFlag1: six doubles take 48 bytes, and 85 + 48 = 133. The
// fields in between have no check of their own, so their order rests on the declaration.
LYRO_RO2009_AT(TDekAktieRec, AktDbl1, 85);
LYRO_RO2009_AT(TDekAktieRec, AktFlag1, 133);
LYRO_RO2009_AT(TDekAktieRec, AktDbl7, 151);
LYRO_RO2009_AT(TDekAktieRec, Kurs1993Fravalgt, 159);
LYRO_RO2009_AT(TDekAktieRec, AltKursValgt, 161);
LYRO_RO2009_AT(TDekAktieRec, AltKurs, 163);
// AktFlag11 is not listed, but it must be at 173, since AktFlag10 is at 171 and AktFlag12 at 175.
LYRO_RO2009_AT(TDekAktieRec, AktFlag10, 171);
LYRO_RO2009_AT(TDekAktieRec, AktFlag12, 175);
LYRO_RO2009_AT(TDekAktieRec, AktFlag13, 177);
LYRO_RO2009_AT(TDekAktieRec, Princip, 179);
LYRO_RO2009_AT(TDekAktieRec, IndkAar, 183);
LYRO_RO2009_AT(TDekAktieRec, FraAar, 187);
LYRO_RO2009_AT(TDekAktieRec, TilAar, 191);
// The nested record is 41 bytes long, so ASkat follows at 195 + 41 = 236. Offsets inside it add
// up: SimDato lies at 195 + 16 = 211 in the share record.
LYRO_RO2009_AT(TDekAktieRec, Simulation, 195);
LYRO_RO2009_AT(TDekAktieRec, ASkat, 236);
LYRO_RO2009_AT(TDekAktieRec, DanskDepot, 332);
LYRO_RO2009_AT(TDekAktieRec, InvBevis, 334);
LYRO_RO2009_AT(TDekAktieRec, BeregningsPrincipP1, 336);
LYRO_RO2009_AT(TDekAktieRec, BeregningsPrincipP2, 338);
LYRO_RO2009_AT(TDekAktieRec, IndkomstAarP1, 340);
LYRO_RO2009_AT(TDekAktieRec, IndkomstAarP2, 344);
LYRO_RO2009_AT(TDekAktieRec, FraDato, 348);
LYRO_RO2009_AT(TDekAktieRec, TilDato, 357);
// The last field, and 366 + 4 = 370 is the full size, which confirms that no padding follows it.
LYRO_RO2009_AT(TDekAktieRec, AntalModifKurser, 366);

LYRO_RO2009_AT(TDekSimulation, KursSalg, 0);
LYRO_RO2009_AT(TDekSimulation, OnsketAvance, 8);
LYRO_RO2009_AT(TDekSimulation, SimDato, 16);
LYRO_RO2009_AT(TDekSimulation, KursInterval, 25);
LYRO_RO2009_AT(TDekSimulation, NominelInterval, 33);

LYRO_RO2009_AT(TDekSkatLinie, AI, 0);
LYRO_RO2009_AT(TDekSkatLinie, KI, 8);
LYRO_RO2009_AT(TDekSkatLinie, PI, 16);

LYRO_RO2009_AT(TDekObligationRec, FondsKode, 0);
LYRO_RO2009_AT(TDekObligationRec, Navn, 13);
LYRO_RO2009_AT(TDekObligationRec, RenteSats, 44);
LYRO_RO2009_AT(TDekObligationRec, Tilskriv, 52);
LYRO_RO2009_AT(TDekObligationRec, Termin, 56);
LYRO_RO2009_AT(TDekObligationRec, NBev, 65);
LYRO_RO2009_AT(TDekObligationRec, NAarl, 69);
LYRO_RO2009_AT(TDekObligationRec, MindstRente, 73);
LYRO_RO2009_AT(TDekObligationRec, LaanMidler, 75);
LYRO_RO2009_AT(TDekObligationRec, VedlNaering, 77);
LYRO_RO2009_AT(TDekObligationRec, BorsNoteret, 79);
LYRO_RO2009_AT(TDekObligationRec, InvBevis, 81);
LYRO_RO2009_AT(TDekObligationRec, K311297, 83);
LYRO_RO2009_AT(TDekObligationRec, BenytKurs, 91);
LYRO_RO2009_AT(TDekObligationRec, K160692, 93);
LYRO_RO2009_AT(TDekObligationRec, K311290, 101);
LYRO_RO2009_AT(TDekObligationRec, FraAar, 109);
LYRO_RO2009_AT(TDekObligationRec, TilAar, 113);
LYRO_RO2009_AT(TDekObligationRec, IndkAar, 117);
LYRO_RO2009_AT(TDekObligationRec, Princip, 121);
// The same 96-byte block as ASkat in the share record, ending at 125 + 96 = 221, where
// VPRegistreret begins.
LYRO_RO2009_AT(TDekObligationRec, OSkat, 125);
LYRO_RO2009_AT(TDekObligationRec, VPRegistreret, 221);
LYRO_RO2009_AT(TDekObligationRec, BeregningsPrincipP1, 223);
LYRO_RO2009_AT(TDekObligationRec, BeregningsPrincipP2, 225);
LYRO_RO2009_AT(TDekObligationRec, IndkomstAarP1, 227);
LYRO_RO2009_AT(TDekObligationRec, IndkomstAarP2, 231);
LYRO_RO2009_AT(TDekObligationRec, FraDato, 235);
LYRO_RO2009_AT(TDekObligationRec, TilDato, 244);
LYRO_RO2009_AT(TDekObligationRec, AntalModifKurser, 253);

LYRO_RO2009_AT(TDekModificeretKurs, Dato, 0);
LYRO_RO2009_AT(TDekModificeretKurs, Kurs, 9);

LYRO_RO2009_AT(TDekBevagelseAktieRec, AntStyk, 0);
LYRO_RO2009_AT(TDekBevagelseAktieRec, Valuta, 8);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktValKurs, 12);
// The 4-byte currency between two doubles moves AktStkStr to 20 and the date to 28; the date then
// makes the later offsets odd.
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktStkStr, 20);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktDato, 28);
LYRO_RO2009_AT(TDekBevagelseAktieRec, Kl, 37);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktKurs, 41);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktOmk, 49);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktType, 57);
LYRO_RO2009_AT(TDekBevagelseAktieRec, AktHoved, 59);
LYRO_RO2009_AT(TDekBevagelseAktieRec, Person, 61);

LYRO_RO2009_AT(TDekBevagelseOblRec, Valuta, 0);
LYRO_RO2009_AT(TDekBevagelseOblRec, ValKurs, 4);
LYRO_RO2009_AT(TDekBevagelseOblRec, NomBelob, 12);
LYRO_RO2009_AT(TDekBevagelseOblRec, Dato, 20);
LYRO_RO2009_AT(TDekBevagelseOblRec, Kl, 29);
LYRO_RO2009_AT(TDekBevagelseOblRec, Kurs, 33);
LYRO_RO2009_AT(TDekBevagelseOblRec, Indeks, 41);
LYRO_RO2009_AT(TDekBevagelseOblRec, TransOmk, 49);
LYRO_RO2009_AT(TDekBevagelseOblRec, HandelsRt, 57);
// The second date ends at 65 + 9 = 74, directly where Person starts, and 74 + 4 gives the record's
// 78 bytes.
LYRO_RO2009_AT(TDekBevagelseOblRec, ValoerDato, 65);
LYRO_RO2009_AT(TDekBevagelseOblRec, Person, 74);

LYRO_RO2009_AT(TDekAarligOplAktieRec, Dato, 0);
LYRO_RO2009_AT(TDekAarligOplAktieRec, Kurs, 9);
LYRO_RO2009_AT(TDekAarligOplAktieRec, Valuta, 17);
LYRO_RO2009_AT(TDekAarligOplAktieRec, ValKursUdb, 21);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteKI, 29);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteAI, 37);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteEjSkat, 45);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteSkat, 53);
LYRO_RO2009_AT(TDekAarligOplAktieRec, Ejer, 61);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteKI25, 65);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteAI25, 73);
LYRO_RO2009_AT(TDekAarligOplAktieRec, Udbytteskat25, 81);
LYRO_RO2009_AT(TDekAarligOplAktieRec, UdbytteEjSkat25, 89);
// The four amounts with 25 in their names fill 65 to 97, so Aar starts at 65 + 4 * 8 = 97.
LYRO_RO2009_AT(TDekAarligOplAktieRec, Aar, 97);
LYRO_RO2009_AT(TDekAarligOplAktieRec, EjerskabOver5Pct, 101);

LYRO_RO2009_AT(TDekAarligOplOblRec, Dato, 0);
LYRO_RO2009_AT(TDekAarligOplOblRec, Kurs, 9);
LYRO_RO2009_AT(TDekAarligOplOblRec, Rente, 17);
LYRO_RO2009_AT(TDekAarligOplOblRec, Person, 25);
LYRO_RO2009_AT(TDekAarligOplOblRec, Valuta, 29);
LYRO_RO2009_AT(TDekAarligOplOblRec, ValKursUdb, 33);
LYRO_RO2009_AT(TDekAarligOplOblRec, UdbytteKI, 41);
LYRO_RO2009_AT(TDekAarligOplOblRec, UdbytteEjSk, 49);
LYRO_RO2009_AT(TDekAarligOplOblRec, Indeks, 57);
LYRO_RO2009_AT(TDekAarligOplOblRec, UdbytteKI25, 65);
LYRO_RO2009_AT(TDekAarligOplOblRec, UdbytteSkat25, 73);
LYRO_RO2009_AT(TDekAarligOplOblRec, Aar, 81);

LYRO_RO2009_AT(TDekGraenseRec, AktFond, 0);
LYRO_RO2009_AT(TDekGraenseRec, NGrDato, 13);
LYRO_RO2009_AT(TDekGraenseRec, AvanceIndgangsvrdiFaktisk, 17);

LYRO_RO2009_AT(TDekGranseVardiRec, GraenseDato, 0);
LYRO_RO2009_AT(TDekGranseVardiRec, GraenseKurs, 9);
LYRO_RO2009_AT(TDekGranseVardiRec, GraenseNom, 17);
LYRO_RO2009_AT(TDekGranseVardiRec, GraenseStkStr, 25);

LYRO_RO2009_AT(TDekCountSalgsLinier, Person, 0);
LYRO_RO2009_AT(TDekCountSalgsLinier, SalgType, 4);
LYRO_RO2009_AT(TDekCountSalgsLinier, ISINKode, 8);

LYRO_RO2009_AT(TDekModtagSalgsLinier, Person, 0);
LYRO_RO2009_AT(TDekModtagSalgsLinier, Index, 4);
LYRO_RO2009_AT(TDekModtagSalgsLinier, SalgType, 8);
LYRO_RO2009_AT(TDekModtagSalgsLinier, ISINKode, 12);

LYRO_RO2009_AT(TDekSalgLinie, Beskatning, 0);
LYRO_RO2009_AT(TDekSalgLinie, NomSalg, 4);
LYRO_RO2009_AT(TDekSalgLinie, Dato, 12);
// The date at 12 takes 9 bytes, so the five closing doubles start at 21 and end at 21 + 5 * 8 =
// 61, the size of the record.
LYRO_RO2009_AT(TDekSalgLinie, Kurs, 21);
LYRO_RO2009_AT(TDekSalgLinie, SalgsSum, 29);
LYRO_RO2009_AT(TDekSalgLinie, AnskfSum, 37);
LYRO_RO2009_AT(TDekSalgLinie, Nedslag, 45);
LYRO_RO2009_AT(TDekSalgLinie, Avance, 53);

// The first field needs no line, as it is at 0 by the rules of the language. The same holds for
// the other short lists below that begin with a later field.
LYRO_RO2009_AT(TDekStatusAktieOutput, KursVaerdi, 8);
LYRO_RO2009_AT(TDekStatusAktieOutput, AnskSum, 16);
LYRO_RO2009_AT(TDekStatusOblOutput, KursVaerdi, 8);
LYRO_RO2009_AT(TDekStatusOblOutput, AnskSum, 16);

// One check at each group border is enough to catch a double moved from one group to another: 4 *
// 8 = 32, and 32 + 5 * 8 = 72.
LYRO_RO2009_AT(TDekOvsKursOvsNomNoteOutput, OvsKursPrimo, 32);
LYRO_RO2009_AT(TDekOvsKursOvsNomNoteOutput, NotePrimo, 72);
LYRO_RO2009_AT(TDekOvsKursOvsNomNoteOutput, NoteKursReg, 104);

LYRO_RO2009_AT(TDekTotalOvsOutput, KursPrimo, 32);
LYRO_RO2009_AT(TDekTotalOvsOutput, AnskGnsPrimo, 112);
LYRO_RO2009_AT(TDekTotalOvsOutput, AnskLifoPrimo, 168);
LYRO_RO2009_AT(TDekTotalOvsOutput, AnskLifoUrealiseret, 216);

LYRO_RO2009_AT(TDekRegnskabNoteROOutput, AnsPrimo, 0);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, AnsTilgang, 8);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, AnsAfgang, 16);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, AnsUltimo, 24);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, AnskDato, 32);
// 41 is the 32 bytes of the first four amounts plus the 9 of the date. With natural alignment it
// would be 48, so this line also fails if the packing is lost.
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, VaerdiUnder3Aar, 41);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, VaerdiOver3Aar, 49);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, OpsPrimo, 57);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, OpsTilgang, 65);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, OpsAfgang, 73);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, OpsUltimo, 81);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, NedsPrimo, 89);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, NedsTilgang, 97);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, NedsAfgang, 105);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, NedsUltimo, 113);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, VaerdiUltimo, 121);
LYRO_RO2009_AT(TDekRegnskabNoteROOutput, VaerdiPrimo, 129);

LYRO_RO2009_AT(TDekSimAvanceLinie, Kurs, 8);
LYRO_RO2009_AT(TDekSimAvanceLinie, Avance, 16);

// Each line is 16 more than the one before, so a pair inserted in the middle makes all the lines
// after it fail and points to the place of the change.
LYRO_RO2009_AT(TDekGenerelSkat, FeltA, 0);
LYRO_RO2009_AT(TDekGenerelSkat, Felt214, 16);
LYRO_RO2009_AT(TDekGenerelSkat, Felt233, 32);
LYRO_RO2009_AT(TDekGenerelSkat, Felt239, 48);
LYRO_RO2009_AT(TDekGenerelSkat, Felt247, 64);
LYRO_RO2009_AT(TDekGenerelSkat, FeltB, 80);
LYRO_RO2009_AT(TDekGenerelSkat, Felt312, 96);
LYRO_RO2009_AT(TDekGenerelSkat, FeltC, 112);
LYRO_RO2009_AT(TDekGenerelSkat, Felt501, 128);
LYRO_RO2009_AT(TDekGenerelSkat, FeltD, 144);
LYRO_RO2009_AT(TDekGenerelSkat, Felt502, 160);
LYRO_RO2009_AT(TDekGenerelSkat, Felt505, 176);
LYRO_RO2009_AT(TDekGenerelSkat, Felt532, 192);
LYRO_RO2009_AT(TDekGenerelSkat, Felt828, 208);

LYRO_RO2009_AT(TDekAktieAvanceUdskrift, Felt502Udskrift, 0);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, Felt504Udskrift, 16);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, Felt312Udskrift, 32);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, Felt314Udskrift, 48);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, Felt828Udskrift, 64);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, UdskriftA, 80);
LYRO_RO2009_AT(TDekAktieAvanceUdskrift, UdskriftB, 96);

LYRO_RO2009_AT(TDekObligationAvanceUdskrift, Felt214Udskrift, 0);
LYRO_RO2009_AT(TDekObligationAvanceUdskrift, Felt239Udskrift, 16);
LYRO_RO2009_AT(TDekObligationAvanceUdskrift, UdskriftC, 32);

LYRO_RO2009_AT(TDekAktRec, Tekst, 0);
LYRO_RO2009_AT(TDekAktRec, AndelPerson1, 101);
LYRO_RO2009_AT(TDekAktRec, SeNrRegNr, 109);
LYRO_RO2009_AT(TDekAktRec, KontoNrDepotNr, 118);
LYRO_RO2009_AT(TDekAktRec, FondsKode, 134);
LYRO_RO2009_AT(TDekAktRec, AktieType, 147);
LYRO_RO2009_AT(TDekAktRec, NomVaerdiPrimo, 149);
// Together with NomVaerdiPrimo this brackets 35 doubles: 149 + 34 * 8 = 421. Adding or removing
// one in between fails here, but exchanging two of them does not.
LYRO_RO2009_AT(TDekAktRec, UdbytteMIndeholdtSkat25Ultimo, 421);
LYRO_RO2009_AT(TDekAktRec, EjerOver5Pct, 429);

LYRO_RO2009_AT(TDekOblRec, Tekst, 0);
LYRO_RO2009_AT(TDekOblRec, AndelPerson1, 101);
LYRO_RO2009_AT(TDekOblRec, OblType, 109);
LYRO_RO2009_AT(TDekOblRec, SeNrRegNr, 111);
LYRO_RO2009_AT(TDekOblRec, KontoNrDepotNr, 120);
LYRO_RO2009_AT(TDekOblRec, FondsKode, 136);
LYRO_RO2009_AT(TDekOblRec, NomVaerdiPrimo, 149);
// The 29th double, 149 + 28 * 8 = 373. It marks the end of the part that the call log writes; the
// four Avance amounts follow from 381.
LYRO_RO2009_AT(TDekOblRec, KursReguVedrUltimoBehold, 373);
LYRO_RO2009_AT(TDekOblRec, AvanceKIPrimo, 381);
LYRO_RO2009_AT(TDekOblRec, AvanceKIUltimo, 389);
LYRO_RO2009_AT(TDekOblRec, AvancePIPrimo, 397);
LYRO_RO2009_AT(TDekOblRec, AvancePIUltimo, 405);

LYRO_RO2009_AT(TDekInvRec, Tekst, 0);
LYRO_RO2009_AT(TDekInvRec, AndelPerson1, 101);
LYRO_RO2009_AT(TDekInvRec, SeNrRegNr, 109);
LYRO_RO2009_AT(TDekInvRec, KontoNrDepotNr, 118);
LYRO_RO2009_AT(TDekInvRec, FondsKode, 134);
LYRO_RO2009_AT(TDekInvRec, InvType, 147);
LYRO_RO2009_AT(TDekInvRec, NomVaerdiPrimo, 149);
LYRO_RO2009_AT(TDekInvRec, NomVaerdiUltimo, 157);
LYRO_RO2009_AT(TDekInvRec, KursUltimo, 165);
// The 47th double, 149 + 46 * 8 = 517, after which the two 16-bit fields take 525 and 527.
LYRO_RO2009_AT(TDekInvRec, UdlodningMIndeholdtSkat25Ultimo, 517);
LYRO_RO2009_AT(TDekInvRec, InvesteringsType, 525);
LYRO_RO2009_AT(TDekInvRec, IndberettetTilSKAT, 527);
LYRO_RO2009_AT(TDekInvRec, AvancePIPrimo, 529);
// The final double ends at 537 + 8 = 545. Fields added behind it would leave the offsets above as
// they are but still fail the size assert.
LYRO_RO2009_AT(TDekInvRec, AvancePIUltimo, 537);

#undef LYRO_RO2009_AT

}  // namespace lyro
