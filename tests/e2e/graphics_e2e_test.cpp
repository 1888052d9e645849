// The two pictures in a real terminal that takes no images (libvterm): the
// results graph of a small table and the Argand diagram shown as braille
// symbols with their text readable, and the screens they came from back
// exactly as they were redrawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string F2 = "\x1bOQ", F3 = "\x1bOR", F10 = "\x1b[21~", ESC = "\x1b", PGUP = "\x1b[5~";
const std::string KEY_ROW = "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values";

bool brailleWithDots(char32_t c) { return c > 0x2800 && c <= 0x28FF; }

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
    ASSERT_TRUE(t().waitForText("Enter the start value for X : ")) << t().screen();
    t().send("0\r");
    ASSERT_TRUE(t().waitForText("Enter the stop value for X : ")) << t().screen();
    t().send("4\r");
    ASSERT_TRUE(t().waitForText("Enter the step value for X : ")) << t().screen();
    t().send("1\r");
    ASSERT_TRUE(t().waitForText("Results calculated. Press any key.", 5s)) << t().screen();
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
    // The curve climbs from the lower left corner to the upper right one.
    EXPECT_GT(dottedCells(1, 23), 60) << t().screen();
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
    t().send(" ");
    ASSERT_TRUE(t().waitForText("│ Polar 5 ▐_ 53.1301")) << t().screen();
    EXPECT_EQ(t().row(4), "╔═════╡Complex  ╞════╗╔════════════════════════════════════════════════════════╗");
    EXPECT_EQ(t().row(7), "║(T)rigonometric Form║║1 Rect. 3 +j 4                                          ║");
    EXPECT_EQ(t().row(25), "");
}

}  // namespace
}  // namespace ohm::e2e
