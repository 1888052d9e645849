#pragma once
// Running a command line against a harness's directory, and reading back
// what the same tool showed on the harness's screen.
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/harness.h"

namespace ohm::test {

struct CliRun {
    int status = -1;
    std::vector<std::string> lines;  // standard output, line by line
    std::string out, err;
};

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// `ohmwise ARGS...` with the harness's temporary directory as the current one.
inline CliRun runCli(Harness& h, const std::vector<std::string>& args) {
    std::ostringstream out, err;
    CliRun run;
    run.status = runCommandLine(args, h.disk, h.clock, out, err);
    run.out = out.str();
    run.err = err.str();
    run.lines = splitLines(run.out);
    return run;
}

// Row r from column `first` on, trailing blanks removed (UTF-8).
inline std::string rowFrom(const Harness& h, int r, int first) {
    std::string line = h.text(r, first, 80);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The non-empty rows from..to, each from column `first`.
inline std::vector<std::string> rowsShown(const Harness& h, int from, int to, int first) {
    std::vector<std::string> shown;
    for (int r = from; r <= to; ++r)
        if (std::string line = rowFrom(h, r, first); !line.empty()) shown.push_back(line);
    return shown;
}

// Presses Enter `count` times, running `record` each time the tool waits
// for a key before it.
inline void recordAtWaits(Harness& h, int count, const std::function<void()>& record) {
    for (int i = 0; i < count; ++i) h.whenWaiting(record).press(keys::ENTER);
}

// The usage line that must follow a bad argument.
inline bool endsWithUsage(const CliRun& run, const std::string& command) {
    return run.err.find("\nUsage: ohmwise " + command) != std::string::npos;
}

}  // namespace ohm::test
