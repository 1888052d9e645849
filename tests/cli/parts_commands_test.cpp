// The standard series from the command line: e12 over any series, nearest,
// and the divider from standard parts; their lines and their refusals.
#include <gtest/gtest.h>

#include "cli/cli_rig.h"

namespace ohm::test {
namespace {

// The expected lines are compared as a whole vector, so a row fixes the text, the order and the
// number of lines, and one extra line fails it. The failure text reads args[0] and args[1], so a
// row needs at least two arguments.
struct LinesCase {
    std::vector<std::string> args;
    std::vector<std::string> lines;
};

TEST(PartsCommands, PrintTheirLines) {
    // Percentages are measured from the value asked for: for 4.5k, (3.9 - 4.5) / 4.5 is -13.33%
    // and (4.7 - 4.5) / 4.5 is +4.44%. For 1.1, both neighbours lie 0.1 away, so neither is
    // nearer. A tap is worked out again from the standard parts: 2.7k / (2.7k + 7.5k) = 0.2647059,
    // which is 3.74% under 0.275. With 1% parts, the low end takes R 1 down and R 2 up, 2.673 /
    // (2.673 + 7.575) = 0.2608314, and the high end the reverse.
    const LinesCase table[] = {
        {{"nearest", "4.5k"}, {"below  3.9k -13.33%", "above  4.7k +4.44%", "nearer 4.7k"}},
        {{"nearest", "4k7"}, {"4.7k is an E12 value"}},
        {{"nearest", "1.1"}, {"below  1 -9.09%", "above  1.2 +9.09%", "both as near"}},
        {{"nearest", "9.19", "--series", "E192"}, {"below  9.09 -1.09%", "above  9.2 +0.11%", "nearer 9.2"}},
        {{"nearest", "2.7", "--series=e24"}, {"2.7 is an E24 value"}},
        {{"nearest", "100n", "--series", "E6"}, {"100n is an E6 value"}},
        {{"nearest", "950", "--series", "E3"}, {"below  470 -50.53%", "above  1k +5.26%", "nearer 1k"}},
        // E12 is the finder's own search.
        {{"e12", "7.4", "0", "--series", "E12"},
         {"A 7.4 Ω 0 % Resistor can be made from :-", " 4.7 Ω & 2.7 Ω in Series with +0.00% Tol.",
          " 5.6 Ω & 1.8 Ω in Series with +0.00% Tol."}},
        {{"e12", "100", "0", "--series", "E24"},
         {"A 100 Ω 0 % Resistor can be made from :-", " 82 Ω & 18 Ω in Series with +0.00% Tol.",
          " 200 Ω & 200 Ω in Parallel with +0.00% Tol.", " 300 Ω & 150 Ω in Parallel with +0.00% Tol.",
          " 1100 Ω & 110 Ω in Parallel with +0.00% Tol."}},
        {{"e12", "7k", "0", "--series", "E3"}, {"No match found."}},
        {{"divider", "10k", ".275", "--series", "E24", "--tol", "1"},
         {"R1 is at the bottom of the divider chain", "R 2 = 7250Ω", "R 1 = 2750Ω", "With E24 values:",
          "R 2 = 7.5kΩ", "R 1 = 2.7kΩ", "Tap 1 = 0.2647059, asked 0.275: -3.74%; with 1% parts 0.2608314 to 0.268617"}},
        {{"divider", "1000", ".25", ".5", "--series", "E12"},
         {"R1 is at the bottom of the divider chain", "R 3 = 500Ω", "R 2 = 250Ω", "R 1 = 250Ω", "With E12 values:",
          "R 3 = 470Ω", "R 2 = 270Ω", "R 1 = 270Ω", "Tap 2 = 0.5346535, asked 0.5: +6.93%",
          "Tap 1 = 0.2673267, asked 0.25: +6.93%"}},
        // A resistor halfway between two standard values takes the upper one,
        // as the decimals typed give it and not as binary arithmetic leaves it
        // (199.99999999999997, 61999.99999999999).
        {{"divider", "1k", ".5", ".7", "--series", "E12"},
         {"R1 is at the bottom of the divider chain", "R 3 = 300Ω", "R 2 = 200Ω", "R 1 = 500Ω", "With E12 values:",
          "R 3 = 330Ω", "R 2 = 220Ω", "R 1 = 470Ω", "Tap 2 = 0.6764706, asked 0.7: -3.36%",
          "Tap 1 = 0.4607843, asked 0.5: -7.84%"}},
        {{"divider", "100k", ".62", "--series", "E12"},
         {"R1 is at the bottom of the divider chain", "R 2 = 38000Ω", "R 1 = 62000Ω", "With E12 values:",
          "R 2 = 39kΩ", "R 1 = 68kΩ", "Tap 1 = 0.635514, asked 0.62: +2.50%"}},
        {{"divider", "4k7", "--series", "E6"},
         {"R1 is at the bottom of the divider chain", "R 1 = 4700Ω", "With E6 values:", "R 1 = 4.7kΩ"}},
    };
    for (const LinesCase& c : table) {
        // A new harness for each row keeps the rows independent of one another and of their order.
        Harness h;
        const CliRun run = runCli(h, c.args);
        // The error text is added to the failure message because a refused command explains itself
        // there and not in its lines.
        EXPECT_EQ(run.status, 0) << c.args[1] << run.err;
        EXPECT_EQ(run.lines, c.lines) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(run.err, "");
    }
}

TEST(PartsCommands, RefuseBadArgumentsNamingThem) {
    // The second member is a fragment to be found somewhere in the error text, not the whole
    // message. Where the wording matters the fragment is a full phrase; elsewhere it is just the
    // quoted argument, such as '2' for the surplus operand of nearest.
    const std::pair<std::vector<std::string>, std::string> table[] = {
        {{"nearest", "0"}, "VALUE '0' is not above 0"},
        {{"nearest", "-4k7"}, "VALUE '-4k7' is not above 0"},
        {{"nearest", "4,7"}, "VALUE '4,7'"},
        {{"nearest"}, "too few"},
        {{"nearest", "1", "2"}, "'2'"},
        {{"nearest", "1", "--series", "E13"}, "--series 'E13' is not one of E3 E6 E12 E24 E48 E96 E192"},
        {{"e12", "100", "5", "--series", "E"}, "--series 'E'"},
        {{"divider", "1000", ".5", "--tol", "5"}, "--tol needs --series"},
        {{"divider", "1000", ".5", "--series", "E24", "--tol", "100"}, "--tol '100' is not from 0 to below 100"},
        {{"divider", "1000", ".5", "--series", "E24", "--tol", "-1"}, "--tol '-1'"},
        {{"divider", "1000", ".5", "--series", "E24", "--tol", "5x"}, "--tol '5x'"},
    };
    for (const auto& [args, named] : table) {
        Harness h;
        const CliRun run = runCli(h, args);
        // A refusal is status 2. Together with the empty output below, this shows that the
        // arguments are rejected before a line is printed, so a script never receives half an
        // answer.
        EXPECT_EQ(run.status, 2) << named;
        EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << named;
    }
}

}  // namespace
}  // namespace ohm::test
