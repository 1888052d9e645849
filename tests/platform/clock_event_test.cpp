// The once-a-second clock event: delivered between steps, once per new
// second, and lost while off.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "support/doubles.h"
#include "support/memory_platform.h"

namespace ohm::test {
namespace {

// Members are built in the order they are declared, so `files` has to stand before `platform`,
// whose initialiser uses it.
struct Rig : ScriptedDevices {
    NoFiles files;
    Platform platform{with(files)};
    int ticks = 0;
    // The handler holds the address of this Rig, so a Rig must not be copied or moved.
    Rig() { platform.setClockHandler([this] { ++ticks; }); }
};

TEST(ClockEvent, OneTickPerNewSecondWhileOn) {
    Rig r;
    r.platform.setClockEvent(true);
    r.platform.deliverEvents();
    EXPECT_EQ(r.ticks, 0) << "switching on does not tick at once";
    r.clock.advance(0.5);
    r.platform.deliverEvents();
    EXPECT_EQ(r.ticks, 0);
    // 0.5 and 0.6 make 1.1 seconds, so a new second has begun; the second delivery finds the same
    // second and adds no tick.
    r.clock.advance(0.6);
    r.platform.deliverEvents();
    r.platform.deliverEvents();
    EXPECT_EQ(r.ticks, 1);
    r.clock.advance(7);
    r.platform.deliverEvents();
    EXPECT_EQ(r.ticks, 2) << "missed seconds are not queued";
}

TEST(ClockEvent, LostWhileOff) {
    Rig r;
    r.platform.setClockEvent(true);
    r.platform.setClockEvent(false);
    r.clock.advance(3);
    r.platform.deliverEvents();
    r.platform.setClockEvent(true);
    // Switching on again must not make up for the three seconds that passed while off.
    r.platform.deliverEvents();
    EXPECT_EQ(r.ticks, 0);
}

TEST(ClockEvent, DeliveredWhileWaitingForAKeyAndDuringPauses) {
    Rig r;
    r.platform.setClockEvent(true);
    r.keyboard.wait(1);
    r.keyboard.wait(1);
    r.keyboard.key("k");
    EXPECT_EQ(r.platform.waitKey(), "k");
    EXPECT_EQ(r.ticks, 2);
    // Two seconds in one pause give one tick, from 2 to 3.
    r.platform.pause(2);
    EXPECT_EQ(r.ticks, 3);
    EXPECT_EQ(r.clock.pauses(), std::vector<double>{2});
    // The scripted keys are used up by now.
    EXPECT_THROW(r.platform.waitKey(), ScriptEnded);
}

}  // namespace
}  // namespace ohm::test
