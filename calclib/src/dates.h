#pragma once
// The date module: dates held as TDato texts (DDMMYYYY and a zero byte), day numbers, the
// serial date used for month and day arithmetic, and the income year of a date.
//
// A TDato is read digit by digit without validation. Day numbers count from 31 December 1899
// (1 January 1900 is day 1); all comparisons and differences go through them. The serial date
// is the OLE date (days since 30 December 1899); converting a day or month out of range to it
// throws EBeregningsFejl.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "calclib/ro2009_records.h"
#include "calclib/src/codes.h"

namespace lyro::calc {

// Day, month counted from 0 and years since 1900.
struct BrudtDato {
    int Dag = 0;
    int Maaned = 0;
    int Aar = 0;
};

// The library's empty date "01011900".
TDato TomDato();
// True when the text is empty (first byte zero).
bool ErTomTekst(const TDato& d);
// Builds a TDato from a text of at most 8 characters (tests and fixed dates).
TDato Dato(const char* tekst);

// Day and month with two digits, the year as its decimal digits, then the terminator.
void LavDato(int dag, int maaned, int aar, TDato& ud);
TDato LavDato(int dag, int maaned, int aar);

// The reading of a date's text and its day number, kept here so that the many callers that
// read a date per movement inline them.
namespace dato_detalje {

[[gnu::always_inline]] inline int ToCifre(const char* p) {
    return (static_cast<int>(p[0]) - '0') * 10 + (static_cast<int>(p[1]) - '0');
}

constexpr std::int64_t SkudaarFoer(std::int64_t y) {
    // Leap years among 1900 .. 1900 + y - 1 by the Gregorian rule (0 when y <= 0).
    if (y <= 0) return 0;
    const std::int64_t sidste = 1900 + y - 1;
    auto op_til = [](std::int64_t aar) { return aar / 4 - aar / 100 + aar / 400; };
    return op_til(sidste) - op_til(1899);
}

constexpr bool GregorianskSkudaar(std::int64_t aar) {
    return (aar % 4 == 0 && aar % 100 != 0) || aar % 400 == 0;
}

// Day number of 31 December before each year 1900 .. 2155 (years since 1900 as index) and
// whether the year is a leap year: the years dates normally have are looked up, not computed.
struct AarData {
    std::int64_t DageFoer = 0;
    bool Skud = false;
};
inline constexpr int kTabelAar = 256;
inline constexpr std::array<AarData, kTabelAar> kAarTabel = [] {
    std::array<AarData, kTabelAar> t{};
    for (int a = 0; a < kTabelAar; ++a) {
        t[static_cast<std::size_t>(a)].DageFoer = 365 * std::int64_t{a} + SkudaarFoer(a);
        t[static_cast<std::size_t>(a)].Skud = GregorianskSkudaar(1900 + std::int64_t{a});
    }
    return t;
}();
inline constexpr int kDageFoerMaaned[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

[[gnu::always_inline]] inline BrudtDato Del(const TDato& d) {
    BrudtDato b;
    if (d.Tekst[0] == '\0') return b;
    b.Dag = ToCifre(d.Tekst);
    b.Maaned = ToCifre(d.Tekst + 2) - 1;
    b.Aar = ToCifre(d.Tekst + 4) * 100 + ToCifre(d.Tekst + 6) - 1900;
    return b;
}

[[gnu::always_inline]] inline std::int64_t DagNummer(const BrudtDato& b) {
    std::int64_t n;
    bool skud;
    if (b.Aar >= 0 && b.Aar < kTabelAar) [[likely]] {
        const AarData& a = kAarTabel[static_cast<std::size_t>(b.Aar)];
        n = a.DageFoer;
        skud = a.Skud;
    } else {
        n = 365 * static_cast<std::int64_t>(b.Aar) + SkudaarFoer(b.Aar);
        skud = GregorianskSkudaar(1900 + static_cast<std::int64_t>(b.Aar));
    }
    if (b.Maaned >= 0 && b.Maaned < 12) n += kDageFoerMaaned[b.Maaned];
    if (skud && b.Maaned > 1) n += 1;
    return n + b.Dag;
}

}  // namespace dato_detalje

inline BrudtDato SplitDato(const TDato& d) {
    return dato_detalje::Del(d);
}
inline int AarAf(const TDato& d) {
    return SplitDato(d).Aar + 1900;
}
inline int DagAf(const TDato& d) {
    return SplitDato(d).Dag;
}
inline int MaanedAf(const TDato& d) {  // 0-based
    return SplitDato(d).Maaned;
}

inline std::int64_t DagNrFaktisk(const BrudtDato& b) {
    return dato_detalje::DagNummer(b);
}
inline std::int64_t DagNr(const TDato& d) {
    return dato_detalje::DagNummer(dato_detalje::Del(d));
}

// 1 when a is earlier than b, -1 when later, 0 when equal.
inline int SammenlignDato(const TDato& a, const TDato& b) {
    // Only the first eight characters are read: the same text is the same day.
    std::uint64_t x, y;
    std::memcpy(&x, a.Tekst, 8);
    std::memcpy(&y, b.Tekst, 8);
    if (x == y) return 0;
    const auto na = DagNr(a), nb = DagNr(b);
    if (na < nb) return 1;
    if (na > nb) return -1;
    return 0;
}
// Day number of b minus that of a.
std::int64_t DageMellem(const TDato& a, const TDato& b);
// Whole years from a to b (negative when b lies before a).
int HeleAarMellem(const TDato& a, const TDato& b);
// The same on dates already split (SplitDato), for callers that keep them.
int HeleAarMellem(const BrudtDato& a, const BrudtDato& b);
// As SammenlignDato with both dates moved into 2009 (day and month only).
int SammenlignDagMaaned(const TDato& a, const TDato& b);

int ErSkudaar(int aar);
int DageIAar(int aar);                 // 366 in a leap year, else 365
int DageIMaaned(int maaned, int aar);  // month 1-12; 0 for any other month

// Adds n days (kind 1), months (kind 2) or years (kind 3) and writes the normalised date.
void LaegTilDato(TDato& ud, int dag, int maaned, int aar, int n, int art);
// The date n days later (n may be negative), through the serial date.
void LaegDageTil(TDato& d, int n);
// d's day and month in year AarAf(d) + aar - 2009.
void DatoIAar(TDato& ud, int aar, const TDato& d);
TDato DatoIAar(int aar, const TDato& d);

// The income year in which d falls, for the period [start, slut].
int IndkomstAar(const TDato& d, const TDato& start, const TDato& slut);
// The same for many dates of one period, the period's dates read once.
class IndkomstAarI {
  public:
    IndkomstAarI(const TDato& start, const TDato& slut);
    int operator()(const TDato& d) const;
    // The same of a date already split (SplitDato).
    int operator()(const BrudtDato& d) const;
    // No date of the calendar year aar falls in an income year before this one.
    int Tidligst(int aar) const { return aar - std::max(startAar_, slutAar_) + kIndkomstAar; }

  private:
    std::int64_t startDag_;  // the day number of start's day and month in 2009
    int startAar_;
    int slutAar_;
};

inline int IndkomstAarI::operator()(const TDato& d) const {
    return (*this)(dato_detalje::Del(d));
}

inline int IndkomstAarI::operator()(const BrudtDato& d) const {
    BrudtDato x = d;
    const int aar = x.Aar + 1900;
    x.Aar = kIndkomstAar - 1900;
    return aar - (dato_detalje::DagNummer(x) < startDag_ ? slutAar_ : startAar_) + kIndkomstAar;
}
// The same for the period of the current cycle (the common block).
int IndkomstAar(const TDato& d);

// Month at most 12; day at most the days of that month in that year (month 0 counts 31).
void RetDato(int aar, int& maaned, int& dag);

// ---- Serial dates ----
// Serial of a calendar date; throws EBeregningsFejl for a day or month out of range.
double SerialDato(int aar, int maaned, int dag);
double SerialDato(const TDato& d);
void DatoFraSerial(double serial, int& aar, int& maaned, int& dag);
TDato DatoFraSerial(double serial);
// Moves a serial date n months; a date on the last day of its month stays on month ends.
void FlytMaaneder(double& serial, int n);

}  // namespace lyro::calc
