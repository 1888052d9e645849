#include "platform/posix/spooler_printer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "support/scratch.h"

namespace ohm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Fake spoolers are small shell commands working in a temporary directory.
class SpoolerPrinterTest : public ::testing::Test {
protected:
    std::vector<std::string> shell(const std::string& script) const {
        return {"/bin/sh", "-c", script, "spooler", dir.string()};
    }
    std::string get(const std::string& name) const { return test::readBytes(dir / name); }

    const test::TemporaryDirectory scratch;
    const fs::path dir = scratch.path();
};

using test::faultOf;

TEST_F(SpoolerPrinterTest, TheJobReachesTheSpoolerInUtf8Lines) {
    SpoolerPrinter printer(shell("cat > \"$1/job\""), 5s);
    printer.writeLine("");
    printer.write("X=");
    printer.write(" 1 ");
    printer.writeLine(" ->  2 ");
    printer.writeLine(cp437("π√ ²Ω"));
    printer.write("last");
    printer.endJob();
    EXPECT_EQ(get("job"), "\nX= 1  ->  2 \nπ√ ²Ω\nlast");

    // The next job starts empty.
    printer.writeLine("second");
    printer.endJob();
    EXPECT_EQ(get("job"), "second\n");
}

TEST_F(SpoolerPrinterTest, AnEmptyJobStartsNoSpooler) {
    SpoolerPrinter printer(shell("touch \"$1/ran\""), 5s);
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
    const std::vector<Case> cases = {
        {"command fails", {"false"}, "job", ERR_DEVICE_FAULT},
        {"command fails without reading a big job", {"false"}, big, ERR_DEVICE_FAULT},
        {"killed by a signal", shell("kill -9 $$"), "job", ERR_DEVICE_FAULT},
        {"no such command", {"ohmwise-no-such-spooler"}, "job", ERR_DEVICE_UNAVAILABLE},
        {"not a program", {dir.string()}, "job", ERR_DEVICE_UNAVAILABLE},
        {"no command at all", {}, "job", ERR_DEVICE_UNAVAILABLE},
        {"stops reading and succeeds", shell("head -c 1 >/dev/null"), big, ERR_DEVICE_IO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpoolerPrinter printer(c.command, 5s);
        printer.write(c.job);
        EXPECT_EQ(faultOf([&] { printer.endJob(); }), c.fault);
    }
}

TEST_F(SpoolerPrinterTest, ASpoolerThatTakesTooLongIsStopped) {
    const std::string big(1 << 20, 'x');
    for (const std::string& job : {std::string("small job"), big}) {
        SCOPED_TRACE(job.size());
        SpoolerPrinter printer({"sleep", "30"}, 200ms);
        printer.writeLine(job);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf([&] { printer.endJob(); }), ERR_DEVICE_TIMEOUT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    }
}

TEST_F(SpoolerPrinterTest, AFailedJobIsDropped) {
    // The spooler fails the first time and prints from then on.
    SpoolerPrinter printer(shell("if [ -e \"$1/failed\" ]; then cat > \"$1/job\"; else touch \"$1/failed\"; exit 3; fi"),
                           5s);
    printer.writeLine("first");
    EXPECT_EQ(faultOf([&] { printer.endJob(); }), ERR_DEVICE_FAULT);
    printer.writeLine("second");
    printer.endJob();
    EXPECT_EQ(get("job"), "second\n");
}

}  // namespace
}  // namespace ohm
