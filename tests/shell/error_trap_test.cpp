// Error traps: the message, the restored message line, the consumed key and
// going on with the next step.
#include <gtest/gtest.h>

#include "shell/error_trap.h"
#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

// Several numbers share a text, and the rows without one, such as 9 and 13, come out as a hash, a
// blank and the number.
TEST(ErrorText, EveryNumberHasItsText) {
    const std::pair<int, const char*> table[] = {
        {5, "Not Solveable"},     {6, "Overflow"},         {7, "Out of memory"},   {11, "Division by zero"},
        {24, "Device error"},     {25, "Device error"},    {57, "Device error"},   {68, "Device error"},
        {27, "Out of paper"},     {52, "Bad file mode"},   {54, "Bad file mode"},  {55, "Bad file mode"},
        {64, "Bad file mode"},    {53, "File not found"},  {61, "Disk full"},      {67, "Too many files"},
        {70, "Write protected"},  {71, "Disk not ready"},  {72, "Disk media error"}, {75, "Path/File error"},
        {76, "Path/File error"},  {9, "# 9"},              {62, "# 62"},           {63, "# 63"},
        {13, "# 13"},
    };
    for (const auto& [number, text] : table) EXPECT_EQ(errorMessage(number), text) << number;
}

// A failing step between two that work, with a message line to put back.
struct Story {
    // Row 25 as read after both steps; it stays empty when the run ends at the error's key wait.
    std::string before;
    int after = 0;
    bool failedStepStored = false;
    bool failureReturned = false;  // the failed step returned false
};

// The trap is passed as a pointer to member, so one scenario serves all four traps. With a trap
// that waits for a key, a run without a scripted one ends at that wait, leaving the message on the
// screen and the story at its defaults; with a key, both steps complete.
Story failInTrap(Harness& h, ErrorTrap App::*trap, int number) {
    Story story;
    h.run([&](App& app) {
        // The hint gets its own pair, 3 on 1, and the pair in force afterwards is 7 on 0, so the
        // colour of the restored row tells which pair the trap wrote it in.
        app.platform.console.setColour(3, 1);
        showMessage(app, "the tool's own hint");
        app.platform.console.setColour(7, 0);
        app.platform.console.locate(18, 33);
        // The throw comes before the assignment, so target stays 1 and the failed step stores
        // nothing.
        int target = 1;
        story.failureReturned = !(app.*trap).step([&] {
            int local = 99;
            throw Fault{number};
            target = local;
        });
        story.failedStepStored = target != 1;
        (app.*trap).step([&] { story.after = 1; });
        story.before = h.row(25);
        app.platform.console.write("*");
    });
    return story;
}

TEST(ErrorTrap, MainTrapShowsTheErrorThenRestoresTheLineAndGoesOn) {
    Harness shown;
    failInTrap(shown, &App::mainErrorTrap, 5);
    EXPECT_ROW(shown, 25, "ERROR - Not Solveable.  Press any key...");
    EXPECT_EQ(shown.sound.beeps(), 1);

    Harness h;
    h.press("k");
    const Story story = failInTrap(h, &App::mainErrorTrap, 5);
    EXPECT_EQ(story.before, "the tool's own hint");
    EXPECT_EQ(story.after, 1);
    EXPECT_FALSE(story.failedStepStored);
    EXPECT_EQ(h.keyboard.keysLeft(), 0u) << "the key is consumed";
    EXPECT_EQ(h.console.cell(25, 1).fg, 7) << "characters come back in the pair in force, not their old colours";
    EXPECT_EQ(h.text(18, 33, 33), "*") << "the tool goes on writing where it was";
    EXPECT_EQ(h.program.solver.errorFlag, 0);
}

TEST(ErrorTrap, ToolsTrapHasItsOwnPrefix) {
    Harness h;
    failInTrap(h, &App::toolsErrorTrap, 6);
    EXPECT_ROW(h, 25, "ERROR # - Overflow.  Press any key...");
}

TEST(ErrorTrap, UnknownNumbersShowTheHashAndTheNumber) {
    Harness h;
    failInTrap(h, &App::mainErrorTrap, 62);
    EXPECT_ROW(h, 25, "ERROR - # 62.  Press any key...");
}

TEST(ErrorTrap, SolverTrapTellsTheFailureByTheStepsResult) {
    Harness h;
    h.press("k");
    const Story story = failInTrap(h, &App::solverErrorTrap, 11);
    EXPECT_EQ(story.before, "the tool's own hint");
    EXPECT_TRUE(story.failureReturned);
    EXPECT_EQ(h.program.solver.errorFlag, 0) << "the solver sets its own flag from the results";
}

// No key is scripted, so the checks see the screen while the message waits: the 30-row grid has
// gone back to 25 rows, and graphScreenMode keeps its 1.
TEST(ErrorTrap, SolverTrapLeavesAGraphicsTextGridForTheTextScreen) {
    Harness h;
    h.run([](App& app) {
        app.platform.console.setRows(30);
        app.platform.display.graphScreenMode = 1;
        app.solverErrorTrap.step([] { throw Fault{6}; });
    });
    EXPECT_EQ(h.console.rows(), 25);
    EXPECT_EQ(h.display.textModeReturns, 1);
    EXPECT_ROW(h, 25, "ERROR - Overflow.  Press any key...");
    EXPECT_EQ(h.display.graphScreenMode, 1);
}

// No key is scripted, yet the hint is read back: this trap does not wait, so the run gets past the
// second step. The failure is recorded in probeFailed instead of being shown.
TEST(ErrorTrap, ProbeTrapIsSilent) {
    Harness h;
    const Story story = failInTrap(h, &App::probeErrorTrap, 5);
    EXPECT_EQ(h.display.probeFailed, 1);
    EXPECT_EQ(story.before, "the tool's own hint");
    EXPECT_EQ(h.sound.beeps(), 0);
}

TEST(ErrorTrap, OutOfMemoryIsReportedLikeAnyFault) {
    Harness h;
    // bad_alloc carries no error number; the trap gives it the text of number 7.
    h.run([](App& app) { app.mainErrorTrap.step([] { throw std::bad_alloc(); }); });
    EXPECT_ROW(h, 25, "ERROR - Out of memory.  Press any key...");
}

}  // namespace
}  // namespace ohm::test
