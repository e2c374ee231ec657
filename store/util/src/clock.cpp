#include "store/util/clock.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <thread>

namespace lyro {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kOleEpochFromUnix = -25569;  // 30-12-1899 in days from 01-01-1970

class SystemClock : public Clock {
  public:
    double Now() const override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000;
        return EncodeOleDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec, static_cast<int>(ms));
    }
};

class ThreadSleeper : public Sleeper {
  public:
    void SleepMs(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SystemClock g_systemClock;
ThreadSleeper g_threadSleeper;

}  // namespace

const Clock& CurrentClock() {
    const Clock* installed = InstalledPort<const Clock>();
    return installed ? *installed : g_systemClock;
}
double NowOleDate() {
    return CurrentClock().Now();
}

long long Sleeper::SteadyMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long SteadyMs() {
    return CurrentSleeper().SteadyMs();
}

Sleeper& CurrentSleeper() {
    Sleeper* installed = InstalledPort<Sleeper>();
    return installed ? *installed : g_threadSleeper;
}
void SleepMs(int milliseconds) {
    CurrentSleeper().SleepMs(milliseconds);
}

double EncodeOleDate(int year, int month, int day, int hour, int minute, int second,
                     int millisecond) {
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kOleEpochFromUnix;
    const double frac =
        (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight (OLE convention).
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

void DecodeOleDate(double ole, int& year, int& month, int& day, int& hour, int& minute, int& second,
                   int& millisecond) {
    // A stored date read from a damaged file can hold anything; outside the OLE range
    // (years 100..9999) or not a number, it shows as the epoch instead of overflowing.
    constexpr double kOleMin = -657435.0, kOleMax = 2958466.0;
    if (!std::isfinite(ole) || ole < kOleMin || ole >= kOleMax) ole = 0.0;
    const double whole = std::trunc(ole);
    long long ms = std::llround(std::fabs(ole - whole) * 86400000.0);
    long long days = static_cast<long long>(whole);
    if (ms >= 86400000) {  // rounding carried into the next day
        ms -= 86400000;
        days += ole >= 0 ? 1 : -1;
    }
    CivilFromDays(days + kOleEpochFromUnix, year, month, day);
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    millisecond = static_cast<int>(ms % 1000);
}

void DecodeOleDay(double ole, int& year, int& month, int& day) {
    // From 31-12-1899 to the day before 31-12-9999: the whole days and the carry of a time
    // that rounds up to midnight, the same rounding as DecodeOleDate's (llround of the
    // milliseconds reaches a whole day exactly when they are at least 86399999.5).
    if (ole >= 1.0 && ole < 2958465.0) {
        const auto whole = static_cast<std::uint32_t>(ole);
        const double ms = (ole - static_cast<double>(whole)) * 86400000.0;
        // Days from 1 March of year 0, then the calendar by Neri and Schneider's Euclidean
        // affine functions, all in 32 bits (the range keeps every step below 2^32).
        const std::uint32_t n = whole + (ms >= 86399999.5 ? 1u : 0u) + 693899u;
        const std::uint32_t n1 = 4 * n + 3;
        const std::uint32_t century = n1 / 146097;
        const std::uint32_t n2 = (n1 % 146097) | 3;
        const std::uint64_t p2 = std::uint64_t{2939745} * n2;
        const auto inCentury = static_cast<std::uint32_t>(p2 >> 32);
        const auto dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
        const std::uint32_t n3 = 2141 * dayOfYear + 197913;
        const bool janFeb = dayOfYear >= 306;
        year = static_cast<int>(100 * century + inCentury + (janFeb ? 1 : 0));
        month = static_cast<int>(janFeb ? n3 / 65536 - 12 : n3 / 65536);
        day = static_cast<int>(n3 % 65536 / 2141 + 1);
        return;
    }
    int hour, minute, second, millisecond;
    DecodeOleDate(ole, year, month, day, hour, minute, second, millisecond);
}

}  // namespace lyro
