// The terminal after the program: whichever way it ends, after a visit to the
// command interpreter or not, on a terminal with an alternate screen or one
// that ignores the switch (GNU screen by default), the user's next prompt is
// in the terminal's own colours and nothing of the program is left on the
// screen.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"
#include "support/case_name.h"

namespace ohm::e2e {
namespace {

const std::string BEFORE = "user@host:~$ ls\r\nold-file-1  old-file-2\r\nuser@host:~$ ohmwise\r\n";

struct WayOut {
    const char* name;
    bool viaInterpreter;   // Alt-D and `exit` first
    bool alternateScreen;  // the terminal switches to an alternate screen
    int signal;            // 0: Esc and Enter in the main menu
};

class LeftBehind : public ::testing::TestWithParam<WayOut> {};

// Cells whose colours are not the terminal's own, as "row,column".
std::string cellsInProgramColours(const PtyTerminal& t) {
    std::string cells;
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.columns(); ++c) {
            const VTermScreenCell cell = t.cell(r, c);
            if (PtyTerminal::colourIndex(cell.fg) != -1 || PtyTerminal::colourIndex(cell.bg) != -1)
                cells += " " + std::to_string(r) + "," + std::to_string(c);
        }
    return cells;
}

TEST_P(LeftBehind, TheTerminalsOwnColoursAndAScreenWithoutTheProgram) {
    const WayOut& way = GetParam();
    const OhmwiseScratch scratch;
    PtyTerminal::Options o = scratch.options();
    o.environment["SHELL"] = "/bin/sh";
    o.environment["ENV"] = "";
    o.environment["PS1"] = "PROMPT> ";
    o.alternateScreen = way.alternateScreen;
    PtyTerminal t(o);
    t.emulate(BEFORE);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    if (way.viaInterpreter) {
        t.send("\x1b" "d");
        ASSERT_TRUE(t.waitForText("PROMPT>")) << t.screen();
        t.send("echo in-the-shell\r");
        ASSERT_TRUE(t.waitForText("in-the-shell\n")) << t.screen();
        t.send("exit\r");
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    }
    if (way.signal == 0) {
        ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
    } else {
        t.kill(way.signal);
        const int status = t.waitExit();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + way.signal);
    }
    EXPECT_TRUE(t.penIsDefault()) << "the next prompt is in the terminal's own colours";
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_EQ(cellsInProgramColours(t), "") << t.screen();
    std::string expected(static_cast<std::size_t>(t.rows()), '\n');
    if (way.alternateScreen && !way.viaInterpreter)  // the screen as it was before
        expected = "user@host:~$ ls\nold-file-1  old-file-2\nuser@host:~$ ohmwise\n" +
                   std::string(static_cast<std::size_t>(t.rows() - 3), '\n');
    EXPECT_EQ(t.screen(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, LeftBehind,
    ::testing::Values(WayOut{"quit", false, true, 0}, WayOut{"quit after the interpreter", true, true, 0},
                      WayOut{"quit on one screen", false, false, 0},
                      WayOut{"quit after the interpreter on one screen", true, false, 0},
                      WayOut{"TERM", false, true, SIGTERM}, WayOut{"TERM after the interpreter", true, true, SIGTERM},
                      WayOut{"HUP on one screen", false, false, SIGHUP},
                      WayOut{"INT after the interpreter on one screen", true, false, SIGINT}),
    [](const auto& way) { return test::caseName(way.param.name); });

}  // namespace
}  // namespace ohm::e2e
