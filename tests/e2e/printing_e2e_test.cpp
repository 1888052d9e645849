// Printing to a spooler that takes nothing: the formula solver's printout of
// a whole results table waits for a spooler that never reads its input. Esc
// stops the job at once, and a terminating signal while the job waits ends
// the program with the spooler and everything it started.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::string F2 = "\x1bOQ", F5 = "\x1b[15~", ESC = "\x1b";

// A spooler that never reads: it notes its own process id and that of a
// child it leaves running, and sleeps.
class DeafSpooler {
public:
    DeafSpooler() {
        test::writeBytes(bin_.path() / "lpr",
                         "#!/bin/sh\necho $$ >> \"$LPR_PIDS\"\nsleep 300 &\necho $! >> \"$LPR_PIDS\"\nwait\n");
        ::chmod((bin_.path() / "lpr").c_str(), 0755);
    }
    void into(PtyTerminal::Options& o) const {
        const char* path = std::getenv("PATH");
        o.environment["PATH"] = bin_.path().string() + ":" + (path ? path : "/usr/bin:/bin");
        o.environment["LPR_PIDS"] = pids();
    }
    // The processes the spooler's runs have noted so far.
    std::vector<pid_t> started() const {
        std::istringstream in(test::readBytes(pids()));
        std::vector<pid_t> out;
        for (pid_t p; in >> p;) out.push_back(p);
        return out;
    }
    // Whether any of them still runs (an ended one may stay a zombie a moment,
    // until its new parent reaps it).
    bool anyRunning() const {
        for (const pid_t p : started()) {
            const std::string stat = test::readBytes("/proc/" + std::to_string(p) + "/stat");
            const auto close = stat.rfind(')');
            if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z') return true;
        }
        return false;
    }

private:
    std::string pids() const { return (bin_.path() / "pids").string(); }
    const test::TemporaryDirectory bin_;
};

// From start-up to the printout waiting for the spooler: X over 0..5000 tabulated (5001
// results) and printed with F5; true once both processes of the spooler have started.
::testing::AssertionResult printTheTable(PtyTerminal& t, const DeafSpooler& spooler, bool tabulate) {
    const std::size_t before = spooler.started().size();
    if (tabulate) {
        if (!t.waitForText("Alt-(D)OS Shell")) return ::testing::AssertionFailure() << t.screen();
        t.send(F2);
        if (!t.waitForText("F10- Graph results")) return ::testing::AssertionFailure() << t.screen();
        t.send("x" + F2);
        if (!t.waitForText("Enter the start value for X : ")) return ::testing::AssertionFailure() << t.screen();
        t.send("0\r5000\r1\r");
        if (!t.waitForText("Results calculated. Press any key.", 20s))
            return ::testing::AssertionFailure() << t.screen();
        t.send(" ");
    }
    t.send(F5);
    if (!t.waitForText("Formula description : ")) return ::testing::AssertionFailure() << t.screen();
    t.send("\r");
    if (!t.waitForText("Press ENTER to start printing.")) return ::testing::AssertionFailure() << t.screen();
    t.send("\r");
    if (!t.waitUntil([&] { return spooler.started().size() >= before + 2; }, 10s))
        return ::testing::AssertionFailure() << "the spooler did not start\n" << t.screen();
    t.pump(300ms);  // the job fills the pipe and waits
    if (!t.shows("Printing... Press ESC to stop...")) return ::testing::AssertionFailure() << t.screen();
    return ::testing::AssertionSuccess();
}

TEST(PrintingToASpoolerThatTakesNothing, EscStopsThePrintoutAtOnceAndASignalEndsItWithTheSpooler) {
    const OhmwiseScratch scratch;
    const DeafSpooler spooler;
    PtyTerminal::Options options = scratch.options();
    spooler.into(options);
    PtyTerminal t(options);
    ASSERT_TRUE(printTheTable(t, spooler, true));

    const auto escAt = Clock::now();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("ERROR - Device error")) << t.screen();
    const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - escAt);
    std::cout << "Esc stopped the job after " << late.count() << " ms\n";
    // Far above the few tens of milliseconds it takes, far below the seconds it was once.
    EXPECT_LT(late, 1000ms);
    EXPECT_TRUE(t.waitUntil([&] { return !spooler.anyRunning(); })) << "the spooler outlived its job";

    t.send(" ");
    ASSERT_TRUE(t.waitUntil([&] { return !t.shows("ERROR - "); })) << t.screen();
    ASSERT_TRUE(printTheTable(t, spooler, false));
    const auto termAt = Clock::now();
    t.kill(SIGTERM);
    const int status = t.waitExit(6s);
    const auto ended = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - termAt);
    std::cout << "TERM ended the program after " << ended.count() << " ms\n";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_LT(ended, 1500ms) << "the program did not notice the signal before its last resort";
    EXPECT_TRUE(t.waitUntil([&] { return !spooler.anyRunning(); })) << "the spooler outlived the program";
    expectTerminalRestored(t);
}

}  // namespace
}  // namespace ohm::e2e
