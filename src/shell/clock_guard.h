#pragma once
// The clock event off while a guard lives (a tabulation, a listing, a graph)
// and, when it is given a band of rows, text output confined to those rows;
// when the guard ends, however its block is left, the rows are lifted and
// the clock goes on again.
#include "platform/console.h"
#include "platform/platform.h"

namespace ohm {

class ClockOffGuard {
public:
    explicit ClockOffGuard(Platform& platform) : platform_(platform) { platform_.setClockEvent(false); }
    ClockOffGuard(Platform& platform, int top, int bottom) : ClockOffGuard(platform) {
        platform_.console.setViewport(top, bottom);
        band_ = true;
    }
    ~ClockOffGuard() {
        if (band_) platform_.console.liftViewport();
        platform_.setClockEvent(true);
    }
    ClockOffGuard(const ClockOffGuard&) = delete;
    ClockOffGuard& operator=(const ClockOffGuard&) = delete;

private:
    Platform& platform_;
    bool band_ = false;
};

}  // namespace ohm
