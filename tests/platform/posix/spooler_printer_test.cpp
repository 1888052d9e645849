/*
 * Runs SpoolerPrinter against real commands and checks what reaches them, which fault each kind of
 * failure raises and that no process of theirs lives on. Text goes in through write and writeLine,
 * and endJob is where a job succeeds or throws. Shell spoolers leave their evidence as files in a
 * temporary directory, which the tests read once endJob has returned. A scripted keyboard stands
 * in for the user, so that Esc can arrive while a spooler hangs.
 */
#include "platform/posix/spooler_printer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "support/scratch.h"

namespace ohm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using SteadyClock = std::chrono::steady_clock;

// Keys typed at given moments after the printer first looks at the keyboard.
class TimedKeys : public Keyboard {
public:
    struct Typed {
        std::chrono::milliseconds at;
        Text key;
    };
    void type(std::vector<Typed> keys) {
        keys_ = std::move(keys);
        taken_ = 0;
        start_.reset();
    }

    // The clock starts at the first call, not in type(), so time spent before the printer polls
    // does not count. Each call gives at most one key, in list order, and an empty Text while the
    // next is not yet due.
    Text readKey() override {
        const auto now = SteadyClock::now();
        if (!start_) start_ = now;
        if (taken_ < keys_.size() && now - *start_ >= keys_[taken_].at) return keys_[taken_++].key;
        return Text();
    }
    void idle() override { ADD_FAILURE() << "the printer waited for a key"; }
    std::size_t taken() const { return taken_; }

private:
    std::vector<Typed> keys_;
    std::size_t taken_ = 0;
    std::optional<SteadyClock::time_point> start_;
};

// Fake spoolers are small shell commands working in a temporary directory.
class SpoolerPrinterTest : public ::testing::Test {
protected:
    // With sh -c, the word after the script becomes $0 and the next one $1, so scripts reach the
    // temporary directory as "$1" without quoting its path into the script.
    std::vector<std::string> shell(const std::string& script) const {
        return {"/bin/sh", "-c", script, "spooler", dir.string()};
    }
    std::string get(const std::string& name) const { return test::readBytes(dir / name); }

    // Whether the process whose id a spooler wrote to `pidFile` has ended
    // (or waits, ended, for its new parent to reap it) within five seconds.
    bool ended(const std::string& pidFile) const {
        std::string pid = get(pidFile);
        while (!pid.empty() && pid.back() == '\n') pid.pop_back();
        // Without an id there is nothing to look up. Answering false makes a spooler that never
        // wrote its file fail the test instead of passing as ended.
        if (pid.empty()) return false;
        for (int i = 0; i < 500; ++i) {
            std::ifstream stat("/proc/" + pid + "/stat");
            std::string line;
            std::getline(stat, line);
            // The command name stands in parentheses and may itself hold spaces or brackets, so
            // the last ") " is sought. In "12 (sleep) S 1" it is at index 9 and the state letter
            // at 11. A vanished process leaves the line empty, which also counts as ended.
            const std::size_t end = line.rfind(") ");
            if (end == std::string::npos || line[end + 2] == 'Z' || line[end + 2] == 'X') return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    const test::TemporaryDirectory scratch;
    const fs::path dir = scratch.path();
    TimedKeys keyboard;
};

using test::faultOf;

TEST_F(SpoolerPrinterTest, TheJobReachesTheSpoolerInUtf8Lines) {
    SpoolerPrinter printer(keyboard, shell("cat > \"$1/job\""), 5s);
    printer.writeLine("");
    printer.write("X=");
    printer.write(" 1 ");
    printer.writeLine(" ->  2 ");
    printer.writeLine(cp437("π√ ²Ω"));
    printer.write("last");
    printer.endJob();
    // Only writeLine adds a line end: the three pieces join into one line, and "last" arrives
    // without a newline.
    EXPECT_EQ(get("job"), "\nX= 1  ->  2 \nπ√ ²Ω\nlast");

    // The next job starts empty.
    printer.writeLine("second");
    printer.endJob();
    EXPECT_EQ(get("job"), "second\n");
}

TEST_F(SpoolerPrinterTest, AnEmptyJobStartsNoSpooler) {
    SpoolerPrinter printer(keyboard, shell("touch \"$1/ran\""), 5s);
    printer.endJob();
    printer.write("");
    printer.endJob();
    EXPECT_FALSE(fs::exists(dir / "ran"));
}

TEST_F(SpoolerPrinterTest, SpoolerFailuresRaiseDeviceErrors) {
    const std::string big(1 << 20, 'x');  // more than a pipe holds
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::string job;
        int fault;
    };
    // A small job fits in the pipe even if nobody reads it, yet a spooler that exits with 0 and
    // leaves part unread must still give an I/O error. A failing exit status outranks unread text,
    // as the big job sent to "false" shows.
    const std::vector<Case> cases = {
        {"command fails", {"false"}, "job", ERR_DEVICE_FAULT},
        {"command fails without reading a big job", {"false"}, big, ERR_DEVICE_FAULT},
        {"killed by a signal", shell("kill -9 $$"), "job", ERR_DEVICE_FAULT},
        {"no such command", {"ohmwise-no-such-spooler"}, "job", ERR_DEVICE_UNAVAILABLE},
        {"not a program", {dir.string()}, "job", ERR_DEVICE_UNAVAILABLE},
        {"no command at all", {}, "job", ERR_DEVICE_UNAVAILABLE},
        {"exits at once without reading a small job", {"true"}, "job", ERR_DEVICE_IO},
        {"reads part of a small job and succeeds", shell("dd bs=1 count=2 of=/dev/null"), "job", ERR_DEVICE_IO},
        {"stops reading a big job and succeeds", shell("head -c 1 >/dev/null"), big, ERR_DEVICE_IO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpoolerPrinter printer(keyboard, c.command, 5s);
        printer.write(c.job);
        EXPECT_EQ(faultOf([&] { printer.endJob(); }), c.fault);
    }
}

TEST_F(SpoolerPrinterTest, ASpoolerThatTakesTooLongIsStopped) {
    const std::string big(1 << 20, 'x');
    for (const std::string& job : {std::string("small job"), big}) {
        SCOPED_TRACE(job.size());
        // sleep reads nothing. The small job fits in the pipe, so the limit runs out while waiting
        // for the exit; the big one fills the pipe, so it runs out during the sending.
        SpoolerPrinter printer(keyboard, {"sleep", "30"}, 200ms);
        printer.writeLine(job);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf([&] { printer.endJob(); }), ERR_DEVICE_TIMEOUT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

TEST_F(SpoolerPrinterTest, EscStopsASpoolerThatDoesNotAnswerWithItsGroup) {
    // The spooler neither reads nor ends, and has a child; a key other than
    // Esc does not stop it.
    const std::string big(1 << 20, 'x');
    for (const std::string& job : {std::string("small job"), big}) {
        SCOPED_TRACE(job.size());
        // Otherwise the second round could read the first round's process id and pass on a child
        // already gone.
        fs::remove(dir / "child");
        keyboard.type({{0ms, "a"}, {300ms, keys::ESC}});
        // The limit of 60 s lies far beyond the 5 s checked below, so a timeout fault that comes
        // early can only be due to Esc.
        SpoolerPrinter printer(keyboard, shell("sleep 60 & echo $! > \"$1/child\"; wait"), 60s);
        printer.writeLine(job);
        const auto start = SteadyClock::now();
        EXPECT_EQ(faultOf([&] { printer.endJob(); }), ERR_DEVICE_TIMEOUT);
        EXPECT_EQ(keyboard.taken(), 2u);
        EXPECT_LT(SteadyClock::now() - start, 5s);
        EXPECT_TRUE(ended("child"));
    }
}

TEST_F(SpoolerPrinterTest, WhatASpoolerLeavesRunningInItsGroupIsEnded) {
    // The shell exits with 0 while its sleep still runs, so the job counts as printed although the
    // child must be ended.
    SpoolerPrinter printer(keyboard, shell("cat > \"$1/job\"; sleep 60 & echo $! > \"$1/child\""), 5s);
    printer.writeLine("job");
    printer.endJob();
    EXPECT_EQ(get("job"), "job\n");
    EXPECT_TRUE(ended("child"));
}

TEST_F(SpoolerPrinterTest, AFailedJobIsDropped) {
    // The spooler fails the first time and prints from then on.
    SpoolerPrinter printer(keyboard, shell("if [ -e \"$1/failed\" ]; then cat > \"$1/job\"; else touch \"$1/failed\"; exit 3; fi"),
                           5s);
    printer.writeLine("first");
    EXPECT_EQ(faultOf([&] { printer.endJob(); }), ERR_DEVICE_FAULT);
    printer.writeLine("second");
    printer.endJob();
    // Had the failed text been kept, the file would hold "first\nsecond\n".
    EXPECT_EQ(get("job"), "second\n");
}

}  // namespace
}  // namespace ohm
