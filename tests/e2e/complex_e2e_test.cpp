// The complex calculator in a real terminal: a number entered in polar form,
// the highlight moved with Alt-F9, and back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string F3 = "\x1bOR", ALT_F9 = "\x1b[20;3~", ESC = "\x1b";

TEST(ComplexCalculatorInATerminal, APolarEntryShowsAllFourForms) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    t.send(F3);
    ASSERT_TRUE(t.waitForText("ESC - Exit")) << t.screen();
    t.send("p1");
    ASSERT_TRUE(t.waitForText("Magnitude = ")) << t.screen();
    t.send("5\r");
    ASSERT_TRUE(t.waitForText("Phase angle in degrees = ")) << t.screen();
    t.send("30\r");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 30")) << t.screen();
    EXPECT_EQ(t.row(7), "║(T)rigonometric Form║║1 Rect. 4.330127 +j 2.5                                 ║");
    EXPECT_EQ(t.row(8), "║(E)xponential Form  ║║│ Trig. 5 (Cos 30 +j Sin 30 )                           ║");
    EXPECT_EQ(t.row(9), "║(X) xⁿ              ║║│ Exp.  e 1.609438 +j .5235988                          ║");

    // Alt-F9 moves the highlight down like the Down key.
    auto background = [&](int row) { return PtyTerminal::colourIndex(t.cell(row, 2).bg); };
    EXPECT_EQ(background(5), 7);
    t.send(ALT_F9);
    ASSERT_TRUE(t.waitUntil([&] { return background(6) == 7; })) << t.screen();
    EXPECT_EQ(background(5), 0);

    t.send(ESC);
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();
    EXPECT_EQ(t.row(6), "║F2- Formula Solver  ║║                                                        ║");
}

}  // namespace
}  // namespace ohm::e2e
