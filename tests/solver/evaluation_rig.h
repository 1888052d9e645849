#pragma once
// An application for driving formula evaluations on the in-memory devices
// (tests, the fuzzer and the benchmark; header-only, as the fuzzer links no
// test support): a keyboard that presses Esc every `escPeriod` reads, files
// that fail, a printer that keeps everything it was given, and a
// plain work-list evaluator that shifts its array on every removal, as a
// model to compare the real evaluator with (Esc that answers an error report
// during a bracket's reduction breaks out of it, as in the real one).
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/number_text.h"
#include "platform/checked_math.h"
#include "platform/devices.h"
#include "platform/fault.h"
#include "platform/key_names.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "solver/formula.h"
#include "solver/noting_trap.h"
#include "solver/solver_commands.h"
#include "support/memory_platform.h"

namespace ohm::rig {

class EscKeyboard : public Keyboard {
public:
    Text readKey() override {
        ++reads;
        if (++sinceEsc_ >= escPeriod) {
            sinceEsc_ = 0;
            return keys::ESC;
        }
        return between;
    }
    void idle() override {}

    int escPeriod = 1;
    Text between;  // what every other read gives: nothing, or a key that answers a report
    long reads = 0;

private:
    int sinceEsc_ = 0;
};

// Every read finds no file, every write finds the disk full.
class FailingFiles : public Files {
public:
    std::string readRecord(const Text&, int, long) override { throw Fault{ERR_FILE_NOT_FOUND}; }
    void writeRecord(const Text&, int, long, const std::string&) override { throw Fault{ERR_DISK_FULL}; }
    void writeText(const Text&, const std::string&) override { throw Fault{ERR_DISK_FULL}; }
    std::string readText(const Text&, std::size_t) override { throw Fault{ERR_FILE_NOT_FOUND}; }
    std::int64_t fileLength(const Text&) override { throw Fault{ERR_FILE_NOT_FOUND}; }
    void remove(const Text&) override { throw Fault{ERR_FILE_NOT_FOUND}; }
    Listing list(const Text&) override { return {}; }
};

// Every call fails with `failWith` once `callsBeforeFailure` calls have gone through.
class KeepingPrinter : public Printer {
public:
    void write(const Text& text) override {
        pass();
        current += text;
    }
    void writeLine(const Text& text) override {
        pass();
        current += text + "\n";
    }
    void endJob() override {
        pass();
        jobs.push_back(current);
        current.clear();
    }

    std::optional<int> failWith;
    long callsBeforeFailure = 0;
    std::string current;
    std::vector<std::string> jobs;

private:
    void pass() {
        if (failWith && callsBeforeFailure-- <= 0) throw Fault{*failWith};
    }
};

struct Rig {
    Rig() {
        app.settings.PI = 3.141592653589793;
        app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
        platform.random.seed(1);
    }

    test::MemoryDevices devices;
    EscKeyboard keyboard;
    FailingFiles files;
    KeepingPrinter printer;
    Platform platform{devices.with(keyboard, files, printer)};
    App app{platform};
};

// The evaluation as the solver runs it on `app`, in `scratch`.
inline Evaluation evaluate(App& app, EvaluationScratch& scratch, const Formula& formula, EvaluationSettings& settings,
                           double x, double y) {
    return evaluateFormula(solverDevices(app), solverConstants(app), formula, settings, scratch, x, y);
}

// A formula of these tokens, the cursor after the last one.
inline Formula formulaOf(const std::vector<std::string_view>& tokens) {
    Formula f;
    for (std::string_view t : tokens) f.tokens[static_cast<std::size_t>(f.tokenCount++)] = Text(t);
    f.cursor = f.tokenCount;
    return f;
}

// What an evaluation did, as seen from outside it.
struct Observed {
    Evaluation outcome;
    std::int16_t errorFlag, printerEcho;  // errorFlag: 1 when a step failed
    std::string printed;  // every job handed over, each ended by "|", then what is still in the printer
    long reads;
    int beeps;
};

// `evaluate` (the real evaluation or the model) of `f` at X = `x`, Y = `y` on a
// fresh rig, in `scratch` (which may hold what earlier evaluations left), its
// keyboard pressing Esc every `escPeriod` reads and, when `printerCalls` is
// not negative, its printer running out of paper after that many calls.
template <class Evaluate>
Observed observe(const Formula& f, EvaluationSettings settings, int escPeriod, long printerCalls, double x,
                 double y, EvaluationScratch& scratch, Evaluate evaluate) {
    Rig r;
    r.keyboard.escPeriod = escPeriod;
    if (printerCalls >= 0) {
        r.printer.failWith = ERR_OUT_OF_PAPER;
        r.printer.callsBeforeFailure = printerCalls;
    }
    const Evaluation outcome = evaluate(r.app, scratch, f, settings, x, y);
    std::string printed;
    for (const std::string& job : r.printer.jobs) printed += job + "|";
    return {outcome, static_cast<std::int16_t>(outcome.faulted ? 1 : 0), settings.printerEcho, printed + r.printer.current, r.keyboard.reads,
            r.devices.sound.beeps};
}

// The evaluation done the plain way: one array of texts, every removal shifts
// the entries after it, every number read from its text when it is used. It
// keeps nothing between evaluations: the scratch is not used.
// Whether the last model evaluation that reached its end left entries
// after the first one that are not empty: the reduction stopped short.
inline bool modelLeftOver = false;

inline Evaluation modelEvaluation(App& app, EvaluationScratch&, const Formula& formula, EvaluationSettings& settings,
                                  double x, double y) {
    NotingTrap trap(app.solverErrorTrap);
    modelLeftOver = false;
    const bool echoOn = settings.printerEcho == 1;
    const bool radians = settings.solverAngleMode == 'R';
    const double d2r = app.settings.DEGREES_TO_RADIANS;

    constexpr int SIZE = MAX_TOKEN_ENTRIES + 8;
    std::array<Text, SIZE> w{};
    Text none;
    auto entry = [&](int p) -> Text& {
        if (p < 0 || p >= SIZE) {
            none.clear();
            return none;
        }
        return w[static_cast<std::size_t>(p)];
    };
    int n = std::clamp<int>(formula.tokenCount, 0, MAX_TOKEN_ENTRIES - 1);
    for (int k = 0; k <= n; ++k) entry(k) = formula.tokens[static_cast<std::size_t>(k)];

    // A function that failed keeps its token, which reads as a number from
    // then on: it is spent and never applied again.
    std::array<bool, SIZE> spent{};
    auto isSpent = [&](int p) { return p >= 0 && p < SIZE && spent[static_cast<std::size_t>(p)]; };
    auto setSpent = [&](int p, bool v) {
        if (p >= 0 && p < SIZE) spent[static_cast<std::size_t>(p)] = v;
    };

    bool escAnswered = false;  // an error report in this round was answered with Esc
    auto removeEntry = [&](int p) {
        for (int j = p; j <= n; ++j) {
            entry(j) = Text(entry(j + 1));
            setSpent(j, isSpent(j + 1));
        }
        --n;
    };
    auto echo = [&] {
        if (!echoOn) return true;
        Text line;
        for (int k = 0; k <= n; ++k) line += entry(k);
        return trap.step([&] {
            app.platform.printer.writeLine("");
            app.platform.printer.write(line);
        });
    };
    auto applyFunction = [&](int q) {
        const Text f = entry(q);
        static const std::array<std::string_view, 10> FUNCTIONS = {
            token::SIN, token::COS, token::TAN, token::ARCTAN, token::SQUARE_ROOT,
            token::E_POWER, token::TEN_POWER, token::LOG, token::LOGE, token::ABS};
        if (isSpent(q) || std::find(FUNCTIONS.begin(), FUNCTIONS.end(), f) == FUNCTIONS.end()) return true;
        Text value;
        if (trap.step([&] {
                const double v = textToNumber(entry(q + 1));
                double r = 0;
                if (f == token::SIN) r = radians ? checkedSin(v) : checkedSinDegrees(v, d2r);
                else if (f == token::COS) r = radians ? checkedCos(v) : checkedCosDegrees(v, d2r);
                else if (f == token::TAN) r = radians ? checkedTan(v) : checkedTanDegrees(v, d2r);
                else if (f == token::ARCTAN) r = radians ? checkedAtan(v) : checkedDivide(checkedAtan(v), d2r);
                else if (f == token::SQUARE_ROOT) r = checkedSqrt(v);
                else if (f == token::E_POWER) r = checkedExp(v);
                else if (f == token::TEN_POWER) r = checkedPower(10, v);
                else if (f == token::LOG) r = checkedDivide(checkedLog(v), checkedLog(10));
                else if (f == token::LOGE) r = checkedLog(v);
                else r = checkedAbs(v);
                value = doubleToText(r);
            }))
            entry(q) = value;
        else {
            setSpent(q, true);
            if (trap.lastAnswer() == keys::ESC) escAnswered = true;
        }
        removeEntry(q + 1);
        return echo();
    };
    auto reduceOnce = [&](int i) {
        if (!applyFunction(i + 1) || !applyFunction(i + 3)) return false;
        const Text op = entry(i + 2);
        if (op != token::TIMES && op != token::DIVIDE && op != token::PLUS && op != token::MINUS &&
            op != token::PARALLEL && op != token::POWER)
            return true;
        Text value;
        if (trap.step([&] {
                const double a = textToNumber(entry(i + 1));
                const double b = textToNumber(entry(i + 3));
                double r = 0;
                if (op == token::TIMES) r = checkedMultiply(a, b);
                else if (op == token::DIVIDE) r = checkedDivide(a, b);
                else if (op == token::PLUS) r = checkedAdd(a, b);
                else if (op == token::MINUS) r = checkedSubtract(a, b);
                else if (op == token::PARALLEL) r = checkedDivide(checkedMultiply(a, b), checkedAdd(a, b));
                else r = checkedPower(a, b);
                value = doubleToText(r);
            })) {
            entry(i + 1) = value;
            setSpent(i + 1, false);
        } else if (trap.lastAnswer() == keys::ESC) {
            escAnswered = true;
        }
        removeEntry(i + 2);
        removeEntry(i + 2);
        return echo();
    };

    Evaluation outcome;
    auto run = [&] {
        if (!echo()) return false;
        Text xText, yText, piText;
        trap.step([&] { xText = doubleToText(x); });
        trap.step([&] { yText = doubleToText(y); });
        trap.step([&] { piText = doubleToText(app.settings.PI); });
        for (int i = 0; i <= n; ++i) {
            Text& e = entry(i);
            if (e == token::X && !xText.empty()) e = xText;
            else if (e == token::Y && !yText.empty()) e = yText;
            else if (e == token::PI && !piText.empty()) e = piText;
            else if (e == token::RANDOM) {
                Text r;
                if (trap.step([&] { r = singleToText(app.platform.random.next()); })) e = r;
            }
        }
        if (!echo()) return false;
        for (int i = n; i >= 0; --i) {
            if (entry(i) != token::OPEN_BRACKET) continue;
            Text key;
            bool closed = false;
            do {
                escAnswered = false;
                if (!reduceOnce(i)) return false;
                key = app.platform.inkey();
                closed = entry(i + 2) == token::CLOSE_BRACKET;
            } while (!closed && key != keys::ESC && !escAnswered);
            if (key == keys::ESC || (!closed && escAnswered)) outcome.cancelled = true;
            removeEntry(i);
            removeEntry(i + 1);
        }
        const int m = n;
        for (int r = 0; r <= m; ++r)
            if (!reduceOnce(-1)) return false;
        modelLeftOver = false;
        for (int k = 1; k <= n; ++k) modelLeftOver = modelLeftOver || !entry(k).empty();
        double result = 0;
        trap.step([&] { result = textToNumber(entry(0)); });
        outcome.result = result;
        if (!echo()) return false;
        if (echoOn && !trap.step([&] { app.platform.printer.endJob(); })) return false;
        return true;
    };
    const bool ran = run();
    outcome.faulted = trap.failed();
    if (!ran) {
        outcome.printerFailed = true;
        return outcome;
    }
    settings.printerEcho = 0;
    return outcome;
}

}  // namespace ohm::rig
