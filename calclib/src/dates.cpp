/*
 * Converts dates between the day-month-year text of TDato, split parts and serial day numbers, and
 * does calendar arithmetic on them. A text is split, counted in days by DageFraCivil, and comes
 * back through CivilFraDage and LavDato. Split parts count months from 0 and years from 1900,
 * while SerialDato and LavDato take months from 1 and full years, so the offsets are added at each
 * crossing. Serial conversion checks days by the Gregorian leap rule, whereas DageIMaaned follows
 * ErSkudaar.
 */
#include "calclib/src/dates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "calclib/src/errors.h"
#include "calclib/src/globals.h"

namespace lyro::calc {

namespace {

// Days from 1 January 1970 of a proleptic Gregorian date.
std::int64_t DageFraCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls last and the month formula below needs
    // no leap case.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DageFraCivil, in the same March-based years; January and February get their civil
// year back in the last step.
void CivilFraDage(std::int64_t z, int& aar, int& maaned, int& dag) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    dag = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    maaned = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    aar = static_cast<int>(y + (maaned <= 2));
}

// Serial 0 is 30 December 1899, which DageFraCivil puts at -25569; 1 January 2009 thus has serial
// 39814.
const std::int64_t kSerialNul = DageFraCivil(1899, 12, 30);

// The month must be 1 to 12, as it indexes the table unchecked.
int GregorianskeDage(int maaned, int aar) {
    static const int dage[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (maaned == 2 && dato_detalje::GregorianskSkudaar(aar)) return 29;
    return dage[maaned - 1];
}

}  // namespace

TDato TomDato() {
    static constexpr TDato kTom = {{'0', '1', '0', '1', '1', '9', '0', '0', '\0'}};
    return kTom;
}

// TomDato does not pass this test, since its text is 01011900 and not empty.
bool ErTomTekst(const TDato& d) {
    return d.Tekst[0] == '\0';
}

TDato Dato(const char* tekst) {
    TDato d{};
    for (std::size_t k = 0; k + 1 < sizeof(d.Tekst) && tekst[k] != '\0'; ++k) d.Tekst[k] = tekst[k];
    return d;
}

void LavDato(int dag, int maaned, int aar, TDato& ud) {
    ud = TDato{};
    // For example 5, 3, 2009 gives 05032009.
    if (dag >= 0 && dag <= 99 && maaned >= 0 && maaned <= 99 && aar >= 1000 && aar <= 9999) {
        // Two digits, two digits and four: the usual date, written without a text in between.
        const int tal[] = {dag / 10,   dag % 10,       maaned / 10,   maaned % 10,
                           aar / 1000, aar / 100 % 10, aar / 10 % 10, aar % 10};
        for (int k = 0; k < 8; ++k) ud.Tekst[k] = static_cast<char>('0' + tal[k]);
        return;
    }
    // Numbers outside the fixed widths are written at their own length and cut to the field, whose
    // last byte stays zero.
    std::string s;
    if (dag < 10 && dag >= 0) s += '0';
    s += std::to_string(dag);
    if (maaned < 10 && maaned >= 0) s += '0';
    s += std::to_string(maaned);
    s += std::to_string(aar);
    std::memcpy(ud.Tekst, s.data(), std::min(s.size(), sizeof(ud.Tekst) - 1));
}

TDato LavDato(int dag, int maaned, int aar) {
    TDato d;
    LavDato(dag, maaned, aar, d);
    return d;
}

std::int64_t DageMellem(const TDato& a, const TDato& b) {
    return DagNr(b) - DagNr(a);
}

int HeleAarMellem(const TDato& a, const TDato& b) {
    return HeleAarMellem(SplitDato(a), SplitDato(b));
}

int HeleAarMellem(const BrudtDato& x, const BrudtDato& y) {
    int aar = y.Aar - x.Aar;
    // The last year counts once its day is reached: 15 June 2000 to 14 June 2009 gives 9 - 1 = 8.
    if (x.Maaned > y.Maaned || (x.Maaned == y.Maaned && x.Dag > y.Dag)) --aar;
    return aar;
}

// Both dates are put in the income year so that the year has no say; 1 means a comes first, -1
// that b does.
int SammenlignDagMaaned(const TDato& a, const TDato& b) {
    BrudtDato x = SplitDato(a), y = SplitDato(b);
    x.Aar = y.Aar = kIndkomstAar - 1900;
    const auto na = DagNrFaktisk(x), nb = DagNrFaktisk(y);
    if (na < nb) return 1;
    if (na > nb) return -1;
    return 0;
}

int DageIAar(int aar) {
    return 365 + ErSkudaar(aar);
}

int ErSkudaar(int aar) {
    if (aar % 4 != 0) return 0;
    // Goes beyond the Gregorian rule: 2000 is a leap year, 4000 is not.
    if (aar % 4000 == 0) return 0;
    if (aar % 100 == 0 && aar % 400 != 0) return 0;
    return 1;
}

int DageIMaaned(int maaned, int aar) {
    switch (maaned) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return ErSkudaar(aar) ? 29 : 28;
        default:
            return 0;
    }
}

// art 1 adds days, 2 months, 3 years. Month and year are carried at most once per step, so n
// should stay within 28 days or 12 months either way.
void LaegTilDato(TDato& ud, int dag, int maaned, int aar, int n, int art) {
    if (art == 1)
        dag += n;
    else if (art == 2)
        maaned += n;
    else if (art == 3)
        aar += n;
    if (dag < 1) {
        if (--maaned < 1) {
            maaned = 12;
            --aar;
        }
        // The month has already been stepped back, so its own length is added: 1 March 2009 less
        // one day is day 0, then 0 + 28 = 28 February.
        dag += DageIMaaned(maaned, aar);
    }
    if (art == 1 && dag > DageIMaaned(maaned, aar)) {
        dag -= DageIMaaned(maaned, aar);
        if (++maaned > 12) {
            maaned = 1;
            ++aar;
        }
    }
    if (maaned < 1) {
        maaned += 12;
        --aar;
    } else if (maaned > 12) {
        maaned -= 12;
        ++aar;
    }
    // Month and year steps keep the day where they can: 31 January 2009 plus one month becomes 28
    // February.
    if (dag > DageIMaaned(maaned, aar)) dag = DageIMaaned(maaned, aar);
    LavDato(dag, maaned, aar, ud);
}

void LaegDageTil(TDato& d, int n) {
    const double s = SerialDato(d) + n;
    d = DatoFraSerial(s);
}

// Keeps the distance between d's year and the income year: 1 July 2008 moved into 2007 gives 2008
// + 2007 - 2009, so 1 July 2006.
void DatoIAar(TDato& ud, int aar, const TDato& d) {
    const BrudtDato b = SplitDato(d);
    // The year comes from the caller's records: add in 64 bits so no value overflows.
    const std::int64_t ny = std::int64_t{AarAf(d)} + aar - kIndkomstAar;
    LavDato(b.Dag, b.Maaned + 1, static_cast<int>(ny), ud);
}

TDato DatoIAar(int aar, const TDato& d) {
    TDato ud;
    DatoIAar(ud, aar, d);
    return ud;
}

// d is measured from slut when its day and month come before start's (SammenlignDagMaaned),
// otherwise from start.
IndkomstAarI::IndkomstAarI(const TDato& start, const TDato& slut) {
    BrudtDato s = dato_detalje::Del(start);
    startAar_ = s.Aar + 1900;
    // The real year is already kept in startAar_; the day number is taken in the income year so
    // that starts compare by day and month.
    s.Aar = kIndkomstAar - 1900;
    startDag_ = dato_detalje::DagNummer(s);
    slutAar_ = dato_detalje::Del(slut).Aar + 1900;
}

int IndkomstAar(const TDato& d, const TDato& start, const TDato& slut) {
    return IndkomstAarI(start, slut)(d);
}

// Needs the period block filled by one of the PrepareOverFoersel calls.
int IndkomstAar(const TDato& d) {
    const TPeriodeRec& p = PeriodeBlok();
    return IndkomstAar(d, p.StartDato, p.SlutDato);
}

void RetDato(int aar, int& maaned, int& dag) {
    if (maaned > 12) maaned = 12;
    // Month 0 is let through with up to 31 days; DageIMaaned would return 0 and wipe out the day.
    const int dage = maaned == 0 ? 31 : DageIMaaned(maaned, aar);
    if (dag > dage) dag = dage;
}

double SerialDato(int aar, int maaned, int dag) {
    // The month is tested before GregorianskeDage uses it as an index.
    if (aar < 1 || aar > 9999 || maaned < 1 || maaned > 12 || dag < 1 ||
        dag > GregorianskeDage(maaned, aar)) {
        Fejl("Ugyldig dato: " + std::to_string(dag) + "-" + std::to_string(maaned) + "-" +
             std::to_string(aar));
    }
    return static_cast<double>(
        DageFraCivil(aar, static_cast<unsigned>(maaned), static_cast<unsigned>(dag)) - kSerialNul);
}

double SerialDato(const TDato& d) {
    const BrudtDato b = SplitDato(d);
    return SerialDato(b.Aar + 1900, b.Maaned + 1, b.Dag);
}

void DatoFraSerial(double serial, int& aar, int& maaned, int& dag) {
    // NaN would pass the size comparison, hence the separate test; the bound also keeps the cast
    // to whole days in range.
    if (!std::isfinite(serial) || std::fabs(serial) > 3.0e6) Fejl("Ugyldig dato (serial)");
    // Rounds down, so a time of day before serial 0 still belongs to its own day: -0.25 is 29
    // December 1899.
    CivilFraDage(static_cast<std::int64_t>(std::floor(serial)) + kSerialNul, aar, maaned, dag);
}

TDato DatoFraSerial(double serial) {
    int aar, maaned, dag;
    DatoFraSerial(serial, aar, maaned, dag);
    return LavDato(dag, maaned, aar);
}

void FlytMaaneder(double& serial, int n) {
    if (n > 120000 || n < -120000) Fejl("Ugyldigt antal måneder: " + std::to_string(n));
    int aar, maaned, dag;
    DatoFraSerial(serial, aar, maaned, dag);
    // A date on the last day of its month stays on a month's last day, handled by the loops below;
    // other days take this branch.
    if (dag != DageIMaaned(maaned, aar)) {
        // The same day n months later, cut to the target month's length.
        std::int64_t total = static_cast<std::int64_t>(aar) * 12 + (maaned - 1) + n;
        // Division rounding down, so months before year 0 still give a month of 1 to 12.
        std::int64_t ny_aar = total >= 0 ? total / 12 : (total - 11) / 12;
        int ny_maaned = static_cast<int>(total - ny_aar * 12) + 1;
        if (ny_aar < 1 || ny_aar > 9999) Fejl("Ugyldig dato (måned)");
        const int ny_dag = std::min(dag, GregorianskeDage(ny_maaned, static_cast<int>(ny_aar)));
        serial =
            SerialDato(static_cast<int>(ny_aar), ny_maaned, ny_dag) + (serial - std::floor(serial));
        return;
    }
    if (n > 0) {
        for (int k = 0; k < n; ++k) {
            if (++maaned > 12) {
                maaned = 1;
                ++aar;
            }
            // Adds the length of the month entered: 28 February 2009 plus 31 days is 31 March. The
            // time of day is untouched.
            serial += DageIMaaned(maaned, aar);
        }
    } else {
        for (int k = 0; k < -n; ++k) {
            // Going back, the length of the month being left is taken off before stepping: 31
            // March less 31 days is the last of February.
            serial -= DageIMaaned(maaned, aar);
            if (--maaned < 1) {
                maaned = 12;
                --aar;
            }
        }
    }
}

}  // namespace lyro::calc
