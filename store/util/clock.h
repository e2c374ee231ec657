#pragma once
// Injectable clock and sleeper, so tests fix time stamps and never wait. Both are ports
// (store/util/port.h): with none installed the clock is the system's local time and the
// sleeper really sleeps.
#include <chrono>

#include "store/util/port.h"

namespace lyro {

// Local date and time as an OLE date: days since 30-12-1899 with the time as fraction.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void SleepMs(int milliseconds) = 0;
    // Milliseconds on a clock that only moves on, as the sleeps and the work between them pass
    // it: the machine's steady clock, unless the sleeper keeps a time of its own (a test's, which
    // does not sleep, says how long its sleeps and the work between them took).
    virtual long long SteadyMs() const;
};

// The installed clock (the system's local time when none is installed).
const Clock& CurrentClock();
double NowOleDate();

Sleeper& CurrentSleeper();
void SleepMs(int milliseconds);
// The installed sleeper's steady time.
long long SteadyMs();

// Conversions between OLE dates and calendar parts. A date outside years 100..9999 or not a
// number decodes as the epoch, 30.12.1899.
double EncodeOleDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                     int millisecond = 0);
void DecodeOleDate(double ole, int& year, int& month, int& day, int& hour, int& minute, int& second,
                   int& millisecond);
// The calendar day of an OLE date, always the one DecodeOleDate gives (a time that rounds to
// the next millisecond-whole day counts as that day); cheaper for a date in the range.
void DecodeOleDay(double ole, int& year, int& month, int& day);

// Installs a clock (a sleeper) for the lifetime of the object and puts the previous one back.
using ScopedClock = ScopedPort<const Clock>;
using ScopedSleeper = ScopedPort<Sleeper>;

// A clock fixed at one value, settable by tests.
class FixedClock : public Clock {
  public:
    explicit FixedClock(double ole = 0) : now_(ole) {}
    double Now() const override { return now_; }
    void Set(double ole) { now_ = ole; }
    void AdvanceSeconds(double s) { now_ += s / 86400.0; }

  private:
    double now_;
};

}  // namespace lyro
