#pragma once
// The start and the end of most end-to-end stories: the ohmwise binary in a
// pseudo-terminal with a scratch directory as its current one (the program
// reads and writes its files there), quitting through the main menu, and the
// terminal as the program found it.
#include <dirent.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "support/scratch.h"

namespace ohm::e2e {

class OhmwiseScratch {
public:
    // The ohmwise binary in the scratch directory, on the default terminal.
    PtyTerminal::Options options() const {
        PtyTerminal::Options o;
        o.arguments = {OHMWISE_BINARY};
        o.directory = dir_;
        return o;
    }
    const std::string& dir() const { return dir_; }
    // The names in the directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        DIR* d = ::opendir(dir_.c_str());
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    const test::TemporaryDirectory scratch_;
    const std::string dir_ = scratch_.path().string();
};

// Esc in the main menu, then Enter at the question: the program ends with
// status 0. Call it inside ASSERT_NO_FATAL_FAILURE.
inline void quitFromMainMenu(PtyTerminal& t) {
    t.send("\x1b");
    ASSERT_TRUE(t.waitForText("Press ENTER to Quit")) << t.screen();
    t.send("\r");
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// After F2 in the formula solver: the start, stop and step values for X
// typed at their prompts, then the end of the tabulation waited for
// (`timeout`). Call it inside ASSERT_NO_FATAL_FAILURE.
inline void answerRangePrompts(PtyTerminal& t, const std::string& start, const std::string& stop,
                               const std::string& step, std::chrono::milliseconds timeout = 3s) {
    ASSERT_TRUE(t.waitForText("Enter the start value for X : ")) << t.screen();
    t.send(start + "\r");
    ASSERT_TRUE(t.waitForText("Enter the stop value for X : ")) << t.screen();
    t.send(stop + "\r");
    ASSERT_TRUE(t.waitForText("Enter the step value for X : ")) << t.screen();
    t.send(step + "\r");
    ASSERT_TRUE(t.waitForText("Results calculated. Press any key.", timeout)) << t.screen();
}

// After the program: the normal screen again, the cursor shown, and the
// terminal's own colours and attributes for what is written next.
inline void expectTerminalRestored(const PtyTerminal& t) {
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_TRUE(t.penIsDefault());
    EXPECT_EQ(t.mouseMode(), 0) << "the mouse's reports off again";
}

// Every row but the one with the clock (row 2).
inline std::vector<std::string> rowsWithoutClock(const PtyTerminal& t) {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r)
        if (r != 2) rows.push_back(t.row(r));
    return rows;
}

}  // namespace ohm::e2e
