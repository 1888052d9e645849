// Every operation of the program that touches a file or the printer, with
// each fault the disk and the printer can report: the right trap reports it
// with its text, the program goes on in the same place, and a file that was
// there before is byte for byte as it was. A name in the directory that is a
// link is never written through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <tuple>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/scratch.h"

namespace ohm::test {
namespace {

namespace fs = std::filesystem;
using Op = FaultyFiles::Operation;
using keys::F;

struct DeviceFault {
    int number;
    const char* text;
};

// Every fault the disk and the printer report, with the text its trap shows.
const DeviceFault FAULTS[] = {
    {ERR_FILE_NOT_FOUND, "File not found"},   {ERR_DISK_FULL, "Disk full"},
    {ERR_WRITE_PROTECTED, "Write protected"}, {ERR_DEVICE_IO, "Device error"},
    {ERR_PATH_FILE_ACCESS, "Path/File error"}, {ERR_OUT_OF_PAPER, "Out of paper"},
    {ERR_DEVICE_TIMEOUT, "Device error"},
};

// The files every story starts with; each must come out unchanged.
const std::vector<std::pair<std::string, std::string>> EXISTING = {
    {"OHMWISE.CLR", std::string("\x0e\x00\x01\x00", 4)},
    {"OLD.FRM", "kept\r\nX\r\n*\r\n3\r\n\r\n"},
    {"OLD.RES", " 1 \r\n 2 \r\n"},
};

// Keys that leave a three-point table of X*2 in the solver.
void tabulateThreePoints(Harness& h) {
    h.press("X", "*", "N").type("2").press(keys::ENTER);
    h.press(F(2)).type("1").press(keys::ENTER).type("3").press(keys::ENTER).type("1").press(keys::ENTER);
    // The tabulation reads keys as it goes: the next ones wait until it asks.
    h.whenWaiting([] {}).press(keys::SPACE);  // "Results calculated. Press any key."
}

bool solverShows(const Harness& h) { return h.row(5).find("F1- Solve Formula") != std::string::npos; }
bool menuShows(const Harness& h) {
    return h.row(5).find("F1- Scientific Calc") != std::string::npos && h.row(25).rfind("ESC-Exit", 0) == 0;
}

struct FailingOperation {
    const char* name;
    // Where the fault is raised: a file operation, or the printer.
    std::optional<Op> fileOperation;
    TrapKind trap;
    // Keys from start-up that reach the failing operation (start-up itself
    // for the colour file).
    std::function<void(Harness&)> reach;
    // After the key that ends the report: the keys and checks that show the
    // program going on where it was.
    std::function<void(Harness&)> goOn;
};

// The solver goes on: a token typed now shows in the formula.
void solverGoesOn(Harness& h) {
    h.then([&h] { EXPECT_TRUE(solverShows(h)) << h.dump(); });
    h.press(keys::END, "Y").then([&h] { EXPECT_NE(h.row(16).find("Y"), std::string::npos) << h.dump(); });
}

const FailingOperation OPERATIONS[] = {
    {"colour file read at start-up", Op::ReadRecord, TrapKind::Main, [](Harness&) {},
     [](Harness& h) { h.then([&h] { EXPECT_TRUE(menuShows(h)) << h.dump(); }); }},
    {"colour file length at start-up", Op::FileLength, TrapKind::Main, [](Harness&) {},
     [](Harness& h) { h.then([&h] { EXPECT_TRUE(menuShows(h)) << h.dump(); }); }},
    {"colour file save", Op::WriteRecord, TrapKind::Main, [](Harness& h) { h.press(keys::DOWN, keys::altF(3)); },
     [](Harness& h) {
         // The menu goes on with its highlight where it was.
         h.then([&h] { EXPECT_TRUE(menuShows(h)) << h.dump(); });
         h.press(keys::ENTER).then([&h] { EXPECT_TRUE(solverShows(h)) << h.dump(); });
     }},
    {"results file save", Op::WriteText, TrapKind::Solver,
     [](Harness& h) {
         h.press(F(2));
         tabulateThreePoints(h);
         h.press(F(3)).type("OLD").press(keys::ENTER);
     },
     solverGoesOn},
    {"formula file save", Op::WriteText, TrapKind::Solver,
     [](Harness& h) { h.press(F(2), "X", F(8)).type("new").press(keys::ENTER).type("OLD").press(keys::ENTER); },
     solverGoesOn},
    {"formula file load", Op::ReadText, TrapKind::Solver,
     [](Harness& h) { h.press(F(2), "X", F(7)).type("OLD").press(keys::ENTER); },
     [](Harness& h) {
         h.then([&h] { EXPECT_EQ(h.program.solver.formula.tokenCount, 1) << "the formula is as it was"; });
         solverGoesOn(h);
     }},
    {"formula file listing", Op::List, TrapKind::Solver, [](Harness& h) { h.press(F(2), F(6)); },
     [](Harness& h) {
         h.press(keys::SPACE);  // the listing's own key
         solverGoesOn(h);
     }},
    {"formula file erase", Op::Remove, TrapKind::Solver,
     [](Harness& h) { h.press(F(2), F(9)).type("OLD").press(keys::ENTER); }, solverGoesOn},
    {"printout", std::nullopt, TrapKind::Solver,
     [](Harness& h) {
         h.press(F(2));
         tabulateThreePoints(h);
         h.press(F(5)).type("desc").press(keys::ENTER, keys::ENTER);
     },
     solverGoesOn},
    {"evaluation echo", std::nullopt, TrapKind::Solver,
     [](Harness& h) { h.press(F(2), "X", keys::alt('P'), F(1)).type("2").press(keys::ENTER); }, solverGoesOn},
};

struct FaultCase {
    const FailingOperation* operation;
    DeviceFault fault;
    friend void PrintTo(const FaultCase& c, std::ostream* out) {
        *out << c.operation->name << ", error " << c.fault.number;
    }
};

std::vector<FaultCase> everyOperationWithEveryFault() {
    std::vector<FaultCase> cases;
    for (const FailingOperation& op : OPERATIONS)
        for (const DeviceFault& fault : FAULTS) cases.push_back({&op, fault});
    return cases;
}

class EveryFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(EveryFault, IsReportedByItsTrapAndTheProgramGoesOnWithTheFilesAsTheyWere) {
    const FailingOperation& op = *GetParam().operation;
    const DeviceFault fault = GetParam().fault;
    Harness h;
    for (const auto& [name, bytes] : EXISTING) h.writeFile(name, bytes);
    std::vector<std::pair<TrapKind, int>> reports;
    h.app.onTrapReport = [&](TrapKind kind, int number) { reports.emplace_back(kind, number); };
    if (op.fileOperation) h.files.errorOn[*op.fileOperation] = fault.number;

    op.reach(h);
    h.then([&] {
        // The program waits on the report: one, by the right trap, with its text.
        ASSERT_EQ(reports.size(), 1u) << h.dump();
        EXPECT_EQ(reports[0].first, op.trap);
        EXPECT_EQ(reports[0].second, fault.number);
        EXPECT_ROW(h, 25, std::string("ERROR - ") + fault.text + ".  Press any key...");
        if (op.fileOperation) {
            EXPECT_GE(h.files.calls[*op.fileOperation], 1);
        }
    });
    if (!op.fileOperation) h.printer.failWith = fault.number;
    h.press("k");  // ends the report
    op.goOn(h);
    h.then([&] { EXPECT_EQ(reports.size(), 1u) << "one report for one fault\n" << h.dump(); });
    if (op.trap == TrapKind::Solver)
        h.press(keys::ESC).then([&] { EXPECT_TRUE(menuShows(h)) << "Esc leaves the tool as ever\n" << h.dump(); });
    h.runProgram();

    EXPECT_EQ(reports.size(), 1u);
    for (const auto& [name, bytes] : EXISTING) EXPECT_EQ(h.readFile(name), bytes) << name;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(h.scratch.path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OHMWISE.CLR", "OLD.FRM", "OLD.RES"})) << "nothing new, nothing left";
}

INSTANTIATE_TEST_SUITE_P(OperationsAndFaults, EveryFault, ::testing::ValuesIn(everyOperationWithEveryFault()),
                         [](const ::testing::TestParamInfo<FaultCase>& param) {
                             return caseName(std::string(param.param.operation->name) + " " +
                                             std::to_string(param.param.fault.number));
                         });

// ---- Links ---------------------------------------------------------------------

struct LinkCase {
    const char* name;
    const char* linkName;
    // Keys from start-up that save (or erase) through the name.
    std::function<void(Harness&)> save;
    // What happens to the link: replaced by a file of the program's own, or
    // the save refused with this error and the link left as it is.
    std::optional<int> refusedWith;
    bool removed = false;  // erasing takes the link away
};

const LinkCase LINK_CASES[] = {
    {"colour file save", "OHMWISE.CLR", [](Harness& h) { h.press(keys::altF(3)); }, ERR_PATH_FILE_ACCESS},
    {"results file save", "OLD.RES",
     [](Harness& h) {
         h.press(F(2));
         tabulateThreePoints(h);
         h.press(F(3)).type("OLD").press(keys::ENTER);
     },
     std::nullopt},
    {"formula file save", "OLD.FRM",
     [](Harness& h) { h.press(F(2), "X", F(8)).type("new").press(keys::ENTER).type("OLD").press(keys::ENTER); },
     std::nullopt},
    {"formula file erase", "OLD.FRM", [](Harness& h) { h.press(F(2), F(9)).type("OLD").press(keys::ENTER); },
     std::nullopt, true},
};

class ThroughALink : public ::testing::TestWithParam<std::tuple<LinkCase, bool>> {};

TEST_P(ThroughALink, NothingIsWrittenWhereTheLinkPoints) {
    const auto& [c, targetExists] = GetParam();
    Harness h;
    const TemporaryDirectory elsewhere;
    const fs::path target = elsewhere.path() / "target";
    const std::string targetBytes = std::string("\x0e\x00\x01\x00", 4) + "someone else's file";
    if (targetExists) writeBytes(target, targetBytes);
    fs::create_symlink(target, h.path(c.linkName));

    std::vector<std::pair<TrapKind, int>> reports;
    h.app.onTrapReport = [&](TrapKind kind, int number) { reports.emplace_back(kind, number); };
    c.save(h);
    h.press("k", "k");  // a report's key, if any, and one more
    h.runProgram();

    if (targetExists) {
        EXPECT_EQ(readBytes(target), targetBytes);
    } else {
        EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << "nothing is made where the link points";
    }
    const fs::path link = h.path(c.linkName);
    if (c.removed) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link itself is erased";
    } else if (c.refusedWith) {
        EXPECT_TRUE(fs::is_symlink(link));
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().second, *c.refusedWith);
    } else {
        EXPECT_FALSE(fs::is_symlink(link)) << "the link is replaced by the saved file";
        EXPECT_TRUE(fs::is_regular_file(link));
        EXPECT_GT(fs::file_size(link), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySave, ThroughALink,
                         ::testing::Combine(::testing::ValuesIn(LINK_CASES), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<LinkCase, bool>>& param) {
                             return caseName(std::string(std::get<0>(param.param).name) +
                                             (std::get<1>(param.param) ? " to a file" : " to nowhere"));
                         });

// ---- A disk that fills up half way ------------------------------------------------

TEST(DiskFillsHalfWay, SavingALongTableIsReportedAndTheOldFilesStayWhole) {
    Harness h;
    for (const auto& [name, bytes] : EXISTING) h.writeFile(name, bytes);
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    // Two thousand results: far more than the limit lets through.
    h.press(F(2), "X", "*", "N").type("2").press(keys::ENTER);
    h.press(F(2)).type("1").press(keys::ENTER).type("2000").press(keys::ENTER).type("1").press(keys::ENTER);
    h.whenWaiting([] {}).press(keys::SPACE);
    std::optional<FileSizeLimit> limit;
    h.then([&] { limit.emplace(512); });
    h.press(F(3)).type("OLD").press(keys::ENTER);
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Disk full.  Press any key..."); });
    h.press("k", F(8)).type("a long description").press(keys::ENTER).type("OLD").press(keys::ENTER);
    h.press("k");
    h.then([&] { limit.reset(); });
    h.runProgram();
    ASSERT_TRUE(!limit || limit->ok());

    EXPECT_EQ(reports, (std::vector<int>{ERR_DISK_FULL}))
        << "the formula file is short enough to fit; only the results fail";
    EXPECT_EQ(h.readFile("OLD.RES"), EXISTING[2].second);
    EXPECT_NE(h.readFile("OLD.FRM"), EXISTING[1].second) << "the formula was saved";
    for (const auto& entry : fs::directory_iterator(h.scratch.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".ohmwise-", 0), 0u) << "a temporary file was left";
}

// ---- A printer that fails part way ------------------------------------------------

TEST(PrinterFailsPartWay, APrintoutReportsTheLostLineAndPrintsTheRest) {
    Harness h;
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    h.press(F(2));
    tabulateThreePoints(h);
    h.printer.failWith = ERR_OUT_OF_PAPER;
    h.printer.failOnlyCall = 4;  // "Formula :"
    h.press(F(5)).type("Double").press(keys::ENTER, keys::ENTER);
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Out of paper.  Press any key..."); });
    h.whenWaiting([] {}).press("k");
    h.then([&] { EXPECT_TRUE(solverShows(h)) << h.dump(); });
    h.runProgram();
    EXPECT_EQ(reports, std::vector<int>{ERR_OUT_OF_PAPER});
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(h.printer.jobs[0], "\nDouble\n\nX*2\n\nResults :\nX= 1  ->  2 \nX= 2  ->  4 \nX= 3  ->  6 \n");
}

TEST(PrinterFailsPartWay, AnEchoThatFailsEndsTheEvaluationWithoutAResult) {
    Harness h;
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    h.printer.failWith = ERR_DEVICE_TIMEOUT;
    h.printer.failOnlyCall = 3;  // after the formula's first line
    h.press(F(2), "X", "*", "N").type("3").press(keys::ENTER, keys::alt('P'), F(1)).type("2").press(keys::ENTER);
    h.then([&] { EXPECT_ROW(h, 25, "ERROR - Device error.  Press any key..."); });
    h.whenWaiting([] {}).press("k");
    h.then([&] {
        EXPECT_TRUE(solverShows(h)) << h.dump();
        EXPECT_EQ(h.row(25).find("Result ="), std::string::npos) << "no result is shown as if it were new";
    });
    h.runProgram();
    EXPECT_EQ(reports, std::vector<int>{ERR_DEVICE_TIMEOUT});
}

}  // namespace
}  // namespace ohm::test
