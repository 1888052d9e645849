// The E12 resistor finder in a real terminal: the dialogue, three pages of
// pairs with a key between them, the bell, and the menu back.
#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

// An xterm-style terminal sends this sequence for the key, and the program on the pty receives the
// same bytes.
const std::string F5 = "\x1b[15~";

// Each key sent is followed by a wait for text that its answer brings. The program runs on its
// own, so a row read too early could still show the previous screen.
TEST(ResistorFinderInATerminal, FourHundredSeventyKiloOhmsAtFivePercent) {
    // Declared before the terminal, so it is destroyed after it and outlives the session started
    // with its options.
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    t.send(F5);
    ASSERT_TRUE(t.waitForText("Enter required value from 1-1000")) << t.screen();
    EXPECT_EQ(t.row(5), "║                    ║║Enter required value from 1-1000 █                      ║");
    t.send("470\r");
    ASSERT_TRUE(t.waitForText("(O)Ω (K)Ω or ESC...")) << t.screen();
    t.send("k");
    ASSERT_TRUE(t.waitForText("Enter required tolerance in % (0-20) :")) << t.screen();
    // Taken before the Enter that starts the listing, so earlier bells do not count.
    const int bellsBefore = t.bells();
    t.send("5\r");

    ASSERT_TRUE(t.waitForText("Resistor can be made from")) << t.screen();
    // This pair stands in row 14, the last of the page, so the wait covers more than the heading.
    // Its value is 1000 × 820 / 1820 = 450.5, which is 4.14% below 470.
    ASSERT_TRUE(t.waitUntil([&] { return t.shows("1000 KΩ & 820 KΩ"); })) << t.screen();
    EXPECT_EQ(t.row(5), "║                    ║║A 470 KΩ 5 % Resistor can be made from :-               ║");
    EXPECT_EQ(t.row(6), "║                    ║║                                                        ║");
    EXPECT_EQ(t.row(7), "║                    ║║ 270 KΩ & 180 KΩ in Series with -4.26% Tol.             ║");
    EXPECT_EQ(t.row(13), "║                    ║║ 390 KΩ & 100 KΩ in Series with +4.26% Tol.             ║");
    EXPECT_EQ(t.row(14), "║                    ║║ 1000 KΩ & 820 KΩ in Parallel with -4.14% Tol.          ║");
    EXPECT_EQ(t.bells(), bellsBefore) << "no bell before the last page";

    t.send(" ");
    ASSERT_TRUE(t.waitForText("15000 KΩ & 470 KΩ")) << t.screen();
    EXPECT_EQ(t.row(7), "║                    ║║ 1200 KΩ & 820 KΩ in Parallel with +3.64% Tol.          ║");
    EXPECT_EQ(t.row(14), "║                    ║║ 15000 KΩ & 470 KΩ in Parallel with -3.04% Tol.         ║");

    t.send("x");
    // The second condition waits for the old page to go; otherwise rows 13 and 14 could be read
    // before they are blank.
    ASSERT_TRUE(t.waitUntil([&] { return t.shows("47000 KΩ & 470 KΩ") && !t.shows("15000 KΩ"); })) << t.screen();
    EXPECT_EQ(t.row(7), "║                    ║║ 18000 KΩ & 470 KΩ in Parallel with -2.54% Tol.         ║");
    EXPECT_EQ(t.row(12), "║                    ║║ 47000 KΩ & 470 KΩ in Parallel with -0.99% Tol.         ║");
    EXPECT_EQ(t.row(13), "║                    ║║                                                        ║");
    EXPECT_EQ(t.row(14), "║                    ║║                                                        ║");
    // The bell may arrive later than the text, so it is polled for.
    ASSERT_TRUE(t.waitUntil([&] { return t.bells() == bellsBefore + 1; })) << "one bell after the listing";

    t.send("x");
    ASSERT_TRUE(t.waitForText("F5- E12 Calculator")) << t.screen();
    EXPECT_FALSE(t.shows("Resistor can be made from"));
    EXPECT_EQ(t.row(9), "║F5- E12 Calculator  ║║                                                        ║");

    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

}  // namespace
}  // namespace ohm::e2e
