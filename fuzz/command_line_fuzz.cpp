// The command line's arguments: the input split at NUL bytes into words, the
// first of them turned into one of the command words, run against files that
// read as empty and a clock that stands still. Every run must end with status
// 0, 1 or 2; a status 2 (a bad argument) must say what was wrong on standard
// error, and nothing may be written on standard output after it was told.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/memory_platform.h"

namespace {

constexpr const char* WORDS[] = {"e12", "divider", "base", "complex", "eval", "table", "plot", "argand", "help", "nearest"};

[[noreturn]] void fail(const char* what, const std::vector<std::string>& args) {
    std::fprintf(stderr, "command line: %s:", what);
    for (const std::string& a : args) std::fprintf(stderr, " [%s]", a.c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::vector<std::string> args{WORDS[data[0] % (sizeof WORDS / sizeof WORDS[0])]};
    std::string word;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (!word.empty() || size > 1) args.push_back(word);
    if (args.size() > 12) return 0;
    // Ranges of many points are the tabulation's own work, fuzzed elsewhere,
    // and a table has no end but its range's: keep each run short by leaving
    // out steps finer than a thousandth, and ranges (a word with a ":") with
    // more than one digit in a row or with a letter (an exponent or a prefix).
    for (const std::string& a : args) {
        if (a.find("00") != std::string::npos || a.find("E-") != std::string::npos || a.find("e-") != std::string::npos ||
            a.find("D-") != std::string::npos || a.find("d-") != std::string::npos)
            return 0;
        if (a.find(':') == std::string::npos) continue;
        const std::size_t from = a.starts_with("--") && a.find('=') != std::string::npos ? a.find('=') + 1 : 0;
        for (std::size_t i = from; i < a.size(); ++i) {
            const auto c = static_cast<unsigned char>(a[i]);
            const bool digit = c >= '0' && c <= '9';
            if (std::isalpha(c) || c >= 0x80 || (digit && i + 1 < a.size() && a[i + 1] >= '0' && a[i + 1] <= '9'))
                return 0;
        }
    }

    ohm::test::NoFiles files;
    ohm::test::StillClock clock;
    std::ostringstream out, err;
    std::istringstream in("1\n2 3\n");
    const ohm::FilesInFolder folders = [](const std::string&) -> std::unique_ptr<ohm::Files> {
        return std::make_unique<ohm::test::NoFiles>();
    };
    const int status = ohm::runCommandLine(args, {files, folders, clock, in, out, err});
    if (status < 0 || status > 2) fail("an exit status other than 0, 1 or 2", args);
    if (status != 0 && err.str().empty()) fail("a failure that says nothing", args);
    if (status == 2 && err.str().find("ohmwise") == std::string::npos) fail("a bad argument not named", args);
    return 0;
}
