/*
 * Reads and writes typed values at byte offsets of the master-data record, swaps its two layouts
 * and repairs a loaded one. Integers pass through bounds-checked little-endian helpers, texts
 * through a length byte and a Windows-1252 conversion. The repairs turn municipality indexes into
 * numbers once, guarded by a flag byte in the record itself, and replace invalid period dates.
 * They use stored offsets and so must come before ExchangeStamdataFields.
 */
#include "store/prvd/stamdatarec.h"

#include <algorithm>
#include <utility>

#include "store/prvd/kommune.h"
#include "store/util/codec.h"
#include "store/util/edition.h"
#include "store/util/lebytes.h"
#include "store/util/worddate.h"

namespace lyro {
namespace {

bool ValidWordDate(WordDate w) {
    if (w == kNoWordDate) return false;
    int d = 0, m = 0, y = 0;
    WordDateToDMY(w, d, m, y);
    return ValidDMY(d, m, y);
}

}  // namespace

std::uint8_t RecByte(const StamdataRec& r, std::size_t at) {
    return r.at(at);
}
void SetRecByte(StamdataRec& r, std::size_t at, std::uint8_t v) {
    r.at(at) = v;
}

namespace {
// The record bytes at..at+n-1; std::out_of_range when they pass the record's end.
unsigned char* RecAt(StamdataRec& r, std::size_t at, std::size_t n) {
    (void)r.at(at + n - 1);
    // Checking the last byte covers the whole span: four bytes at 1712 would end at 1715, one past
    // the last index, and throw.
    return r.data() + at;
}
const unsigned char* RecAt(const StamdataRec& r, std::size_t at, std::size_t n) {
    (void)r.at(at + n - 1);
    return r.data() + at;
}
}  // namespace

std::uint16_t RecWord(const StamdataRec& r, std::size_t at) {
    return GetLE<std::uint16_t>(RecAt(r, at, 2));
}
std::int16_t RecInt16(const StamdataRec& r, std::size_t at) {
    return static_cast<std::int16_t>(RecWord(r, at));
}
void SetRecWord(StamdataRec& r, std::size_t at, std::uint16_t v) {
    PutLE(RecAt(r, at, 2), v);
}
void SetRecInt16(StamdataRec& r, std::size_t at, std::int16_t v) {
    SetRecWord(r, at, static_cast<std::uint16_t>(v));
}
std::int32_t RecInt32(const StamdataRec& r, std::size_t at) {
    return GetLE<std::int32_t>(RecAt(r, at, 4));
}
void SetRecInt32(StamdataRec& r, std::size_t at, std::int32_t v) {
    PutLE(RecAt(r, at, 4), v);
}

std::string RecText(const StamdataRec& r, std::size_t at, std::size_t width) {
    // A length byte larger than the field is clamped, so the text cannot run into the next field:
    // width 4 with length 9 gives 3 characters.
    const std::size_t len = std::min<std::size_t>(r.at(at), width - 1);
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(r.data() + at + 1), len));
}

void SetRecText(StamdataRec& r, std::size_t at, std::size_t width, std::string_view utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    // Cut after conversion, when one byte is one character. The length must also fit its single
    // byte, so width may not exceed 256.
    if (bytes.size() > width - 1) bytes.resize(width - 1);
    r.at(at) = static_cast<std::uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), r.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

void ExchangeStamdataFields(StamdataRec& r) {
    // Bytes 1633 to 1635 between the two ranges stay put, so the flag KommuneNrSat has the same
    // offset in both layouts.
    std::swap_ranges(r.begin() + 1629, r.begin() + 1633, r.begin() + 1636);
    std::swap(r[1272], r[1640]);
    std::swap(r[1273], r[1641]);
}

std::uint32_t CheckPeriodeDato(std::uint32_t value, std::uint16_t otherDate,
                               std::string_view defaultDate) {
    // Only the low half is judged; a valid value comes back with its high 16 bits untouched, while
    // a replacement has them zero.
    if (ValidWordDate(static_cast<std::uint16_t>(value & 0xFFFF))) return value;
    const std::string other = WordDateToDateStr(otherDate, '.', true);
    std::string text(defaultDate.substr(0, 6));
    // Takes the year from dd.mm.yyyy: default 31.12. with another date of 15.03.2008 gives
    // 31.12.2008. The result is checked again below, since a day and month need not exist in every
    // year.
    if (other.size() >= 10) text += other.substr(6, 4);
    const std::uint16_t w = DateStrToWordDate(text);
    if (ValidWordDate(w)) return w;
    return DateStrToWordDate(defaultDate);
}

void RepairStamdataOnLoad(StamdataRec& r) {
    using namespace stamdata;
    if (r[KommuneNrSat] == 0) {
        for (std::size_t p = 0; p < 2; ++p) {
            // One 16-bit value per person: the second is read at 209 and written at 1631.
            SetRecInt16(r, StoredKommuneNrAfledt + 2 * p,
                        KommuneIndexToNr(RecInt16(r, KommuneIndex + 2 * p)));
        }
        // Once the record is saved with this flag, later loads skip the conversion, which would
        // otherwise overwrite the numbers from the indexes again.
        r[KommuneNrSat] = 1;
        std::fill(r.begin() + Cleared, r.begin() + Cleared + ClearedLen, 0);
    }
    // Unlike the conversion, the date checks run on every load; a valid period passes unchanged.
    // The income fields hold a date per person, and only the first person's supplies the year.
    SetRecInt32(r, PeriodeStart,
                static_cast<std::int32_t>(CheckPeriodeDato(
                    static_cast<std::uint32_t>(RecInt32(r, PeriodeStart)),
                    RecWord(r, IndkomstStart), std::string("01.01.") + kIncomeYearText)));
    SetRecInt32(r, PeriodeSlut,
                static_cast<std::int32_t>(CheckPeriodeDato(
                    static_cast<std::uint32_t>(RecInt32(r, PeriodeSlut)), RecWord(r, IndkomstSlut),
                    std::string("31.12.") + kIncomeYearText)));
}

}  // namespace lyro
