// The clock in the title box.
#include <gtest/gtest.h>

#include "shell/clock_display.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

TEST(ClockText, TwelveHourClock) {
    // Hour 0 is written as 12 with am, hour 12 as 12 with pm and hour 13 as 1; the hour has no
    // leading zero, while minutes and seconds keep two digits.
    const std::pair<TimeOfDay, const char*> table[] = {
        {{0, 5, 0}, "12:05:00am"},  {{1, 0, 0}, "1:00:00am"},   {{9, 59, 59}, "9:59:59am"},
        {{11, 59, 59}, "11:59:59am"}, {{12, 0, 0}, "12:00:00pm"}, {{12, 30, 0}, "12:30:00pm"},
        {{13, 0, 0}, "1:00:00pm"},  {{23, 59, 59}, "11:59:59pm"},
    };
    for (const auto& [time, text] : table) EXPECT_EQ(clockText(time), text) << time.hours << ":" << time.minutes;
}

TEST(Clock, TicksInTheTitleBoxWhileAKeyIsAwaited) {
    Harness h;
    h.clock.set(12, 59, 58);
    // One second passes before each key, so each waitKey sees one tick: 12:59:58 becomes 12:59:59
    // before "a" and 1:00:00pm before "b".
    h.wait(1).press("a").wait(1).press("b");
    std::vector<std::string> seen;
    h.run([&](App& app) {
        drawMainFrame(app);
        // Ticks write in row 2, so x and y land side by side at columns 7 and 8 only if each tick
        // restores this position.
        app.platform.console.locate(20, 7);
        app.platform.waitKey();
        seen.push_back(h.text(2, 1, 12));
        app.platform.console.write("x");
        app.platform.waitKey();
        seen.push_back(h.text(2, 1, 12));
        app.platform.console.write("y");
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "│12:59:59pm│");
    EXPECT_EQ(seen[1], "│1:00:00pm │") << "the shorter time leaves no letter behind";
    EXPECT_EQ(h.text(20, 7, 8), "xy") << "the cursor is put back";
}

TEST(Clock, TicksAreLostWhileTheEventIsOff) {
    Harness h;
    h.clock.set(8, 0, 0);
    // Five seconds pass with the event off and one with it on; the time shown at the end is
    // 8:00:00 plus all six.
    h.wait(5).press("a").wait(1).press("b");
    std::vector<std::string> seen;
    h.run([&](App& app) {
        drawMainFrame(app);
        app.platform.setClockEvent(false);
        app.platform.waitKey();
        seen.push_back(h.text(2, 2, 11));
        app.platform.setClockEvent(true);
        app.platform.waitKey();
        seen.push_back(h.text(2, 2, 11));
    });
    EXPECT_EQ(seen[0], "          ");
    EXPECT_EQ(seen[1], "8:00:06am ") << "one tick, with the time of that moment";
}

TEST(Clock, WritesInThePairInForce) {
    Harness h;
    h.clock.set(10, 0, 0);
    h.wait(1).press("a");
    h.run([&](App& app) {
        // The frame is not drawn here, so the pair 4 on 2 can reach row 2 only through the tick.
        app.platform.console.setColour(4, 2);
        app.platform.waitKey();
    });
    EXPECT_EQ(h.text(2, 2, 11), "10:00:01am");
    EXPECT_EQ(h.console.cell(2, 2).fg, 4);
    EXPECT_EQ(h.console.cell(2, 2).bg, 2);
}

}  // namespace
}  // namespace ohm::test
