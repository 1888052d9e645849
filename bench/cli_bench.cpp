// The table command over 5001 points of the 499-token formula (X from 0 to 5
// step .001), printing its listing or its CSV into memory, against the
// screen's F2 over the same points on the in-memory console (the solver
// benchmark's tabulation).
#include <benchmark/benchmark.h>

#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>

#include "cli/cli.h"
#include "solver/formula_text.h"
#include "support/memory_platform.h"

namespace {

// 250 operands joined by 249 operators, as the solver benchmark builds it.
std::string bigFormulaText() {
    const char* ops[] = {"+", "*", "-", "/"};
    const char* digits[] = {"3", "2", "5", "4", "7", "6", "9", "8"};
    std::string text = "X";
    for (int i = 0; i < 249; ++i) {
        text += ops[i % 4];
        text += i % 5 == 2 && i % 4 != 3 ? "X" : digits[i % 8];
    }
    return text;
}

void BM_CliTable5001Points(benchmark::State& state) {
    const std::string formula = bigFormulaText();
    if (ohm::readFormulaText(formula).formula.tokenCount != 499) state.SkipWithError("not 499 tokens");
    ohm::test::NoFiles files;
    ohm::test::StillClock clock;
    std::vector<std::string> args = {"table", formula, "--x", "0:5:.001"};
    if (state.range(0) == 1) args.push_back("--csv");
    for (auto _ : state) {
        std::ostringstream out, err;
        std::istringstream in;
        const ohm::FilesInFolder folders = [](const std::string&) -> std::unique_ptr<ohm::Files> {
            return std::make_unique<ohm::test::NoFiles>();
        };
        if (ohm::runCommandLine(args, {files, folders, clock, in, out, err}) != 0) state.SkipWithError(err.str().c_str());
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_CliTable5001Points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);


// A million points of a short formula, X from 0 to 999999, as CSV to a file
// that keeps nothing: the program itself in a child process against awk
// computing and printing the same formula, both started the same way.
int runToNull(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_TableMillionPoints(benchmark::State& state) {
    const std::vector<std::string> command = {OHMWISE_BINARY, "table", "X*2+1", "--x", "0:999999:1", "--csv"};
    for (auto _ : state)
        if (runToNull(command) != 0) state.SkipWithError("ohmwise table failed");
}
BENCHMARK(BM_TableMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AwkMillionPoints(benchmark::State& state) {
    const std::vector<std::string> command = {
        "awk", "BEGIN { print \"x,result\"; for (x = 0; x <= 999999; x++) print x \",\" x * 2 + 1 }"};
    for (auto _ : state)
        if (runToNull(command) != 0) state.SkipWithError("awk failed");
}
BENCHMARK(BM_AwkMillionPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
