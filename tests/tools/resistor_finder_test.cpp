// The E12 resistor finder: the table, the pair search and the deviation
// template by tables of cases; the dialogue and the pages through the harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "tools/panel.h"
#include "tools/resistor_pairs.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

// These tests check the resistor finder in two layers. Direct calls cover the value table, the
// pair search and the deviation format. The dialogue tests then script keys into a Harness, queue
// checks between them with `then`, and run the tool last, so a check sees the screen as it stands
// once the keys before it are used up. `describe` gives the search tests readable pairs, while
// `ask` and `runFinder` carry most of the dialogue tests. The order of the script matters: a check
// queued one key too late would read the next page or a cleared panel.
TEST(E12Values, HoldTheSeriesOverSevenDecadesThen100000) {
    const char* const decades[] = {
        " .01 .012 .015 .018 .022 .027 .033 .039 .047 .056 .068 .082",
        " .1 .12 .15 .18 .22 .27 .33 .39 .47 .56 .68 .82",
        " 1 1.2 1.5 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2",
        " 10 12 15 18 22 27 33 39 47 56 68 82",
        " 100 120 150 180 220 270 330 390 470 560 680 820",
        " 1000 1200 1500 1800 2200 2700 3300 3900 4700 5600 6800 8200",
        " 10000 12000 15000 18000 22000 27000 33000 39000 47000 56000 68000 82000",
        " 100000",
    };
    // The eight strings join into one because singleToText puts a blank before a positive number,
    // which is why each decade above begins with a blank. Seven decades of 12 and the closing
    // 100000 make 85 values.
    std::string expected, shown;
    for (const char* decade : decades) expected += decade;
    // The table is counted from 1, so .01 is index 1, 1 is 25, 100 is 49 and 100000 is 85. The
    // index limits in the pair search test rest on this numbering.
    for (std::size_t i = 1; i <= E12_COUNT; ++i) shown += singleToText(E12_VALUES[i]);
    EXPECT_EQ(shown, expected);
    // Strictly rising order also rules out a value entered twice.
    for (std::size_t i = 1; i < E12_COUNT; ++i) EXPECT_LT(E12_VALUES[i], E12_VALUES[i + 1]) << i;
}

TEST(DeviationTemplate, SignOneDigitTwoDecimalsOrAnOverrun) {
    // Rounding comes before the width check: 9.994 still fits as +9.99, but 9.996 becomes 10.00,
    // needs a second digit and gets the % mark in front. Halves round away from zero (0.125 gives
    // +0.13), and -0.004 keeps its minus although only zeros are left.
    const std::pair<float, const char*> table[] = {
        {0.0f, "+0.00"},      {-4.255319f, "-4.26"}, {4.2553f, "+4.26"},   {0.43f, "+0.43"},
        {-0.45f, "-0.45"},    {9.994f, "+9.99"},     {0.125f, "+0.13"},    {-0.125f, "-0.13"},
        {-0.004f, "-0.00"},   {9.996f, "%+10.00"},   {-20.0f, "%-20.00"},  {-14.0f, "%-14.00"},
        {19.999f, "%+20.00"}, {0.5f, "+0.50"},
    };
    for (const auto& [percent, text] : table) EXPECT_EQ(deviationText(percent), text) << percent;
}

std::string describe(const ResistorPair& p) {
    // There is no blank after the & because singleToText brings its own: 82 and 18 in series read
    // " 82 & 18 S +0.00". The members of a pair are indices into E12_VALUES, not resistances.
    return singleToText(E12_VALUES[static_cast<std::size_t>(p.larger)]) + " &" +
           singleToText(E12_VALUES[static_cast<std::size_t>(p.smaller)]) +
           (p.connection == Connection::Series ? " S " : " P ") + deviationText(p.deviation);
}

TEST(E12PairSearch, ListsSeriesPairsThenParallelPairsInsideTheWindow) {
    // A `series` of 0 or an empty `last` means that the figure is not checked for that case. The
    // 1000 at 20 % row has 0 there although its first pair is a series one.
    struct Case {
        float wanted, tolerance;
        int index;  // k: the series pairs are from k - 24 .. k, the parallel ones above
        std::size_t count, series;
        std::string first, last;
    };
    // The index is that of the largest table value below the wanted one: 56 (390) for 470, 35
    // (6.8) for 7. At 1 it is 25, the index of 1 itself, so k - 24 is still 1. At 1000 it is 60,
    // and k + 25 is 85, the last entry. Both windows therefore stay inside the table over the
    // range from 1 to 1000.
    const Case table[] = {
        {100, 0, 48, 1, 1, " 82 & 18 S +0.00", " 82 & 18 S +0.00"},
        {7, 0, 35, 0, 0, "", ""},
        {1, 0, 25, 1, 1, " .82 & .18 S +0.00", " .82 & .18 S +0.00"},
        {470, 5, 56, 22, 7, " 270 & 180 S -4.26", " 47000 & 470 P -0.99"},
        {1000, 20, 60, 85, 0, " 470 & 330 S %-20.00", ""},
        {1, 5, 25, 23, 16, " .56 & .39 S -5.00", " 8.2 & 1.2 P +4.68"},
        // Pairs exactly on a limit are inside: 4.7 + 2.7 and 5.6 + 1.8 are 7.4;
        // 3.3 + 3.3 and 3.9 + 2.7 are both 10 % over 6; 12 || 12 is 6.
        {7.4f, 0, 35, 2, 2, " 4.7 & 2.7 S +0.00", " 5.6 & 1.8 S +0.00"},
        {6, 0, 34, 3, 1, " 3.3 & 2.7 S +0.00", " 15 & 10 P +0.00"},
        {6, 10, 34, 49, 0, " 2.7 & 2.7 S %-10.00", ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(std::to_string(c.wanted) + " at " + std::to_string(c.tolerance));
        const std::vector<ResistorPair> pairs = searchE12Pairs(c.wanted, c.tolerance);
        // A wrong count has to stop the test here, and a count of 0 has to skip the rest, because
        // front() and back() need a pair to look at.
        ASSERT_EQ(pairs.size(), c.count);
        if (c.count == 0) continue;
        EXPECT_EQ(describe(pairs.front()), c.first);
        if (!c.last.empty()) {
            EXPECT_EQ(describe(pairs.back()), c.last);
        }
        std::size_t series = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const ResistorPair& p = pairs[i];
            EXPECT_LE(p.smaller, p.larger);
            // The small allowance is for single-precision rounding: a pair exactly on the limit
            // may come out a hair above it.
            EXPECT_LE(std::fabs(p.deviation), c.tolerance + 1e-4f) << describe(p);
            if (p.connection == Connection::Series) {
                ++series;
                // The running count equals the position only while no parallel pair has come
                // before. One parallel pair ahead of a series pair would leave `series` behind i +
                // 1.
                EXPECT_EQ(series, i + 1) << "series pairs come first";
                // For 470, with k = 56, this admits the indices 32 to 56, which are the values 3.9
                // to 390.
                EXPECT_TRUE(p.larger <= c.index && p.smaller >= c.index - 24) << describe(p);
            } else {
                // For 470 these are the indices 57 to 81, the values 470 to 47000, so the wanted
                // value itself is the lowest one that can take part.
                EXPECT_TRUE(p.smaller > c.index && p.larger <= c.index + 25) << describe(p);
            }
            if (i > 0 && pairs[i - 1].connection == p.connection) {
                // Within one connection the larger index rises first and the smaller one within
                // it. The comparison is strict, so a pair listed twice in a row fails too.
                EXPECT_TRUE(pairs[i - 1].larger < p.larger ||
                            (pairs[i - 1].larger == p.larger && pairs[i - 1].smaller < p.smaller))
                    << "loop order at " << describe(p);
            }
        }
        if (c.series > 0) {
            EXPECT_EQ(series, c.series);
        }
    }
}

TEST(E12PairSearch, BothPairsExactlyOnALimitAreListed) {
    std::vector<std::string> lines;
    // At 10 % around 6 the limits are 5.4 and 6.6. Both 3.3 + 3.3 and 3.9 + 2.7 make 6.6, and 2.7
    // + 2.7 makes 5.4. The pairs are looked up by name here because a count alone would not show
    // which one was lost.
    for (const ResistorPair& p : searchE12Pairs(6, 10)) lines.push_back(describe(p));
    for (const char* onTheLimit : {" 3.3 & 3.3 S %+10.00", " 3.9 & 2.7 S %+10.00", " 2.7 & 2.7 S %-10.00"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), onTheLimit), lines.end()) << onTheLimit;
}

TEST(E12PairSearch, TheWantedValueItselfTakesPartOnlyInParallel) {
    // A wide tolerance gives the rule something to exclude: 470 + 3.9 is only 0.83 % over and
    // would fit the window, yet no series pair may contain 470.
    for (const ResistorPair& p : searchE12Pairs(470, 20)) {
        if (p.connection != Connection::Series) continue;
        EXPECT_LT(E12_VALUES[static_cast<std::size_t>(p.larger)], 470.0f) << describe(p);
    }
}

// Keys for the whole dialogue: value, unit, tolerance.
void ask(Harness& h, const std::string& value, const Text& unit, const std::string& tolerance) {
    // The unit is a single key without Enter. This suits plain numbers only: after a value such as
    // 4k7 the unit question does not come, and the unit key would land in the tolerance field.
    h.type(value).press(keys::ENTER, unit).type(tolerance).press(keys::ENTER);
}

bool runFinder(Harness& h) {
    // The result is true when the finder returned by itself, and false when the script ran out
    // while it still waited for a key.
    return h.run([](App& app) { findResistorPairs(app); });
}

TEST(ResistorFinder, OnePairThenTheBeepAndAKey) {
    Harness h;
    ask(h, "100", "o", "0");
    // This runs while the finder waits for its last key, so the beep has already sounded. The
    // count is compared again after the run to show that leaving adds no second beep.
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 100 Ω 0 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 2), "");
        EXPECT_EQ(panelLine(h, 3), " 82 Ω & 18 Ω in Series with +0.00% Tol.");
        for (int n = 4; n <= 10; ++n) EXPECT_EQ(panelLine(h, n), "") << n;
        EXPECT_EQ(h.sound.beeps(), 1);
    });
    h.press("x");
    EXPECT_TRUE(runFinder(h));
    EXPECT_TRUE(panelIsEmpty(h));
    EXPECT_EQ(h.sound.beeps(), 1);
}

TEST(ResistorFinder, NoMatchClearsTheHeader) {
    Harness h;
    // The empty tolerance goes on to the search instead of leaving the tool, and the capital O is
    // taken like the small one.
    ask(h, "7", "O", "");
    h.then([&] {
        // The columns are read directly because panelLine would cut the trailing blanks. Columns
        // 24 to 40 hold the 15 characters of the message and two blanks.
        EXPECT_EQ(h.text(5, 24, 40), "No match found.  ") << "with its own blank";
        for (int n = 2; n <= 10; ++n) EXPECT_EQ(panelLine(h, n), "") << n;
        EXPECT_EQ(h.sound.beeps(), 1);
    });
    h.press(keys::ESC);
    EXPECT_TRUE(runFinder(h));
    EXPECT_TRUE(panelIsEmpty(h));
}

TEST(ResistorFinder, PagesOfEightWithAKeyBetweenThem) {
    Harness h;
    ask(h, "470", "k", "5");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 470 KΩ 5 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 3), " 270 KΩ & 180 KΩ in Series with -4.26% Tol.");
        EXPECT_EQ(panelLine(h, 9), " 390 KΩ & 100 KΩ in Series with +4.26% Tol.");
        EXPECT_EQ(panelLine(h, 10), " 1000 KΩ & 820 KΩ in Parallel with -4.14% Tol.");
        EXPECT_EQ(h.sound.beeps(), 0) << "the beep comes after the last page";
    });
    h.press(" ");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 470 KΩ 5 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 2), "");
        EXPECT_EQ(panelLine(h, 3), " 1200 KΩ & 820 KΩ in Parallel with +3.64% Tol.");
        EXPECT_EQ(panelLine(h, 10), " 15000 KΩ & 470 KΩ in Parallel with -3.04% Tol.");
    });
    // A function key turns the page like any other key.
    h.press(keys::F(1));
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), " 18000 KΩ & 470 KΩ in Parallel with -2.54% Tol.");
        EXPECT_EQ(panelLine(h, 8), " 47000 KΩ & 470 KΩ in Parallel with -0.99% Tol.");
        EXPECT_EQ(panelLine(h, 9), "") << "nothing of the page before is left";
        EXPECT_EQ(panelLine(h, 10), "");
        EXPECT_EQ(h.sound.beeps(), 1);
    });
    h.press("q");
    EXPECT_TRUE(runFinder(h));
    EXPECT_TRUE(panelIsEmpty(h));
}

TEST(ResistorFinder, ShorterLinesOfALaterPageLeaveNoTailBehind) {
    // 1 at 5 %: the second page's " 1 Ω & .012 Ω ..." is shorter than the
    // first page's " .56 Ω & .39 Ω ..." on the same row.
    Harness h;
    ask(h, "1", "o", "5");
    h.press("x");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), " 1 Ω & .012 Ω in Series with +1.20% Tol.");
        EXPECT_EQ(panelLine(h, 10), " 1 Ω & .047 Ω in Series with +4.70% Tol.");
    });
    h.press("x");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), " 2.2 Ω & 1.8 Ω in Parallel with -1.00% Tol.");
        EXPECT_EQ(panelLine(h, 9), " 8.2 Ω & 1.2 Ω in Parallel with +4.68% Tol.");
        EXPECT_EQ(panelLine(h, 10), "");
    });
    h.press("x");
    EXPECT_TRUE(runFinder(h));
}

TEST(ResistorFinder, EightyFivePairsFillElevenPages) {
    Harness few;
    ask(few, "1000", "o", "20");
    few.then([&] { EXPECT_EQ(panelLine(few, 3), " 470 Ω & 330 Ω in Series with %-20.00% Tol."); });
    for (int page = 1; page <= 10; ++page) few.press(" ");
    EXPECT_FALSE(runFinder(few)) << "ten page keys leave the final key unanswered";
    EXPECT_EQ(few.sound.beeps(), 1) << "the beep came after the eleventh page";
    EXPECT_EQ(panelLine(few, 7), " 100000 Ω & 1200 Ω in Parallel with %+18.58% Tol.") << few.dump();
    EXPECT_EQ(panelLine(few, 8), "");
}

TEST(ResistorFinder, EscAtAPageEndsTheListing) {
    struct Case {
        std::string value;
        Text unit;
        std::string tolerance;
        int pagesTurned;  // before the Esc
        int beeps;        // 1 once the last page showed
    };
    // Nine turns reach the tenth of eleven pages, so the beep has not come yet. Two turns reach
    // the third and last page for 470 K, where it has.
    const Case table[] = {
        {"1000", "o", "20", 0, 0}, {"1000", "o", "20", 1, 0}, {"1000", "o", "20", 9, 0}, {"470", "k", "5", 2, 1}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.value + " after " + std::to_string(c.pagesTurned) + " pages");
        Harness h;
        ask(h, c.value, c.unit, c.tolerance);
        for (int page = 0; page < c.pagesTurned; ++page) h.press(" ");
        h.press(keys::ESC);
        EXPECT_TRUE(runFinder(h)) << "no further key is waited for";
        EXPECT_TRUE(panelIsEmpty(h)) << h.dump();
        EXPECT_EQ(h.sound.beeps(), c.beeps) << "the beep only after the last page";
    }
}

TEST(ResistorFinder, KeysTypedAheadDuringThePagesDoNotReachTheMenu) {
    // Three pages: two keys turn them, the third ends the listing, and the
    // rest (F1 would open the calculator, F2 the solver) go with it.
    Harness h;
    // This test starts at the main menu and runs the whole program, because keys left over from
    // the listing could only do harm there.
    h.press(keys::F(5));
    ask(h, "470", "k", "5");
    h.press(" ", " ", " ", keys::F(1), keys::F(2), " ");
    // The check waits a second so that a leftover F1 or F2 would have had time to open its tool.
    h.wait(1).then([&] {
        EXPECT_EQ(h.text(5, 2, 21), "F1- Scientific Calc ") << "the main menu\n" << h.dump();
        EXPECT_TRUE(panelIsEmpty(h));
    });
    // The F5 is pressed after the leftover keys were dropped. It has to open the finder again, or
    // the listing would have thrown away more than the keys typed during it.
    h.press(keys::F(5));
    h.then([&] { EXPECT_EQ(panelLine(h, 1), "Enter required value from 1-1000 █") << "a key after that works"; });
    h.runProgram();
    EXPECT_EQ(h.keyboard.keysLeft(), 0u);
}

TEST(ResistorFinder, TheToleranceFieldTakesSevenCharacters) {
    Harness h;
    h.type("100").press(keys::ENTER, "o").type("0.12500");
    h.then([&] {
        EXPECT_EQ(panelLine(h, 3), "Enter required tolerance in % (0-20) : 0.12500█");
        EXPECT_EQ(h.sound.tones(), 0);
    });
    // The eighth character is refused with one tone and not stored: the heading below still shows
    // .125.
    h.type("1");
    h.then([&] { EXPECT_EQ(h.sound.tones(), 1); });
    h.press(keys::ENTER);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 100 Ω .125 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 3), " 82 Ω & 18 Ω in Series with +0.00% Tol.");
    });
    h.press("x");
    EXPECT_TRUE(runFinder(h));
}

TEST(ResistorFinder, AValueWithAPrefixAnswersTheUnitQuestionItself) {
    struct Case {
        std::string typed;
        bool asked;           // the unit question comes
        std::string heading;  // with "K" answered when asked
    };
    // A prefix or an R settles the unit, and M is converted to K, so 1M reads 1000 KΩ. An exponent
    // is no prefix: 4.7E2 is a plain 470 and the question still comes.
    const Case table[] = {
        {"4k7", false, "A 4.7 KΩ 1 % Resistor can be made from :-"},
        {"4.7K", false, "A 4.7 KΩ 1 % Resistor can be made from :-"},
        {"1M", false, "A 1000 KΩ 1 % Resistor can be made from :-"},
        {"470R", false, "A 470 Ω 1 % Resistor can be made from :-"},
        {"2R2", false, "A 2.2 Ω 1 % Resistor can be made from :-"},
        {"470", true, "A 470 KΩ 1 % Resistor can be made from :-"},
        {"4.7E2", true, "A 470 KΩ 1 % Resistor can be made from :-"},
    };
    for (const Case& c : table) {
        Harness h;
        h.type(c.typed).press(keys::ENTER).then([&] {
            EXPECT_EQ(panelLine(h, 2), c.asked ? "(O)Ω (K)Ω or ESC..." : "") << c.typed;
        });
        if (c.asked) h.press("K");
        h.type("1").press(keys::ENTER).then([&] { EXPECT_EQ(panelLine(h, 1), c.heading) << c.typed; });
        // Esc is enough to end the listing. The x is a spare key, so the result of the run is not
        // checked.
        h.press(keys::ESC, "x");
        runFinder(h);
        EXPECT_EQ(h.sound.tones(), 0) << c.typed;
    }
}

TEST(ResistorFinder, ATextThatIsNoValueIsRefusedWithTheFieldsToneAndAskedAgain) {
    Harness h;
    // "4,7" is no value (never 4); 1.5M and 100m are values outside the range.
    h.type("4,7").press(keys::ENTER).then([&] {
        EXPECT_EQ(panelLine(h, 1), "Enter required value from 1-1000 █");
        EXPECT_EQ(h.sound.tones(), 1);
    });
    // Only 12abc sounds a tone here, the second one. 1M5 and 100m (.1) can be read but lie outside
    // 1 to 1000, so they are turned down silently. The 2% further down makes the third tone.
    h.type("12abc").press(keys::ENTER).type("1M5").press(keys::ENTER).type("100m").press(keys::ENTER);
    h.type("4k7").press(keys::ENTER);
    h.type("2%").press(keys::ENTER).then([&] {
        EXPECT_EQ(panelLine(h, 3), "Enter required tolerance in % (0-20) : █");
        EXPECT_EQ(h.sound.tones(), 3);
    });
    h.type("2").press(keys::ENTER).then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 4.7 KΩ 2 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 3), " 3.9 KΩ & .82 KΩ in Series with +0.43% Tol.");
    });
    h.press(keys::ESC, "x");
    runFinder(h);
}

TEST(ResistorFinder, OutOfRangeAnswersAreAskedAgainSilently) {
    Harness h;
    h.type("0").press(keys::ENTER);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "Enter required value from 1-1000 █");
        EXPECT_EQ(panelLine(h, 2), "");
    });
    // These lie on both sides of the range, and 1000 after them shows that the upper limit itself
    // is accepted.
    h.type("1001").press(keys::ENTER).type("1.5M").press(keys::ENTER).type(".999").press(keys::ENTER);
    h.type("1000").press(keys::ENTER);
    h.then([&] { EXPECT_EQ(panelLine(h, 2), "(O)Ω (K)Ω or ESC..."); });
    h.press("x", "7", keys::F(2), keys::ENTER, "K");  // ignored until K
    h.then([&] { EXPECT_EQ(panelLine(h, 3), "Enter required tolerance in % (0-20) : █"); });
    h.type("25").press(keys::ENTER);
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "Enter required value from 1-1000 1000") << "only the tolerance line is asked again";
        EXPECT_EQ(panelLine(h, 2), "(O)Ω (K)Ω or ESC...");
        EXPECT_EQ(panelLine(h, 3), "Enter required tolerance in % (0-20) : █");
    });
    h.type("-1").press(keys::ENTER).type("20.1").press(keys::ENTER);
    // Esc drops the typed 4 instead of using it. At a tolerance of 0 the first pair is 820 + 180,
    // which is exactly 1000.
    h.type("4").press(keys::ESC);  // Esc in the tolerance field: a tolerance of 0
    h.then([&] {
        EXPECT_EQ(panelLine(h, 1), "A 1000 KΩ 0 % Resistor can be made from :-");
        EXPECT_EQ(panelLine(h, 3), " 820 KΩ & 180 KΩ in Series with +0.00% Tol.");
    });
    h.press("x");
    EXPECT_TRUE(runFinder(h));
    EXPECT_EQ(h.row(25), "") << "no message at any point";
    EXPECT_EQ(h.sound.tones(), 0);
}

TEST(ResistorFinder, LeavesWithTheFieldEmptyOrEscAtTheUnit) {
    struct Exit {
        const char* what;
        std::vector<Text> keys;
    };
    const Exit table[] = {
        {"Enter on the empty value field", {keys::ENTER}},
        {"Esc in the value field", {Text("4"), Text("7"), keys::ESC}},
        {"Esc after a rejected value", {Text("5"), Text("0"), Text("0"), Text("0"), keys::ENTER, keys::ESC}},
        {"Esc at the unit question", {Text("4"), Text("7"), keys::ENTER, Text("x"), keys::ESC}},
    };
    for (const Exit& e : table) {
        SCOPED_TRACE(e.what);
        Harness h;
        for (const Text& k : e.keys) h.press(k);
        EXPECT_TRUE(runFinder(h));
        // No key may be left, which shows that the tool left at the last key of the script and not
        // before it.
        EXPECT_EQ(h.keyboard.keysLeft(), 0u);
        EXPECT_TRUE(panelIsEmpty(h)) << h.dump();
        EXPECT_EQ(h.sound.beeps(), 0);
    }
}

TEST(ResistorFinder, AnUnreadableValueIsReportedAndAskedAgain) {
    Harness h;
    // 1E400 is beyond the range of a double, so unlike the refusals above it brings the error
    // message on row 25.
    h.type("1E400").press(keys::ENTER);
    h.then([&] { EXPECT_ROW(h, 25, "ERROR # - Overflow.  Press any key..."); });
    // This key only dismisses the message. The field is empty when the value is asked again, so
    // the k did not go into it.
    h.press("k");
    h.then([&] {
        EXPECT_ROW(h, 25, "");
        EXPECT_EQ(panelLine(h, 1), "Enter required value from 1-1000 █");
    });
    h.press(keys::ESC);
    EXPECT_TRUE(runFinder(h));
    EXPECT_TRUE(panelIsEmpty(h));
}

}  // namespace
}  // namespace ohm::test
