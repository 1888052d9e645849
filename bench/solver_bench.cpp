// The formula solver's tabulation (F2 over 0..10 step .001, 5001 points, on a
// 499-token formula) on the in-memory console, against its floor: the same
// 5001 evaluations called one after another. The difference is what the
// tabulation adds per point: the progress text, the key poll, the store.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices.h"
#include "platform/platform.h"
#include "platform/terminal/terminal_front_end.h"
#include "shell/app.h"
#include "solver/solver.h"
#include "solver/solver_commands.h"
#include "support/memory_platform.h"

namespace {

using ohm::Text;

struct SessionEnded {};

// Keys for the prompts: a key arrives only when the program waits for one,
// so the polls between two points find none.
class PromptKeyboard : public ohm::Keyboard {
public:
    explicit PromptKeyboard(std::vector<Text> keys) : keys_(std::move(keys)) {}
    Text readKey() override {
        if (!waiting_) return {};
        waiting_ = false;
        if (next_ == keys_.size()) throw SessionEnded{};
        return keys_[next_++];
    }
    void idle() override { waiting_ = true; }

private:
    std::vector<Text> keys_;
    std::size_t next_ = 0;
    bool waiting_ = false;
};

// 250 operands joined by 249 operators at the top level: X and digits with
// + * - / in turn (never a division by X).
ohm::Formula bigFormula() {
    const char* ops[] = {"+", "*", "-", "/"};
    const char* digits[] = {"3", "2", "5", "4", "7", "6", "9", "8"};
    ohm::Formula f;
    f.tokens[0] = "X";
    f.tokenCount = 1;
    for (int i = 0; i < 249; ++i) {
        f.tokens[static_cast<std::size_t>(f.tokenCount++)] = ops[i % 4];
        f.tokens[static_cast<std::size_t>(f.tokenCount++)] = i % 5 == 2 && i % 4 != 3 ? "X" : digits[i % 8];
    }
    f.cursor = f.tokenCount;
    return f;
}

// Argument 0: the 499-token formula; 1: the formula "X" alone, where the
// tabulation's own work per point stands out.
ohm::Formula formulaFor(std::int64_t which) {
    if (which == 0) return bigFormula();
    ohm::Formula f;
    f.tokens[0] = "X";
    f.tokenCount = 1;
    f.cursor = 1;
    return f;
}

struct Rig {
    Rig(std::vector<Text> keys, std::int64_t formula) : keyboard(std::move(keys)) {
        app.settings.PI = 3.141592653589793;
        app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
        records.formula = formulaFor(formula);
    }
    ohm::test::MemoryDevices devices;
    PromptKeyboard keyboard;
    ohm::Platform platform{devices.with(keyboard)};
    ohm::App app{platform};
    ohm::SolverRecords records;
};

std::vector<Text> keysOf(const std::string& typed) {
    std::vector<Text> keys;
    for (char c : typed) keys.emplace_back(1, c);
    return keys;
}

void BM_Tabulate5001Points(benchmark::State& state) {
    Rig rig({}, state.range(0));
    for (auto _ : state) {
        rig.keyboard = PromptKeyboard(keysOf("0\r10\r.001\rk"));
        ohm::tabulate(rig.app, rig.records);
        if (rig.records.resultsTable.resultCount != 5001) {
            state.SkipWithError("the tabulation did not store 5001 results");
            return;
        }
        benchmark::DoNotOptimize(rig.records.resultsTable.results[5000]);
    }
    state.counters["per_point"] =
        benchmark::Counter(5001.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tabulate5001Points)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: the same 5001 evaluations, nothing around them.
void BM_Evaluate5001PointsAlone(benchmark::State& state) {
    Rig rig({}, state.range(0));
    const ohm::EvaluationDevices devices = ohm::solverDevices(rig.app);
    const ohm::FormulaConstants constants = ohm::solverConstants(rig.app);
    for (auto _ : state) {
        double x = 0, last = 0;
        for (int i = 0; i < 5001; ++i, x += .001)
            last = ohm::evaluateFormula(devices, constants, rig.records.formula, rig.records.switches,
                                        rig.records.scratch, x, 0)
                       .result;
        benchmark::DoNotOptimize(last);
    }
    state.counters["per_point"] =
        benchmark::Counter(5001.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_Evaluate5001PointsAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The same tabulation over a formula of 100 nested brackets, whose evaluation
// polls for Esc once per bracket: on the in-memory console, and on a real
// terminal (a pseudo-terminal whose other side only drains what is shown),
// where each poll goes through the terminal front end. The counter "reads"
// is the number of read() calls made on the terminal during one tabulation.
namespace terminal_run {

std::atomic<long> g_terminalReads{0};
std::atomic<int> g_countedFd{-1};

}  // namespace terminal_run

// Every read() of the program goes through here (the front end's own among
// them), so the benchmark can count those made on the terminal.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    if (fd == terminal_run::g_countedFd.load(std::memory_order_relaxed))
        terminal_run::g_terminalReads.fetch_add(1, std::memory_order_relaxed);
    return ::syscall(SYS_read, fd, buffer, count);
}

namespace {

// ( ( ... ( X + 2 ) * 2 ) - 1.5 ) / 2 ... : one operation per bracket.
ohm::Formula nestedFormula() {
    const char* pairs[][2] = {{"+", "X"}, {"*", "2"}, {"-", "1.5"}, {"/", "2"}};
    ohm::Formula f;
    auto add = [&](const char* t) { f.tokens[static_cast<std::size_t>(f.tokenCount++)] = t; };
    for (int k = 0; k < 100; ++k) add("(");
    add("X");
    for (int k = 0; k < 100; ++k) {
        add(pairs[k % 4][0]);
        add(pairs[k % 4][1]);
        add(")");
    }
    f.cursor = f.tokenCount;
    return f;
}

// The prompts' keys come from the script when the program waits for a key;
// the polls in between are the terminal's.
class TerminalPromptKeyboard : public ohm::Keyboard {
public:
    TerminalPromptKeyboard(ohm::TerminalFrontEnd& terminal, std::vector<Text> keys)
        : terminal_(terminal), script_(std::move(keys)) {}
    Text readKey() override {
        if (!waiting_) return terminal_.readKey();
        waiting_ = false;
        return script_.readKey();
    }
    void idle() override {
        waiting_ = true;
        script_.idle();
    }
    void restart(std::vector<Text> keys) {
        script_ = PromptKeyboard(std::move(keys));
        waiting_ = false;
    }

private:
    ohm::TerminalFrontEnd& terminal_;
    PromptKeyboard script_;
    bool waiting_ = false;
};

void BM_TabulateNested100_InMemory(benchmark::State& state) {
    Rig rig({}, 0);
    rig.records.formula = nestedFormula();
    for (auto _ : state) {
        rig.keyboard = PromptKeyboard(keysOf("0\r10\r.001\rk"));
        ohm::tabulate(rig.app, rig.records);
        if (rig.records.resultsTable.resultCount != 5001) {
            state.SkipWithError("the tabulation did not store 5001 results");
            return;
        }
    }
}
BENCHMARK(BM_TabulateNested100_InMemory)->Unit(benchmark::kMillisecond);

void BM_TabulateNested100_Terminal(benchmark::State& state) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::setenv("TERM", "xterm-256color", 0);
    std::atomic<bool> done{false};
    std::thread drain([&] {
        char buffer[65536];
        while (!done) {
            pollfd pfd{master, POLLIN, 0};
            if (::poll(&pfd, 1, 20) > 0 && ::syscall(SYS_read, master, buffer, sizeof buffer) <= 0) break;
        }
    });
    {
        ohm::test::MemoryDevices devices;
        ohm::Console console;
        ohm::TerminalFrontEnd terminal(console, slave, slave);
        TerminalPromptKeyboard keyboard(terminal, {});
        ohm::Devices wired = devices.with(keyboard);
        ohm::Platform platform{ohm::Devices{.console = console, .keyboard = keyboard, .sound = wired.sound,
                                            .clock = wired.clock, .files = wired.files, .printer = wired.printer,
                                            .system = wired.system, .display = wired.display,
                                            .clipboard = wired.clipboard}};
        ohm::App app{platform};
        app.settings.PI = 3.141592653589793;
        app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
        ohm::SolverRecords records;
        records.formula = nestedFormula();
        terminal_run::g_countedFd = slave;
        long reads = 0;
        for (auto _ : state) {
            keyboard.restart(keysOf("0\r10\r.001\rk"));
            terminal_run::g_terminalReads = 0;
            ohm::tabulate(app, records);
            reads = terminal_run::g_terminalReads;
            if (records.resultsTable.resultCount != 5001) {
                state.SkipWithError("the tabulation did not store 5001 results");
                break;
            }
        }
        terminal_run::g_countedFd = -1;
        state.counters["reads"] = static_cast<double>(reads);
    }
    done = true;
    drain.join();
    ::close(slave);
    ::close(master);
}
BENCHMARK(BM_TabulateNested100_Terminal)->Unit(benchmark::kMillisecond);

}  // namespace
