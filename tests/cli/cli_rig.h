#pragma once
// Running a command line against a harness's directory, and reading back
// what the same tool showed on the harness's screen.
#include <algorithm>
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

// `ohmwise ARGS...` with the harness's temporary directory as the current
// one (a folder named is inside it unless it starts with "/"), reading
// `input` as its standard input.
inline CliRun runCli(Harness& h, const std::vector<std::string>& args, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    const FilesInFolder folders = [&h](const std::string& folder) -> std::unique_ptr<Files> {
        return std::make_unique<DiskFiles>(folder.starts_with("/") ? folder : h.disk.directory() + "/" + folder);
    };
    CliRun run;
    run.status = runCommandLine(args, {h.disk, folders, h.clock, in, out, err});
    run.out = out.str();
    run.err = err.str();
    run.lines = splitLines(run.out);
    return run;
}

// A number text the program writes, as the command line writes it: without
// the blank sign position, with a 0 before a leading point and E for D.
inline std::string machineForm(std::string text) {
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    std::replace(text.begin(), text.end(), 'D', 'E');
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    if (sign < text.size() && text[sign] == '.') text.insert(sign, "0");
    return text;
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
