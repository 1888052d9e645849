// The scientific calculator in a real terminal: opened with F1, a value
// typed with an SI prefix key and stored with a function key, the logic
// switched with Alt-C, a chain calculated, and Esc back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

// As xterm sends them.
const std::string F1 = "\x1bOP", F6 = "\x1b[17~", SHIFT_F1 = "\x1b[1;2P", ALT_C = "\x1b" "c", ESC = "\x1b";

TEST(CalculatorInATerminal, TypesAChainWithFunctionAndAltKeys) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    t.send(F1);
    ASSERT_TRUE(t.waitForText("Scroll results")) << t.screen();
    EXPECT_EQ(t.row(16), "╔══════╡Z Register╞════╡OPR╞══════╡Y Register╞═════╡OPR╞═════╡X Register╞══════╗");
    EXPECT_EQ(t.row(17), "║                     0│   │                      0│   │                      0║");
    EXPECT_EQ(t.row(25), "ESC-Exit Calc    Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad");

    // 4.7 kilo into MEM1.
    t.send("4.7" + F6 + F1);
    ASSERT_TRUE(t.waitUntil([&] { return t.row(20).find("4700") != std::string::npos; })) << t.screen();
    EXPECT_EQ(t.row(17), "║                     0│   │                      0│   │                    4.7║");
    EXPECT_EQ(t.row(18), "╚═══════════════╡None ╞╧═══╧════════════════╡None ╞╧═══╧════════════════╡Kilo ╞╝");
    EXPECT_EQ(t.row(20).substr(t.row(20).rfind("║ 1") ), "║ 1  4700                  ║");

    // The left-to-right chain: 2 + 3 first, then times 4.
    t.send(ALT_C);
    ASSERT_TRUE(t.waitForText("Logic Mode : RPN")) << t.screen();
    t.send("2+3*4=");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(21).find(" 2  5 ") != std::string::npos; })) << t.screen();
    EXPECT_EQ(t.row(17), "║                     0│   │                      0│   │                     20║");
    EXPECT_NE(t.row(20).find(" 1  20 "), std::string::npos) << t.row(20);

    // MEM1 back into X, then Esc clears it, and Esc leaves.
    t.send(SHIFT_F1);
    ASSERT_TRUE(t.waitUntil([&] { return t.row(17).find("4.7║") != std::string::npos; })) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("ESC-Exit Calc")) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Main Menu")) << t.screen();
    EXPECT_FALSE(t.shows("Scroll results"));

    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

}  // namespace
}  // namespace ohm::e2e
