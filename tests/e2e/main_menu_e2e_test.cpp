// The main menu in a real terminal: what a person sees while moving the
// highlight, reading the information screen, changing and saving a colour and
// quitting, and a terminal left sane afterwards.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "ohmwise_session.h"
#include "support/case_name.h"

namespace ohm::e2e {
namespace {

// What xterm sends for the keys.
const std::string DOWN = "\x1b[B", UP = "\x1b[A", F10 = "\x1b[21~", ALT_F1 = "\x1b[1;3P", ALT_F2 = "\x1b[1;3Q",
                  ALT_F3 = "\x1b[1;3R", ESC = "\x1b";

class MainMenuInATerminal : public ::testing::Test {
protected:
    PtyTerminal::Options options(const std::string& term = "xterm-256color") const {
        PtyTerminal::Options o = scratch_.options();
        o.environment["TERM"] = term;
        o.environment["SHELL"] = "/bin/sh";
        o.environment["ENV"] = "";
        o.environment["PS1"] = "PROMPT> ";
        return o;
    }
    std::string colourFile() const { return test::readBytes(dir_ + "/OHMWISE.CLR"); }
    // The palette index of the background behind menu entry `row`, column 2.
    static int background(const PtyTerminal& t, int row) { return PtyTerminal::colourIndex(t.cell(row, 2).bg); }

    const OhmwiseScratch scratch_;
    const std::string& dir_ = scratch_.dir();
};

TEST_F(MainMenuInATerminal, AUsersSession) {
    PtyTerminal t(options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    EXPECT_EQ(t.row(4), "╔═════╡Main Menu╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    EXPECT_EQ(t.row(5), "║F1- Scientific Calc ║║                                                        ║");
    EXPECT_EQ(t.row(14), "║F10- Program Info   ║║                                                        ║");
    EXPECT_EQ(t.row(25), "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell");
    // The clock ticks in the title box, beside the title and the date.
    const std::regex titleRow("│([ 1][0-9]|[1-9]):[0-5][0-9]:[0-5][0-9][ap]m ?│ .*OHMWISE.*Version 1\\.4.*│[01][0-9]-[0-3][0-9]-20[0-9][0-9]│");
    ASSERT_TRUE(t.waitUntil([&] { return std::regex_match(t.row(2), titleRow); })) << t.screen();

    // The highlight: light grey behind the first entry, black behind the others.
    EXPECT_EQ(background(t, 5), 7);
    EXPECT_EQ(background(t, 6), 0);
    t.send(DOWN);
    ASSERT_TRUE(t.waitUntil([&] { return background(t, 6) == 7; })) << t.screen();
    EXPECT_EQ(background(t, 5), 0);
    t.send(UP + UP);
    ASSERT_TRUE(t.waitUntil([&] { return background(t, 14) == 7; })) << "Up from 1 goes to 10\n" << t.screen();

    // The information screen: three pages, then the menu again with the highlight kept.
    t.send(F10);
    ASSERT_TRUE(t.waitForText("Hit any key (Real Hard!) to continue...")) << t.screen();
    EXPECT_EQ(t.row(5).rfind("║                    ║", 0), 0u) << "the menu column is cleared";
    t.send("x");
    ASSERT_TRUE(t.waitForText("Disclaimer :")) << t.screen();
    t.send("\x1b");
    ASSERT_TRUE(t.waitForText("Murphy's Law")) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();
    EXPECT_FALSE(t.shows("Murphy's Law"));
    EXPECT_EQ(background(t, 14), 7);

    // A new text colour, saved in the colour file.
    t.send(ALT_F1);
    ASSERT_TRUE(t.waitUntil([&] { return background(t, 5) == 8; })) << "dark grey behind the first entry";
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(6, 2).fg), 8);
    t.send(ALT_F3);
    ASSERT_TRUE(t.waitUntil([&] { return colourFile().size() == 4; }));
    EXPECT_EQ(colourFile(), std::string("\x08\x00\x00\x00", 4));

    // Quitting asks first; only Enter ends the program.
    t.send("\x1b");
    ASSERT_TRUE(t.waitForText("Press ENTER to Quit or ESC to continue...")) << t.screen();
    t.send("\x1b");
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    expectTerminalRestored(t);
}

TEST_F(MainMenuInATerminal, SavedColoursComeBackAtTheNextStart) {
    test::writeBytes(dir_ + "/OHMWISE.CLR", std::string("\x0e\x00\x01\x00", 4));
    PtyTerminal t(options("tmux-256color"));
    ASSERT_TRUE(t.waitForText("Main Menu")) << t.screen();
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(6, 2).fg), 11) << "yellow is the terminal's bright yellow";
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(6, 2).bg), 4) << "the terminal's blue";
    t.kill(SIGTERM);
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_FALSE(t.altScreen()) << "the terminal is restored after a signal";
    EXPECT_TRUE(t.cursorVisible());
}

// Started below 80x24: keys other than Esc do nothing there, and Esc's
// question answered with another key leaves the program running; in 80x24
// the menu is as it was, one row higher, and quits as ever.
TEST_F(MainMenuInATerminal, KeysTypedWhileTheScreenDoesNotFitDoNothing) {
    PtyTerminal::Options o = options();
    o.rows = 23;
    PtyTerminal t(o);
    ASSERT_TRUE(t.waitForText("OHMWISE needs at least 80x24; this one is 80x23")) << t.screen();
    t.send(DOWN + F10);
    t.pump(std::chrono::milliseconds(100));
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Press ENTER to Quit or ESC to continue...")) << t.screen();
    t.send(DOWN);
    ASSERT_TRUE(t.waitForText("press Esc to quit.")) << t.screen();
    t.pump(std::chrono::milliseconds(100));
    ASSERT_EQ(t.waitExit(std::chrono::milliseconds(0)), -1) << "only Enter quits";
    t.resize(24, 80);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    EXPECT_EQ(t.row(24), "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell");
    EXPECT_EQ(background(t, 4), 7) << "the highlight is still on the first entry";
    EXPECT_FALSE(t.shows("Hit any key")) << t.screen();
    EXPECT_FALSE(t.shows("Press ENTER to Quit")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    expectTerminalRestored(t);
}

// Terminals with fewer colours: the text colour dark grey (Alt-F1 once)
// leaves the entries and the highlighted one readable.
class FewColours : public MainMenuInATerminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(FewColours, DarkGreyTextKeepsTheMenuReadable) {
    PtyTerminal t(options(GetParam()));
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.pump(std::chrono::milliseconds(200));
    const std::size_t before = t.output().size();
    t.send(ALT_F1);  // the whole screen is drawn again
    ASSERT_TRUE(t.waitUntil([&] { return t.output().size() > before + 1000; }));
    t.pump(std::chrono::milliseconds(200));
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    const VTermScreenCell entry = t.cell(6, 2), highlight = t.cell(5, 2);
    if (std::string(GetParam()) == "vt100") {
        EXPECT_EQ(entry.attrs.reverse, 0u);
        EXPECT_EQ(highlight.attrs.reverse, 1u);
    } else {
        EXPECT_NE(PtyTerminal::colourIndex(entry.fg), PtyTerminal::colourIndex(entry.bg));
        EXPECT_NE(PtyTerminal::colourIndex(highlight.fg), PtyTerminal::colourIndex(highlight.bg));
        EXPECT_EQ(PtyTerminal::colourIndex(highlight.bg), PtyTerminal::colourIndex(entry.fg)) << "swapped colours";
    }
}

INSTANTIATE_TEST_SUITE_P(Terminals, FewColours, ::testing::Values("xterm", "linux", "vt100"),
                         [](const auto& term) { return test::caseName(term.param); });

TEST_F(MainMenuInATerminal, AltDAsMetaOpensTheInterpreterOnAScreenClearedInTheColourPair) {
    PtyTerminal t(options("xterm"));
    t.emulate("user@host:~$ ls\r\nold-file-1  old-file-2\r\nuser@host:~$ ohmwise\r\n");  // the screen before
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.send(ALT_F2);  // blue background
    ASSERT_TRUE(t.waitUntil([&] { return background(t, 6) == 4; })) << t.screen();

    t.send("\x1b[?1036;2$y");  // the terminal answers that its Meta key does not send Esc
    t.send("\xc3\xa4");  // xterm's Alt-D in UTF-8 mode then: "ä"
    ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen() && t.shows("PROMPT>"); })) << t.screen();
    EXPECT_EQ(t.row(1), "Enter 'EXIT' to return to OHMWISE");
    EXPECT_EQ(t.row(2), "");
    EXPECT_EQ(t.row(3).rfind("Free Memory : ", 0), 0u) << t.row(3);
    EXPECT_FALSE(t.shows("old-file-1")) << t.screen();
    for (const auto& [r, c] : {std::pair{1, 1}, std::pair{1, 60}, std::pair{12, 40}, std::pair{25, 80}}) {
        EXPECT_EQ(PtyTerminal::colourIndex(t.cell(r, c).bg), 4) << r << "," << c;
        EXPECT_EQ(PtyTerminal::colourIndex(t.cell(r, c).fg), 7) << r << "," << c;
    }
    t.send("EXIT\r");
    ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.shows("Alt-(D)OS Shell"); })) << t.screen();

    t.send("\xe4");  // the same as one eight-bit byte
    ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen() && t.shows("PROMPT>"); })) << t.screen();
    EXPECT_EQ(t.row(1), "Enter 'EXIT' to return to OHMWISE") << "the second visit starts at the top again";
    const std::string screen = t.screen();
    EXPECT_EQ(screen.find("Free Memory"), screen.rfind("Free Memory")) << screen;
    t.send("EXIT\r");
    ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.shows("Alt-(D)OS Shell"); })) << t.screen();
}

// What the terminal sends while the program asks it at start-up which
// pictures it takes reaches the one key parser: its answer whether Meta sends
// Esc holds for the keys after it, and keys of its terminfo entry that the
// built-in table lacks (cons25's F1 is Esc [ M) are those keys.
TEST_F(MainMenuInATerminal, WhatCameWithTheStartUpAnswerIsReadWithTheTerminalsOwnKeys) {
    {
        PtyTerminal t(options("xterm"));
        t.send("\x1b[?1036;2$y");  // before the program has had its answer
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
        t.send("\xc3\xa4");  // xterm's Alt-D in UTF-8 mode: "ä"
        ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen() && t.shows("PROMPT>"); })) << t.screen();
        t.send("EXIT\r");
        ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && t.shows("Alt-(D)OS Shell"); })) << t.screen();
    }
    {
        PtyTerminal t(options("cons25"));
        t.send("\x1b[M");
        ASSERT_TRUE(t.waitForText("Scroll results")) << t.screen();
    }
}

}  // namespace
}  // namespace ohm::e2e
