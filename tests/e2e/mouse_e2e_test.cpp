// The mouse in a real terminal: the program asks for the mouse's presses and
// wheel in the SGR form where the terminal's entry names a mouse, turns them
// off on every way out (and while the command interpreter runs), and a click
// the terminal reports lands on the screen's cell shown under it, on a
// terminal of 25 rows and on one of 24.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string MOUSE_ON = "\x1b[?1006h", MOUSE_OFF = "\x1b[?1006l";

PtyTerminal::Options session(const OhmwiseScratch& scratch, const std::string& term = "xterm-256color", int rows = 25) {
    PtyTerminal::Options o = scratch.options();
    o.environment["TERM"] = term;
    o.environment["SHELL"] = "/bin/sh";
    o.environment["ENV"] = "";
    o.environment["PS1"] = "PROMPT> ";
    o.rows = rows;
    return o;
}

// Presses and releases the left button on the terminal's cell.
void click(PtyTerminal& t, int row, int column) {
    t.mouse(row, column, 1, true);
    t.mouse(row, column, 1, false);
}

// The mouse's reports are on in the SGR form (the last word on them in the
// output asks for them).
::testing::AssertionResult mouseOn(PtyTerminal& t) {
    if (!t.waitUntil([&] { return t.mouseMode() == 1; })) return ::testing::AssertionFailure() << "mode " << t.mouseMode();
    const std::string& out = t.output();
    if (out.rfind(MOUSE_ON) == std::string::npos || (out.rfind(MOUSE_OFF) != std::string::npos && out.rfind(MOUSE_OFF) > out.rfind(MOUSE_ON)))
        return ::testing::AssertionFailure() << "not in the SGR form";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult mouseOff(PtyTerminal& t) {
    if (!t.waitUntil([&] { return t.mouseMode() == 0; })) return ::testing::AssertionFailure() << "mode " << t.mouseMode();
    const std::string& out = t.output();
    if (out.rfind(MOUSE_OFF) == std::string::npos || out.rfind(MOUSE_OFF) < out.rfind(MOUSE_ON))
        return ::testing::AssertionFailure() << "the SGR form left on";
    return ::testing::AssertionSuccess();
}

// A session with the mouse: a click opens the calculator from the menu and
// presses one of its functions; the command interpreter runs without the
// mouse, and so does the shell the program was stopped to; quitting turns
// it off.
TEST(MouseInATerminal, ClicksActAndTheModesAreGivenBackOnEveryWayOut) {
    const OhmwiseScratch scratch;
    PtyTerminal t(session(scratch));
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    EXPECT_TRUE(mouseOn(t));

    click(t, 5, 8);  // "F1- Scientific Calc"
    ASSERT_TRUE(t.waitForText("ESC-Exit Calc")) << t.screen();
    t.send("30");
    click(t, 5, 27);  // "S- Sin"
    // sin 30° in engineering notation: 500 milli
    EXPECT_TRUE(t.waitUntil([&] { return t.row(17).find(" 500║") != std::string::npos; })) << t.screen();
    t.mouse(12, 40, 5);  // the wheel down: the result memory from result 2
    EXPECT_TRUE(t.waitUntil([&] { return t.row(20).find("║ 2 ") != std::string::npos; })) << t.screen();
    t.send("\x1b\x1b");
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();

    t.send("\x1b" "d");  // Alt-D: the command interpreter, without the mouse
    ASSERT_TRUE(t.waitForText("Enter 'EXIT' to return to OHMWISE")) << t.screen();
    EXPECT_TRUE(mouseOff(t)) << "while the command interpreter runs";
    t.send("EXIT\r");
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    EXPECT_TRUE(mouseOn(t)) << "back from the command interpreter";

    t.kill(SIGTSTP);  // Ctrl-Z
    ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen(); })) << "stopped";
    EXPECT_TRUE(mouseOff(t)) << "while stopped";
    t.kill(SIGCONT);
    ASSERT_TRUE(t.waitUntil([&] { return t.altScreen(); })) << "continued";
    EXPECT_TRUE(mouseOn(t)) << "continued";

    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    EXPECT_TRUE(mouseOff(t)) << "after quitting";
    expectTerminalRestored(t);
}

// A terminating signal, a second one at once (which ends the program from the
// handler, as the watchdog does when the program is slow to end) and a crash
// each turn the mouse off with the rest of the terminal's modes.
TEST(MouseInATerminal, SignalsAndCrashesTurnItOff) {
    struct Case {
        const char* name;
        int first, second;
        int status;  // the exit status, or the signal that ended it
        bool bySignal;
    } cases[] = {
        {"SIGTERM", SIGTERM, 0, 128 + SIGTERM, false},
        {"SIGTERM twice", SIGTERM, SIGTERM, 128 + SIGTERM, false},
        {"SIGHUP", SIGHUP, 0, 128 + SIGHUP, false},
        {"a crash", SIGSEGV, 0, SIGSEGV, true},
    };
    for (const Case& c : cases) {
        const OhmwiseScratch scratch;
        PtyTerminal t(session(scratch));
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << c.name << "\n" << t.screen();
        ASSERT_TRUE(mouseOn(t)) << c.name;
        t.kill(c.first);
        if (c.second != 0) t.kill(c.second);
        const int status = t.waitExit();
        if (c.bySignal) {  // killed by the signal, or (under AddressSanitizer) ended by its report
            EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.status) ||
                        (WIFEXITED(status) && WEXITSTATUS(status) != 0))
                << c.name << " " << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << c.name << " " << status;
            EXPECT_EQ(WEXITSTATUS(status), c.status) << c.name;
        }
        EXPECT_TRUE(mouseOff(t)) << c.name;
        expectTerminalRestored(t);
    }
}

// On 24 rows the screen's first row is left out: terminal row 4 shows the
// screen's row 5, and a click there is a click on the screen's row 5.
TEST(MouseInATerminal, OnTwentyFourRowsAClickLandsOnTheRowShownUnderIt) {
    const OhmwiseScratch scratch;
    PtyTerminal t(session(scratch, "xterm-256color", 24));
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_EQ(t.row(4), "║F1- Scientific Calc ║║                                                        ║");
    click(t, 5, 8);  // the screen's row 6: "F2- Formula Solver"
    ASSERT_TRUE(t.waitForText("F10- Graph results")) << t.screen();
    click(t, 11, 5);  // the screen's row 12: "ESC - Quit"
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

// A terminal whose entry names no mouse is not asked for one, and a terminal
// that sends the old form of report (ESC [ M and three bytes) is read too.
TEST(MouseInATerminal, OnlyATerminalWithAMouseIsAskedAndTheOldFormIsRead) {
    {
        const OhmwiseScratch scratch;
        PtyTerminal t(session(scratch, "vt220"));
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
        EXPECT_EQ(t.output().find("\x1b[?1000h"), std::string::npos);
        EXPECT_EQ(t.mouseMode(), 0);
        ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    }
    const OhmwiseScratch scratch;
    PtyTerminal t(session(scratch, "screen"));
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.send(std::string("\x1b[M") + char(32) + char(32 + 8) + char(32 + 8));  // a press on row 8: "F4- Binary/Octal/hex"
    t.send(std::string("\x1b[M") + char(32 + 3) + char(32 + 8) + char(32 + 8));  // its release
    ASSERT_TRUE(t.waitForText("(B)inary (O)ctal (D)ecimal or (H)ex ?")) << t.screen();
    t.send("\x1b");
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    EXPECT_TRUE(mouseOff(t));
}

}  // namespace
}  // namespace ohm::e2e
