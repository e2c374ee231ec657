#include "store/util/clock.h"

#include <cmath>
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

}  // namespace lyro
