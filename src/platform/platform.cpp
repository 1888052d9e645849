/*
 * Feeds the clock event into key reads and pauses by comparing the current second of the day with
 * the last one seen.
 */
#include "platform/platform.h"

namespace ohm {

namespace {
long secondOfDay(const TimeOfDay& t) { return t.hours * 3600L + t.minutes * 60L + t.seconds; }
}  // namespace

void Platform::setClockEvent(bool on) {
    if (on && !clockOn_) lastSecond_ = secondOfDay(clock.timeOfDay());
    clockOn_ = on;
}

void Platform::deliverEvents() {
    if (!clockOn_ || !clockHandler_) return;
    long now = secondOfDay(clock.timeOfDay());
    if (now == lastSecond_) return;
    // Recorded before the handler runs, so a handler that itself reads keys or pauses is not run
    // again for the same second.
    lastSecond_ = now;
    clockHandler_();
}

Text Platform::inkey() {
    deliverEvents();
    return keyboard.readKey();
}

Text Platform::waitKey() {
    for (;;) {
        Text key = inkey();
        if (!key.empty()) return key;
        keyboard.idle();
    }
}

void Platform::pause(double seconds) {
    clock.pause(seconds);
    deliverEvents();
}

}  // namespace ohm
