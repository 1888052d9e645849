// The two pictures in a real terminal that takes no images (libvterm): the
// results graph of a small table and the Argand diagram shown as braille
// symbols with their text readable, every cell holding the dots of the
// pixels the program drew, and the screens they came from back exactly as
// they were redrawn.
#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "ohmwise_session.h"
#include "platform/key_names.h"
#include "support/canvas_cells.h"
#include "support/harness.h"

namespace ohm::e2e {
namespace {

const std::string F2 = "\x1bOQ", F3 = "\x1bOR", F10 = "\x1b[21~", ESC = "\x1b", PGUP = "\x1b[5~";
const std::string UP = "\x1b[A", DOWN = "\x1b[B", RIGHT = "\x1b[C", LEFT = "\x1b[D", HOME = "\x1b[H", END = "\x1b[F";
const std::string KEY_ROW = "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values";

bool brailleWithDots(char32_t c) { return c > 0x2800 && c <= 0x28FF; }

// The graphics screen the program draws after `keys` on the in-memory display
// of a terminal of 25 rows.
Canvas drawnInMemory(const std::function<void(test::Harness&)>& keys) {
    test::Harness h;
    h.display.modes = {9, 3, 2};
    keys(h);
    Canvas drawn;
    h.whenWaiting([&] { drawn = h.display.canvas(); });
    h.runProgram();
    return drawn;
}

// The cells of the terminal that differ from what the canvas holds, as
// "row,column shown/canvas" in hexadecimal; empty when every cell matches.
std::string cellsUnlike(const PtyTerminal& t, const Canvas& c) {
    std::string unlike;
    if (!c.active()) return "no graphics screen in memory";
    for (int row = 1; row <= c.textRows(); ++row) {
        for (int col = 1; col <= Canvas::COLUMNS; ++col) {
            const char32_t shown = t.cell(row, col).chars[0] == 0 ? U' ' : t.cell(row, col).chars[0];
            const char32_t drawn = test::canvasCell(c, row, col);
            if (shown != drawn) {
                char buffer[64];
                std::snprintf(buffer, sizeof buffer, " %d,%d %X/%X", row, col, static_cast<unsigned>(shown),
                              static_cast<unsigned>(drawn));
                unlike += buffer;
            }
        }
    }
    return unlike;
}

class PicturesInATerminal : public ::testing::Test {
protected:
    void SetUp() override {
        t_ = std::make_unique<PtyTerminal>(scratch_.options());
        ASSERT_TRUE(t_->waitForText("Alt-(D)OS Shell")) << t_->screen();
    }
    PtyTerminal& t() { return *t_; }
    // Cells of rows `top`..`bottom`, columns `left`..`right`, that show braille dots.
    int dottedCells(int top, int bottom, int left = 2, int right = 80) {
        int n = 0;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) n += brailleWithDots(t().cell(r, c).chars[0]);
        return n;
    }

    const OhmwiseScratch scratch_;
    std::unique_ptr<PtyTerminal> t_;
};

TEST_F(PicturesInATerminal, TheResultsGraphOfASmallTable) {
    t().send(F2);
    ASSERT_TRUE(t().waitForText("F10- Graph results")) << t().screen();
    t().send("x*x");
    ASSERT_TRUE(t().waitForText("Formula : X*X")) << t().screen();
    t().send(F2);
    ASSERT_NO_FATAL_FAILURE(answerRangePrompts(t(), "0", "4", "1", 5s));
    t().send(" ");
    t().pump(300ms);
    const std::vector<std::string> before = rowsWithoutClock(t());
    // After the graph the solver draws its screen again: frame, help panels
    // and formula as before, the message line empty.
    const auto redrawn = [&] {
        for (int r = 5; r <= 16; ++r)
            if (t().row(r) != before[static_cast<std::size_t>(r - 2)]) return false;
        return t().row(1) == before[0] && t().row(3) == before[1] && t().row(25).empty() &&
               t().screen().find("▓") == std::string::npos && dottedCells(1, 25, 1, 80) == 0;
    };

    t().send(F10);
    ASSERT_TRUE(t().waitUntil([&] { return t().row(25) == KEY_ROW; })) << t().screen();
    for (int r = 1; r <= 23; ++r) EXPECT_EQ(t().cell(r, 1).chars[0], U'▓') << r;
    EXPECT_EQ(t().row(24), " " + [] { std::string s; for (int i = 0; i < 79; ++i) s += "▓"; return s; }())
        << t().screen();
    // The curve climbs from the lower left corner to the upper right one,
    // with the dots of every pixel the program drew.
    EXPECT_GT(dottedCells(1, 23), 60) << t().screen();
    const Canvas drawn = drawnInMemory([](test::Harness& h) {
        h.press(keys::F(2)).type("x*x").press(keys::F(2)).type("0").press(keys::ENTER).type("4").press(keys::ENTER);
        h.type("1").press(keys::ENTER).whenWaiting([] {}).press(keys::ENTER, keys::F(10));
    });
    EXPECT_EQ(cellsUnlike(t(), drawn), "") << t().screen();
    EXPECT_GT(dottedCells(23, 23, 2, 12), 0) << t().screen();
    EXPECT_EQ(dottedCells(1, 3, 2, 60), 0) << t().screen();
    EXPECT_TRUE(brailleWithDots(t().cell(1, 80).chars[0])) << t().screen();

    t().send("v");
    ASSERT_TRUE(t().waitUntil([&] { return t().row(25) == "Ymin= 0  Ymax= 16    Xmin= 0  Xmax= 4"; })) << t().screen();
    t().send(" ");
    ASSERT_TRUE(t().waitUntil([&] { return t().row(25) == " Av= 6    RMS= 8.414273"; })) << t().screen();
    t().send(" ");
    ASSERT_TRUE(t().waitUntil([&] { return t().row(25) == KEY_ROW; })) << t().screen();
    // PgUp moves the band's lower end up at once.
    t().send(PGUP);
    ASSERT_TRUE(t().waitUntil([&] { return t().cell(23, 1).chars[0] == U'░'; })) << t().screen();

    t().send(ESC);
    ASSERT_TRUE(t().waitUntil(redrawn)) << t().screen();
}

TEST_F(PicturesInATerminal, TheArgandDiagramOfLocation1) {
    t().send(F3);
    ASSERT_TRUE(t().waitForText("ESC - Exit")) << t().screen();
    t().send("r1");
    ASSERT_TRUE(t().waitForText("Real = ")) << t().screen();
    t().send("3\r");
    ASSERT_TRUE(t().waitForText("Imaginary = ")) << t().screen();
    t().send("4\r");
    ASSERT_TRUE(t().waitForText("│ Polar 5 ▐_ 53.1301")) << t().screen();
    t().send("a");
    ASSERT_TRUE(t().waitUntil([&] { return t().row(1).find("+j") != std::string::npos; })) << t().screen();
    EXPECT_EQ(t().row(1).find("+j"), t().row(25).find("-j"));
    EXPECT_TRUE(t().row(13).ends_with("0°")) << t().screen();
    // The vector runs up and to the right from the middle of the screen.
    EXPECT_GT(dottedCells(2, 12), 20) << t().screen();
    const Canvas drawn = drawnInMemory([](test::Harness& h) {
        h.press(keys::F(3)).type("r13").press(keys::ENTER).type("4").press(keys::ENTER).type("a");
    });
    EXPECT_EQ(cellsUnlike(t(), drawn), "") << t().screen();
    t().send(" ");
    // The calculator's screen as it was, headings and message line too: the
    // rows may come back in more than one paint, so each is waited for.
    const std::string heading = "╔═════╡Complex  ╞════╗╔════════════════════════════════════════════════════════╗";
    const std::string location1 = "║(T)rigonometric Form║║1 Rect. 3 +j 4                                          ║";
    EXPECT_TRUE(t().waitUntil([&] {
        return t().shows("│ Polar 5 ▐_ 53.1301") && t().row(4) == heading && t().row(7) == location1 && t().row(25).empty();
    })) << t().screen();
}

// The README's graph (a capacitor charging towards 5 V) and a sine in degrees
// of a hundred periods, whose middle rows are all but full: each cell as drawn.
TEST_F(PicturesInATerminal, EveryCellOfAGraphHoldsTheDotsDrawn) {
    struct Example {
        const char* what;                      // the formula as the solver shows it
        std::vector<std::string> formulaKeys;  // each followed by a pause for the program
        std::string start, stop, step;
    };
    const Example examples[] = {
        {"5*(1-e^(0-X))", {"N", "5\r", "*[N", "1\r", "-E[N", "0\r", "-X]]"}, "0", "5", ".25"},
        {"SinX", {"SX"}, "0", "36000", "9"},
    };
    for (const Example& k : examples) {
        SCOPED_TRACE(k.what);
        t_ = std::make_unique<PtyTerminal>(scratch_.options());
        ASSERT_TRUE(t().waitForText("Alt-(D)OS Shell")) << t().screen();
        t().send(F2);
        ASSERT_TRUE(t().waitForText("F10- Graph results")) << t().screen();
        for (const std::string& keys : k.formulaKeys) {
            t().send(keys);
            t().pump(150ms);
        }
        ASSERT_TRUE(t().waitForText(std::string("Formula : ") + k.what)) << t().screen();
        t().send(F2);
        ASSERT_NO_FATAL_FAILURE(answerRangePrompts(t(), k.start, k.stop, k.step, 10s));
        t().send(" ");
        t().pump(200ms);
        t().send(F10);
        ASSERT_TRUE(t().waitUntil([&] { return t().row(25) == KEY_ROW; })) << t().screen();

        const Canvas drawn = drawnInMemory([&](test::Harness& h) {
            h.press(keys::F(2));
            for (const std::string& keys : k.formulaKeys) h.type(keys);
            h.press(keys::F(2)).type(k.start).press(keys::ENTER).type(k.stop).press(keys::ENTER);
            h.type(k.step).press(keys::ENTER).whenWaiting([] {}).press(keys::ENTER, keys::F(10));
        });
        EXPECT_EQ(cellsUnlike(t(), drawn), "") << t().screen();
    }
}


// What each graph key sends: nothing when it changes nothing, a small part of
// the picture when it moves an indicator, the whole picture again after V;
// on a terminal without images (braille) and on one that takes sixel images.
TEST(GraphKeys, SendOnlyWhatChanged) {
    struct Key {
        const char* what;
        std::string bytes;  // as the terminal sends it
        Text key;           // as the program reads it
        enum { Nothing, Part, Whole } sent;
    };
    const Key keys[] = {
        {"Right with the columns at full width", RIGHT, keys::RIGHT, Key::Nothing},
        {"Up with the band at the top", UP, keys::UP, Key::Nothing},
        {"Enter: the same curve again", "\r", keys::ENTER, Key::Nothing},
        {"an unbound key", "q", "q", Key::Nothing},
        {"PgUp", PGUP, keys::PGUP, Key::Part},
        {"PgUp again", PGUP, keys::PGUP, Key::Part},
        {"Down", DOWN, keys::DOWN, Key::Part},
        {"Down to the bottom", DOWN, keys::DOWN, Key::Part},
        {"Down with the band at the bottom", DOWN, keys::DOWN, Key::Nothing},
        {"Home", HOME, keys::HOME, Key::Part},
        {"Home again", HOME, keys::HOME, Key::Part},
        {"Left", LEFT, keys::LEFT, Key::Part},
        {"End", END, keys::END, Key::Part},
        {"End with the columns from the first", END, keys::END, Key::Nothing},
        {"V", "v", "v", Key::Whole},
    };
    for (const bool sixel : {false, true}) {
        SCOPED_TRACE(sixel ? "sixel" : "braille");
        const OhmwiseScratch scratch;
        PtyTerminal t(scratch.options());
        ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[c") != std::string::npos; }));
        if (sixel) t.send("\x1b[?62;4c");
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
        t.send(F2);
        ASSERT_TRUE(t.waitForText("F10- Graph results")) << t.screen();
        t.send("x*x");
        ASSERT_TRUE(t.waitForText("Formula : X*X")) << t.screen();
        t.send(F2);
        ASSERT_NO_FATAL_FAILURE(answerRangePrompts(t, "0", "4", "1", 5s));
        t.send(" ");
        t.pump(300ms);
        std::size_t from = t.output().size();
        t.send(F10);
        ASSERT_TRUE(t.waitUntil([&] { return t.row(25) == KEY_ROW; })) << t.screen();
        t.pump(300ms);
        const std::size_t whole = t.output().size() - from;
        EXPECT_EQ(t.output().find("\x1bP", from) != std::string::npos, sixel);
        for (const Key& k : keys) {
            SCOPED_TRACE(k.what);
            from = t.output().size();
            t.send(k.bytes);
            t.pump(150ms);
            const std::size_t sent = t.output().size() - from;
            if (k.sent == Key::Nothing) {
                EXPECT_EQ(sent, 0u);
            } else if (k.sent == Key::Part) {
                EXPECT_TRUE(sent > 0 && sent * 10 <= whole) << sent << " of " << whole;
            } else {
                EXPECT_GE(sent * 2, whole) << sent << " of " << whole;
            }
        }
        // Back from the values lines; then a stop and continue, and a resize,
        // each send the whole picture again.
        t.send(" ");
        t.pump(150ms);
        t.send(" ");
        ASSERT_TRUE(t.waitUntil([&] { return t.row(25) == KEY_ROW; })) << t.screen();
        t.pump(150ms);
        from = t.output().size();
        t.kill(SIGTSTP);
        ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen(); })) << t.screen();
        t.kill(SIGCONT);
        ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.row(25) == KEY_ROW; })) << t.screen();
        t.pump(150ms);
        EXPECT_GE((t.output().size() - from) * 2, whole) << "after a continue";
        from = t.output().size();
        t.resize(27, 84);
        ASSERT_TRUE(t.waitUntil([&] { return t.row(26).find("PgUp/PgDn") != std::string::npos; })) << t.screen();
        t.resize(25, 80);
        ASSERT_TRUE(t.waitUntil([&] { return t.row(25) == KEY_ROW; })) << t.screen();
        t.pump(150ms);
        EXPECT_GE(t.output().size() - from, whole * 2 - whole / 2) << "after two resizes";
        // The terminal shows what the program drew after the same keys.
        const Canvas drawn = drawnInMemory([&](test::Harness& h) {
            h.press(keys::F(2)).type("x*x").press(keys::F(2)).type("0").press(keys::ENTER).type("4").press(keys::ENTER);
            h.type("1").press(keys::ENTER).whenWaiting([] {}).press(keys::ENTER, keys::F(10));
            for (const Key& k : keys) h.press(k.key);
            h.press(keys::SPACE, keys::SPACE);
        });
        if (!sixel) {
            EXPECT_EQ(cellsUnlike(t, drawn), "") << t.screen();
        }
        EXPECT_EQ(t.row(25), KEY_ROW) << t.screen();
    }
}

}  // namespace
}  // namespace ohm::e2e
