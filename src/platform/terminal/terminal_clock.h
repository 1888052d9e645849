#pragma once
// The real clock: the local time of day and date, and pauses that keep the
// terminal alive (presenting first, repainting after a resize, ending on a signal).
#include "platform/posix/local_clock.h"
#include "platform/terminal/terminal_front_end.h"

namespace ohm {

class TerminalClock : public LocalClock {
public:
    explicit TerminalClock(TerminalFrontEnd& terminal) : terminal_(terminal) {}

    void pause(double seconds) override { terminal_.wait(seconds); }

private:
    TerminalFrontEnd& terminal_;
};

}  // namespace ohm
