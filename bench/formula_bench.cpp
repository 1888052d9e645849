// Formula evaluation against its floor: the number-text conversions that an
// evaluation cannot avoid, made on the same values in the same number. Every
// value is turned into its text once and read back once; the text of X is made
// once per evaluation and read once, each typed number is read once. What the
// evaluator adds on top (copying the formula, finding tokens, the work list's
// removals, the key polls in brackets, the error-trap steps) is the difference.
//
// Two formulas: 250 operands joined by 249 operators at the top level (499
// tokens), and 100 nested brackets. Beside them: 5001 evaluations of the
// first as F2 makes them (X from 0 in steps of .001), its floor, and the plain
// evaluation that shifts the whole work list on every removal. Each floor is
// measured twice: with the texts written in place, as the evaluator writes
// them, and with doubleToText making each text.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "platform/checked_math.h"
#include "solver/evaluation_rig.h"
#include "solver/formula.h"

namespace {

using namespace ohm;

// Left operand, then (operator, operand) pairs; "X" stands for the variable.
struct Chain {
    std::vector<std::string_view> operands;  // 1 + number of operators
    std::vector<std::string_view> operators;
};

// (a + X) * 2 - 1.5 over 2, again and again: the values stay moderate.
constexpr std::string_view PAIRS[][2] = {{token::PLUS, token::X}, {token::TIMES, "2"}, {token::MINUS, "1.5"},
                                         {token::DIVIDE, "2"}};

Chain chainOf(int operations) {
    Chain c;
    c.operands.push_back(token::X);
    for (int k = 0; k < operations; ++k) {
        c.operators.push_back(PAIRS[k % 4][0]);
        c.operands.push_back(PAIRS[k % 4][1]);
    }
    return c;
}

Formula topLevelFormula(const Chain& c) {
    Formula f;
    auto add = [&](std::string_view t) { f.tokens[static_cast<std::size_t>(f.tokenCount++)] = Text(t); };
    add(c.operands[0]);
    for (std::size_t k = 0; k < c.operators.size(); ++k) {
        add(c.operators[k]);
        add(c.operands[k + 1]);
    }
    return f;
}

// ( ( ( ... ( X op a ) op b ) ... ) : each bracket holds one operation.
Formula nestedFormula(const Chain& c) {
    Formula f;
    auto add = [&](std::string_view t) { f.tokens[static_cast<std::size_t>(f.tokenCount++)] = Text(t); };
    for (std::size_t k = 0; k < c.operators.size(); ++k) add(token::OPEN_BRACKET);
    add(c.operands[0]);
    for (std::size_t k = 0; k < c.operators.size(); ++k) {
        add(c.operators[k]);
        add(c.operands[k + 1]);
        add(token::CLOSE_BRACKET);
    }
    return f;
}

double apply(std::string_view op, double a, double b) {
    if (op == token::PLUS) return checkedAdd(a, b);
    if (op == token::MINUS) return checkedSubtract(a, b);
    if (op == token::TIMES) return checkedMultiply(a, b);
    return checkedDivide(a, b);
}

// The floor of one evaluation of the chain for x.
double floorEvaluation(const Chain& c, double x) {
    char text[DOUBLE_TEXT_ROOM];
    const double xValue = textToNumber(std::string_view(text, doubleToChars(x, text)));
    auto operand = [&](std::string_view t) { return t == token::X ? xValue : textToNumber(t); };
    double a = operand(c.operands[0]);
    for (std::size_t k = 0; k < c.operators.size(); ++k) {
        const double b = operand(c.operands[k + 1]);
        const std::size_t size = doubleToChars(apply(c.operators[k], a, b), text);
        a = textToNumber(std::string_view(text, size));
    }
    return a;
}

// The same floor with the text made by doubleToText itself, which allocates
// for the longer texts; the evaluator writes the same characters in place.
double floorEvaluationWithTexts(const Chain& c, double x) {
    const double xValue = textToNumber(doubleToText(x));
    auto operand = [&](std::string_view t) { return t == token::X ? xValue : textToNumber(t); };
    double a = operand(c.operands[0]);
    for (std::size_t k = 0; k < c.operators.size(); ++k) {
        const double b = operand(c.operands[k + 1]);
        a = textToNumber(doubleToText(apply(c.operators[k], a, b)));
    }
    return a;
}

struct Subject {
    rig::Rig rig;
    EvaluationScratch scratch;
    Subject() { rig.keyboard.escPeriod = 1000; }
};

template <class Evaluate>
void evaluations(benchmark::State& state, const Formula& formula, const Chain& chain, int points,
                 Evaluate evaluate) {
    Subject s;
    {
        EvaluationSettings settings;
        const Evaluation first = evaluate(s.rig.app, s.scratch, formula, settings, 0.5);
        if (first.result != floorEvaluation(chain, 0.5) || first.faulted) {
            state.SkipWithError("the evaluation and its floor disagree");
            return;
        }
    }
    for (auto _ : state) {
        double x = 0;
        for (int p = 0; p < points; ++p) {
            EvaluationSettings settings;
            benchmark::DoNotOptimize(evaluate(s.rig.app, s.scratch, formula, settings, x));
            x += 0.001;
        }
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * points, benchmark::Counter::kIsRate);
}

template <double (*Floor)(const Chain&, double) = floorEvaluation>
void floors(benchmark::State& state, const Chain& chain, int points) {
    for (auto _ : state) {
        double x = 0;
        for (int p = 0; p < points; ++p) {
            benchmark::DoNotOptimize(Floor(chain, x));
            x += 0.001;
        }
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * points, benchmark::Counter::kIsRate);
}

Evaluation evaluate(App& app, EvaluationScratch& scratch, const Formula& f, EvaluationSettings& s, double x) {
    return rig::evaluate(app, scratch, f, s, x, 0);
}
Evaluation evaluatePlainly(App& app, EvaluationScratch& scratch, const Formula& f, EvaluationSettings& s, double x) {
    return rig::modelEvaluation(app, scratch, f, s, x, 0);
}

const Chain TOP = chainOf(249);
const Chain NESTED = chainOf(100);
const Formula TOP_FORMULA = topLevelFormula(TOP);
const Formula NESTED_FORMULA = nestedFormula(NESTED);

void BM_Evaluate_TopLevel499(benchmark::State& state) { evaluations(state, TOP_FORMULA, TOP, 1, evaluate); }
void BM_Floor_TopLevel499(benchmark::State& state) { floors(state, TOP, 1); }
void BM_Evaluate_Nested100(benchmark::State& state) { evaluations(state, NESTED_FORMULA, NESTED, 1, evaluate); }
void BM_Floor_Nested100(benchmark::State& state) { floors(state, NESTED, 1); }
void BM_FloorWithTexts_TopLevel499(benchmark::State& state) { floors<floorEvaluationWithTexts>(state, TOP, 1); }
void BM_FloorWithTexts_Nested100(benchmark::State& state) { floors<floorEvaluationWithTexts>(state, NESTED, 1); }
void BM_Evaluate_TopLevel499_5001Points(benchmark::State& state) {
    evaluations(state, TOP_FORMULA, TOP, 5001, evaluate);
}
void BM_Floor_TopLevel499_5001Points(benchmark::State& state) { floors(state, TOP, 5001); }
void BM_ShiftingWorkList_TopLevel499(benchmark::State& state) {
    evaluations(state, TOP_FORMULA, TOP, 1, evaluatePlainly);
}

BENCHMARK(BM_Evaluate_TopLevel499);
BENCHMARK(BM_Floor_TopLevel499);
BENCHMARK(BM_Evaluate_Nested100);
BENCHMARK(BM_Floor_Nested100);
BENCHMARK(BM_FloorWithTexts_TopLevel499);
BENCHMARK(BM_FloorWithTexts_Nested100);
BENCHMARK(BM_Evaluate_TopLevel499_5001Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_TopLevel499_5001Points)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftingWorkList_TopLevel499);

}  // namespace
