/*
 * Reads the system's real-time clock afresh for each query and converts it to local time, as a
 * time of day, a date or seconds with a fraction.
 */
#include "platform/terminal/terminal_clock.h"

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

TimeOfDay TerminalClock::timeOfDay() {
    const std::tm tm = localNow();
    // A leap second shows as the last second of its minute.
    return TimeOfDay{tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

Date TerminalClock::date() {
    const std::tm tm = localNow();
    // tm counts months from 0 and years from 1900.
    return Date{tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900};
}

double TerminalClock::secondsSinceMidnight() {
    long ns = 0;
    const std::tm tm = localNow(&ns);
    // Holding second 60 at 59 keeps the result below 86400.
    return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + (tm.tm_sec > 59 ? 59 : tm.tm_sec) + static_cast<double>(ns) / 1e9;
}

}  // namespace ohm
