// Formula files (F7, F8), results files (F3), the listing (F6), erasing (F9)
// and the printout (F5).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "solver/solver_commands.h"
#include "solver_story.h"

namespace ohm::test {
namespace {

using namespace keys;

// The directory's entries but the colour file, which start-up creates.
std::set<std::string> filesIn(const Harness& h) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(h.directory)) names.insert(e.path().filename().string());
    names.erase("OHMWISE.CLR");
    return names;
}

// The description is UTF-8, while bytes is the raw file in code page 437: a description line, one
// line per token and an empty line as the end, each closed by CR LF.
struct FormulaFileCase {
    const char* story;
    std::vector<std::string> tokens;
    const char* description;
    std::string bytes;
};

class FormulaFileRoundTrip : public ::testing::TestWithParam<FormulaFileCase> {};

// F8 asks for the description before the name. Erasing between save and load means that the tokens
// compared at the end can come from the file alone.
TEST_P(FormulaFileRoundTrip, SavedByteForByteAndLoadedBack) {
    const FormulaFileCase& c = GetParam();
    SolverStory s;
    s.setFormula(c.tokens);
    s.h.press(F(8));
    s.answer(utf8ToCp437(c.description)).then([&] { EXPECT_ROW(s.h, 25, "Enter Filename to save as : █"); });
    s.answer("T1").then([&] {
        EXPECT_EQ(s.h.readFile("T1.FRM"), c.bytes);
        EXPECT_EQ(s.h.sound.beeps(), 1);
        EXPECT_ROW(s.h, 25, "");
    });
    // Erase the formula, then load it again.
    s.h.press(F(9), ENTER, ENTER).then([&] { EXPECT_EQ(s.r.formula.tokenCount, 0); });
    s.h.press(F(7));
    s.answer("T1").then([&] { EXPECT_ROW(s.h, 25, std::string(c.description) + " -Press space to continue.."); });
    s.h.press("x").then([&] { EXPECT_ROW(s.h, 25, ""); });
    s.run();
    EXPECT_EQ(s.tokens(), c.tokens);
    EXPECT_EQ(s.r.formula.cursor, s.r.formula.tokenCount);
    EXPECT_EQ(toUtf8(s.r.formulaDescription), c.description);
    EXPECT_EQ(s.r.errorFlag, 0);
}

// A C++ hex escape runs on over every hex digit that follows, so the literals are split where a
// plain "e" comes next: "\x82e" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Files, FormulaFileRoundTrip,
    ::testing::Values(
        FormulaFileCase{"SineOfX", {"Sin", "(", "X", ")"}, "test", "test\r\nSin\r\n(\r\nX\r\n)\r\n\r\n"},
        FormulaFileCase{"EmptyFormula", {}, "nothing", "nothing\r\n\r\n"},
        FormulaFileCase{"CodePage437Tokens", {"√", "π", "\\\\", "-2.5"}, "", "\r\n\xFB\r\n\xE3\r\n\\\\\r\n-2.5\r\n\r\n"},
        // Typed accented letters are their code page 437 bytes in the file.
        FormulaFileCase{"AccentedDescription", {"X"}, "Pression à l'entrée, Größe ñ", "Pression \x85 l'entr\x82" "e, Gr\x94\xE1" "e \xA4\r\nX\r\n\r\n"}),
    [](const ::testing::TestParamInfo<FormulaFileCase>& p) { return std::string(p.param.story); });

struct LoadCase {
    const char* story;
    std::string bytes;
    std::vector<std::string> tokens;
    const char* description;
};

class LoadFormulaFile : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFormulaFile, ReadsTheDescriptionAndOneItemPerToken) {
    const LoadCase& c = GetParam();
    SolverStory s;
    s.h.writeFile("IN.FRM", c.bytes);
    // With Y there before the load, the files that hold no tokens show that the old formula is
    // replaced, not kept or added to.
    s.setFormula({"Y"});
    s.h.press(F(7));
    s.answer("IN").press(SPACE);
    s.run();
    EXPECT_EQ(s.tokens(), c.tokens);
    EXPECT_EQ(s.r.formula.cursor, s.r.formula.tokenCount);
    EXPECT_TRUE(s.endEntriesEmpty());
    EXPECT_EQ(s.r.formulaDescription, c.description);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadFormulaFile,
    ::testing::Values(
        LoadCase{"CommaListItems", "d, e\r\n1,5\r\n\"a,b\"\r\n  X\r\n \r\n\r\n", {"1", "5", "a,b", "X", ""}, "d, e"},
        LoadCase{"LastEmptyLineIsTheEndEntry", "d\r\nX\r\n*\r\n2\r\n\r\n", {"X", "*", "2"}, "d"},
        LoadCase{"NoEndLineKeepsTheLastToken", "d\r\nX\r\n*\r\n2\r\n", {"X", "*", "2"}, "d"},
        LoadCase{"NoLineEndAtAllKeepsTheLastToken", "d\r\nX\r\n*\r\n2", {"X", "*", "2"}, "d"},
        LoadCase{"CtrlZAtTheEndKeepsTheTokenBeforeIt", "d\r\nX\r\n*\r\n2\x1A", {"X", "*", "2"}, "d"},
        LoadCase{"CtrlZInsideIsPartOfAToken", "d\r\nX\x1A\r\n*\r\n2\r\n\r\n", {"X→", "*", "2"}, "d"},
        LoadCase{"DescriptionKeepsItsFirst80Characters", std::string(200, 'd') + "\r\nX\r\n\r\n", {"X"},
                 "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd"},
        LoadCase{"LineFeedsAlone", "d\nX\n*\n2\n\n", {"X", "*", "2"}, "d"},
        LoadCase{"OnlyADescription", "just this\r\n", {}, "just this"},
        LoadCase{"EmptyFile", "", {}, ""}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.story); });

TEST(LoadFormulaFileStory, MissingFileLeavesFormulaAndDescriptionAsTheyWere) {
    SolverStory s;
    s.setFormula({"X"});
    // Formula and description are both set beforehand, so a load that cleared either one before
    // opening the file would show here.
    s.r.formulaDescription = "kept";
    s.h.press(F(7));
    s.answer("NONE").then([&] { EXPECT_ROW(s.h, 25, "ERROR - File not found.  Press any key..."); });
    s.h.press("k");
    s.run();
    EXPECT_EQ(s.tokens(), std::vector<std::string>{"X"});
    EXPECT_EQ(s.r.formulaDescription, "kept");
    EXPECT_EQ(s.r.errorFlag, 0);
    EXPECT_EQ(s.h.sound.beeps(), 1) << "the trap's beep only";
}

TEST(LoadFormulaFileStory, FileWithMoreTokensThanTheTableLoadsTheFirst500AndSaysSo) {
    SolverStory s;
    std::string bytes = "big\r\n";
    // The single Y is the 500th token, so finding it at index 499 shows that the first 500 were
    // kept in their places.
    for (int i = 0; i < 600; ++i) bytes += (i == 499 ? "Y" : "X") + std::string("\r\n");
    s.h.writeFile("BIG.FRM", bytes + "\r\n");
    s.h.press(F(7));
    s.answer("BIG").then([&] {
        EXPECT_ROW(s.h, 25, "The file holds more than 500 tokens: the first 500 are loaded. Press any key...");
    });
    s.h.press("k").then([&] { EXPECT_ROW(s.h, 25, "big -Press space to continue.."); });
    s.h.press("k");
    s.run();
    EXPECT_EQ(s.r.formula.tokenCount, 500);
    EXPECT_EQ(s.r.formula.tokens[499], "Y");
    EXPECT_TRUE(s.endEntriesEmpty());
}

// Token counts at the table's size, with and without the end line.
TEST(FormulaFileText, EveryTokenUpToTheTableSizeIsKept) {
    // The empty end line after 500 tokens is not a 501st token, so that file is not too long; a
    // real 501st token makes it so with or without the end line.
    const struct {
        int tokens;
        bool endLine;
        std::size_t kept;
        bool tooLong;
    } cases[] = {{1, false, 1, false},   {499, false, 499, false}, {500, false, 500, false}, {500, true, 500, false},
                 {501, false, 500, true}, {501, true, 500, true},   {600, true, 500, true}};
    for (const auto& c : cases) {
        std::string bytes = "d\r\n";
        // Each token is its own index as text: with 501 written and 500 kept, the last one must
        // read "499".
        for (int i = 0; i < c.tokens; ++i) bytes += std::to_string(i) + "\r\n";
        if (c.endLine) bytes += "\r\n";
        const FormulaFileContent read = readFormulaFileText(bytes);
        EXPECT_EQ(read.tokens.size(), c.kept) << c.tokens << (c.endLine ? " with" : " without") << " the end line";
        EXPECT_EQ(read.tooLong, c.tooLong) << c.tokens;
        EXPECT_EQ(read.tokens.back(), std::to_string(c.kept - 1)) << c.tokens;
    }
}

TEST(LoadFormulaFileStory, BytesThatAreNotTextStillLoad) {
    SolverStory s;
    std::string bytes;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b == 26 ? 0 : b);  // 26 would end the file
    s.h.writeFile("BIN.FRM", bytes);
    s.h.press(F(7));
    // The k answers the description message, and LEFT then has the editor draw the loaded bytes
    // again. What the bytes split into is left open; the checks ask for some tokens, at most 500,
    // and empty entries after them.
    s.answer("BIN").press("k", LEFT);
    s.run();
    EXPECT_GT(s.r.formula.tokenCount, 0);
    EXPECT_LE(s.r.formula.tokenCount, 500);
    EXPECT_TRUE(s.endEntriesEmpty());
}

TEST(FileNames, PathsAndNamesOutsideTheDirectoryAreRefusedBeforeAnyFileIsTouched) {
    struct Command {
        const char* name;
        Text key;
        bool describe;  // F8 asks for a description first
    };
    const Command commands[] = {{"F3", F(3), false}, {"F7", F(7), false}, {"F8", F(8), true}, {"F9", F(9), false}};
    // The length 3 is needed because a string built from the bare literal would stop at the NUL
    // and be plain "x".
    const std::vector<std::string> names = {"../up", "a/b", "a\\b", ".", "..", std::string("x\0y", 3)};
    for (const Command& c : commands) {
        for (const std::string& name : names) {
            SolverStory s;
            // What each name would reach if it were taken as it stands.
            for (const char* file : {"a\\b.FRM", "a\\b.RES", "..FRM", "..RES", "...FRM", "...RES"})
                s.h.writeFile(file, "d\r\nX\r\n\r\n");
            // Without this directory a save to "a/b" would fail for want of it, and the check
            // below that a/b.FRM does not exist would prove nothing.
            std::filesystem::create_directory(s.h.path("a"));
            const auto before = filesIn(s.h);
            s.setFormula({"Y"});
            s.h.press(c.key);
            if (c.describe) s.answer("d");
            s.answer(name).then([&] { EXPECT_ROW(s.h, 25, "ERROR - Bad file mode.  Press any key...") << c.name << " " << name; });
            s.h.press("k");
            s.run();
            EXPECT_EQ(filesIn(s.h), before) << c.name << " " << name;
            // The listing compares names alone, so an overwritten formula file is found by its
            // contents. A load would show in the formula: the planted files hold X, the formula Y.
            for (const char* file : {"a\\b.FRM", "..FRM", "...FRM"}) EXPECT_EQ(s.h.readFile(file), "d\r\nX\r\n\r\n");
            EXPECT_FALSE(std::filesystem::exists(s.h.path("a/b.FRM")));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(s.h.directory).parent_path() / "up.FRM"));
            EXPECT_EQ(s.tokens(), std::vector<std::string>{"Y"}) << c.name << " " << name;
            EXPECT_EQ(s.r.errorFlag, 0) << c.name;
        }
    }
}

TEST(SaveFiles, FailedSaveReportsTheErrorAndLeavesTheOldFile) {
    SolverStory s;
    s.h.writeFile("T1.FRM", "old\r\n\r\n");
    s.h.writeFile("R.RES", " 1 \r\n");
    s.h.files.writeError = 61;
    s.setFormula({"X"});
    s.h.press(F(8));
    s.answer("new").answer("T1").then([&] { EXPECT_ROW(s.h, 25, "ERROR - Disk full.  Press any key..."); });
    s.h.press("k", F(3));
    s.answer("R").then([&] { EXPECT_ROW(s.h, 25, "ERROR - Disk full.  Press any key..."); });
    s.h.press("k");
    s.run();
    // The old contents must stay byte for byte, so a save may not empty the file before its write
    // has succeeded.
    EXPECT_EQ(s.h.readFile("T1.FRM"), "old\r\n\r\n");
    EXPECT_EQ(s.h.readFile("R.RES"), " 1 \r\n");
    EXPECT_EQ(s.h.sound.beeps(), 3) << "two from the trap, one after the formula save";
    EXPECT_EQ(s.r.errorFlag, 1) << "a failed results file leaves the flag set";
}

TEST(SaveFiles, ResultsFileHoldsTheStoredResultsEvenAfterSolvingOnce) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.tabulateX("1", "3", "-1", 1).press("k");  // no points: an empty file
    s.h.press(F(3));
    s.answer("R0");
    s.tabulateX("-1", "1", ".5", 5).press("k", F(3));
    s.answer("R1").press(F(1));
    s.answer("5").press("k", F(3));
    s.answer("R2").press(F(3));
    s.answer("");
    s.run();
    EXPECT_EQ(s.h.readFile("R0.RES"), "");
    // X from -1 to 1 by .5 gives five points, doubled to -2 up to 2. Each number has a sign place
    // in front, blank unless negative, and a blank behind it.
    const std::string five = "-2 \r\n-1 \r\n 0 \r\n 1 \r\n 2 \r\n";
    EXPECT_EQ(s.h.readFile("R1.RES"), five);
    EXPECT_EQ(s.h.readFile("R2.RES"), five) << "F1 clears only the range flags";
    // The last F3 got an empty name: it makes no file and adds no beep to the five below.
    EXPECT_EQ(filesIn(s.h), (std::set<std::string>{"R0.RES", "R1.RES", "R2.RES"}));
    EXPECT_EQ(s.h.sound.beeps(), 5) << "two tabulations and three files";
}

TEST(EraseFormula, EnterTwiceEmptiesTheFormulaAndTheResultsButNotTheirCount) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.tabulateX("1", "3", "1", 3).press("k", F(9)).then([&] {
        EXPECT_ROW(s.h, 25, "ENTER to erase formula or enter filname to erase or ESC to exit : █");
    });
    // Esc at the name prompt does not leave the command. It leads to the same question as an empty
    // answer, and the key given there decides.
    s.h.press(ESC).then([&] { EXPECT_ROW(s.h, 25, "Press ENTER to erase formula or ESC"); });
    s.h.press("n", F(9), ENTER).then([&] { EXPECT_EQ(s.r.formula.tokenCount, 3) << "any other key keeps it"; });
    s.h.press(ENTER, F(1)).then([&] { EXPECT_ROW(s.h, 25, "Result =  0   Press any key.."); });
    s.run();
    const ResultsTable& t = s.r.resultsTable;
    EXPECT_EQ(s.r.formula.tokenCount, 0);
    EXPECT_TRUE(s.endEntriesEmpty());
    // For X from 1 to 3 these two entries held 2 and 6. They are zeroed while the count stays at
    // 3, so the count does not tell whether the results belong to the present formula.
    EXPECT_EQ(t.results[0], 0);
    EXPECT_EQ(t.results[2], 0);
    EXPECT_EQ(t.resultCount, 3);
}

// The command adds the extension itself: the first OLD removes OLD.FRM and leaves OLD.RES, and the
// second finds nothing to delete.
TEST(EraseFormula, NameDeletesTheFormulaFileAndAMissingOneIsReported) {
    SolverStory s;
    s.h.writeFile("OLD.FRM", "x\r\n\r\n");
    s.h.writeFile("OLD.RES", "x\r\n");
    s.setFormula({"X"});
    s.h.press(F(9));
    s.answer("OLD").press(F(9));
    s.answer("OLD").then([&] { EXPECT_ROW(s.h, 25, "ERROR - File not found.  Press any key..."); });
    s.h.press("k");
    s.run();
    EXPECT_EQ(filesIn(s.h), std::set<std::string>{"OLD.RES"});
    EXPECT_EQ(s.tokens(), std::vector<std::string>{"X"});
    EXPECT_EQ(s.h.sound.beeps(), 3);
}

TEST(ListFormulaFiles, ShowsTheFormulaFilesAndTheFreeSpaceInPages) {
    SolverStory s;
    // A page holds 45 names, five in each of rows 16 to 24, so 47 files leave F145 and F146 for a
    // second page.
    for (int i = 0; i < 47; ++i) s.h.writeFile("F" + std::to_string(100 + i) + ".FRM", "");
    s.h.writeFile("OTHER.RES", "");
    s.h.press(F(6)).then([&] {
        EXPECT_ROW(s.h, 16, "F100.FRM        F101.FRM        F102.FRM        F103.FRM        F104.FRM");
        EXPECT_ROW(s.h, 24, "F140.FRM        F141.FRM        F142.FRM        F143.FRM        F144.FRM");
        EXPECT_ROW(s.h, 25, "More files follow - Press any key...");
        EXPECT_FALSE(s.h.app.platform.clockEventOn());
    });
    s.h.press("k").then([&] {
        EXPECT_ROW(s.h, 16, "F145.FRM        F146.FRM");
        EXPECT_ROW(s.h, 17, "");
        const std::string last = s.h.row(25);
        // The number of free bytes depends on the disk the test runs on, so only the 11 characters
        // after it are compared.
        EXPECT_EQ(last.substr(last.size() - 11), " Bytes free") << last;
    });
    s.h.press("k").then([&] {
        EXPECT_ROW(s.h, 16, "Formula :");
        EXPECT_ROW(s.h, 25, "");
        EXPECT_EQ(s.h.console.viewportTop(), 1);
    });
    s.run();
}

TEST(PrintResults, PrintsTheDescriptionTheFormulaAndTheTable) {
    SolverStory s;
    s.setFormula({"X", "*", "2"});
    s.tabulateX("1", "2", "1", 2).press("k", F(5)).then([&] { EXPECT_ROW(s.h, 25, "Formula description : █"); });
    s.answer("Double").then([&] { EXPECT_ROW(s.h, 25, "Press ENTER to start printing."); });
    s.h.press(ENTER).then([&] { EXPECT_ROW(s.h, 25, "Printing... Press ESC to stop..."); });
    s.quietPolls(2).then([&] { EXPECT_ROW(s.h, 25, ""); });
    s.run();
    ASSERT_EQ(s.h.printer.jobs.size(), 1u);
    EXPECT_EQ(s.h.printer.jobs[0], "\nDouble\n\nFormula :\nX*2\n\nResults :\nX= 1  ->  2 \nX= 2  ->  4 \n");
    EXPECT_EQ(s.r.formulaDescription, "Double");
    EXPECT_EQ(s.r.resultsTable.resultCount, 2);
}

TEST(PrintResults, ANumberInExponentFormIsPrintedWhole) {
    SolverStory s;
    s.setFormula({"X", "+", "Y"});
    // The point count is 0 because the three questions for Y come before the first point. Y goes
    // from -1.5E-20 to 5 by 10, which is one point and so one poll. In the printout X is cut to
    // single precision, 1.234568E+08, while the result keeps its nine digits.
    s.tabulateX("123456789", "123456789", "1", 0).answer("-1.5E-20").answer("5").answer("10").quietPolls(1);
    s.press("k", F(5));
    s.answer("big").press(ENTER).quietPolls(1);
    s.run();
    ASSERT_EQ(s.h.printer.jobs.size(), 1u);
    EXPECT_EQ(s.h.printer.jobs[0],
              "\nbig\n\nFormula :\nX+Y\n\nResults :\nX= 1.234568E+08 and Y=-1.5E-20  ->  123456789 \n");
}

TEST(PrintResults, EscAfterTheSecondLineOfATwoVariableTableEndsThePrintout) {
    SolverStory s;
    s.setFormula({"X", "+", "Y"});
    s.tabulateX("1", "1", "1", 0).answer("1").answer("3").answer("1").quietPolls(3).press("k", F(5));
    // The table has three lines, for Y = 1, 2 and 3. The first poll finds no key and the second
    // finds Esc; as each line is printed before its poll, the second line is still on the paper
    // and the third is not.
    s.answer("two").press(ENTER).quietPolls(1).press(ESC);
    s.run();
    ASSERT_EQ(s.h.printer.jobs.size(), 1u);
    EXPECT_EQ(s.h.printer.jobs[0],
              "\ntwo\n\nFormula :\nX+Y\n\nResults :\nX= 1 and Y= 1  ->  2 \nX= 1 and Y= 2  ->  3 \n");
}

TEST(PrintResults, EscAnsweringAnErrorReportEndsThePrintout) {
    // With step 0 the same X comes again and again, so this printout has no end of its own. A key
    // other than Esc goes on to the next line and its report, so after three of them Esc meets the
    // fourth.
    for (const int answeredFirst : {0, 3}) {  // Esc at the first report, or after three other keys
        SolverStory s;
        s.tabulateBeyondSinglePrecision();
        int reports = 0;
        // The counter is hooked in after F5, so the Overflow reports of the tabulation before it
        // are not counted.
        s.h.press(F(5)).then([&] { s.h.app.onTrapReport = [&](TrapKind, int number) { reports += number == 6; }; });
        s.answer("big").press(ENTER).then([&] { EXPECT_ROW(s.h, 25, "ERROR - Overflow.  Press any key..."); });
        for (int i = 0; i < answeredFirst; ++i) s.press(SPACE).quietPolls(1);
        s.h.press(ESC).then([&] {
            EXPECT_EQ(reports, answeredFirst + 1);
            EXPECT_ROW(s.h, 25, "") << "the printout is over";
        });
        s.h.press(ESC);
        s.run();
        ASSERT_EQ(s.h.printer.jobs.size(), 1u);
        EXPECT_EQ(s.h.printer.jobs[0], "\nbig\n\nFormula :\nX\n\nResults :\n");
        EXPECT_EQ(reports, answeredFirst + 1) << "no report after the Esc";
    }
}

TEST(PrintResults, EscAnsweringAFailedHeadingLineEndsThePrintout) {
    SolverStory s;
    s.h.printer.failWith = 27;
    s.h.printer.failOnlyCall = 3;  // the empty line after the description
    s.setFormula({"X"});
    s.tabulateX("1", "3", "1", 3).press("k", F(5));
    s.answer("d").press(ENTER).then([&] { EXPECT_ROW(s.h, 25, "ERROR - Out of paper.  Press any key..."); });
    s.h.press(ESC).then([&] { EXPECT_ROW(s.h, 25, ""); });
    s.run();
    ASSERT_EQ(s.h.printer.jobs.size(), 1u);
    // Calls 1 and 2 printed the empty line and "d". Only call 3 fails, so "Formula :" would have
    // reached the paper if Esc had not ended the printout.
    EXPECT_EQ(s.h.printer.jobs[0], "\nd\n") << "nothing after the failed line";
}

TEST(PrintResults, AnyKeyButEnterOrADeadPrinterPrintsNothing) {
    SolverStory s;
    s.setFormula({"X"});
    s.h.press(F(5));
    s.answer("d").press("y").then([&] { EXPECT_ROW(s.h, 25, "Press ENTER to start printing."); });
    s.h.press(F(5)).then([&] { s.h.printer.failWith = 25; });
    s.answer("d").press(ENTER).then([&] { EXPECT_ROW(s.h, 25, "ERROR - Device error.  Press any key..."); });
    // One beep is one report: after the first failed line no other line is tried, though the key
    // was not Esc.
    s.h.press("k").then([&] { EXPECT_EQ(s.h.sound.beeps(), 1); });
    s.run();
    EXPECT_TRUE(s.h.printer.jobs.empty());
    EXPECT_EQ(s.h.printer.current, "");
}

}  // namespace
}  // namespace ohm::test
