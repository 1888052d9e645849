// The formula solver in a real terminal: a formula typed, tabulated, viewed,
// saved to a formula file and loaded back, as a person would do it.
#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

// Function keys arrive in two encodings here, the numbered form ending in a tilde and the ESC O
// form.
const std::string F2 = "\x1b[12~", F4 = "\x1bOS", F7 = "\x1b[18~", F8 = "\x1b[19~", F9 = "\x1b[20~", ESC = "\x1b";

// One session from start to end: each stage works on what the last one left, so a wait that fails
// ends the test before more keys land in the wrong prompt.
TEST(SolverInATerminal, TypeTabulateViewSaveAndLoad) {
    const OhmwiseScratch scratch;
    const std::string& dir = scratch.dir();
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    t.send(F2);
    ASSERT_TRUE(t.waitForText("╡Angular-Degrees╞═══╡Printer OFF╞")) << t.screen();
    EXPECT_EQ(t.row(4), "╔═════╡ Editing ╞════╗╔════════════════════╡Functions╞═════════════════════════╗");
    t.send("x*n");
    ASSERT_TRUE(t.waitForText("Enter Number : ")) << t.screen();
    t.send("2\r");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(16) == "Formula : X*2"; })) << t.screen();
    // "Formula : X*2" fills columns 1 to 13, so the cursor block stands in column 14.
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(16, 14).bg), 7) << "the cursor after the last token";

    t.send(F2);
    ASSERT_NO_FATAL_FAILURE(answerRangePrompts(t, "1", "3", "1"));

    // The space answers the "press any key" that ends a tabulation; F4 then lists the results, X
    // from 1 to 3 doubled.
    t.send(" " + F4);
    ASSERT_TRUE(t.waitForText("Press ESC to exit or SPACE for next screen...")) << t.screen();
    EXPECT_EQ(t.row(16), " Result for X= 1          is  2");
    EXPECT_EQ(t.row(17), " Result for X= 2          is  4");
    EXPECT_EQ(t.row(18), " Result for X= 3          is  6");
    t.send(" ");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(16) == "Formula : X*2" && t.row(17).empty(); })) << t.screen();

    t.send(F8);
    ASSERT_TRUE(t.waitForText("Enter formula description : ")) << t.screen();
    t.send("Twice\r");
    ASSERT_TRUE(t.waitForText("Enter Filename to save as : ")) << t.screen();
    t.send("TWICE\r");
    // The prompt row going blank is the sign that the save is over; reading the file sooner would
    // race the program.
    ASSERT_TRUE(t.waitUntil([&] { return t.row(25).empty(); })) << t.screen();
    // The description, then one token to a line, then an empty line.
    EXPECT_EQ(test::readBytes(dir + "/TWICE.FRM"), "Twice\r\nX\r\n*\r\n2\r\n\r\n");

    t.send(F9);
    ASSERT_TRUE(t.waitForText("ENTER to erase formula or enter filname to erase or ESC to exit : ")) << t.screen();
    // An empty name picks the formula in memory, not a file, so TWICE.FRM is still there to load.
    t.send("\r");
    ASSERT_TRUE(t.waitForText("Press ENTER to erase formula or ESC")) << t.screen();
    t.send("\r");
    // With the formula gone, X*2 can only come back from the file.
    ASSERT_TRUE(t.waitUntil([&] { return t.row(16) == "Formula :"; })) << t.screen();

    t.send(F7);
    ASSERT_TRUE(t.waitForText("Enter filename to load : ")) << t.screen();
    t.send("TWICE\r");
    ASSERT_TRUE(t.waitForText("Twice -Press space to continue..")) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(16) == "Formula : X*2" && t.row(25).empty(); })) << t.screen();

    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Main Menu")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

}  // namespace
}  // namespace ohm::e2e
