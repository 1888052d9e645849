// Arbitrary bytes as a formula file: loaded by F7 as the solver does it, the
// loaded formula checked, and drawn a few times as the key loop draws it.
//
// Checked: the reader never keeps more tokens than the table holds (and
// keeps exactly that many when it says the file was too long); after loading,
// the cursor is after the last token and every entry from the token count on
// is empty; the check leaves the formula as it was; every drawing leaves the
// message line alone and the formula within its table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/fault.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "solver/solver.h"
#include "solver/solver_commands.h"
#include "support/memory_platform.h"

namespace {

using ohm::Text;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "formula file: %s\n", what);
    std::abort();
}

// The name typed for F7, then a blank for every later wait.
class TypingKeyboard : public ohm::Keyboard {
public:
    Text readKey() override {
        if (keys_.empty()) return " ";
        Text k = keys_.front();
        keys_.pop_front();
        return k;
    }
    void idle() override {}

private:
    std::deque<Text> keys_{"F", "\r"};
};

// Holds the one file F7 asks for.
class OneFile : public ohm::Files {
public:
    explicit OneFile(std::string content) : content_(std::move(content)) {}
    std::string readRecord(const Text&, int, long) override { throw ohm::Fault{ohm::ERR_FILE_NOT_FOUND}; }
    void writeRecord(const Text&, int, long, const std::string&) override {}
    void writeText(const Text&, const std::string&) override {}
    std::string readText(const Text& name, std::size_t mostBytes) override {
        if (name != "F.FRM") fail("read a file other than the one named");
        return content_.substr(0, mostBytes);
    }
    std::int64_t fileLength(const Text&) override { return static_cast<std::int64_t>(content_.size()); }
    void remove(const Text&) override {}
    ohm::Listing list(const Text&) override { return {}; }

private:
    std::string content_;
};

bool endEntriesEmpty(const ohm::Formula& f) {
    for (std::size_t i = static_cast<std::size_t>(f.tokenCount); i < f.tokens.size(); ++i)
        if (!f.tokens[i].empty()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);

    const ohm::FormulaFileContent read = ohm::readFormulaFileText(content);
    constexpr std::size_t MOST = ohm::MAX_TOKEN_ENTRIES - 1;
    if (read.tokens.size() > MOST) fail("more tokens than the table holds");
    if (read.tooLong && read.tokens.size() != MOST) fail("a file too long must fill the table");

    ohm::test::MemoryDevices devices;
    TypingKeyboard keyboard;
    OneFile files(content);
    ohm::Platform platform(devices.with(keyboard, files));
    ohm::Console& console = devices.console;
    ohm::App app(platform);
    app.settings.PI = 3.141592653589793;
    app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
    ohm::SolverRecords records;

    ohm::loadFormulaFile(app, records);
    ohm::Formula& f = records.formula;
    if (static_cast<std::size_t>(f.tokenCount) != read.tokens.size()) fail("F7 did not load what the reader read");
    if (f.cursor != f.tokenCount) fail("the cursor is not after the last token");
    if (!endEntriesEmpty(f)) fail("an entry after the formula is not empty");
    if (records.formulaDescription != read.description) fail("the description is not line 1");

    const ohm::Formula before = f;
    app.solverErrorTrap.step([&] { (void)ohm::checkFormula(f, f.cursor); });
    if (f.tokens != before.tokens || f.tokenCount != before.tokenCount) fail("the check changed the formula");

    const Text marker(80, '#');
    for (int pass = 0; pass < 4; ++pass) {
        console.locate(25, 1);
        console.write(marker);
        if (f.tokenCount < f.cursor) f.cursor = f.tokenCount;
        ohm::showFormula(app, records);
        for (int c = 1; c <= 80; ++c)
            if (console.charAt(25, c) != '#') fail("the formula was drawn on the message line");
        if (f.tokenCount < 0 || f.tokenCount > static_cast<int>(MOST)) fail("the token count left the table");
        if (!endEntriesEmpty(f)) fail("a drawing left an entry after the formula");
    }
    return 0;
}
