// Files nobody meant for the program: empty, binary, huge, with endless lines
// or odd line ends, or no files at all (a directory, a pipe, a link to
// nowhere). Each one either gives its error or loads what it can, and the
// program goes on; how long each took is printed.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/scratch.h"

namespace ohm::test {
namespace {

namespace fs = std::filesystem;
using keys::F;

constexpr std::size_t HUNDRED_MB = 100u * 1024u * 1024u;

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random() & 0xFF);
    return s;
}

std::string repeated(const std::string& piece, std::size_t total) {
    std::string s;
    s.reserve(total + piece.size());
    while (s.size() < total) s += piece;
    return s;
}

struct Hostile {
    const char* name;
    // Puts the hostile thing at `path`.
    std::function<void(const fs::path&)> make;
    // The error it gives, 0 when it loads.
    int error;
    // The tokens the solver holds afterwards; -1 for any number up to 500.
    int tokens = -1;
};

const auto write = [](std::string bytes) { return [bytes](const fs::path& p) { writeBytes(p, bytes); }; };
// The large files are made only when their test runs: every test of this
// program runs in a process of its own, which should not carry them all.
const auto writeLarge = [](std::string prefix, std::string piece, std::size_t total) {
    return [=](const fs::path& p) { writeBytes(p, prefix + repeated(piece, total)); };
};
void makeDirectory(const fs::path& p) { fs::create_directory(p); }
void makePipe(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }
void makeDanglingLink(const fs::path& p) { fs::create_symlink(p.parent_path() / "nowhere" / "at all", p); }

// Runs the harness, printing how long the story took.
void runTimed(Harness& h, const std::string& what) {
    const auto start = std::chrono::steady_clock::now();
    h.runProgram();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("hostile file: %-45s %8.1f ms\n", what.c_str(), ms);
}

// ---- Formula files ---------------------------------------------------------------

const Hostile FORMULA_FILES[] = {
    {"empty", write(""), 0, 0},
    {"binary", write(randomBytes(65536, 7)), 0},
    {"binary with no line end", write(std::string("\0\x1a\xff\"", 4) + randomBytes(4096, 8)), 0},
    {"100 MB of tokens", writeLarge("", "X\r\n*\r\n", HUNDRED_MB), 0, 500},
    {"100 MB on one line", writeLarge("", "0123456789", HUNDRED_MB), 0, 0},
    {"description of 1 MB", write(repeated("d", 1 << 20) + "\r\nX\r\n\r\n"), 0, 1},
    {"token of 1 MB", write("long\r\n" + repeated("9", 1 << 20) + "\r\n*\r\nX\r\n\r\n"), 0},
    {"a million commas", write("commas\r\n" + repeated(",", 1 << 20) + "\r\n\r\n"), 0, 500},
    {"a quote never closed", write("quote\r\n\"X*2\r\n" + repeated("Y\r\n", 3000)), 0, 500},
    {"bare CR line ends", write("cr\rX\r*\r2\r\r"), 0, 3},
    {"bare LF line ends", write("lf\nX\n*\n2\n\n"), 0, 3},
    {"a directory", makeDirectory, ERR_PATH_FILE_ACCESS, 0},
    {"a pipe", makePipe, ERR_PATH_FILE_ACCESS, 0},
    {"a link to nowhere", makeDanglingLink, ERR_FILE_NOT_FOUND, 0},
};

class HostileFormulaFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFormulaFile, LoadsWhatItCanOrGivesItsErrorAndTheSolverGoesOn) {
    const Hostile& c = GetParam();
    Harness h;
    c.make(h.path("H.FRM"));
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    // Whatever was loaded is shown, checked and solved: long work is
    // answered with Esc, as a user would.
    long polls = 0;
    h.keyboard.whileHeld = [&]() -> Text { return ++polls % 10000 == 0 ? keys::ESC : Text(); };

    h.press(F(2), F(7)).type("H").press(keys::ENTER);
    for (int i = 0; i < 3; ++i) h.whenWaiting([] {}).press(keys::SPACE);  // the messages after loading
    h.then([&] {
        const Formula& f = h.program.solver.formula;
        EXPECT_LE(f.tokenCount, 500);
        if (c.tokens >= 0) {
            EXPECT_EQ(f.tokenCount, c.tokens) << h.dump();
        }
        if (c.error != 0) {
            EXPECT_EQ(reports, std::vector<int>{c.error}) << h.dump();
        } else {
            EXPECT_EQ(reports, std::vector<int>{}) << h.dump();
        }
    });
    h.press(F(1));
    for (int i = 0; i < 4; ++i) h.whenWaiting([] {}).press(keys::ENTER);  // X, Y, the result, an error report
    h.whenWaiting([] {}).press(keys::ESC, keys::ESC);
    h.then([&] { EXPECT_NE(h.row(5).find("F1- Scientific Calc"), std::string::npos) << h.dump(); });
    runTimed(h, std::string("formula file, ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileFormulaFile, ::testing::ValuesIn(FORMULA_FILES),
                         [](const auto& param) { return caseName(param.param.name); });

// A formula that fills the screen, loaded from a file of bare line feeds:
// each line is one token.
TEST(HostileFormulaFileContent, BareLineFeedsAndCarriageReturnsEachEndALine) {
    for (const char* ending : {"\n", "\r"}) {
        Harness h;
        h.writeFile("H.FRM", std::string("mine") + ending + "X" + ending + "*" + ending + "2" + ending + ending);
        h.press(F(2), F(7)).type("H").press(keys::ENTER, keys::SPACE);
        h.then([&] {
            const Formula& f = h.program.solver.formula;
            ASSERT_EQ(f.tokenCount, 3) << (ending[0] == '\n' ? "LF" : "CR");
            EXPECT_EQ(f.tokens[0], "X");
            EXPECT_EQ(f.tokens[1], "*");
            EXPECT_EQ(f.tokens[2], "2");
            EXPECT_EQ(h.program.solver.formulaDescription, "mine");
        });
        h.runProgram();
    }
}

// ---- Colour files ----------------------------------------------------------------

struct HostileColours {
    const char* name;
    std::function<void(const fs::path&)> make;
    int error;        // the error start-up reports, 0 for none
    int foreground;   // the pair the menu is drawn in
    int background;
};

const HostileColours COLOUR_FILES[] = {
    {"empty", write(""), 0, 7, 0},
    {"three bytes", write("\x01\x00\x02"), ERR_INPUT_PAST_END, 7, 0},
    {"binary", write(std::string("\xff\x7f\x00\x80", 4) + randomBytes(1000, 9)), ERR_NOT_SOLVEABLE, 7, 0},
    {"100 MB after a good pair", writeLarge(std::string("\x0e\x00\x01\x00", 4), "x", HUNDRED_MB), 0, 14, 1},
    {"text with line ends", write("12\r\n3\n\r"), ERR_NOT_SOLVEABLE, 7, 0},
    {"a directory", makeDirectory, ERR_PATH_FILE_ACCESS, 7, 0},
    {"a pipe", makePipe, ERR_PATH_FILE_ACCESS, 7, 0},
    {"a link to nowhere", makeDanglingLink, ERR_PATH_FILE_ACCESS, 7, 0},
};

class HostileColourFile : public ::testing::TestWithParam<HostileColours> {};

TEST_P(HostileColourFile, StartUpReportsItOrUsesItAndTheMenuShows) {
    const HostileColours& c = GetParam();
    Harness h;
    c.make(h.path("OHMWISE.CLR"));
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    if (c.error != 0) h.press(keys::SPACE);  // ends the report
    h.then([&] {
        EXPECT_EQ(reports, c.error != 0 ? std::vector<int>{c.error} : std::vector<int>{});
        EXPECT_NE(h.row(5).find("F1- Scientific Calc"), std::string::npos) << h.dump();
        EXPECT_EQ(h.console.cell(6, 2).fg, c.foreground);
        EXPECT_EQ(h.console.cell(6, 2).bg, c.background);
    });
    runTimed(h, std::string("colour file, ") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileColourFile, ::testing::ValuesIn(COLOUR_FILES),
                         [](const auto& param) { return caseName(param.param.name); });

// ---- Results files (written, never read) --------------------------------------------

struct HostileResults {
    const char* name;
    std::function<void(const fs::path&)> make;
    int error;  // 0: the save replaces it
};

const HostileResults RESULTS_FILES[] = {
    {"100 MB", writeLarge("", " 1 \r\n", HUNDRED_MB), 0},
    {"binary", write(randomBytes(65536, 10)), 0},
    {"a pipe", makePipe, 0},
    {"a link to nowhere", makeDanglingLink, 0},
    {"a directory", makeDirectory, ERR_PATH_FILE_ACCESS},
};

class HostileResultsFile : public ::testing::TestWithParam<HostileResults> {};

TEST_P(HostileResultsFile, SavingOverItReplacesItOrIsRefused) {
    const HostileResults& c = GetParam();
    Harness h;
    c.make(h.path("H.RES"));
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    h.press(F(2), "X", F(2)).type("1").press(keys::ENTER).type("3").press(keys::ENTER).type("1").press(keys::ENTER);
    h.whenWaiting([] {}).press(keys::SPACE);
    h.press(F(3)).type("H").press(keys::ENTER, keys::SPACE, keys::ESC);
    runTimed(h, std::string("results file, ") + c.name);

    if (c.error != 0) {
        EXPECT_EQ(reports, std::vector<int>{c.error});
        EXPECT_TRUE(fs::is_directory(h.path("H.RES")));
    } else {
        EXPECT_EQ(reports, std::vector<int>{});
        EXPECT_EQ(h.readFile("H.RES"), " 1 \r\n 2 \r\n 3 \r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileResultsFile, ::testing::ValuesIn(RESULTS_FILES),
                         [](const auto& param) { return caseName(param.param.name); });

// ---- Names in the listing ---------------------------------------------------------

TEST(HostileNames, TheListingShowsNamesThatAreNotTextAndPagesThroughMany) {
    Harness h;
    h.writeFile("\xff\xfe\x80.FRM", "x");                   // not UTF-8
    h.writeFile(std::string(251, 'N') + ".FRM", "x");       // the longest name the disk takes
    h.writeFile("tab\there.FRM", "x");
    for (int i = 0; i < 300; ++i) h.writeFile("F" + std::to_string(i) + ".FRM", "x");
    std::vector<int> reports;
    h.app.onTrapReport = [&](TrapKind, int number) { reports.push_back(number); };
    h.press(F(2), F(6));
    int pages = 0;
    for (int i = 0; i < 20; ++i)
        h.then([&] {
            if (h.row(25).rfind("More files follow", 0) == 0) ++pages;
        }).press(keys::SPACE);
    h.press(keys::ESC);
    runTimed(h, "listing of 303 names");
    EXPECT_EQ(reports, std::vector<int>{});
    EXPECT_GE(pages, 2) << "303 names take more than one page";
    EXPECT_EQ(h.console.overflowedCharacters(), 0u);
}

}  // namespace
}  // namespace ohm::test
