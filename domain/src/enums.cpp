/*
 * Translates enumeration values to the Danish texts shown to users and back again. Each
 * enumeration has a constant table indexed by the value itself, and small templates do the range
 * checks, the lookup and the error messages for all the tables. The public functions mostly just
 * pick a table, a range and the type name for the message. Values without a text and texts without
 * a value raise an exception. The Fill functions supply choice lists, whose order and selection
 * differ from the tables.
 */
#include "domain/enums.h"

#include <array>
#include <string_view>

#include "store/util/exception.h"

namespace lyro {
namespace {

// One value of an enumeration: its name and its text (nullptr: the value has no text).
struct EnumValue {
    // Used in error messages only, where there may be no text to show.
    const char* name;
    const char* text;
};

template <std::size_t N>
using EnumTable = std::array<EnumValue, N>;

// The position of a row is its value, so rows must stand in the order of the enumeration and none
// may be left out. Value 0 has no text here, and asking for it raises an exception.
constexpr EnumTable<5> kRgnSkPrincip{
    {{"rpNoPrincip", nullptr},
     {"rpKursvardi", "Kursværdi"},
     {"rpAnskafSumGns", "Anskaffelsessum efter gennemsnitsmetoden"},
     {"rpAnskafSumFifo", "Anskaffelsessum efter Fifo-metoden"},
     {"rpAnskafSumLifo", "Anskaffelsessum efter Lifo-metoden"}}};
constexpr EnumTable<3> kBeskatning{
    {{"bNoBeskatning", nullptr}, {"bPerson", "Person"}, {"bSelskab", "Selskab"}}};
constexpr EnumTable<3> kAnlagType{
    {{"atNoType", nullptr}, {"atAktie", "Aktie"}, {"atObligation", "Obligation"}}};
constexpr EnumTable<3> kNoteringStat{
    {{"nsNoNotering", "(ikke angivet)"}, {"nsNoteret", "Ja"}, {"nsEjNoteret", "Nej"}}};
constexpr EnumTable<3> kAktionarStat{
    {{"asNoStat", "(ikke angivet)"}, {"asHovedAktienar", "Ja"}, {"asEjHovedAktionar", "Nej"}}};
// Value 0 has an empty text, not a missing one: converting it gives an empty string without an
// exception, where a nullptr would raise one.
constexpr EnumTable<10> kAktieType{{{"aktNoType", ""},
                                    {"aktFondsAktie", "Fondsaktie, tildelt"},
                                    {"aktTegningsRet", "Tegningsret, tildelt"},
                                    {"aktAktie", "Aktie"},
                                    {"aktNaering", "Aktie, handelsnæring"},
                                    {"aktFondsTilkb", "Fondsaktie, tilkøbt"},
                                    {"aktTegnTilkb", "Tegningsret, tilkøbt"},
                                    {"aktFondUdn", "Fondsaktie, tildelt og udnyttet"},
                                    {"aktTegnUdn", "Tegningsret, tildelt og udnyttet"},
                                    {"aktVederlagsNaering", "Aktie, vederlagsnæring"}}};
constexpr EnumTable<5> kTilskrivType{{{"tsNoTilskriv", ""},
                                      {"tsAarlig", "Årlig"},
                                      {"tsHalvAar", "Halvårlig"},
                                      {"tsKvartal", "Kvartal"},
                                      {"tsMaaned", "Måned"}}};
// The dummy rows hold the places of unused values so that those after them keep their numbers; "AI
// - Unoteret, ovg." must stay at 8, for example.
constexpr EnumTable<12> kSalgSkat{{{"ssAINot", "AI - Noteret, alm."},
                                   {"ssAIUnot", "AI - Unoteret, alm."},
                                   {"ssKINot", "KI - Noteret, alm."},
                                   {"ssDummy1", nullptr},
                                   {"ssPINaering", "PI - Næringsaktier"},
                                   {"ssDummy2", nullptr},
                                   {"ssDummy3", nullptr},
                                   {"ssDummy4", nullptr},
                                   {"ssAIUnotOvg", "AI - Unoteret, ovg."},
                                   {"ssDummy5", nullptr},
                                   {"ssSkattefri", "Skattefri"},
                                   {"ssSelskab", "Selskabsindkomst"}}};
constexpr EnumTable<4> kSalgSkatObl{{{"ssoKapIndk", "Kapitalindkomst"},
                                     {"ssoSkattefri", "Skattefrit"},
                                     {"ssoPersIndk", "Personlig indkomst"},
                                     {"ssoSelskab", "Selskabsindkomst"}}};
constexpr EnumTable<2> kPersonNavn{{{"pPerson1", "Person 1"}, {"pPerson2", "Person 2"}}};
constexpr EnumTable<17> kPostType{{{"ptSalg", "Salg"},
                                   {"ptKob", "Køb"},
                                   {"ptNedskriv", "Nedskrivning"},
                                   {"ptOpskriv", "Opskrivning"},
                                   {"ptTilbfNedskriv", "Tilbageført nedskrivning"},
                                   {"ptTilbfOpskriv", "Tilbageført opskrivning"},
                                   {"ptAktiesplit", "Aktiesplit"},
                                   {"ptKreditnota", "Kreditnota"},
                                   {"ptEkspro", "Ekspropriation"},
                                   {"ptDraen", "Dræn/markvandingsanlæg"},
                                   {"ptKMaelk", "Køb af mælkekvoter"},
                                   {"ptSMaelk", "Salg af mælkekvoter"},
                                   {"ptPaalFrigorelse", "Pålign. frigørelsesafgift"},
                                   {"ptBortFrigorelse", "Bortfald frigørelsesafgift"},
                                   {"ptSkader", "Skader"},
                                   {"ptSubstand", "Substandsforbrug/værditab"},
                                   {"ptSalgUdt", "Salg/udtrækning"}}};

// A value past the last has no name of its own: its number stands in for it.
template <std::size_t N>
std::string ValueName(const EnumTable<N>& table, std::uint8_t value) {
    // The test comes before the lookup because the table does no range check of its own. In a
    // table of three, value 2 gives its name and value 3 gives "3".
    return value < N ? table[value].name : std::to_string(value);
}

[[noreturn]] void RaiseNoText(const char* typeWord, const std::string& valueName) {
    // For value 3 of SalgSkat the message reads "SalgSkatToStr fejl: 'ssDummy1' har ingen
    // streng-repræsentation."
    throw Exception(std::string(typeWord) + "ToStr fejl: '" + valueName +
                    "' har ingen streng-repræsentation.");
}

template <std::size_t N>
std::string ToStr(const EnumTable<N>& table, const char* typeWord, std::uint8_t value) {
    // The range is tested first, since the second half of the condition indexes the table.
    if (value >= N || table[value].text == nullptr) RaiseNoText(typeWord, ValueName(table, value));
    return table[value].text;
}

// The value whose text is exactly `text`, searched among values first..last; -1 when none.
template <std::size_t N>
int FindText(const EnumTable<N>& table, const std::string& text, std::size_t first,
             std::size_t last) {
    // Both ends are included. A row without text is skipped before the comparison, as a
    // std::string may not be compared with a null pointer. The match is exact, capitals and spaces
    // included.
    for (std::size_t i = first; i <= last && i < N; ++i)
        if (table[i].text != nullptr && text == table[i].text) return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
int StrTo(const EnumTable<N>& table, const std::string& text, std::size_t first, std::size_t last,
          const char* typeWord, const char* typeName) {
    // An empty text is refused without a search, because some tables do contain an empty text.
    // "Aktie" looked up in kAktieType from 1 to 9 gives 3; a text outside the given range is
    // refused even if the table has it.
    const int v = text.empty() ? -1 : FindText(table, text, first, last);
    if (v < 0)
        throw Exception(std::string("StrTo") + typeWord + " fejl: '" + text +
                        "' er ikke en lovlig " + typeName + ".");
    return v;
}

// Clears the list and adds the texts of the given values, in that order.
template <std::size_t N>
void Fill(std::vector<std::string>& list, const EnumTable<N>& table,
          std::initializer_list<std::uint8_t> values) {
    list.clear();
    // Neither the index nor the text is checked here, so the values listed by the callers must lie
    // within the table and have a text.
    for (std::uint8_t v : values) list.emplace_back(table[v].text);
}

}  // namespace

std::string KundeRegnskabPrincipToStr(std::uint8_t value) {
    return ToStr(kRgnSkPrincip, "KundeRegnskabPrincip", value);
}
std::string BeskatningToStr(std::uint8_t value) {
    return ToStr(kBeskatning, "Beskatning", value);
}
std::string AnlagTypeToStr(std::uint8_t value) {
    return ToStr(kAnlagType, "AnlagType", value);
}
std::string NoteringStatToStr(std::uint8_t value) {
    // Value 0 has a real text in this table, "(ikke angivet)", so an unset value can be shown
    // without an exception. The same holds for AktionarStat.
    return ToStr(kNoteringStat, "NoteringStat", value);
}
std::string AktionarStatToStr(std::uint8_t value) {
    return ToStr(kAktionarStat, "AktionarStat", value);
}
std::string AktieTypeToStr(std::uint8_t value) {
    return ToStr(kAktieType, "AktieType", value);
}
std::string TilskrivTypeToStr(std::uint8_t value) {
    return ToStr(kTilskrivType, "TilskrivType", value);
}
std::string SalgSkatToStr(std::uint8_t value) {
    return ToStr(kSalgSkat, "SalgSkat", value);
}
std::string SalgSkatOblToStr(std::uint8_t value) {
    return ToStr(kSalgSkatObl, "SalgSkatObl", value);
}
std::string PersonNavnToStr(std::uint8_t value) {
    return ToStr(kPersonNavn, "PersonNavn", value);
}
std::string PostTypeToStr(std::uint8_t value) {
    return ToStr(kPostType, "PostType", value);
}

std::string NoteringStatIntToStr(std::int32_t value) {
    // Only the low byte counts: 258 becomes 2 and gives "Nej", while -1 becomes 255 and raises an
    // exception.
    return NoteringStatToStr(static_cast<std::uint8_t>(value & 0xFF));
}
std::string AktionarStatIntToStr(std::int32_t value) {
    return AktionarStatToStr(static_cast<std::uint8_t>(value & 0xFF));
}

std::string JaNejToStr(std::uint8_t value) {
    // Every value but 0 counts as yes, so this conversion cannot fail.
    return value != 0 ? "Ja" : "Nej";
}
std::int32_t ByteToBool(std::uint8_t value) {
    return value != 0 ? 1 : 0;
}

bool UsePersonToBool(std::uint8_t value) {
    // Stricter than ByteToBool: 2 and above raise an exception instead of counting as true.
    if (value > 1) RaiseNoText("UsePerson", ValueName(kPostType, value));
    return value == 1;
}

std::int32_t PersonNavnToInt(std::uint8_t value) {
    if (value > 1) RaiseNoText("PersonNavn", ValueName(kPostType, value));
    return value;
}

TBeskatning StrToBeskatning(const std::string& text) {
    // The range starts at 1 to leave out the value that stands for no choice, so the result is
    // bPerson or bSelskab.
    return static_cast<TBeskatning>(StrTo(kBeskatning, text, 1, 2, "Beskatning", "TBeskatning"));
}
TAktieType StrToAktieType(const std::string& text) {
    // Accepts all nine texts after the empty one, also the two ending in "udnyttet" that
    // FillAktieTypeList does not offer.
    return static_cast<TAktieType>(StrTo(kAktieType, text, 1, 9, "AktieType", "TAktieType"));
}
TTilskrivType StrToTilskrivType(const std::string& text) {
    return static_cast<TTilskrivType>(
        StrTo(kTilskrivType, text, 1, 4, "TilskrivType", "TTilskrivType"));
}

TPostType PostTypeToInt(const std::string& text) {
    // "Salg/udtrækning" is another wording for a sale and becomes ptSalg, so the value ptSalgUdt
    // does not survive a trip through PostTypeToStr and back. The search below stops at
    // ptSubstand, one row before it.
    if (text == kPostType[ptSalgUdt].text) return ptSalg;
    const int v = text.empty() ? -1 : FindText(kPostType, text, ptSalg, ptSubstand);
    if (v < 0)
        throw Exception("PostTypeToInt fejl: '" + text + "' har ingen integer-repræsentation.");
    return static_cast<TPostType>(v);
}

void FillBeskatningList(std::vector<std::string>& list) {
    Fill(list, kBeskatning, {bPerson, bSelskab});
}
void FillAktieTypeList(std::vector<std::string>& list) {
    // The order here is the order of the list, with ordinary shares first, and not that of the
    // values.
    Fill(list, kAktieType,
         {aktAktie, aktNaering, aktVederlagsNaering, aktFondsAktie, aktFondsTilkb, aktTegningsRet,
          aktTegnTilkb});
}
void FillTilskrivTypeList(std::vector<std::string>& list) {
    Fill(list, kTilskrivType, {tsAarlig, tsHalvAar, tsKvartal});
}
void FillAktiePostTypeList(std::vector<std::string>& list) {
    // Purchase is put before sale, the reverse of their values.
    Fill(list, kPostType, {ptKob, ptSalg, ptAktiesplit});
}
void FillObligationPostTypeList(std::vector<std::string>& list) {
    // Offers "Salg/udtrækning" in place of "Salg"; PostTypeToInt reads either one as ptSalg.
    Fill(list, kPostType, {ptKob, ptSalgUdt});
}

}  // namespace lyro
