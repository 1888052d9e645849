// The formula solver's commands: eval against F1's result, table against
// F2's table, F4's listing and the results file F3 writes, plot and argand
// against the canvas F10 and the Argand diagram draw, pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>


#include "cli/cli_rig.h"
#include "complex/complex_calculator.h"
#include "cli/arguments.h"
#include "graphics/graphics.h"
#include "graphics/png_image.h"
#include "numbers/number_text.h"
#include "shell/error_trap.h"
#include "solver/formula_text.h"
#include "solver/solver_commands.h"
#include "support/png_reading.h"

namespace ohm::test {
namespace {

// Compiles the UTF-8 text through CP437 and puts the result straight into the solver of the
// harness's program, so a test needs no keys to enter its formula. The ASSERT returns from this
// helper alone: with a formula that can't be read the test is marked failed, but the caller runs
// on with whatever formula the solver already had.
void setFormula(Harness& h, const std::string& written) {
    const FormulaReading reading = readFormulaText(utf8ToCp437(written));
    ASSERT_TRUE(reading.ok()) << written;
    h.program.solver.formula = reading.formula;
}

// One evaluation: `values` holds nothing, X, or X and then Y. An empty `error` means the command
// must succeed with status 0; otherwise it must end with status 1 and print no result.
struct EvalCase {
    std::string formula;
    std::vector<std::string> values;
    std::string error;  // the trap's message, if any
};

// The value alone, as F1 shows it but for the number's machine form; a
// failed evaluation prints nothing, its message names the point.
TEST(EvalCommand, PrintsTheResultF1ShowsOrNothingAndItsErrors) {
    const EvalCase table[] = {
        {"5*(1-e^(0-X))", {"2"}, ""},
        {"Sin 30", {}, ""},
        {"pi", {}, ""},
        {"X\\Y", {"10", "15"}, ""},
        {"Y^2", {"-3"}, ""},
        {"2+3*4", {}, ""},
        {"sqrt X+1", {"2"}, ""},
        {"12/(4700\\10000)", {}, ""},
        {"1/0", {}, "Division by zero"},
        {"Log (0-X)", {"1"}, "Not Solveable"},
        {"X/Y", {"2", "0"}, "Division by zero"},
        {"Tan X", {"-330"}, ""},
        {"Tan X", {"-989.90083"}, ""},
        {"Log X", {"0"}, "Not Solveable"},  // reported once
    };
    for (const EvalCase& k : table) {
        // A fresh harness for each case, so that keys left over from one case can't answer the
        // prompts of the next.
        Harness h;
        setFormula(h, k.formula);
        // The script is queued before the program runs: first the answers for X and Y, then the
        // Enters for the waits. Queued the other way round, the Enters would be taken as answers.
        for (const std::string& v : k.values) h.type(v).press(keys::ENTER);
        std::vector<std::string> messages;
        // Six Enters are queued for every case, however many waits it has. Each one first notes
        // row 25, where the results and messages stand.
        recordAtWaits(h, 6, [&] { messages.push_back(h.row(25)); });
        // The point as the command line names it in front of a message: values 2 and 0 give "X=2,
        // Y=0: ", a single 1 gives "X=1: ", and a formula without variables gives no prefix.
        const std::string named = k.values.empty() ? "" : k.values.size() == 1 ? "X=" + k.values[0] + ": " : "X=" + k.values[0] + ", Y=" + k.values[1] + ": ";
        std::string reported;
        h.run([&](App& app) {
            // Builds the expected error output from the trap reports of the screen's own run, one
            // line a report. Since the whole text is compared below, a message printed twice, left
            // out or out of order fails, not just one with the wrong words.
            app.onTrapReport = [&](TrapKind, int number) { reported += "ohmwise eval: " + named + errorMessage(number) + "\n"; };
            solveOnce(app, h.program.solver);
        });
        std::vector<std::string> args = {"eval", k.formula};
        args.insert(args.end(), k.values.begin(), k.values.end());
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.status, k.error.empty() ? 0 : 1) << k.formula;
        EXPECT_EQ(run.err, reported) << k.formula;
        // A failed evaluation has no "Result = " message to compare, so the case ends here after
        // checking that the message is the one the table expects, behind its point.
        if (!k.error.empty()) {
            EXPECT_EQ(run.out, "") << k.formula;
            EXPECT_NE(run.err.find(named + k.error), std::string::npos) << run.err;
            continue;
        }
        // Cuts the number out of the message: "Result = " is 9 characters long, so the number
        // starts at 9 and runs for the position of the closing prompt less 9. The blank sign
        // position stays in and is left for machineForm, which turns " .5D-10" into "0.5E-10".
        std::string shown;
        for (const std::string& m : messages)
            if (m.starts_with("Result = ")) shown = m.substr(9, m.find("   Press any key..") - 9);
        EXPECT_EQ(run.out, machineForm(shown) + "\n") << k.formula;
        EXPECT_EQ(run.err, "");
    }
}

// Several points give a line each, from the words and from standard input;
// a failing point leaves its line empty and the status 1.
TEST(EvalCommand, SeveralValuesAndStandardInputGiveALineEach) {
    // `err` is a piece the error output must contain, not the whole of it; an empty one asks for
    // no error output at all.
    struct Case {
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
    };
    // A "-" among the words is replaced by the values read from standard input, in its place: 1,
    // then the 2 that was read, then 3 give 1, 4 and 9. Blank lines and surrounding blanks don't
    // count. A formula of X and Y takes its values in pairs, so 1 2 3 4 gives 1*2 = 2 and 3*4 =
    // 12. A bad input line ends the run with status 2, but the results before it have already been
    // written.
    const Case table[] = {
        {{"eval", "X^2", "1", "2", "3"}, "", "1\n4\n9\n", "", 0},
        {{"eval", "X^2", "-"}, "4\n\n  -.5 \n", "16\n0.25\n", "", 0},
        {{"eval", "X^2", "1", "-", "3"}, "2\n", "1\n4\n9\n", "", 0},
        {{"eval", "X*Y", "1", "2", "3", "4"}, "", "2\n12\n", "", 0},
        {{"eval", "X*Y", "-"}, "1 2\n3\t4\n", "2\n12\n", "", 0},
        {{"eval", "1/X", "1", "0", "2"}, "", "1\n\n0.5\n", "ohmwise eval: X=0: Division by zero\n", 1},
        {{"eval", "X*Y", "-"}, "1 2\n3\n", "2\n", "'3' on line 2 of standard input is not a pair of X and Y", 2},
        {{"eval", "X", "-"}, "1\nten\n", "1\n", "X on line 2 of standard input 'ten' is not a number", 2},
    };
    for (const Case& k : table) {
        Harness h;
        const CliRun run = runCli(h, k.args, k.input);
        EXPECT_EQ(run.status, k.status) << testing::PrintToString(k.args);
        EXPECT_EQ(run.out, k.out) << testing::PrintToString(k.args);
        EXPECT_NE(run.err.find(k.err), std::string::npos) << run.err;
        // Searching for an empty string succeeds in any text, so the check above proves nothing
        // for these cases and the output must be compared with "" as well.
        if (k.err.empty()) {
            EXPECT_EQ(run.err, "");
        }
    }
}

// The result is written with as few digits as the typed decimal had, with no binary rounding tail,
// also after arithmetic: 8200/1000 gives 8.2. 1/3 shows the length of a result whose decimals
// don't end.
TEST(EvalCommand, TypedDecimalsComeBackAsTyped) {
    const struct {
        const char* formula;
        const char* value;
        const char* line;
    } cases[] = {
        {"X", "8.2", "8.2"},
        {"X*1", ".56", "0.56"},
        {"X+0", ".07", "0.07"},
        {"X/1000", "8200", "8.2"},
        {"X/3", "1", "0.3333333333333333"},
    };
    for (const auto& c : cases) {
        Harness h;
        const CliRun run = runCli(h, {"eval", c.formula, c.value});
        // Stops before lines[0] is read, which would be out of range if the command had printed
        // nothing.
        ASSERT_EQ(run.lines.size(), 1u) << c.formula << run.err;
        EXPECT_EQ(run.lines[0], c.line) << c.formula;
    }
}

// A tenth has no exact binary form: in doubles 6*0.1 is 0.6000000000000001 and 7*0.1 is
// 0.7000000000000001, and the X column must show neither tail. The range 0:1:.1 has 11 points, so
// with the header there are 12 lines, and the point number i (from 0) stands in lines[i + 1]. The
// last line also proves that rounding doesn't lose the end point.
TEST(TableCommand, EachXOfADecimalStepIsItsDecimal) {
    Harness h;
    const CliRun run = runCli(h, {"table", "X*10", "--x", "0:1:.1", "--csv"});
    ASSERT_EQ(run.lines.size(), 12u) << run.err;
    EXPECT_EQ(run.lines[7], "0.6,6");
    EXPECT_EQ(run.lines[8], "0.7,7");
    EXPECT_EQ(run.lines[11], "1,10");
}

// Where the screen would wait for Esc (a bracket that never comes down to one
// value) the command line gives up at once: no result, a message, status 1.
TEST(EvalCommand, ABracketThatNeverReducesEndsWithAMessage) {
    // Both commands, with the bracket alone, beside a variable and inside a product; the tables
    // run once as text and once as CSV, since an empty result looks different in each.
    const std::vector<std::vector<std::string>> cases = {
        {"eval", "()"}, {"eval", "X)(", "1"}, {"table", "()+X", "--x", "0:1:1"}, {"table", "X*()", "--x", "0:1:1", "--csv"},
    };
    for (const auto& args : cases) {
        Harness h;
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.status, 1) << args[1];
        EXPECT_NE(run.err.find("a bracket never reduces to one value"), std::string::npos) << run.err;
        if (args[0] == "eval") {
            EXPECT_EQ(run.out, "");
        }
        // The shapes a line without a result can have: the CSV header, a text line that stops
        // after " is", and a CSV row that stops after its comma. A number after any of them fails
        // the check.
        for (const std::string& line : run.lines)  // no result: the table's points left empty
            EXPECT_TRUE(line == "x,result" || line.ends_with(" is") || line.ends_with(",")) << line;
    }
}

// The outputs are compared as text, so even a difference in the last digit fails. -330 and 30 are
// a full turn of 360 degrees apart, as are -315 and 45. -989.90083 plus three turns is 90.09917,
// just past the pole of the tangent, where a small error in reducing the angle changes many digits
// of the result.
TEST(EvalCommand, EqualAnglesInDegreesGiveEqualValues) {
    Harness h;
    const CliRun thirty = runCli(h, {"eval", "Tan X", "30"}), turned = runCli(h, {"eval", "Tan X", "-330"});
    EXPECT_EQ(thirty.out, turned.out);
    EXPECT_EQ(runCli(h, {"eval", "Sin X", "45"}).out, runCli(h, {"eval", "Sin X", "-315"}).out);
    EXPECT_EQ(runCli(h, {"eval", "Tan X", "-989.90083"}).out, "-577.7525692971088\n");
}

// `message` is the command line's wording. It may end in " (at token N)", which the screen doesn't
// show.
struct CheckCase {
    std::string formula, message;
};

TEST(FormulaCommands, AFormulaIsCheckedAsF1ChecksItWithItsMessage) {
    // Tokens are counted from 1, and the one named is the first that can't stand where it is: in
    // X*(3 4) they are X, *, (, 3 and 4, so the 4 is token 5. In 2e^1 the e^ is a token of its
    // own, the second.
    const CheckCase table[] = {
        {"Sin 0", "Operand must be a number, variable, bracket or Rnd#"},
        {"X^0", "Operand must be a number, variable, bracket or Rnd#"},
        {"Sin", "Operand must be a number, variable, bracket or Rnd#"},
        {"(X", "Brackets don't match"},
        {"Sin Cos X", "Operand must be a number, variable, bracket or Rnd#"},
        {"3 4", "Operator expected (at token 2)"},
        {"2 Sin 30", "Operator expected (at token 2)"},
        {"2e^1", "Operator expected (at token 2)"},
        {"X*(3 4)", "Operator expected (at token 5)"},
    };
    for (const CheckCase& k : table) {
        for (const char* command : {"eval", "table", "plot"}) {
            Harness h;
            setFormula(h, k.formula);
            std::vector<std::string> messages;
            // One wait is enough: a formula that fails the check shows its message at the first
            // one, before any value is asked for.
            recordAtWaits(h, 1, [&] { messages.push_back(h.row(25)); });
            h.run([&](App& app) { solveOnce(app, h.program.solver); });
            ASSERT_FALSE(messages.empty());
            // Drops the token position for the comparison with the screen. Without " (at" the
            // search gives npos, and substr then keeps the whole message.
            const std::string fault = k.message.substr(0, k.message.find(" (at"));
            EXPECT_EQ(messages[0], fault + " - Press any key...");
            std::vector<std::string> args = {command, k.formula};
            // table and plot get a good range, and plot a file name, so that the formula is the
            // only fault left to report. eval gets no values even where the formula has an X: the
            // message about the formula must come before any about missing values.
            if (std::string(command) != "eval") args.insert(args.end(), {"--x", "1:2:1"});
            if (std::string(command) == "plot") args.insert(args.end(), {"--png", "p.png"});
            const CliRun run = runCli(h, args);
            EXPECT_EQ(run.status, 2) << command << " " << k.formula;
            EXPECT_NE(run.err.find("FORMULA '" + k.formula + "': " + k.message), std::string::npos) << run.err;
            EXPECT_TRUE(endsWithUsage(run, command)) << run.err;
        }
    }
}

TEST(FormulaCommands, BadArgumentsAreNamedWithTheUsage) {
    // Formulas with too few, too many or unreadable values, a formula file that isn't there,
    // ranges with missing, extra or unreadable parts, options repeated, unknown or meant for
    // another command, a range for a variable the formula lacks or none for one it has, and a
    // picture without a usable file name.
    const std::vector<std::vector<std::string>> table = {
        {"eval"},
        {"eval", "X*2"},
        {"eval", "X*Y", "1", "2", "3"},
        {"eval", "pi", "1"},
        {"eval", "X*2", "one"},
        {"eval", "X*2", "4k7.5"},
        {"eval", "X ? 2"},
        {"eval", "NOFILE.FRM"},
        {"table", "X*2"},
        {"table", "X*2", "--x", "1:2"},
        {"table", "X*2", "--x", "1:2:1:3"},
        {"table", "X*2", "--x", "1:2:a"},
        {"table", "X*2", "--x", "1:2:1", "--y", "1:2:1"},
        {"table", "X*2", "--x", "1:2:1", "--x", "1:2:1"},
        {"table", "X*2", "--x"},
        {"table", "X*2", "--x", "1:2:1", "--wide"},
        {"table", "X*2", "--x", "1:2:1", "--png", "a.png"},
        {"table", "X*Y", "--x", "1:2:1"},
        {"table", "Y", "--y", "0:2:1"},
        {"table", "pi"},
        {"plot", "X*2", "--x", "1:2:1"},
        {"plot", "X*2", "--x", "1:2:1", "--png", "/tmp/"},
        {"plot", "X*2", "--x", "1:2:1", "--png", "a.png", "--csv"},
        {"help", "nothing"},
        {"help", "help", "table"},
    };
    for (const auto& args : table) {
        Harness h;
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        // Exactly two lines: one that names the fault and the usage. A second complaint about the
        // same words would make three.
        EXPECT_EQ(splitLines(run.err).size(), 2u) << run.err;
        EXPECT_TRUE(endsWithUsage(run, args[0])) << run.err;
    }
}

// The file has a title line, then one token a line with CR LF ends, then an empty line. Its tokens
// spell 5*(1-e^(0-X)), so it must print the same line as that formula given directly: 5*(1-e^-2) =
// 4.3233...
TEST(FormulaCommands, AFormulaFileOfTheCurrentDirectoryIsReadAsF7ReadsIt) {
    Harness h;
    h.writeFile("CHARGE.FRM", "Charging\r\n5\r\n*\r\n(\r\n1\r\n-\r\ne^\r\n(\r\n0\r\n-\r\nX\r\n)\r\n)\r\n\r\n");
    const CliRun fromFile = runCli(h, {"eval", "CHARGE.FRM", "2"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(fromFile.lines, runCli(h, {"eval", "5*(1-e^(0-X))", "2"}).lines);
    EXPECT_EQ(fromFile.lines, std::vector<std::string>{"4.323323583816936"});
    // Whether the name in small letters finds the file depends on the file system, so the expected
    // status is asked of the disk: 0 where case is ignored, 2 where it counts.
    EXPECT_EQ(runCli(h, {"eval", "charge.frm", "2"}).status, h.fileExists("charge.frm") ? 0 : 2);
}

// One table given twice, as answers typed on the screen and as command line options. The two must
// describe the same ranges, because the tests compare what each way produces.
struct TableCase {
    std::string formula;
    std::vector<std::string> typed;  // F2's six or three range answers
    std::vector<std::string> options;
    std::string error;
};

// The points of the table F2 makes, each X (and Y) as the table's range walk
// gives it and each result as F3 writes it, in their machine forms: a line
// each, or a CSV row each.
TEST(TableCommand, ListsTheTableF2MakesWithTheValuesF3Writes) {
    const TableCase table[] = {
        {"X*2", {"1", "3", "1"}, {"--x", "1:3:1"}, ""},
        {"X^2", {"0", "4", "1"}, {"--x", "0:4:1"}, ""},
        {"X*Y", {"1", "2", "1", "1", "3", "1"}, {"--x", "1:2:1", "--y", "1:3:1"}, ""},
        {"Sin X/3", {"0", "90", "7.5"}, {"--x", "0:90:7.5"}, ""},
        {"X", {"3", "1", "1"}, {"--x", "3:1:1"}, ""},  // no point at all
        {"X*1.234567E-30", {"1", "2", "1"}, {"--x", "1:2:1"}, ""},  // exponents whole
    };
    for (const TableCase& k : table) {
        Harness h;
        setFormula(h, k.formula);
        for (const std::string& t : k.typed) h.type(t).press(keys::ENTER);
        // Two waits are passed with Enter; what they show doesn't matter here, as the table itself
        // is compared.
        recordAtWaits(h, 2, [] {});
        ResultsTable tabulated;
        // The table is taken out of the solver inside the run, for building the expected lines
        // after it.
        h.run([&](App& app) {
            tabulate(app, h.program.solver);
            tabulated = h.program.solver.resultsTable;
        });
        // Line i of the results file holds the result of point i, which lets the walk below look
        // it up by the point's index.
        const std::vector<std::string> results = splitLines(resultsFileText(tabulated));
        // Four option words are two ranges, --x and --y with a value each; two words are --x
        // alone.
        const bool two = k.options.size() == 4;
        std::vector<std::string> listing, rows;
        forEachTablePoint(tabulated, [&](const TablePoint& p) {
            // Ends the walk at the last stored result, which also keeps the lookup in `results`
            // within its bounds.
            if (p.index >= tabulated.resultCount) return false;
            const std::string x = machineForm(doubleToText(p.x)), y = machineForm(doubleToText(p.y));
            const std::string& line = results[static_cast<std::size_t>(p.index)];
            // splitLines cuts at the line feed only, so the carriage return and any blanks before
            // it are still at the end of the line and are removed here.
            const std::string result = machineForm(line.substr(0, line.find_last_not_of(" \r") + 1));
            listing.push_back("Result for X=" + x + (two ? " and Y=" + y : "") + " is " + result);
            rows.push_back(x + "," + (two ? y + "," : "") + result);
            return true;
        });
        // Checks the expected listing itself: if the walk gave fewer points than the table has
        // results, a short listing could otherwise match a command with the same gap.
        ASSERT_EQ(listing.size(), static_cast<std::size_t>(tabulated.resultCount)) << k.formula;

        std::vector<std::string> args = {"table", k.formula};
        args.insert(args.end(), k.options.begin(), k.options.end());
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.lines, listing) << k.formula;
        EXPECT_EQ(run.status, 0) << k.formula;
        EXPECT_EQ(run.err, "");

        args.push_back("--csv");
        const CliRun csv = runCli(h, args);
        // Needed before lines[0] and begin() + 1 are used; even the table with no points must
        // print its header.
        ASSERT_FALSE(csv.lines.empty());
        EXPECT_EQ(csv.lines[0], two ? "x,y,result" : "x,result");
        EXPECT_EQ(std::vector<std::string>(csv.lines.begin() + 1, csv.lines.end()), rows) << k.formula;
    }
}

// Tables of any length, streamed: a point that fails leaves its result
// empty, its message names X (and Y), the table goes on and the status is
// 1 at the end; a step that does not move is a bad argument.
TEST(TableCommand, EveryPointIsListedAndAFailedOneLeftEmpty) {
    // `err` is the whole error output for status 0 and 1, but only a piece of it for status 2,
    // where the usage line follows.
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
        int status;
    };
    // With two ranges Y runs fastest: X=1 takes both Y values before X=2. JSON writes a failed
    // point as null, where CSV and text leave it empty. A step can also be too small to move: 5 +
    // 1E-20 is 5 again in a double, and 1E39 + 1 is 1E39, so such a table would never end. The
    // range 2:1:0 is accepted in spite of its zero step, since it starts past its stop and no step
    // is ever taken.
    const Case table[] = {
        {{"table", "1/X", "--x", "-2:2:1", "--csv"}, "x,result\n-2,-0.5\n-1,-1\n0,\n1,1\n2,0.5\n",
         "ohmwise table: X=0: Division by zero\n", 1},
        {{"table", "1/X", "--x", "-1:1:1"}, "Result for X=-1 is -1\nResult for X=0 is\nResult for X=1 is 1\n",
         "ohmwise table: X=0: Division by zero\n", 1},
        {{"table", "X/Y", "--x", "1:2:1", "--y", "0:1:1", "--json"},
         "[\n{\"x\": 1, \"y\": 0, \"result\": null},\n{\"x\": 1, \"y\": 1, \"result\": 1},\n"
         "{\"x\": 2, \"y\": 0, \"result\": null},\n{\"x\": 2, \"y\": 1, \"result\": 2}\n]\n",
         "ohmwise table: X=1, Y=0: Division by zero\nohmwise table: X=2, Y=0: Division by zero\n", 1},
        {{"table", "X*()", "--x", "0:1:1", "--csv"}, "x,result\n0,\n1,\n",
         "ohmwise table: X=0: a bracket never reduces to one value (the screen waits for Esc here)\n"
         "ohmwise table: X=1: a bracket never reduces to one value (the screen waits for Esc here)\n", 1},
        {{"table", "X*1E300*1E300", "--x", "0:1:1", "--csv"}, "x,result\n0,0\n1,\n",
         "ohmwise table: X=1: Overflow\n", 1},
        {{"table", "X", "--x", "0:1:0"}, "", "--x '0:1:0': the step does not move X from 0", 2},
        {{"table", "X", "--x", "1E39:1E39:1"}, "", "the step does not move X", 2},
        {{"table", "X*Y", "--x", "0:1:1", "--y", "5:6:1E-20"}, "", "--y '5:6:1E-20': the step does not move Y", 2},
        {{"table", "X", "--x", "2:1:0", "--csv"}, "x,result\n", "", 0},  // no point at all
    };
    for (const Case& k : table) {
        Harness h;
        const CliRun run = runCli(h, k.args);
        EXPECT_EQ(run.status, k.status) << k.args[1];
        EXPECT_EQ(run.out, k.out) << k.args[1];
        if (k.status == 2) {
            EXPECT_NE(run.err.find(k.err), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err, k.err) << k.args[1];
        }
    }

    // No cap: every point, far past the screen's 5001 (a million are timed in
    // bench/cli_bench.cpp).
    Harness h;
    // 0 to 29999 is 30000 points, and the header makes 30001 lines. The screen's 5001 points would
    // end at X=5000 in lines[5001], so lines[5002] is the first one beyond them.
    const CliRun big = runCli(h, {"table", "X+1", "--x", "0:29999:1", "--csv"});
    EXPECT_EQ(big.status, 0);
    ASSERT_EQ(big.lines.size(), 30001u);
    EXPECT_EQ(big.lines[5002], "5001,5002");
    EXPECT_EQ(big.lines.back(), "29999,30000");
}

// The graph keeps the screen's table: its first 5001 points, and says so.
TEST(PlotCommand, ARangeBeyondTheTableIsCutAndSaidSo) {
    // 0:5001:1 has 5002 points, one too many, and 0:5000:1 has exactly 5001, so the two runs stand
    // on either side of the limit. Cutting is only a notice: the status stays 0 and the picture is
    // written.
    Harness h;
    const CliRun cut = runCli(h, {"plot", "X", "--x", "0:5001:1", "--png", "cut.png"});
    EXPECT_EQ(cut.status, 0);
    EXPECT_NE(cut.err.find("the graph holds the first 5001 points"), std::string::npos) << cut.err;
    const CliRun whole = runCli(h, {"plot", "X", "--x", "0:5000:1", "--png", "whole.png"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    EXPECT_EQ(test::decodePng(h.readFile("cut.png")).width, 640u);
    // Unlike table, which goes on past a failed point, plot leaves no file at all when one fails.
    const CliRun failing = runCli(h, {"plot", "1/X", "--x", "-1:1:1", "--png", "none.png"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.err, "ohmwise plot: X=0: Division by zero\n");
    EXPECT_FALSE(h.fileExists("none.png"));
}

using test::canvasPixels;

// The graph F10 draws, pixel for pixel, with the values line V shows (Ymin,
// Ymax, Xmin, Xmax) where the screen shows its keys.
TEST(PlotCommand, WritesTheGraphF10DrawsWithTheValuesLine) {
    const TableCase table[] = {
        {"X^2", {"0", "4", "1"}, {"--x", "0:4:1"}, ""},
        {"Sin X", {"0", "360", "5"}, {"--x", "0:360:5"}, ""},
        {"X*1E-30", {"-1", "1", ".5"}, {"--x", "-1:1:.5"}, ""},
    };
    for (const TableCase& k : table) {
        Harness h;
        h.display.modes = {12, 9, 3, 2};
        setFormula(h, k.formula);
        for (const std::string& t : k.typed) h.type(t).press(keys::ENTER);
        std::vector<png_byte> drawn;
        std::string valuesRow;
        // The order of the waits is the order of the screens. The canvas must be noted at the
        // third one: before V is pressed row 30 still shows the keys, and after the next Enter
        // come the statistics.
        h.whenWaiting([] {}).press(keys::ENTER);  // "Results calculated."
        h.whenWaiting([] {}).press("V");
        h.whenWaiting([&] {
             drawn = canvasPixels(h.display.canvas());
             valuesRow = toUtf8(h.display.canvas().textRow(30));
         }).press(keys::ENTER);
        h.whenWaiting([] {}).press(keys::ENTER);  // the statistics
        h.whenWaiting([] {}).press(keys::ESC);
        // graphResults draws the results that tabulate leaves in the solver, so both run in the
        // same session and in this order.
        h.run([&](App& app) {
            tabulate(app, h.program.solver);
            graphResults(app, h.program.solver);
        });
        // Confirms that the pixels were noted while the values line was showing. If the number of
        // waits changed, this fails with the row it found instead of leaving an unexplained
        // difference in the pixels.
        ASSERT_TRUE(valuesRow.starts_with("Ymin=")) << k.formula << ": " << valuesRow;

        std::vector<std::string> args = {"plot", k.formula};
        args.insert(args.end(), k.options.begin(), k.options.end());
        args.insert(args.end(), {"--png", "graph.png"});
        const CliRun run = runCli(h, args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const test::DecodedPng p = test::decodePng(h.readFile("graph.png"));
        EXPECT_EQ(p.width, 640u);
        EXPECT_EQ(p.height, 480u);
        EXPECT_EQ(p.bitDepth, 1);
        EXPECT_TRUE(p.pixels == drawn) << k.formula;
    }
}

// A table of X and Y: the band of one Y value over the X range, named on the
// values line; the graph of the formula with that Y written in.
TEST(PlotCommand, ATableOfXAndYPlotsOneBand) {
    // One harness serves all cases, so band.png is overwritten each time and is always read right
    // after the run that wrote it.
    Harness h;
    // `same` is the formula with the band's Y written in. Bands count from 1, so band n has Y =
    // start + (n - 1) * step: band 3 of 0:10:1 is Y=2, and band 3 of .5:1:.25 is .5 + 2*.25 = 1.
    // Without --band it is the first. The last row also gives the options in their "--x=" form.
    const struct {
        std::vector<std::string> args;
        std::string same, xRange, note;
    } table[] = {
        {{"plot", "X*Y", "--x", "0:10:1", "--y", "0:10:1", "--band", "3"}, "X*2", "0:10:1", "  Band 3: Y=2"},
        {{"plot", "X+Y", "--x", "0:4:1", "--y", "5:7:1"}, "X+5", "0:4:1", "  Band 1: Y=5"},
        {{"plot", "X-Y", "--x=0:4:.5", "--y=.5:1:.25", "--band=3"}, "X-1", "0:4:.5", "  Band 3: Y=1"},
    };
    for (const auto& k : table) {
        std::vector<std::string> args = k.args;
        args.insert(args.end(), {"--png", "band.png"});
        const CliRun run = runCli(h, args);
        ASSERT_EQ(run.status, 0) << run.err;
        // The one-variable graph of the same results, its values line noting the band.
        std::vector<double> results;
        for (const std::string& line : splitLines(runCli(h, {"table", k.same, "--x", k.xRange, "--csv"}).out))
            if (line != "x,result") results.push_back(textToNumber(line.substr(line.find(',') + 1)));
        // Read with the command line's own range reader, so the expected graph gets the same
        // start, stop and step as the command.
        const cli::Range r = cli::rangeArgument(k.xRange, "--x");
        Canvas expected;
        expected.setMode(GRAPHICS_MODES[0]);
        bool drawn = false;
        // The drawing needs the error trap of a running program, so it is done inside a run,
        // though on a canvas of its own and not on the harness's screen.
        h.run([&](App& app) {
            drawn = drawResultsGraph(app.solverErrorTrap, expected,
                                     GraphData{.results = results,
                                               .resultCount = static_cast<std::int16_t>(results.size()),
                                               .xStart = r.start, .xStop = r.stop, .xStep = r.step},
                                     GraphFooter{true, k.note});
        });
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(test::decodePng(h.readFile("band.png")).pixels == canvasPixels(expected)) << k.args[1];
        const std::string valuesRow = toUtf8(expected.textRow(30));
        EXPECT_TRUE(valuesRow.starts_with("Ymin=") && valuesRow.find(k.note) != std::string::npos) << valuesRow;
    }
    // 0:2:1 makes three bands, so 4 is one too many; 1.5 is not a whole number; and a formula of X
    // alone has no bands to choose from. Each must be refused before a file is written.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"plot", "X*Y", "--x", "0:1:1", "--y", "0:2:1", "--band", "4", "--png", "b.png"},
             {"plot", "X*Y", "--x", "0:1:1", "--y", "0:2:1", "--band", "1.5", "--png", "b.png"},
             {"plot", "X", "--x", "0:1:1", "--band", "1", "--png", "b.png"}}) {
        const CliRun run = runCli(h, bad);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(bad);
        EXPECT_NE(run.err.find("--band"), std::string::npos) << run.err;
        EXPECT_FALSE(h.fileExists("b.png"));
    }
}

// The diagram Argand draws, its rows stretched so that its pixels are square
// in the diagram's units: the vector stands at the number's own angle.
TEST(ArgandCommand, WritesTheDiagramWithSquarePixels) {
    // One number in two spellings: `z` for the command line, and the key for its form with its two
    // parts for the calculator. The parts are real and imaginary for R, size and angle in degrees
    // for P.
    struct ArgandCase {
        std::string z, form, first, second;
        double degrees;  // the number's angle
    };
    const ArgandCase table[] = {{"3+j4", "R", "3", "4", 53.130102},  {"-2-j2", "R", "-2", "-2", -135},
                                {"5@30", "P", "5", "30", 30},         {"1-j3", "R", "1", "-3", -71.565051},
                                {"-4+j1", "R", "-4", "1", 165.963757}, {"0+j0", "R", "0", "0", 0}};
    for (const ArgandCase& k : table) {
        Harness h;
        h.display.modes = {2};
        std::vector<png_byte> drawn;
        h.press(k.form, "1").type(k.first).press(keys::ENTER).type(k.second).press(keys::ENTER);
        h.press("A");
        // The diagram is on the canvas only while the calculator waits after "A", so its pixels
        // are noted at that wait.
        h.whenWaiting([&] { drawn = canvasPixels(h.display.canvas()); }).press(keys::ENTER);
        h.run([&](App& app) { runComplexCalculator(app, h.program.complex); });

        const CliRun run = runCli(h, {"argand", k.z, "--png", "z.png"});
        EXPECT_EQ(run.status, 0) << run.err;
        const test::DecodedPng p = test::decodePng(h.readFile("z.png"));
        ASSERT_EQ(p.width, 640u);
        ASSERT_EQ(p.height, 644u);
        // Each row is a row of the screen's picture.
        bool rowsAsDrawn = true;
        // The screen's 200 rows are spread over 644, so row y must equal screen row y * 200 / 644,
        // rounded down: rows 0 to 3 show row 0, row 4 shows row 1 and row 643 shows row 199. The
        // division has to come before the multiplication by 640, or the offset would land in the
        // middle of a row.
        for (std::size_t y = 0; y < p.height; ++y)
            rowsAsDrawn = rowsAsDrawn && std::equal(p.pixels.begin() + static_cast<long>(y * 640),
                                                    p.pixels.begin() + static_cast<long>((y + 1) * 640),
                                                    drawn.begin() + static_cast<long>(y * 200 / 644 * 640));
        EXPECT_TRUE(rowsAsDrawn) << k.z;
        // Zero has no direction to measure; its picture has been compared already.
        if (k.z == "0+j0") continue;

        // The angle measured in the image: the axes cross where the rows
        // and columns with the most lit pixels meet; the vector's pixels are
        // those away from the axes, their ticks and labels.
        const auto lit = [&](long x, long y) { return p.pixels[static_cast<std::size_t>(y * 640 + x)] != 0; };
        long axisRow = 0, axisColumn = 0, most = -1;
        std::vector<long> rowCount(p.height, 0), columnCount(640, 0);
        for (long y = 0; y < static_cast<long>(p.height); ++y)
            for (long x = 0; x < 640; ++x)
                if (lit(x, y)) ++rowCount[static_cast<std::size_t>(y)], ++columnCount[static_cast<std::size_t>(x)];
        // Only a greater count replaces the best one, so among equal rows the first wins. As a
        // screen row fills three or four rows here, that is the top row of the axis's block.
        for (long y = 0; y < static_cast<long>(p.height); ++y)
            if (rowCount[static_cast<std::size_t>(y)] > most) most = rowCount[static_cast<std::size_t>(y)], axisRow = y;
        // Started again below zero, or the count of the longest row would hide the columns.
        most = -1;
        for (long x = 0; x < 640; ++x)
            if (columnCount[static_cast<std::size_t>(x)] > most) most = columnCount[static_cast<std::size_t>(x)], axisColumn = x;
        // Sums of squares and products of the pixel offsets from the origin, enough to find the
        // best line through it, and the offset farthest out, which tells the line's two ends
        // apart.
        double sxx = 0, sxy = 0, syy = 0, farthest = 0, farX = 0, farY = 0;
        for (long y = 0; y < static_cast<long>(p.height); ++y)
            for (long x = 0; x < 640; ++x) {
                // Rows count downwards in the image while the imaginary axis points up, so dy is
                // turned round and dx is not.
                const double dx = static_cast<double>(x - axisColumn), dy = static_cast<double>(axisRow - y);
                // Leaves out 12 columns on either side of the vertical axis, 40 rows on either
                // side of the horizontal one, and the outer edges. A vector that stays inside
                // these margins leaves nothing to measure, so a new case in the table needs one
                // that reaches well clear of both axes.
                if (!lit(x, y) || std::fabs(dx) < 12 || std::fabs(dy) < 40 || x > 600 || y < 40 ||
                    y > static_cast<long>(p.height) - 40)
                    continue;
                sxx += dx * dx, sxy += dx * dy, syy += dy * dy;
                if (dx * dx + dy * dy > farthest) farthest = dx * dx + dy * dy, farX = dx, farY = dy;
            }
        // With no pixel left the sums are all zero and the angle would come out as 0, which says
        // nothing about the picture.
        ASSERT_GT(farthest, 0) << k.z;
        // The direction of the line through the origin that fits the pixels best, on the side of the farthest one.
        double angle = std::atan2(2 * sxy, sxx - syy) / 2;
        // The fit gives a line without a direction, between -90 and 90 degrees. If the farthest
        // pixel lies on its other side, half a turn is added: -2-j2 fits at 45, its pixels lie
        // down and to the left, so it becomes 225.
        if (std::cos(angle) * farX + std::sin(angle) * farY < 0) angle += std::numbers::pi;
        double degrees = angle * 180 / std::numbers::pi;
        // Back to the range the table uses: 225 becomes -135.
        if (degrees > 180) degrees -= 360;
        // One degree allows for the coarse steps of a line drawn on 200 rows and then stretched.
        EXPECT_NEAR(degrees, k.degrees, 1.0) << k.z;
    }
}

}  // namespace
}  // namespace ohm::test
