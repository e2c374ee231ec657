#pragma once
// The date module: dates held as TDato texts (DDMMYYYY and a zero byte), day numbers, the
// serial date used for month and day arithmetic, and the income year of a date.
//
// A TDato is read digit by digit without validation. Day numbers count from 31 December 1899
// (1 January 1900 is day 1); all comparisons and differences go through them. The serial date
// is the OLE date (days since 30 December 1899); converting a day or month out of range to it
// throws EBeregningsFejl.
#include <algorithm>
#include <cstdint>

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

BrudtDato SplitDato(const TDato& d);
int AarAf(const TDato& d);
int DagAf(const TDato& d);
int MaanedAf(const TDato& d);  // 0-based

std::int64_t DagNrFaktisk(const BrudtDato& b);
std::int64_t DagNr(const TDato& d);

// 1 when a is earlier than b, -1 when later, 0 when equal.
int SammenlignDato(const TDato& a, const TDato& b);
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
