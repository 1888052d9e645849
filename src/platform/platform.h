#pragma once
// The platform as the program sees it: the console grid and the devices, and
// the once-a-second clock event, which is delivered only between steps, from
// inside the key reads and pauses below.
#include <functional>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/random.h"

namespace ohm {

// Built with designated initialisers: Devices{.console = c, .keyboard = k, ...}.
struct Devices {
    Console& console;
    Keyboard& keyboard;
    Sound& sound;
    Clock& clock;
    Files& files;
    Printer& printer;
    System& system;
    Display& display;
    Clipboard& clipboard;
};

// The devices, with the random-number generator and the clock event.
class Platform : public Devices {
public:
    explicit Platform(const Devices& devices) : Devices(devices) {}

    Random random;

    // The clock event: a handler run once for every new second of the time
    // of day while the event is on. Seconds that pass while it is off are lost.
    void setClockHandler(std::function<void()> handler) { clockHandler_ = std::move(handler); }
    void setClockEvent(bool on);
    bool clockEventOn() const { return clockOn_; }

    // Runs the clock handler when a new second has begun.
    void deliverEvents();
    // Non-blocking key read (events first); the empty text when none waits.
    Text inkey();
    // Waits for a key, delivering events meanwhile.
    Text waitKey();
    // Waits `seconds`, then delivers events.
    void pause(double seconds);

private:
    std::function<void()> clockHandler_;
    bool clockOn_ = false;
    long lastSecond_ = -1;
};

}  // namespace ohm
