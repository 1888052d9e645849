// The scientific calculator's key loop on the in-memory console: the cost of
// handling one key and repainting the register row, the memories and the
// hint (what happens between two key presses), against a plain repaint of
// the same rows (calculator rows 16-25 written as ten whole-row texts).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/screen.h"
#include "support/memory_platform.h"

namespace {

using ohm::Text;

struct SessionEnded {};

// Keys from a list, over and over, until `limit` keys were read.
class LoopingKeyboard : public ohm::Keyboard {
public:
    LoopingKeyboard(const std::vector<Text>& keys, long limit) : keys_(keys), limit_(limit) {}
    Text readKey() override {
        if (read_ == limit_) throw SessionEnded{};
        return keys_[static_cast<std::size_t>(read_++) % keys_.size()];
    }
    void idle() override {}
    long read() const { return read_; }

private:
    const std::vector<Text>& keys_;
    long limit_;
    long read_ = 0;
};

// A working session that never leaves the calculator: entry, operators in
// both precedence levels, parentheses, functions, memories, scrolling and Esc
// on a non-zero X.
std::vector<Text> sessionKeys() {
    using namespace ohm::keys;
    std::vector<Text> keys;
    for (const char* typed : {"12.5+3*4=", "S", "[2/7]=", "Q"}) {
        for (const char* p = typed; *p != 0; ++p) keys.emplace_back(1, *p);
    }
    for (const Text& k : {ESC, Text("7"), Text("!"), BACKSPACE, Text("2"), Text("Y"), Text("3"), Text("="), DOWN,
                          UP, Text("X"), Text("X"), F(1), shiftF(1), F(6), Text("1"), Text("D"), Text("3"),
                          SPACE, Text("+"), Text("4"), F(8), Text("="), ESC})
        keys.push_back(k);
    return keys;
}

constexpr long KEYS_PER_SESSION = 4000;

void BM_CalculatorKeyAndRepaint(benchmark::State& state) {
    const std::vector<Text> keys = sessionKeys();
    ohm::test::MemoryDevices devices;
    long handled = 0;
    for (auto _ : state) {
        LoopingKeyboard keyboard(keys, KEYS_PER_SESSION);
        ohm::Platform platform(devices.with(keyboard));
        ohm::App app(platform);
        app.settings.PI = 3.141592653589793;
        app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
        ohm::CalculatorRecords records;
        ohm::drawMainFrame(app);
        try {
            ohm::runScientificCalculator(app, records);
        } catch (const SessionEnded&) {
        }
        if (keyboard.read() != KEYS_PER_SESSION) {
            state.SkipWithError("the calculator was left before the session's end");
            return;
        }
        handled += keyboard.read();
        benchmark::DoNotOptimize(devices.console.charAt(17, 79));
    }
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(handled),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculatorKeyAndRepaint)->Unit(benchmark::kMillisecond);

// The floor: the calculator's ten rows written as whole-row texts once per key.
void BM_PlainRepaintOfTheSameRows(benchmark::State& state) {
    ohm::Console console;
    std::vector<Text> rows;
    const Text start = ohm::cp437("║ 12.5 ╡Kilo ╞ │ * │ ═══ ");
    for (int r = 16; r <= 25; ++r) rows.push_back(start + Text(80 - start.size(), static_cast<char>('0' + r % 10)));
    long handled = 0;
    for (auto _ : state) {
        for (long k = 0; k < KEYS_PER_SESSION; ++k) {
            for (int r = 16; r <= 25; ++r) {
                console.locate(r, 1);
                console.write(rows[static_cast<std::size_t>(r - 16)]);
            }
        }
        handled += KEYS_PER_SESSION;
        benchmark::DoNotOptimize(console.charAt(17, 79));
    }
    state.counters["per_key"] = benchmark::Counter(static_cast<double>(handled),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainRepaintOfTheSameRows)->Unit(benchmark::kMillisecond);

}  // namespace
