#pragma once
// The machine's clock in local time, with pauses that only sleep: the clock
// of a run that has no terminal (the command line).
#include "platform/devices.h"

namespace ohm {

class LocalClock : public Clock {
public:
    // A leap second shows as the last second of its minute.
    TimeOfDay timeOfDay() override;
    Date date() override;
    double secondsSinceMidnight() override;
    void pause(double seconds) override;
};

}  // namespace ohm
