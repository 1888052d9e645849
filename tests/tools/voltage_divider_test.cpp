// The voltage divider designer: the chain's arithmetic by a table of cases;
// the chain for typed taps, the refused answers with the clock stopped, pages
// of eight, the exits and the failing steps through the harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "tools/divider_chain.h"
#include "tools/panel.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

// The tests check the chain's arithmetic by direct calls and the designer through scripted keys.
// The tool asks for a tap count, one rising voltage per tap and a total resistance, then lists the
// resistors from the top down in pages of eight. `enter` supplies an answer with its Enter, and
// `runDivider` plays the script, so checks queued with `then` run between the keys. A refused
// answer is either a tone or a message shown during a two-second pause. The clock's `duringPause`
// hook is what sees the message, since it is gone by the next check.
TEST(DividerChain, EachResistorCarriesItsStepAndTheChainAddsUpToTheTotal) {
    struct Case {
        std::vector<double> taps;
        double total;
        std::vector<double> chain;  // bottom first
    };
    // Each resistor is the total times the step between neighbouring taps, with 0 below the first
    // and 1 above the last. For .1, .2, .3 and a total of 400 that gives three of 40, and .7 * 400
    // = 280 on top.
    const Case table[] = {
        {{}, 1000, {1000}},
        {{}, 3.3, {3.3}},
        {{.5}, 100, {50, 50}},
        {{.25, .5}, 1000, {250, 250, 500}},
        {{.1, .2, .3}, 400, {40, 40, 40, 280}},
        {{.5}, 1E300, {5E299, 5E299}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.total);
        const std::vector<double> chain = dividerChain(c.taps, c.total);
        ASSERT_EQ(chain.size(), c.chain.size());
        double sum = 0;
        for (std::size_t j = 0; j < chain.size(); ++j) {
            EXPECT_DOUBLE_EQ(chain[j], c.chain[j]) << "R" << j + 1;
            sum += chain[j];
        }
        // The parts have to make up the whole total again, up to the few units in the last place
        // that EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(sum, c.total);
    }
}

TEST(DividerChain, ATotalTooSmallForADoubleCurrentIsAnOverflow) {
    try {
        // With 1 volt across the chain the current would be 1 / 1E-310, or 1E310, which is above
        // the largest double. The total itself can still be held.
        dividerChain({.5}, 1E-310);
        // Reached only when the call returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no overflow";
    } catch (const Fault& f) {
        EXPECT_EQ(f.number, ERR_OVERFLOW);
    }
}

bool runDivider(Harness& h) {
    // As with the finder, true means that the tool returned before the script ran out of keys.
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
    // The sign of a tap is dropped: -.3 and a total of 10 give 3 at the bottom and 7 above it.
    // Values are shown with at most seven significant digits, so .75 of 123456789012 reads
    // 9.259259E+10. In the four-resistor case the steps .001, .499, .499999 and .000001 of 47000
    // give the lines from the bottom up.
    const Case table[] = {
        {"2", {".25", ".5"}, "1000", {"R 3 = 500Ω", "R 2 = 250Ω", "R 1 = 250Ω"}},
        {"1", {".5"}, "100", {"R 2 = 50Ω", "R 1 = 50Ω"}},
        {"1", {"-.3"}, "10", {"R 2 = 7Ω", "R 1 = 3Ω"}},
        // With no taps the one resistor is the whole chain.
        {"0", {}, "1000", {"R 1 = 1000Ω"}},
        {".9", {}, "3.3", {"R 1 = 3.3Ω"}},  // the count is rounded down
        {"1", {".5"}, "100000", {"R 2 = 50000Ω", "R 1 = 50000Ω"}},
        {"1", {".5"}, "4.7E6", {"R 2 = 2350000Ω", "R 1 = 2350000Ω"}},
        {"1", {".25"}, "123456789012", {"R 2 = 9.259259E+10Ω", "R 1 = 3.08642E+10Ω"}},
        {"1", {".1"}, "3.3", {"R 2 = 2.97Ω", "R 1 = .33Ω"}},
        {"3", {".001", ".5", ".999999"}, "47000", {"R 4 = .047Ω", "R 3 = 23499.95Ω", "R 2 = 23453Ω", "R 1 = 47Ω"}},
        {"1", {".5"}, "1E30", {"R 2 = 5E+29Ω", "R 1 = 5E+29Ω"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.taps + " taps, total " + c.total);
        Harness h;
        enter(h, c.taps);
        // The number of voltages follows the rounded count. For .9 there is none, and the total is
        // asked for at once.
        for (const std::string& v : c.volts) enter(h, v);
        enter(h, c.total);
        h.then([&] {
            EXPECT_EQ(panelLine(h, 1), "R1 is at the bottom of the divider chain");
            EXPECT_EQ(panelLine(h, 2), "");
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(panelLine(h, static_cast<int>(i) + 3), c.lines[i]) << h.dump();
            // The rest of the panel has to be blank, so that no question or earlier answer stays
            // below a short listing.
            for (int n = static_cast<int>(c.lines.size()) + 3; n <= 10; ++n) EXPECT_EQ(panelLine(h, n), "") << n;
        });
        h.press("x");
        EXPECT_TRUE(runDivider(h));
        EXPECT_TRUE(panelIsEmpty(h));
        EXPECT_EQ(h.row(25), "") << "no error";
    }
}

TEST(VoltageDivider, TakesValuesAsPrintedOnPartsAndRefusesOtherTexts) {
    Harness h;
    // A count takes no prefix: 1k is refused here, although 4k7 is accepted as a total below. Each
    // of the four texts costs one tone.
    for (const char* count : {"2x", "ab", "1k", "9G"}) {
        enter(h, count);
        h.then([&] {
            EXPECT_EQ(panelLine(h, 1), "Enter required number of voltage taps : █") << count << " asked again";
        });
    }
    enter(h, "1");
    h.then([&] { EXPECT_EQ(h.sound.tones(), 4) << "the count's four refusals"; });
    // The m is read as a thousandth, so this tap is .5 and the 4k7 total splits into two of 2350.
    enter(h, "500m");  // the tap at .5
    enter(h, "4,7k");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "Enter required total resistance in Ω : █") << "asked again";
        EXPECT_EQ(h.sound.tones(), 5);
        EXPECT_TRUE(h.clock.pauses().empty()) << "no refusal message, only the tone";
    });
    enter(h, "4k7");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), "R 2 = 2350Ω");
        EXPECT_EQ(panelLine(h, 4), "R 1 = 2350Ω");
    });
    h.press(keys::ENTER);
    EXPECT_TRUE(runDivider(h));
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
    // These ten values answer taps 2 to 11, which leaves the question for tap 12 on the panel.
    for (const char* v : {".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9", ".95", ".97"}) enter(h, v);
    h.then([&] { EXPECT_EQ(panelLine(h, 4), "Enter required voltage at tap # 12 : █"); });
    enter(h, ".99");
    h.then([&] { EXPECT_EQ(panelLine(h, 1), "Enter required total resistance in Ω : █"); });
    // The script ends at the question for the total, so the tool does not get to leave and the
    // result is not checked.
    runDivider(h);
}

TEST(VoltageDivider, ATapNotAboveTheOneBelowOrNotBelowOneIsRejectedWithTheClockStopped) {
    struct Rejection {
        std::string below;  // the tap accepted before, empty for tap 1
        std::string typed;
        std::string message;
    };
    // The limits themselves are refused, both 0 and 1 and a repeat of the tap below. -1.5 fails
    // even without its sign, since 1.5 is not below 1. 1E400 shows its overflow message first and
    // is then turned down like the others.
    const Rejection table[] = {
        {"", "0", "Must be greater than  0 and less than 1"},
        {"", "1", "Must be greater than  0 and less than 1"},
        {"", "-1.5", "Must be greater than  0 and less than 1"},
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
        // The clock is moved off its starting time first. The later check for 10:00:01 then shows
        // that the display had been running and stood still for the pause.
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
            // Exactly one pause of two seconds: a refusal handled twice would add a second entry.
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
    // Only tap 2 is asked again and .4 stays. With .6 and a total of 10 the steps .4, .2 and .4
    // give 4, 2 and 4.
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
    // Each step is .1 of the total, which is 10 * (taps + 1) ohms: 80 with 7 taps and 100 with 9.
    // The count may not go above 9, because "." and 10 would read as .1 again.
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
    // A page of exactly eight takes two keys: this one clears the full page, and the next one
    // answers the final wait on the empty panel. The top resistor on that page is .3 of 800, or
    // 240.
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
    // This key turns the page. The second page holds two resistors and is not full, so one more
    // key ends the listing. The heading is written again because each page starts on a cleared
    // panel.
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

TEST(VoltageDivider, ATotalNotAboveZeroIsRefusedWithTheClockStopped) {
    // The sign of a total counts, unlike that of a tap, so the negative ones are refused, with or
    // without a prefix.
    for (const std::string total : {"0", "-100", "-1E3", "-1k", "1E400"}) {
        SCOPED_TRACE(total);
        Harness h;
        std::string duringPause;
        h.clock.duringPause = [&] {
            duringPause = panelLine(h, 10) + (h.app.platform.clockEventOn() ? " with the clock on" : "");
        };
        enter(h, "1");
        enter(h, ".5");
        enter(h, total);
        if (total == "1E400") h.press("k");  // the overflow message waits for its key
        h.then([&] {
            EXPECT_EQ(duringPause, "Must be greater than 0");
            EXPECT_EQ(h.clock.pauses(), std::vector<double>{2});
            EXPECT_TRUE(h.app.platform.clockEventOn());
            EXPECT_EQ(panelLine(h, 1), "Enter required total resistance in Ω : █") << "asked again";
            EXPECT_EQ(panelLine(h, 10), "");
        });
        // The total alone is asked again. The tap at .5 is kept, and 100 splits into 50 and 50.
        enter(h, "100");
        h.then([&] {
            EXPECT_EQ(panelLine(h, 3), "R 2 = 50Ω");
            EXPECT_EQ(panelLine(h, 4), "R 1 = 50Ω");
        });
        h.press("x");
        EXPECT_TRUE(runDivider(h));
        // The refusal itself makes no beep. The one allowed for 1E400 belongs to its overflow
        // message.
        EXPECT_EQ(h.sound.beeps(), total == "1E400" ? 1 : 0) << "no error but the unreadable number's";
    }
}

TEST(VoltageDivider, ATotalTooSmallToComputeWithIsOneOverflowAndListsZeros) {
    Harness h;
    enter(h, "2");
    enter(h, ".25");
    enter(h, ".5");
    // The total is above 0 and so passes the check in the dialogue. The overflow comes later, when
    // the chain is computed.
    enter(h, "1E-310");
    h.then([&] { EXPECT_ROW(h, 25, "ERROR # - Overflow.  Press any key..."); });
    // This key only dismisses the message. The listing follows with all three resistors at 0 and
    // waits for a key of its own.
    h.press("k");
    h.then([&] {
        EXPECT_ROW(h, 25, "");
        EXPECT_EQ(panelLine(h, 3), "R 3 = 0Ω");
        EXPECT_EQ(panelLine(h, 4), "R 2 = 0Ω");
        EXPECT_EQ(panelLine(h, 5), "R 1 = 0Ω");
    });
    h.press("k");
    EXPECT_TRUE(runDivider(h));
    EXPECT_EQ(h.sound.beeps(), 1);
}

TEST(VoltageDivider, TheTotalFieldTakesTwelveCharacters) {
    Harness h;
    enter(h, "0");
    h.type("123456789012");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "Enter required total resistance in Ω : 123456789012█");
        EXPECT_EQ(h.sound.tones(), 0);
    });
    // The thirteenth digit is refused with a tone. Had it been taken, the result would read E+12
    // instead of 1.234568E+11.
    h.type("3");
    h.then([&] { EXPECT_EQ(h.sound.tones(), 1); });
    h.press(keys::ENTER);
    h.then([&] { EXPECT_EQ(panelLine(h, 3), "R 1 = 1.234568E+11Ω"); });
    h.press("x");
    EXPECT_TRUE(runDivider(h));
}

TEST(VoltageDivider, AnEmptyFieldLeavesWithThePanelCleared) {
    struct Exit {
        const char* what;
        std::vector<Text> keys;
    };
    // Leaving works from each of the three questions, by Enter on an empty field or by Esc even
    // after something was typed. The two-tap case with one answer shows that it also works between
    // taps.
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

TEST(VoltageDivider, ANegativeTapCountIsRefusedWithTheClockStopped) {
    for (const std::string count : {"-1", "-9"}) {
        SCOPED_TRACE(count);
        Harness h;
        std::string duringPause;
        h.clock.duringPause = [&] {
            duringPause = panelLine(h, 1) + " / " + panelLine(h, 10) +
                          (h.app.platform.clockEventOn() ? " with the clock on" : "");
        };
        enter(h, count);
        h.then([&] {
            EXPECT_EQ(duringPause, "Enter required number of voltage taps : " + count + " / Must be 0 or more");
            EXPECT_EQ(h.clock.pauses(), std::vector<double>{2});
            EXPECT_EQ(panelLine(h, 1), "Enter required number of voltage taps : █") << "asked again";
            EXPECT_EQ(panelLine(h, 10), "");
            EXPECT_ROW(h, 25, "") << "no error report";
        });
        // A normal run follows to show that the refusal left nothing behind: .5 of 10 is 5.
        enter(h, "1");
        enter(h, ".5");
        enter(h, "10");
        h.then([&] { EXPECT_EQ(panelLine(h, 3), "R 2 = 5Ω"); });
        h.press("x");
        EXPECT_TRUE(runDivider(h));
        EXPECT_EQ(h.sound.beeps(), 0);
        EXPECT_TRUE(panelIsEmpty(h));
    }
}

TEST(VoltageDivider, KeysTypedAheadDuringTheListingDoNotReachTheMenu) {
    // Ten resistors on two pages; the user presses on after the last page
    // (F1 would open the calculator from the main menu).
    Harness h;
    // The test starts at the main menu, where F6 opens this tool, so that a leftover F1 or F2
    // would have something to open.
    h.press(keys::F(6));
    evenChain(h, 9);
    // The first blank turns the page and the second ends the listing. The last three keys have to
    // be dropped before the menu reads any.
    h.press(keys::SPACE, keys::SPACE, keys::F(1), keys::F(2), "x");
    h.wait(1).then([&] {
        EXPECT_EQ(h.text(5, 2, 21), "F1- Scientific Calc ") << "the main menu\n" << h.dump();
        EXPECT_TRUE(panelIsEmpty(h));
    });
    h.runProgram();
    EXPECT_EQ(h.keyboard.keysLeft(), 0u);
}

TEST(VoltageDivider, ClearsTheMenuColumnAndThePanelFirst) {
    Harness h;
    // The check is queued before the run but is reached when the tool waits for its first key,
    // after the two texts below were written and had to be cleared.
    h.then([&] {
        EXPECT_EQ(h.text(9, 2, 21), std::string(20, ' '));
        EXPECT_EQ(panelLine(h, 6), "");
        EXPECT_EQ(panelLine(h, 1), "Enter required number of voltage taps : █");
    });
    h.press(keys::ESC);
    EXPECT_TRUE(h.run([](App& app) {
        // Both texts are written inside the run, just ahead of the tool, so that there is
        // something for it to clear in the menu column and on the panel.
        writeAt(app, 9, 2, "F5- E12 Calculator");
        showOutputLine(app, "an earlier tool's line", 6, 0);
        designVoltageDivider(app);
    }));
}

}  // namespace
}  // namespace ohm::test
