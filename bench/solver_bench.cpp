// The formula solver's tabulation (F2 over 0..10 step .001, 5001 points, on a
// 499-token formula) on the in-memory console, against its floor: the same
// 5001 evaluations called one after another. The difference is what the
// tabulation adds per point: the progress text, the key poll, the store.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/platform.h"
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
        app.solverErrorTrap.setErrorFlag(&records.errorFlag);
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
    for (auto _ : state) {
        double x = 0, last = 0;
        for (int i = 0; i < 5001; ++i, x += .001)
            last = ohm::evaluateFormula(rig.app, rig.records.formula, rig.records.switches, x, 0).result;
        benchmark::DoNotOptimize(last);
    }
    state.counters["per_point"] =
        benchmark::Counter(5001.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_Evaluate5001PointsAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
