#pragma once
// The 1715-byte master-data record shared with the sibling programs. The program interprets
// the fields below and carries every other byte unchanged. Offsets address the record as held
// in memory (see ExchangeStamdataFields); texts are a length byte and Windows-1252 characters,
// the field reserving its full width; integers little-endian; word dates 65535 = none.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lyro {

constexpr std::size_t kStamdataRecSize = 1715;
using StamdataRec = std::array<std::uint8_t, kStamdataRecSize>;

namespace stamdata {
constexpr std::size_t KundeTekst = 0;        // 21: text, 20 characters
constexpr std::size_t Person1Cpr = 21;       // 4: packed CPR number
constexpr std::size_t Person1Navn = 25;      // 81: text, 80 characters
constexpr std::size_t Person2Cpr = 106;      // 4
constexpr std::size_t Person2Navn = 110;     // 81
constexpr std::size_t OprOpr = 191;          // 4: text, 3 characters
constexpr std::size_t OprDato = 195;         // 2: word date
constexpr std::size_t RetOpr = 197;          // 4: text, 3 characters
constexpr std::size_t RetDato = 201;         // 2: word date
constexpr std::size_t CivilKode = 203;       // 1: 1 married, 2 unmarried, 3 cohabiting
constexpr std::size_t GiftHeleAaret1 = 204;  // 1: 1 in a new record
constexpr std::size_t GiftHeleAaret0 = 205;  // 1: 0 in a new record
constexpr std::size_t KommuneIndex = 207;    // 2 x int16, per person
constexpr std::size_t AdresseLinje = 211;    // 2 groups x 4 lines x 81 bytes
constexpr std::size_t AdresseLinjeWidth = 81;
constexpr std::size_t AdresseGruppeWidth = 324;
constexpr std::size_t PostNr = 859;            // int32
constexpr std::size_t PostBy = 867;            // 51: text, 50 characters
constexpr std::size_t Telefon = 1071;          // 41: text, 40 characters
constexpr std::size_t IndkomstStart = 1233;    // 2 x word date, per person
constexpr std::size_t IndkomstSlut = 1237;     // 2 x word date, per person
constexpr std::size_t PeriodeStart = 1241;     // 4: word date in the low 16 bits
constexpr std::size_t PeriodeSlut = 1245;      // 4
constexpr std::size_t AutoSelect = 1272;       // 2: in memory; stored at 1640
constexpr std::size_t SelskabFlag = 1302;      // 1: 0 taxed as a person, 1 otherwise
constexpr std::size_t KommuneNr = 1629;        // 2 x int16: in memory; stored at 1636
constexpr std::size_t KommuneNrSat = 1633;     // 1
constexpr std::size_t KommuneNrAfledt = 1636;  // 2 x int16: in memory; stored at 1629
constexpr std::size_t Swapped1272 = 1640;      // 2: in memory; stored at 1272
constexpr std::size_t Cleared = 1688;          // 27 bytes zeroed by the index conversion
constexpr std::size_t ClearedLen = 27;

// Offsets of the stored form where it differs from the in-memory form.
constexpr std::size_t StoredKommuneNrAfledt = 1629;
constexpr std::size_t StoredKommuneNr = 1636;
}  // namespace stamdata

// Little-endian access by offset.
std::uint8_t RecByte(const StamdataRec& r, std::size_t at);
void SetRecByte(StamdataRec& r, std::size_t at, std::uint8_t v);
std::int16_t RecInt16(const StamdataRec& r, std::size_t at);
std::uint16_t RecWord(const StamdataRec& r, std::size_t at);
void SetRecInt16(StamdataRec& r, std::size_t at, std::int16_t v);
void SetRecWord(StamdataRec& r, std::size_t at, std::uint16_t v);
std::int32_t RecInt32(const StamdataRec& r, std::size_t at);
void SetRecInt32(StamdataRec& r, std::size_t at, std::int32_t v);

// A length-prefixed text field of `width` bytes (at most width - 1 characters), as UTF-8.
std::string RecText(const StamdataRec& r, std::size_t at, std::size_t width);
// Sets the field, cut to width - 1 Windows-1252 characters; bytes after the text stay as
// they were.
void SetRecText(StamdataRec& r, std::size_t at, std::size_t width, std::string_view utf8);

// Exchanges the stored and the in-memory form (its own inverse): the four bytes at 1629 with
// those at 1636, the bytes at 1272 and 1273 with those at 1640 and 1641.
void ExchangeStamdataFields(StamdataRec& r);

// The repairs made when a stored record is loaded (stored form): the municipality index
// conversion when it has not run yet, and the accounting-period dates.
void RepairStamdataOnLoad(StamdataRec& r);

// Value when its low 16 bits are a valid word date; otherwise the first six characters of
// Default ("dd.mm.") with the year of OtherDate, or Default itself.
std::uint32_t CheckPeriodeDato(std::uint32_t value, std::uint16_t otherDate,
                               std::string_view defaultDate);

}  // namespace lyro
