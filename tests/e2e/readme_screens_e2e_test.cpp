// The README's worked examples played on the real program in a terminal of
// 80x24, the size most terminals open at: every screen the README shows
// (docs/screens/) is there without its first row, every other row one row
// higher; the graph and the Argand diagram, drawn as braille symbols, share
// one row between two of their text rows and show the others as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ohmwise_session.h"
#include "platform/text.h"

namespace ohm::e2e {
namespace {

const std::string ESC = "\x1b", ENTER = "\r", F1 = "\x1bOP", F2 = "\x1bOQ", F3 = "\x1bOR", F4 = "\x1bOS",
                  F5 = "\x1b[15~", F6 = "\x1b[17~", F10 = "\x1b[21~";

// One step of a story: keys (each string sent apart, so that a lone Esc is
// read as Esc), then the capture the screen must show, if any.
struct Step {
    std::vector<std::string> keys;
    const char* capture = nullptr;  // docs/screens/<capture>.txt
    int firstRow = 1;               // the screen row of the capture's first line
    int sharedRow = 0;              // a picture: the first of the two text rows that share one terminal row
};

struct Story {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Story> STORIES = {
    {"main menu", {{{}, "main-menu"}}},
    {"calculator",
     {{{F1, "4.7", F6, "\\10", F6, "="}, "calculator-parallel", 16}, {{"I*12="}, "calculator"}}},
    {"solver",
     {{{F2, "N5", ENTER, "*[N1", ENTER, "-E[N0", ENTER, "-X]]"}, "solver-formula"},
      {{F2, "0", ENTER, "5", ENTER, ".25", ENTER}},
      {{ENTER, F4}, "solver-results"},
      {{ESC, ENTER, F10}, "graph", 1, 23},
      {{"V"}, "graph-values", 25, 23},
      {{ENTER}, "graph-stats", 25, 23}}},
    {"complex",
     {{{F3, "R1", "100", ENTER, "0", ENTER, "R2", "30", ENTER, "40", ENTER}, "complex-entered", 4},
      {{"\\"}, "complex"},
      {{"A"}, "argand", 1, 24}}},
    {"base converter", {{{F4, "D", "2026", ENTER}, "base-converter"}}},
    {"resistor finder",
     {{{F5, "470", ENTER, "K", "5", ENTER}, "e12-page1"}, {{ENTER}, "e12-page2", 4}, {{ENTER}, "e12-page3", 4}}},
    {"voltage divider",
     {{{F6, "3", ENTER, ".275", ENTER, ".4166667", ENTER, ".75", ENTER, "10000", ENTER}, "voltage-divider"}}},
};

std::vector<std::string> captureLines(const std::string& name) {
    std::ifstream in(std::string(OHMWISE_SOURCE_DIR) + "/docs/screens/" + name + ".txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A text row with the clock and the date left out (they show the real time).
std::string withoutClock(const std::string& utf8) {
    Text row = utf8ToCp437(utf8);
    row.resize(80, ' ');
    for (int c = 2; c <= 11; ++c) row[static_cast<std::size_t>(c - 1)] = '#';
    for (int c = 70; c <= 79; ++c) row[static_cast<std::size_t>(c - 1)] = '#';
    return row;
}

// The terminal rows that differ from the capture, each with both texts.
std::string unlike(const PtyTerminal& t, const std::vector<std::string>& capture, const Step& step) {
    std::string differences;
    for (std::size_t i = 0; i < capture.size(); ++i) {
        const int row = step.firstRow + static_cast<int>(i);
        int shown = row - 1;  // a text screen loses its first row
        if (step.sharedRow > 0) {
            if (row == step.sharedRow || row == step.sharedRow + 1) continue;  // checked apart
            shown = row < step.sharedRow ? row : row - 1;
        }
        if (shown < 1) continue;
        const bool clockRow = step.sharedRow == 0 && row == 2;
        const bool same = clockRow ? withoutClock(t.row(shown)) == withoutClock(capture[i]) : t.row(shown) == capture[i];
        if (!same)
            differences += "row " + std::to_string(shown) + ":\n  shown: " + t.row(shown) + "\n  wants: " + capture[i] + "\n";
    }
    return differences;
}

class ReadmeScreensIn24Rows : public ::testing::TestWithParam<Story> {};

TEST_P(ReadmeScreensIn24Rows, ShowEveryRowButTheFirst) {
    const OhmwiseScratch scratch;
    PtyTerminal::Options o = scratch.options();
    o.rows = 24;
    PtyTerminal t(o);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    for (const Step& step : GetParam().steps) {
        for (const std::string& keys : step.keys) {
            t.send(keys);
            t.pump(std::chrono::milliseconds(keys == ESC ? 120 : 30));
        }
        if (step.capture == nullptr) {
            ASSERT_TRUE(t.waitForText("Results calculated. Press any key.")) << t.screen();
            continue;
        }
        const std::vector<std::string> capture = captureLines(step.capture);
        ASSERT_FALSE(capture.empty()) << step.capture;
        EXPECT_TRUE(t.waitUntil([&] { return unlike(t, capture, step).empty(); }, std::chrono::seconds(5)))
            << step.capture << "\n" << unlike(t, capture, step) << t.screen();
        if (step.sharedRow > 0 && step.firstRow == 1) {
            // The shared row holds the texts of both rows: the graph's band
            // indicator and column indicator, the Argand diagram's "-j".
            const std::string shared = t.row(step.sharedRow);
            EXPECT_NE(shared.find(step.sharedRow == 23 ? "▓▓▓▓" : "-j"), std::string::npos) << shared;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, ReadmeScreensIn24Rows, ::testing::ValuesIn(STORIES), [](const auto& story) {
    std::string name = story.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

}  // namespace
}  // namespace ohm::e2e
