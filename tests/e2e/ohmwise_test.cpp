// The real ohmwise binary: its command line, and a start in a terminal.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

// A normal exit gives its code, 0 to 255. Anything else lands far below zero, so it can't pass for
// an expected 0, 1 or 2: death by signal 9 is status 9 and gives -1009, and the -1 of waitExit for
// a program still running gives -999.
int exitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1000 - status; }

TEST(CommandLine, HelpAndVersionInTheirShortAndLongForms) {
    for (const char* option : {"--help", "-h"}) {
        const PipeRun help = runWithPipes({OHMWISE_BINARY, option});
        EXPECT_EQ(exitCode(help.status), 0) << option;
        // rfind with position 0 can match only at the very start, so this is a "starts with"
        // check; text before the usage line would give npos.
        EXPECT_EQ(help.out.rfind("Usage: ohmwise", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("-V, --version"), std::string::npos) << help.out;
        EXPECT_EQ(help.err, "") << option;
    }
    for (const char* option : {"--version", "-V"}) {
        const PipeRun version = runWithPipes({OHMWISE_BINARY, option});
        EXPECT_EQ(exitCode(version.status), 0) << option;
        EXPECT_EQ(version.out, "ohmwise 1.4\n") << option;
        EXPECT_EQ(version.err, "") << option;
    }
}

TEST(CommandLine, AWordThatDoesNotBelongIsNamedInOneLineAndExitsWithTwo) {
    const struct {
        std::vector<std::string> words;
        std::string err;
    } cases[] = {
        {{"--bogus"}, "ohmwise: unknown option '--bogus'\n"},
        {{"-x"}, "ohmwise: unknown option '-x'\n"},
        {{"-v"}, "ohmwise: unknown option '-v'\n"},  // the version is -V
        {{"--help=x"}, "ohmwise: unknown option '--help=x'\n"},
        {{"extra"}, "ohmwise: unexpected argument 'extra'\n"},
        {{"-"}, "ohmwise: unexpected argument '-'\n"},
        {{"--help", "extra"}, "ohmwise: unexpected argument 'extra'\n"},
        {{"-V", "--help"}, "ohmwise: unexpected argument '--help'\n"},
        {{"--bogus", "--help"}, "ohmwise: unknown option '--bogus'\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {OHMWISE_BINARY};
        arguments.insert(arguments.end(), c.words.begin(), c.words.end());
        const PipeRun run = runWithPipes(arguments);
        EXPECT_EQ(exitCode(run.status), 2) << c.words[0];
        // Also holds for "--help extra" and "-V --help": the whole command line is checked before
        // anything is printed, so a valid first option leaves no output when a later word is
        // refused.
        EXPECT_EQ(run.out, "") << c.words[0];
        EXPECT_EQ(run.err, c.err + "Try 'ohmwise --help'.\n") << c.words[0];
    }
}

TEST(CommandLine, OutputThatCannotBeWrittenFailsWithAMessage) {
    for (const char* option : {"--help", "--version"}) {
        for (const char* redirection : {">/dev/full", ">&-"}) {
            // The shell takes the word after the command string as $0, so the binary's path needs
            // no quoting inside the command. With exec the program replaces the shell and the
            // status is its own. /dev/full opens normally but fails each write, while >&- starts
            // the program with no standard output at all.
            const std::string command = std::string("exec \"$0\" ") + option + " " + redirection;
            const PipeRun run = runWithPipes({"/bin/sh", "-c", command, OHMWISE_BINARY});
            EXPECT_EQ(exitCode(run.status), 1) << command;
            // Only the beginning is compared, as the system's reason after the colon can differ
            // between a full device and a closed descriptor.
            EXPECT_EQ(run.err.rfind("ohmwise: cannot write to standard output: ", 0), 0u) << command << ": " << run.err;
        }
    }
}

// A command's lines on standard output, its complaints on standard error
// after what it wrote before them, and an output that takes nothing.
TEST(CommandLine, ACommandWritesItsLinesAndComplaintsToTheirStreams) {
    const PipeRun eval = runWithPipes({OHMWISE_BINARY, "eval", "2*3"});
    EXPECT_EQ(exitCode(eval.status), 0);
    EXPECT_EQ(eval.out, "6\n");
    EXPECT_EQ(eval.err, "");

    const PipeRun piped = runWithPipes({OHMWISE_BINARY, "eval", "X*Y", "-"}, "1 2\n3 4\n");
    EXPECT_EQ(exitCode(piped.status), 0) << piped.err;
    EXPECT_EQ(piped.out, "2\n12\n");

    const PipeRun both =
        runWithPipes({"/bin/sh", "-c", "exec \"$0\" table 1/X --x -1:1:1 2>&1", OHMWISE_BINARY});
    EXPECT_EQ(exitCode(both.status), 1);
    EXPECT_EQ(both.out, "Result for X=-1 is -1\nResult for X=0 is\nohmwise table: X=0: Division by zero\n"
                        "Result for X=1 is 1\n");

    for (const char* command : {"eval 2*3", "help", "help e12", "e12 --help"}) {
        const PipeRun full = runWithPipes(
            {"/bin/sh", "-c", std::string("exec \"$0\" ") + command + " >/dev/full", OHMWISE_BINARY});
        EXPECT_EQ(exitCode(full.status), 1) << command;
        EXPECT_NE(full.err.find(": cannot write to standard output\n"), std::string::npos) << full.err;
    }
}

TEST(CommandLine, WithoutATerminalItSaysSoAndExitsWithOne) {
    // The input holds Esc and Enter, the keys that quit from the main menu, yet the run must end
    // with 1 and not with the 0 of a normal quit.
    const PipeRun noInput = runWithPipes({OHMWISE_BINARY}, "\x1b\r");
    EXPECT_EQ(exitCode(noInput.status), 1);
    EXPECT_EQ(noInput.out, "");
    EXPECT_NE(noInput.err.find("standard input is not"), std::string::npos) << noInput.err;

    const PipeRun noOutput = runWithPipes({OHMWISE_BINARY}, "", true);
    EXPECT_EQ(exitCode(noOutput.status), 1);
    EXPECT_EQ(noOutput.out, "");
    EXPECT_NE(noOutput.err.find("standard output is not"), std::string::npos) << noOutput.err;
}

TEST(CommandLine, DumbTerminalIsRefused) {
    PtyTerminal::Options o;
    o.arguments = {OHMWISE_BINARY};
    o.environment["TERM"] = "dumb";
    PtyTerminal t(o);
    EXPECT_EQ(exitCode(t.waitExit()), 1);
    EXPECT_TRUE(t.shows("cannot place the cursor")) << t.screen();
}

// A scratch directory for the program's files (it keeps its colours in the current one).
class InScratchDirectory : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no test sees files that another one left.
    const OhmwiseScratch scratch_;
};

TEST_F(InScratchDirectory, OhmwiseStartsDrawsAndEndsOnEsc) {
    PtyTerminal t(scratch_.options());
    ASSERT_TRUE(t.waitForText("OHMWISE")) << t.screen();
    EXPECT_TRUE(t.altScreen());
    t.pump(std::chrono::milliseconds(100));
    t.send("\x1b");
    // The main menu asks first; the placeholder it replaced did not.
    for (int i = 0; i < 2 && t.waitExit(std::chrono::milliseconds(500)) == -1; ++i) {
        // Enter goes out only once the question is on the screen. Each round first waits up to 500
        // ms for the end, and a program that has ended stops the loop. The waitExit below may then
        // be the second to see that end, so it has to return the same status again.
        if (t.shows("Press ENTER to Quit")) t.send("\r");
    }
    EXPECT_EQ(exitCode(t.waitExit()), 0) << t.screen();
    expectTerminalRestored(t);
}

// How often the process's main thread has gone to sleep so far.
long sleepsOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // Matching at position 0 keeps out the "nonvoluntary_ctxt_switches:" line, which contains the
    // same words. The label is 24 characters long, and stol skips the blank space after it.
    while (std::getline(status, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
    // Reached when the process has no readable status file or the line is absent; callers must
    // check for it before subtracting two counts.
    return -1;
}

TEST_F(InScratchDirectory, IdleItWakesForTheClockAndSendsOnlyWhatChanged) {
    PtyTerminal t(scratch_.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.pump(std::chrono::milliseconds(1200));  // the clock is up

    const long sleeps = sleepsOf(t.pid());
    ASSERT_GE(sleeps, 0);
    const std::size_t bytes = t.output().size();
    t.pump(std::chrono::milliseconds(3000));
    // About once a second, for the clock; a tick sends the few cells of the time that changed.
    EXPECT_LE(sleepsOf(t.pid()) - sleeps, 3 * 2 + 2);
    // The limits for these 3000 ms are 8 sleeps, two a second and two to spare, and 160 bytes,
    // which is four ticks of 40 in case the window catches an extra one. Polling every 100 ms
    // would sleep about 30 times and fail.
    EXPECT_LE(t.output().size() - bytes, 4 * 40u);

    // A letter changes nothing in the main menu: nothing but the clock is sent.
    const std::size_t beforeKeys = t.output().size();
    for (int i = 0; i < 5; ++i) {
        t.send("q");
        t.pump(std::chrono::milliseconds(100));
    }
    // The five keys take about half a second, in which the clock normally ticks once at most; 80
    // bytes leave room for two ticks but not for redrawing a screen of 2000 cells.
    EXPECT_LE(t.output().size() - beforeKeys, 2 * 40u);
    EXPECT_TRUE(t.shows("Alt-(D)OS Shell"));
}

}  // namespace
}  // namespace ohm::e2e
