// The electronics tools and the complex calculator from the command line:
// each command's lines against the lines the same tool shows on its screen
// for the same answers, and the refusals of bad arguments.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli_rig.h"
#include "complex/complex_calculator.h"
#include "shell/error_trap.h"
#include "tools/tools.h"

namespace ohm::test {
namespace {

// One question put in two ways: the answers to the screen's prompts and the equivalent command
// line. The two halves of a row must agree, as "470" with the unit key K and "470k" do, since the
// test compares their results.
struct E12Case {
    std::string value, unitKey, tolerance;  // typed on the screen
    std::vector<std::string> args;
};

// The screen tool supplies the expected lines. Its answers are queued, its pages are collected
// while it runs, and the command must then print the same lines without page breaks.
TEST(E12Command, PrintsTheFindersLinesPageAfterPage) {
    const E12Case table[] = {
        {"470", "K", "5", {"e12", "470k", "5"}},  // three pages
        {"100", "O", "0", {"e12", "100", "0"}},
        {"1", "O", "0", {"e12", "1", "0"}},
        {"7", "O", "0", {"e12", "7", "0"}},  // no match
        {"1000", "O", "20", {"e12", "1000", "20"}},  // eleven pages, overrun deviations
        {"4.7", "K", "2.5", {"e12", "4.7K", "2.5"}},
        {"7.4", "O", "0", {"e12", "7.4", "0"}},  // two pairs exactly on the value
        {"6", "O", "10", {"e12", "6", "10"}},    // pairs exactly on both limits
    };
    for (const E12Case& k : table) {
        Harness h;
        // The keys are queued before the tool starts, in the order it asks: value, unit,
        // tolerance. The unit is a single key press with no Enter after it.
        h.type(k.value).press(keys::ENTER, k.unitKey).type(k.tolerance).press(keys::ENTER);
        std::vector<std::string> screen;
        // An empty collection marks the first page, which is read from row 5 so that the heading
        // is included. Later pages are read from row 7, below the heading, because the command
        // prints it once.
        recordAtWaits(h, 12, [&] {
            // The heading on the first page, then each page's pairs.
            for (const std::string& line : rowsShown(h, screen.empty() ? 5 : 7, 14, 24)) screen.push_back(line);
        });
        h.run([](App& app) { findResistorPairs(app); });
        const CliRun run = runCli(h, k.args);
        EXPECT_EQ(run.status, 0) << k.args[1];
        EXPECT_EQ(run.lines, screen) << k.args[1];
        // Agreement alone would also hold if both sides were wrong in the same way, so this case
        // is pinned to literal text as well. Both pairs add up exactly: 4.7 + 2.7 and 5.6 + 1.8
        // are 7.4.
        if (k.value == "7.4") {
            EXPECT_EQ(run.lines, (std::vector<std::string>{"A 7.4 Ω 0 % Resistor can be made from :-",
                                                           " 4.7 Ω & 2.7 Ω in Series with +0.00% Tol.",
                                                           " 5.6 Ω & 1.8 Ω in Series with +0.00% Tol."}));
        }
        EXPECT_EQ(run.err, "");
    }
}

TEST(E12Command, MegohmsLabelTheSameSearch) {
    Harness h;
    const CliRun kilo = runCli(h, {"e12", "470k", "5"}), mega = runCli(h, {"e12", "470M", "5"});
    // A different number of lines ends the test here, before a single line is picked out for
    // comparison.
    ASSERT_EQ(kilo.lines.size(), mega.lines.size());
    EXPECT_EQ(mega.lines[1], " 270 MΩ & 180 MΩ in Series with -4.26% Tol.");
}

// The first argument must be the command's name, because the test builds the expected "ohmwise
// NAME: " prefix and the usage check from it.
struct BadCase {
    std::vector<std::string> args;
    std::string named;  // what the message must name
};

TEST(ToolCommands, BadArgumentsAreNamedWithTheUsageAndStatus2) {
    // The taps run from 1E-3 to 100E-3, rising and all between 0 and 1, so each is acceptable by
    // itself and just their number, one over 99, can be refused.
    std::vector<std::string> hundredTaps = {"divider", "1000"};
    for (int t = 1; t <= 100; ++t) hundredTaps.push_back(std::to_string(t) + "E-3");
    // The formula starts as X and gains "+X" 250 times, which makes 1 + 2 * 250 = 501 tokens, one
    // more than the limit.
    std::vector<std::string> longFormula = {"eval", "X"};
    for (int t = 1; t <= 250; ++t) longFormula[1] += "+X";
    // A message names the operand by its place and quotes the text as typed, down to the part at
    // fault: "1k+j2k2k" is refused for its imaginary part '2k2k'. Taps are counted from 1 and must
    // rise, so after .5 the tap .25 is refused as TAP 2, and the limit quoted is the tap before
    // it.
    const BadCase table[] = {
        {hundredTaps, "at most 99 taps"},
        {longFormula, "holds more than 500 tokens"},
        {{"e12", "0.5", "5"}, "VALUE '0.5'"},
        {{"e12", "1001M", "5"}, "VALUE '1001M'"},
        {{"e12", "470m", "5"}, "VALUE '470m'"},  // milliohms
        {{"e12", "47x", "5"}, "VALUE '47x'"},
        {{"e12", "100", "21"}, "TOLERANCE '21'"},
        {{"e12", "100"}, "too few"},
        {{"e12", "100", "5", "6"}, "'6'"},
        {{"e12", "4k7k", "5"}, "VALUE '4k7k'"},
        {{"divider", "10k", ".5", "0.6x"}, "TAP 2 '0.6x'"},
        {{"complex", "1k+j2k2k"}, "Z1 imaginary part '2k2k'"},
        {{"divider", "0", ".5"}, "Must be greater than 0"},
        {{"divider", "1000", ".5", ".25"}, "TAP 2 '.25': Must be greater than  .5 and less than 1"},
        {{"divider", "1000", "1"}, "TAP 1 '1'"},
        {{"divider"}, "too few"},
        {{"base", "0x"}, "NUMBER '0x'"},
        {{"base", "0xFG"}, "NUMBER '0xFG'"},
        {{"base", "&H123456789"}, "more than 8 digits"},
        {{"base", "0b102"}, "NUMBER '0b102'"},
        {{"base", "ten"}, "NUMBER 'ten'"},
        {{"base", "4,7"}, "NUMBER '4,7'"},
        {{"base", "12abc"}, "NUMBER '12abc'"},
        {{"complex", "3+k4"}, "Z1 '3+k4'"},
        {{"complex", "3+j4", "x", "1"}, "OP 'x'"},
        {{"complex", "3+j4", "+"}, "second number"},
        {{"complex", "5@"}, "Z1 angle ''"},
        {{"complex", "3+j4", "pow", "x"}, "N 'x'"},
        {{"complex", "3+j4", "root"}, "second number"},
        {{"argand", "3+j4"}, "--png FILE is missing"},
        {{"argand", "3+j4", "--png", "sub/"}, "--png 'sub/' names no file"},
        {{"argand", "3+j4", "--png", "sub/.."}, "--png 'sub/..' names no file"},
        {{"argand", "3+j4", "--png", ""}, "--png '' names no file"},
    };
    for (const BadCase& k : table) {
        Harness h;
        const CliRun run = runCli(h, k.args);
        EXPECT_EQ(run.status, 2) << k.named;
        EXPECT_EQ(run.out, "") << k.named;
        EXPECT_NE(run.err.find("ohmwise " + k.args[0] + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(k.named), std::string::npos) << run.err;
        EXPECT_TRUE(endsWithUsage(run, k.args[0])) << run.err;
        // Exactly two lines, the message and the usage: one bad argument must not set off a string
        // of further complaints.
        EXPECT_EQ(splitLines(run.err).size(), 2u) << run.err;
    }
    EXPECT_FALSE(Harness().fileExists("x.png"));
}

// What scripts expect of every command: "--" ends the options, --help and
// -h describe the command, a failed write to standard output is status 1.
TEST(CommandLine, TheConventionsScriptsExpect) {
    Harness h;
    // This run is the reference for the next check, so the test stops if it fails; otherwise two
    // identical failures could pass as agreement.
    const CliRun plain = runCli(h, {"e12", "470", "5"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(runCli(h, {"e12", "--", "470", "5"}).out, plain.out);
    // After "--" the text "-5" is taken as the value of X, although it begins like an option.
    EXPECT_EQ(runCli(h, {"eval", "X", "--", "-5"}).out, "-5\n");
    EXPECT_EQ(runCli(h, {"table", "X", "--x=0:2:1"}).out, runCli(h, {"table", "X", "--x", "0:2:1"}).out);

    // The help command's page is the reference for the other ways of asking. It is checked for its
    // first words, so the runs below cannot agree on an empty page.
    const CliRun page = runCli(h, {"help", "table"});
    ASSERT_EQ(page.status, 0);
    EXPECT_TRUE(page.out.starts_with("Usage: ohmwise table "));
    // The last row gives a formula but no --x range, and still has to succeed with the help page:
    // a request for help wins over what is missing from the rest of the line.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"table", "--help"}, {"table", "-h"}, {"table", "X", "--wide", "-h"}}) {
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.status, 0) << args.back();
        EXPECT_EQ(run.out, page.out);
        EXPECT_EQ(run.err, "");
    }
    const CliRun helpHelp = runCli(h, {"help", "help"});
    EXPECT_EQ(helpHelp.status, 0);
    EXPECT_TRUE(helpHelp.out.starts_with("Usage: ohmwise help [COMMAND]\n"));
    EXPECT_EQ(runCli(h, {"help", "--help"}).out, helpHelp.out);

    // Standard output that refuses every byte.
    class Full : public std::streambuf {
        // The buffer sets up no put area, so characters written to it end up here, and returning
        // eof tells the stream that the write failed. The stream then records the failure in its
        // state, which is where a command can notice it.
        int_type overflow(int_type) override { return traits_type::eof(); }
    };
    // The commands with "--png -" belong here too, because they send the picture's bytes to
    // standard output and must report a failed write as the text commands do.
    const std::vector<std::vector<std::string>> everyCommand = {
        {"help"}, {"help", "e12"}, {"e12", "--help"}, {"e12", "470", "5"}, {"divider", "1000", ".5"},
        {"base", "255"}, {"complex", "3+j4"}, {"eval", "X", "1"}, {"table", "X", "--x", "0:2:1"},
        {"argand", "3+j4", "--png", "-"}, {"plot", "X", "--x", "0:2:1", "--png", "-"}};
    for (const auto& args : everyCommand) {
        // The buffer is declared before the stream that points to it, so it outlives the stream.
        // Both are made anew for each command, since a stream that has failed stays failed and
        // would spoil the next row.
        Full full;
        std::ostream out(&full);
        std::ostringstream err;
        std::istringstream in;
        // The folder asked for is ignored and the harness's own directory is handed back, so no
        // command in this loop reaches files outside the test's folder.
        const FilesInFolder folders = [&h](const std::string&) -> std::unique_ptr<Files> {
            return std::make_unique<DiskFiles>(h.disk.directory());
        };
        // The command line is called directly, not through runCli, because the test has to supply
        // its own output stream. Status 1 marks a failure while running, as opposed to 2 for bad
        // arguments.
        EXPECT_EQ(runCommandLine(args, {h.disk, folders, h.clock, in, out, err}), 1) << args[0];
        EXPECT_NE(err.str().find("cannot write to standard output"), std::string::npos) << err.str();
    }
}

// Values as engineers write them, in every number argument, give what the
// same values written out give; no field's width limits them.
TEST(CommandLine, ValuesAsEngineersWriteThem) {
    // In each pair the left side is the engineer's spelling and the right side the plain one. A
    // letter may stand in the place of the decimal point: 4k7 is 4700, R47 is .47, 4u7 is .0000047
    // and 1M5 is 1500000. The row with 0.0022000000001 shows that a text longer than the screen's
    // fields is read in full and not cut, and that its last digit makes no difference to the
    // printed result.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> table = {
        {{"e12", "4k7", "5"}, {"e12", "4.7K", "5"}},
        {{"e12", "470000", "5"}, {"e12", "470k", "5"}},
        {{"e12", "2R2", "5"}, {"e12", "2.2", "5"}},
        {{"divider", "10k", "250m", ".5"}, {"divider", "10000", ".25", ".5"}},
        {{"complex", "1k+j2k2", "par", "R47-j100m"}, {"complex", "1000+j2200", "par", ".47-j.1"}},
        {{"complex", "1M@45"}, {"complex", "1E6@45"}},
        {{"complex", "3+j4", "pow", "500m"}, {"complex", "3+j4", "pow", ".5"}},
        {{"complex", "-0.00164583+j0.0022000000001"}, {"complex", "-1.64583E-3+j2.2E-3"}},
        {{"eval", "X*Y", "4u7", "1M5"}, {"eval", "X*Y", ".0000047", "1500000"}},
        {{"table", "X", "--x", "0:4k7:1k"}, {"table", "X", "--x", "0:4700:1000"}},
        {{"table", "X", "--x", "100n:1u:100n"}, {"table", "X", "--x", "1E-7:1E-6:1E-7"}},
        {{"eval", "X", "0.000000000000000000000012345"}, {"eval", "X", "1.2345E-23"}},
    };
    for (const auto& [engineer, plain] : table) {
        Harness h;
        const CliRun a = runCli(h, engineer), b = runCli(h, plain);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out) << engineer[1];
        // Two runs that print nothing would compare equal, so the output must also hold something.
        EXPECT_FALSE(a.out.empty());
    }
}

// A picture's file gets the name's bytes as they were given, UTF-8 or not,
// and code page 437 or not: a Latin-1 name, the euro sign, a byte no
// character set has.
TEST(CommandLine, APicturesNameIsTheBytesGiven) {
    Harness h;
    const std::string here = h.disk.directory();
    // One of the names below lies in this folder, and a picture is not written into a folder that
    // does not exist, so it has to be made first.
    ASSERT_EQ(::mkdir((here + "/plots").c_str(), 0777), 0);
    // The picture sent to standard output is the reference: the bytes in the file must be the same
    // whatever the file is called.
    const CliRun toStdout = runCli(h, {"argand", "3+j4", "--png", "-"});
    // A \x escape swallows all the hexadecimal digits that follow it, so these literals work
    // because the next character is not one: "t", "u" or a dot. A name in which a letter from a to
    // f came straight after the escape would have to be split into two literals.
    for (const std::string name : {"\xe9t\xe9.png", "\xe2\x82\xacuro.png", "plots/\xff.png", "Ω.png"}) {
        const CliRun run = runCli(h, {"argand", "3+j4", "--png", name});
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_TRUE(std::filesystem::exists(here + "/" + name)) << name;
        EXPECT_EQ(test::readBytes(here + "/" + name), toStdout.out) << name;
    }
    // A conversion to a character set that lacks a sign commonly leaves a question mark in its
    // place. These two checks make sure that no file was created under such a substitute name.
    EXPECT_FALSE(std::filesystem::exists(here + "/?.png"));
    EXPECT_FALSE(std::filesystem::exists(here + "/?uro.png"));
    // A formula file is read by its name's bytes too.
    for (const std::string name : {"\xe9t\xe9.FRM", "\xe2\x82\xacuro.FRM", "plots/\xff.FRM", "\xd1\x84.FRM", "Ω.FRM"}) {
        // The first line is the formula's title and the lines after it hold one token each, so
        // this file reads X ^ 2 and gives 9 for 3.
        h.writeFile(name, "Square\r\nX\r\n^\r\n2\r\n\r\n");
        const CliRun run = runCli(h, {"eval", name, "3"});
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(run.out, "9\n") << name;
    }
}

// A file named by any path, relative or absolute, is written there whole:
// beside its target first, then renamed over it, never through a link.
TEST(CommandLine, FilesGoWhereTheUserNamesThem) {
    Harness h;
    const std::string here = h.disk.directory();
    ASSERT_EQ(::mkdir((here + "/plots").c_str(), 0777), 0);
    h.writeFile("plots/CHARGE.FRM", "Charging\r\n5\r\n*\r\nX\r\n\r\n");

    const CliRun toStdout = runCli(h, {"argand", "3+j4", "--png", "-"});
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    // These are the opening bytes of the PNG signature. Checking them here makes sure that the
    // files below are compared with a real picture and not with an empty or textual output.
    ASSERT_TRUE(toStdout.out.starts_with("\x89PNG\r\n"));
    // Three spellings that lead to the same folder: relative, absolute, and one that climbs out
    // with ".." and back in.
    for (const std::string& path : {std::string("plots/z.png"), here + "/plots/abs.png", std::string("./plots/../plots/dot.png")}) {
        const CliRun run = runCli(h, {"argand", "3+j4", "--png", path});
        EXPECT_EQ(run.status, 0) << path << run.err;
        EXPECT_EQ(run.out, "");
        // Keeps what follows the last slash, so "./plots/../plots/dot.png" becomes "dot.png" and
        // the file is looked up by its plain place in plots.
        const std::string written = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(h.readFile("plots/" + written), toStdout.out) << path;
    }
    // No temporary file is left beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(here + "/plots")) entries += entry.is_regular_file();
    // The four are CHARGE.FRM and the three pictures z.png, abs.png and dot.png. A temporary file
    // left behind would make it five.
    EXPECT_EQ(entries, 4);

    // A link is replaced by the picture; what it pointed to stays as it was.
    h.writeFile("kept.txt", "kept");
    ASSERT_EQ(::symlink((here + "/kept.txt").c_str(), (here + "/plots/link.png").c_str()), 0);
    EXPECT_EQ(runCli(h, {"argand", "3+j4", "--png", "plots/link.png"}).status, 0);
    EXPECT_EQ(h.readFile("kept.txt"), "kept");
    // is_symlink looks at the name itself and does not follow it, so this tells a replaced link
    // from one whose target was overwritten.
    EXPECT_FALSE(std::filesystem::is_symlink(here + "/plots/link.png"));
    EXPECT_EQ(h.readFile("plots/link.png"), toStdout.out);

    // A folder that is not there: the write's error, status 1, no file.
    const CliRun missing = runCli(h, {"argand", "3+j4", "--png", "nowhere/z.png"});
    // The arguments were well formed and the write failed, hence 1 and not 2. The folder must not
    // be created on the user's behalf either.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot write 'nowhere/z.png'"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(here + "/nowhere"));

    // A formula file by its path.
    const CliRun fromFile = runCli(h, {"eval", "plots/CHARGE.FRM", "3"});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err;
    // The file holds 5 * X, so 3 gives 15.
    EXPECT_EQ(fromFile.out, "15\n");
    const CliRun absent = runCli(h, {"eval", "plots/NONE.FRM", "3"});
    // Here the status is 2, unlike the failed write above: a formula file that cannot be found
    // counts as a bad argument.
    EXPECT_EQ(absent.status, 2);
    EXPECT_NE(absent.err.find("formula file 'plots/NONE.FRM': File not found"), std::string::npos) << absent.err;
}

// A picture that cannot be made as asked is not written at all: no file, no
// temporary file beside it; a bad range or band is refused at once, naming it.
TEST(CommandLine, APictureThatFailsWritesNoFile) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string told;
    };
    // Status 1 goes with failures of the arithmetic, status 2 with ranges or bands that cannot be
    // met. 1e39 is beyond single precision, which ends near 3.4E38. The range -1:1:1 reaches X=0
    // at its second point. 2:0:1 would have to step upwards from 2 to 0 and so has no point. 0:2:1
    // has the values 0, 1 and 2, so there is no band 4.
    const Case table[] = {
        {{"argand", "1e39"}, 1, "ohmwise argand: Overflow\n"},
        {{"plot", "1/X", "--x", "-1:1:1"}, 1, "ohmwise plot: X=0: Division by zero\n"},
        {{"plot", "X", "--x", "2:0:1"}, 2, "ohmwise plot: --x '2:0:1' gives no point\n"},
        {{"plot", "X*Y", "--x", "0:1:1", "--y", "0:1:-1"}, 2, "ohmwise plot: --y '0:1:-1' gives no point\n"},
        {{"plot", "X*Y", "--x", "0:1:1", "--y", "0:2:1", "--band", "4"}, 2, "ohmwise plot: --band 4: the Y range has 3 values\n"},
        // Past the table the screen keeps, whatever the length of the Y range.
        {{"plot", "X*Y", "--x", "0:1:1", "--y", "0:1E9:1", "--band", "1E9"}, 2,
         "ohmwise plot: the graph holds the first 5001 points of the ranges, as the screen's table does; the rest are left out\n"
         "ohmwise plot: --band 1000000000 lies beyond the 5001 points the graph holds\n"},
    };
    for (const Case& k : table) {
        Harness h;
        std::vector<std::string> args = k.args;
        // The same output file is added to each row, so a row lists just what makes it fail.
        args.insert(args.end(), {"--png", "z.png"});
        const CliRun run = runCli(h, args);
        EXPECT_EQ(run.status, k.status) << args[1];
        EXPECT_EQ(run.out, "");
        // Refusals end with a usage text and failures of the arithmetic need not. If "Usage: " is
        // not found, find returns npos and substr keeps the whole text, so both kinds can be
        // compared in full.
        const std::string told = run.err.substr(0, run.err.find("Usage: "));
        EXPECT_EQ(told, k.told) << args[1];
        // The whole folder must be empty, which rules out a temporary file under any name as well
        // as z.png.
        EXPECT_TRUE(std::filesystem::is_empty(h.disk.directory())) << args[1];
    }
}

// The screen asks for the number of taps first and the total last, while the command takes the
// total first and counts the taps itself. {"2", ".25", ".5", "1000"} is therefore the same
// question as "divider 1000 .25 .5".
struct DividerCase {
    std::vector<std::string> typed;  // the count, the taps, the total
    std::vector<std::string> args;
};

TEST(DividerCommand, PrintsTheDesignersResistorLines) {
    const DividerCase table[] = {
        {{"2", ".25", ".5", "1000"}, {"divider", "1000", ".25", ".5"}},
        {{"1", "-.5", "100"}, {"divider", "100", "-.5"}},  // the sign is ignored
        {{"0", "4700"}, {"divider", "4700"}},
        {{"9", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9", "1E6"},
         {"divider", "1E6", ".1", ".2", ".3", ".4", ".5", ".6", ".7", ".8", ".9"}},  // two pages
    };
    for (const DividerCase& k : table) {
        Harness h;
        for (const std::string& t : k.typed) h.type(t).press(keys::ENTER);
        std::vector<std::string> screen;
        recordAtWaits(h, 3, [&] {
            const std::vector<std::string> page = rowsShown(h, 5, 14, 24);
            // A wait may find the panel still empty. Leaving here protects page[0] and
            // page.begin() + 1 below, which need at least one row.
            if (page.empty()) return;
            // The first row of a page is its heading. It is kept once, from the first page that
            // has rows, and skipped on all pages by the insertion below, as the command prints it
            // once.
            if (screen.empty()) screen.push_back(page[0]);
            screen.insert(screen.end(), page.begin() + 1, page.end());
        });
        h.run([](App& app) { designVoltageDivider(app); });
        const CliRun run = runCli(h, k.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.lines, screen) << k.args[1];
    }
}

TEST(DividerCommand, ATotalTooSmallForTheArithmeticIsTheToolsOverflow) {
    Harness h;
    // 1E-309 is below the smallest normal double, about 2.2E-308, yet it is still above 0, so it
    // passes the check on the total and fails later. The error is the tool's own, with status 1
    // and no usage text.
    const CliRun run = runCli(h, {"divider", "1E-309", ".5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ohmwise divider: Overflow\n");
}

// On the screen a key chooses the base and the digits are typed bare; on the command line the base
// is part of the argument, as a prefix. A plain decimal is the same in both.
struct BaseCase {
    std::string key, typed, argument;
    int status;
};

TEST(BaseCommand, PrintsTheConvertersLines) {
    // The prefixes 0b, &O, 0o, 0x and &H stand for the keys B, O and H, in either spelling. The
    // last decimal that converts is 2147483647, the top of a signed 32-bit integer; one more
    // overflows, and so does 3G, which is 3000000000. Eight hexadecimal digits, FFFFFFFF, are
    // still accepted.
    const BaseCase table[] = {
        {"D", "10", "10", 0},
        {"D", "-1", "-1", 0},
        {"D", "2.5", "2.5", 0},
        {"D", "2147483647", "2147483647", 0},
        // Values as engineers write them, as the decimal field reads them.
        {"D", "4k7", "4k7", 0},
        {"D", "2M1", "2M1", 0},
        {"D", "1.5k", "1.5k", 0},
        {"B", "1010", "0b1010", 0},
        {"O", "17", "&O17", 0},
        {"O", "37777777777", "0o37777777777", 0},
        {"H", "ff", "0xff", 0},
        {"H", "FFFFFFFF", "&HFFFFFFFF", 0},
        {"D", "2147483648", "2147483648", 1},  // overflow: the question and the message only
        {"D", "3G", "3G", 1},
    };
    for (const BaseCase& k : table) {
        Harness h;
        h.press(k.key).type(k.typed).press(keys::ENTER);
        std::vector<std::string> messages;
        // The message row has to be read while the tool is waiting, before the Enter queued behind
        // this step lets it go on, so it is recorded here and checked after the run.
        h.whenWaiting([&] { messages.push_back(h.row(25)); }).press(keys::ENTER);
        h.run([](App& app) { convertBases(app); });
        const CliRun run = runCli(h, {"base", k.argument});
        EXPECT_EQ(run.status, k.status) << k.argument;
        if (k.status == 0) {
            EXPECT_EQ(run.lines, rowsShown(h, 5, 9, 24)) << k.argument;
        } else {
            // On overflow the command prints just the question line, with no conversions beneath
            // it. The assertion also guards the reading of lines[0].
            ASSERT_EQ(run.lines.size(), 1u);
            EXPECT_EQ(run.lines[0], rowFrom(h, 5, 24));
            ASSERT_FALSE(messages.empty());
            EXPECT_NE(messages[0].find("Overflow"), std::string::npos);
            EXPECT_EQ(run.err, "ohmwise base: Overflow\n");
        }
    }
}

struct ComplexCase {
    std::vector<std::string> keys;  // the dialogues on the screen
    std::vector<std::string> args;
    std::string errors;  // the messages of the failed steps, a line each
};

TEST(ComplexCommand, PrintsLocationOneAsTheCalculatorShowsIt) {
    // The keys spell out the dialogues: R or P for the form, 1 or 2 for the location, then two
    // values with Enter. The operator follows when both locations are filled. On the command line
    // the backslash key is "par", X is "pow" and Y is "root".
    const ComplexCase table[] = {
        {{"R", "1", "3", keys::ENTER, "4", keys::ENTER}, {"complex", "3+j4"}, ""},
        {{"R", "1", "3", keys::ENTER, "-4", keys::ENTER}, {"complex", "3-j4"}, ""},
        {{"P", "1", "5", keys::ENTER, "30", keys::ENTER}, {"complex", "5@30"}, ""},
        {{"R", "1", "3", keys::ENTER, "4", keys::ENTER, "R", "2", "1", keys::ENTER, "-1", keys::ENTER, "+"},
         {"complex", "3+j4", "+", "1-j1"}, ""},
        {{"R", "1", "-1", keys::ENTER, "1", keys::ENTER, "R", "2", "-1", keys::ENTER, "1", keys::ENTER, "\\"},
         {"complex", "-1+j1", "par", "-1+j1"}, ""},
        {{"P", "1", "1", keys::ENTER, "300", keys::ENTER, "P", "2", "1", keys::ENTER, "300", keys::ENTER, "*"},
         {"complex", "1@300", "*", "1@300"}, ""},
        // 0 is a number; only the division by it fails.
        {{"R", "1", "3", keys::ENTER, "4", keys::ENTER, "R", "2", "0", keys::ENTER, "0", keys::ENTER, "-"},
         {"complex", "3+j4", "-", "0"}, ""},
        {{"R", "1", "3", keys::ENTER, "4", keys::ENTER, "R", "2", "0", keys::ENTER, "0", keys::ENTER, "/"},
         {"complex", "3+j4", "/", "0"}, "Division by zero\n"},
        // A right answer of 0 + j0: the exponential row shows only its label.
        {{"R", "1", "1", keys::ENTER, "1", keys::ENTER, "R", "2", "1", keys::ENTER, "1", keys::ENTER, "-"},
         {"complex", "1+j1", "-", "1+j1"}, ""},
        {{"R", "1", "3", keys::ENTER, "4", keys::ENTER, "X", "1", "2", keys::ENTER}, {"complex", "3+j4", "pow", "2"}, ""},
        {{"R", "1", "-8", keys::ENTER, "0", keys::ENTER, "Y", "1", "3", keys::ENTER}, {"complex", "-8", "root", "3"}, ""},
        {{"P", "1", "2", keys::ENTER, "90", keys::ENTER, "X", "1", "-.5", keys::ENTER},
         {"complex", "2@90", "pow", "-.5"}, ""},
    };
    for (const ComplexCase& k : table) {
        Harness h;
        // Entries of one character are sent as a key press and longer ones as typed text, so a row
        // can mix menu keys, digits and values such as "-.5" in one list.
        for (const std::string& key : k.keys) key.size() == 1 ? h.press(key) : h.type(key);
        std::string reported;
        recordAtWaits(h, 4, [] {});
        h.run([&](App& app) {
            // The hook gathers the text of each error the calculator reports. The same row
            // therefore checks that the screen and the command fail for the same reason.
            app.onTrapReport = [&](TrapKind, int number) { reported += errorMessage(number) + "\n"; };
            runComplexCalculator(app, h.program.complex);
        });
        const CliRun run = runCli(h, k.args);
        // Rows 6 to 9 are the four forms of location 1: polar, rectangular, trigonometric and
        // exponential. They are compared even when a step failed, since the command prints the
        // location as that step left it.
        EXPECT_EQ(run.lines, rowsShown(h, 6, 9, 24)) << k.args[1];
        EXPECT_EQ(reported, k.errors);
        EXPECT_EQ(run.status, k.errors.empty() ? 0 : 1);
        std::string told;
        // Cuts the "ohmwise complex: " prefix off each error line, which leaves the bare message,
        // for instance "Division by zero", to set against what the screen reported.
        for (const std::string& line : splitLines(run.err)) told += line.substr(line.find(": ") + 2) + "\n";
        EXPECT_EQ(told, k.errors) << run.err;
    }
}

}  // namespace
}  // namespace ohm::test
