/*
 * Reads the system's real-time clock, converts it to local time through localNow, and sleeps for
 * pauses.
 */
#include "platform/posix/local_clock.h"

#include <cerrno>
#include <cmath>
#include <ctime>

namespace ohm {
namespace {

std::tm localNow(long* nanoseconds = nullptr) {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    if (nanoseconds) *nanoseconds = ts.tv_nsec;
    return tm;
}

}  // namespace

TimeOfDay LocalClock::timeOfDay() {
    const std::tm tm = localNow();
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

Date LocalClock::date() {
    const std::tm tm = localNow();
    return Date{tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

double LocalClock::secondsSinceMidnight() {
    long ns = 0;
    const std::tm tm = localNow(&ns);
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + (tm.tm_sec > 59 ? 59 : tm.tm_sec) + static_cast<double>(ns) / 1e9;
}

void LocalClock::pause(double seconds) {
    // Written this way round so that NaN is turned away along with zero and negatives.
    if (!(seconds > 0)) return;
    timespec left{static_cast<time_t>(seconds), static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
    // An interrupting signal leaves the remaining time in `left`, so the pause keeps its full
    // length; 1.25 starts as 1 s and 250000000 ns.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

}  // namespace ohm
