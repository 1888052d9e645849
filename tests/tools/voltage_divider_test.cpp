// The voltage divider designer: the chain for typed taps, the rejected tap
// with the clock stopped, pages of eight, the exits and the failing steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/panel.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

bool runDivider(Harness& h) {
    return h.run([](App& app) { designVoltageDivider(app); });
}

void enter(Harness& h, const std::string& text) { h.type(text).press(keys::ENTER); }

TEST(VoltageDivider, ListsTheChainFromTheTopDown) {
    struct Case {
        std::string taps;
        std::vector<std::string> volts;
        std::string total;
        std::vector<std::string> lines;  // panel lines 3 on
    };
    const Case table[] = {
        {"2", {".25", ".5"}, "1000", {"R 3 = 500Ω", "R 2 = 250Ω", "R 1 = 250Ω"}},
        {"1", {".5"}, "100", {"R 2 = 50Ω", "R 1 = 50Ω"}},
        {"1", {"-.3"}, "10", {"R 2 = 7Ω", "R 1 = 3Ω"}},
        {"0", {}, "100", {"R 1 = 0Ω"}},
        {"ab", {}, "100", {"R 1 = 0Ω"}},
        {".9", {}, "3.3", {"R 1 = 0Ω"}},  // the count is rounded down
        {"1", {".1"}, "3.3", {"R 2 = 2.97Ω", "R 1 = .33Ω"}},
        {"3", {".001", ".5", ".999999"}, "47000", {"R 4 = .047Ω", "R 3 = 23499.95Ω", "R 2 = 23453Ω", "R 1 = 47Ω"}},
        {"1", {".5"}, "1E30", {"R 2 = 5E+29Ω", "R 1 = 5E+29Ω"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.taps + " taps, total " + c.total);
        Harness h;
        enter(h, c.taps);
        for (const std::string& v : c.volts) enter(h, v);
        enter(h, c.total);
        h.then([&] {
            EXPECT_EQ(panelLine(h, 1), "R1 is at the bottom of the divider chain");
            EXPECT_EQ(panelLine(h, 2), "");
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(panelLine(h, static_cast<int>(i) + 3), c.lines[i]) << h.dump();
            for (int n = static_cast<int>(c.lines.size()) + 3; n <= 10; ++n) EXPECT_EQ(panelLine(h, n), "") << n;
        });
        h.press("x");
        EXPECT_TRUE(runDivider(h));
        EXPECT_TRUE(panelIsEmpty(h));
        EXPECT_EQ(h.row(25), "") << "no error";
    }
}

TEST(VoltageDivider, AsksForEachTapWithItsNumber) {
    Harness h;
    enter(h, "12");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "Assuming input voltage is 1 :-");
        EXPECT_EQ(panelLine(h, 2), "Bottom tap is #1");
        EXPECT_EQ(panelLine(h, 3), "");
        EXPECT_EQ(panelLine(h, 4), "Enter required voltage at tap # 1 : █");
    });
    enter(h, ".1");
    h.then([&] { EXPECT_EQ(panelLine(h, 4), "Enter required voltage at tap # 2 : █"); });
    for (const char* v : {".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9", ".95", ".97"}) enter(h, v);
    h.then([&] { EXPECT_EQ(panelLine(h, 4), "Enter required voltage at tap # 12 : █"); });
    enter(h, ".99");
    h.then([&] { EXPECT_EQ(panelLine(h, 1), "Enter required total resistance in Ω : █"); });
    runDivider(h);
}

TEST(VoltageDivider, ATapNotAboveTheOneBelowOrNotBelowOneIsRejectedWithTheClockStopped) {
    struct Rejection {
        std::string below;  // the tap accepted before, empty for tap 1
        std::string typed;
        std::string message;
    };
    const Rejection table[] = {
        {"", "0", "Must be greater than  0 and less than 1"},
        {"", "1", "Must be greater than  0 and less than 1"},
        {"", "-1.5", "Must be greater than  0 and less than 1"},
        {"", "x", "Must be greater than  0 and less than 1"},
        {".5", ".25", "Must be greater than  .5 and less than 1"},
        {".5", ".5", "Must be greater than  .5 and less than 1"},
        {".125", "1E400", "Must be greater than  .125 and less than 1"},
    };
    for (const Rejection& r : table) {
        SCOPED_TRACE(r.below + " then " + r.typed);
        Harness h;
        std::string duringPause;
        h.clock.duringPause = [&] {
            duringPause = panelLine(h, 10) + (h.app.platform.clockEventOn() ? " with the clock on" : "");
        };
        h.wait(1);  // the clock shows 10:00:01am
        enter(h, "2");
        if (!r.below.empty()) enter(h, r.below);
        enter(h, r.typed);
        if (r.typed == "1E400") h.press("k");  // the overflow message waits for its key
        h.then([&] {
            EXPECT_EQ(duringPause, r.message);
            EXPECT_EQ(panelLine(h, 10), "") << "the new attempt starts on a cleared panel";
            EXPECT_EQ(panelLine(h, 4), "Enter required voltage at tap #" + std::string(r.below.empty() ? " 1" : " 2") +
                                           " : █");
            EXPECT_EQ(h.clock.pauses(), std::vector<double>{2});
            EXPECT_EQ(h.text(2, 2, 11), "10:00:01am") << "no tick for the seconds of the pause";
            EXPECT_TRUE(h.app.platform.clockEventOn());
        });
        h.press(keys::ESC);
        EXPECT_TRUE(runDivider(h));
        EXPECT_TRUE(panelIsEmpty(h));
    }
}

TEST(VoltageDivider, AcceptedTapsAreKeptAfterARejection) {
    Harness h;
    enter(h, "2");
    enter(h, ".4");
    enter(h, ".3");  // rejected: not above .4
    enter(h, ".6");
    enter(h, "10");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), "R 3 = 4Ω");
        EXPECT_EQ(panelLine(h, 4), "R 2 = 2Ω");
        EXPECT_EQ(panelLine(h, 5), "R 1 = 4Ω");
    });
    h.press("x");
    EXPECT_TRUE(runDivider(h));
}

// Taps .1, .2, ... and a total of 100 * (taps + 1): every resistor is 100
// except the top one, which takes what is left up to the input.
void evenChain(Harness& h, int taps) {
    enter(h, std::to_string(taps));
    for (int t = 1; t <= taps; ++t) enter(h, "." + std::to_string(t));
    enter(h, std::to_string(100 * (taps + 1)));
}

TEST(VoltageDivider, EightResistorsFillOnePage) {
    Harness h;
    evenChain(h, 7);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), "R 8 = 240Ω");
        EXPECT_EQ(panelLine(h, 4), "R 7 = 80Ω");
        EXPECT_EQ(panelLine(h, 10), "R 1 = 80Ω");
    });
    h.press(" ");
    h.then([&] { EXPECT_TRUE(panelIsEmpty(h)) << "the final key is waited for on an empty panel\n" << h.dump(); });
    h.press(" ");
    EXPECT_TRUE(runDivider(h));
}

TEST(VoltageDivider, TenResistorsTakeTwoPages) {
    Harness h;
    evenChain(h, 9);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "R1 is at the bottom of the divider chain");
        EXPECT_EQ(panelLine(h, 3), "R 10 = 100Ω");
        EXPECT_EQ(panelLine(h, 4), "R 9 = 100Ω");
        EXPECT_EQ(panelLine(h, 10), "R 3 = 100Ω");
    });
    h.press(keys::ENTER);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "R1 is at the bottom of the divider chain");
        EXPECT_EQ(panelLine(h, 2), "");
        EXPECT_EQ(panelLine(h, 3), "R 2 = 100Ω");
        EXPECT_EQ(panelLine(h, 4), "R 1 = 100Ω");
        EXPECT_EQ(panelLine(h, 5), "");
    });
    h.press(keys::ENTER);
    EXPECT_TRUE(runDivider(h));
    EXPECT_TRUE(panelIsEmpty(h));
}

TEST(VoltageDivider, ATotalOfZeroFailsEachDivisionAndListsZeros) {
    Harness h;
    enter(h, "2");
    enter(h, ".25");
    enter(h, ".5");
    enter(h, "0");
    // 1 / 0, then R1, R2 and R3: each a division by the current of 0.
    for (int failure = 1; failure <= 4; ++failure) {
        h.then([&h, failure] {
            EXPECT_ROW(h, 25, "ERROR # - Division by zero.  Press any key...") << "failure " << failure;
            EXPECT_EQ(h.sound.beeps(), failure);
        });
        h.press("k");
    }
    h.then([&] {
        EXPECT_ROW(h, 25, "");
        EXPECT_EQ(panelLine(h, 3), "R 3 = 0Ω");
        EXPECT_EQ(panelLine(h, 4), "R 2 = 0Ω");
        EXPECT_EQ(panelLine(h, 5), "R 1 = 0Ω");
    });
    h.press("k");
    EXPECT_TRUE(runDivider(h));
    EXPECT_EQ(h.sound.beeps(), 4);
}

TEST(VoltageDivider, AnEmptyFieldLeavesWithThePanelCleared) {
    struct Exit {
        const char* what;
        std::vector<Text> keys;
    };
    const Exit table[] = {
        {"Enter at the tap count", {keys::ENTER}},
        {"Esc at the tap count", {Text("3"), keys::ESC}},
        {"Esc at the first tap", {Text("2"), keys::ENTER, Text("."), keys::ESC}},
        {"Enter at the second tap", {Text("2"), keys::ENTER, Text("."), Text("5"), keys::ENTER, keys::ENTER}},
        {"Esc at the total", {Text("0"), keys::ENTER, Text("1"), keys::ESC}},
        {"Enter at the total", {Text("1"), keys::ENTER, Text("."), Text("5"), keys::ENTER, keys::ENTER}},
    };
    for (const Exit& e : table) {
        SCOPED_TRACE(e.what);
        Harness h;
        for (const Text& k : e.keys) h.press(k);
        EXPECT_TRUE(runDivider(h));
        EXPECT_EQ(h.keyboard.keysLeft(), 0u);
        EXPECT_TRUE(panelIsEmpty(h)) << h.dump();
        EXPECT_EQ(h.sound.beeps(), 0);
    }
}

TEST(VoltageDivider, ANegativeTapCountIsReportedAndTheToolReturns) {
    for (const std::string count : {"-1", "-9"}) {
        SCOPED_TRACE(count);
        Harness h;
        enter(h, count);
        h.then([&] {
            EXPECT_ROW(h, 25, "ERROR # - # 9.  Press any key...");
            EXPECT_EQ(panelLine(h, 1), "Enter required number of voltage taps : " + count);
        });
        h.press("k");
        EXPECT_TRUE(runDivider(h));
        EXPECT_ROW(h, 25, "");
        EXPECT_TRUE(panelIsEmpty(h));
        EXPECT_EQ(h.clock.pauses().size(), 0u);
    }
}

TEST(VoltageDivider, ClearsTheMenuColumnAndThePanelFirst) {
    Harness h;
    h.then([&] {
        EXPECT_EQ(h.text(9, 2, 21), std::string(20, ' '));
        EXPECT_EQ(panelLine(h, 6), "");
        EXPECT_EQ(panelLine(h, 1), "Enter required number of voltage taps : █");
    });
    h.press(keys::ESC);
    EXPECT_TRUE(h.run([](App& app) {
        writeAt(app, 9, 2, "F5- E12 Calculator");
        showOutputLine(app, "an earlier tool's line", 6, 0);
        designVoltageDivider(app);
    }));
}

}  // namespace
}  // namespace ohm::test
