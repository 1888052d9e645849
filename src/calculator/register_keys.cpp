// The keys that do not compute: number entry, the SI prefix keys, the
// constant memories, the mode switches, the result memory and Esc.
#include <cmath>

#include "calculator/calculator_parts.h"
#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/checked_math.h"
#include "shell/key_table.h"
#include "shell/screen.h"

namespace ohm {

namespace {

double valueOf(const Text& t) { return textToNumber(t); }

// Sets `target` to the text of `value()`; a failure leaves it as it was.
template <class Steps, class Value>
void setText(Steps& c, Text& target, Value value) {
    // The new text is complete before target is assigned, so value() may read target itself, as
    // switchEngineeringMode does. Steps is a template parameter because siPrefix passes a
    // CalculatorCore and the memory keys a Calculator; both offer step().
    c.step([&] {
        Text t = doubleToText(value());
        target = std::move(t);
    });
}

// Memories are numbered from 1, so memory 1 is entry 0. The number must be at least 1: 0 would
// wrap to a huge index.
std::size_t memoryIndex(int memory) { return static_cast<std::size_t>(memory - 1); }

// The registers a recalled result can go to.
using RegisterOf = Text& (*)(CalculatorState&);
Text& xRegister(CalculatorState& s) { return s.xText; }
Text& yRegister(CalculatorState& s) { return s.yText; }
// The rows hold functions, not references, because the Z register depends on the level open when
// the key arrives.
const KeyRow<RegisterOf> RECALL_TARGETS[] = {
    onLetter('X', RegisterOf{xRegister}),
    onLetter('Y', RegisterOf{yRegister}),
    onLetter('Z', RegisterOf{shownZ}),
};

}  // namespace

// ---- number entry ------------------------------------------------------------

void appendDigit(CalculatorState& s, char digit) {
    // A finished result or a lone "0" gives way to the digit, so "0" then 5 is "5", while "0."
    // keeps its zero and becomes "0.5".
    if (s.newEntry == 1) s.xText.clear();
    if (s.xText == "0") s.xText.clear();
    s.xText += digit;
    s.newEntry = 0;
}

void decimalPoint(CalculatorState& s) {
    // After a result the point starts a new text, "." with no zero before it. A second point is
    // ignored.
    if (s.newEntry == 1) s.xText.clear();
    s.newEntry = 0;
    if (s.xText.find('.') == Text::npos) s.xText += '.';
}

void startExponent(CalculatorState& s) {
    if (s.xText.find('D') == Text::npos) s.xText += 'D';
}

void changeSign(CalculatorState& s) {
    Text& x = s.xText;
    // Once X holds a "D" the key acts on the exponent and leaves the mantissa's sign alone: "2D3"
    // becomes "2D-3", and a second press gives "2D3" again.
    const auto d = x.find('D');
    if (d == Text::npos) {
        if (!x.empty() && x[0] == '-') x.erase(0, 1);
        else x.insert(0, "-");
        return;
    }
    // The exponent's sign. A "+" (as in " 1.5D+20") becomes "-": putting a
    // "-" in front of it would leave an exponent that reads as 0.
    if (d + 1 < x.size() && x[d + 1] == '-') x.erase(d + 1, 1);
    else if (d + 1 < x.size() && x[d + 1] == '+') x[d + 1] = '-';
    else x.insert(d + 1, "-");
}

// X is never left empty: deleting the "7" of "7" gives "0". Clearing newEntry lets the next digit
// extend a shortened result instead of replacing it.
void backspace(CalculatorState& s) {
    if (!s.xText.empty()) s.xText.pop_back();
    if (s.xText.empty()) s.xText = "0";
    s.newEntry = 0;
}

void siPrefix(const CalculatorCore& c, int prefixKey) {
    CalculatorState& s = c.state;
    if (s.xText.find('D') != Text::npos) return;
    setText(c, s.xText, [&] {
        const double x = valueOf(s.xText);
        // Small prefixes divide by a whole power of ten, which a double holds exactly, whereas a
        // factor such as 0.001 would already be rounded. With X at 47, key 6 gives 47000 and key 7
        // gives 0.047.
        switch (prefixKey) {
            case 5: return checkedMultiply(x, 1000000);
            case 6: return checkedMultiply(x, 1000);
            case 7: return checkedDivide(x, 1000);
            case 8: return checkedDivide(x, 1000000);
            case 9: return checkedDivide(x, 1000000000);
            default: return checkedDivide(x, 1000000000000);
        }
    });
    formatEngineering(c);
    s.newEntry = 1;
}

// ---- constant memory -----------------------------------------------------------

void storeXInMemory(Calculator& c, int memory) {
    // The memory keeps a number, not the text. If X cannot be read, the step ends before the
    // assignment and the old content stays.
    c.step([&] { c.records.constantMemory[memoryIndex(memory)] = valueOf(c.state.xText); });
}

void storeYInMemory(Calculator& c, int memory) {
    c.step([&] { c.records.constantMemory[memoryIndex(memory)] = valueOf(c.state.yText); });
}

void recallMemoryToX(Calculator& c, int memory) {
    setText(c, c.state.xText, [&] { return c.records.constantMemory[memoryIndex(memory)]; });
    formatEngineering(c.core());
}

void recallMemoryToY(Calculator& c, int memory) {
    setText(c, c.state.yText, [&] { return c.records.constantMemory[memoryIndex(memory)]; });
    formatEngineering(c.core());
}

// ---- mode switches -------------------------------------------------------------

void switchLogicMode(Calculator& c) {
    // 1 selects algebraic precedence, the value algebraic() in operators.cpp tests for; 0 selects
    // the left-to-right chain.
    c.settings.logicMode = c.settings.logicMode == 1 ? std::int16_t{0} : std::int16_t{1};
    showCalculatorStatus(c);
}

void switchEngineeringMode(Calculator& c) {
    CalculatorState& s = c.state;
    if (c.settings.engineeringMode == 1) {
        c.settings.engineeringMode = 0;
        // Reading each text and writing it back drops the engineering form. Each register has its
        // own step, so one that fails keeps its text and the others are still rewritten.
        for (Text* t : {&s.xText, &s.yText, &shownZ(s)}) setText(c, *t, [&] { return valueOf(*t); });
    } else {
        // The mode must be set first, since formatEngineering returns at once unless it is 1.
        c.settings.engineeringMode = 1;
        formatEngineering(c.core());
    }
    showCalculatorStatus(c);
}

void switchSound(Calculator& c) { c.state.soundOn = c.state.soundOn == 1 ? std::int16_t{0} : std::int16_t{1}; }

void switchAngleMode(Calculator& c) {
    c.settings.angleMode = c.settings.angleMode == 'D' ? 'R' : 'D';
    showCalculatorStatus(c);
}

// ---- result memory -------------------------------------------------------------

void scrollResultsUp(CalculatorState& s) {
    s.resultsTop = static_cast<std::int16_t>(s.resultsTop - 1);
    if (s.resultsTop == 0) s.resultsTop = 1;
}

void scrollResultsDown(CalculatorState& s) {
    // The test for equality is enough because the top moves one row at a time: 96 becomes 97 and
    // is put back to 96, which shows results 96 to 99.
    s.resultsTop = static_cast<std::int16_t>(s.resultsTop + 1);
    if (s.resultsTop == RESULTS_TOP_MAX + 1) s.resultsTop = RESULTS_TOP_MAX;
}

void exchangeXY(Calculator& c) {
    CalculatorState& s = c.state;
    // The pending operator stays, so the swap reverses its operands: 8 - 3 waiting to be computed
    // becomes 3 - 8.
    std::swap(s.xText, s.yText);
    showRegisters(c);
}

void recallResult(Calculator& c) {
    App& app = c.app;
    CalculatorState& s = c.state;
    showMessage(app, "Recall which result number : ");
    const FieldValue typed = readValueField(app, 2);
    if (typed.typed.empty()) return;
    // "1" is result 1, "0" result 2, "-3" result 5: the distance from 1.
    std::int16_t n = 0;
    c.step([&] { n = storeInteger(std::fabs(typed.value() - 1)); });
    showMessage(app, "To which register (X/Y/Z) : ");
    // A key other than X, Y or Z finds no row, and no register is changed.
    if (const RegisterOf* registerOf = dispatch(RECALL_TARGETS, app.platform.waitKey())) {
        setText(c, (*registerOf)(s), [&] {
            // Two typed characters reach results 1 to 99; result 100 is never recalled.
            if (n + 1 >= static_cast<int>(RESULT_MEMORY_SIZE)) throw Fault{9};
            return c.records.resultMemory[static_cast<std::size_t>(n)];
        });
    }
    formatEngineering(c.core());
}

void recallShownResult(Calculator& c, int number) {
    setText(c, c.state.xText, [&] {
        // Here number counts from 1, so 99 reads entry 98 and is the highest accepted. The throw
        // happens inside setText's step, so X keeps its text.
        if (number < 1 || number + 1 > static_cast<int>(RESULT_MEMORY_SIZE)) throw Fault{9};
        return c.records.resultMemory[static_cast<std::size_t>(number - 1)];
    });
    formatEngineering(c.core());
}

// ---- Esc -------------------------------------------------------------------------

bool escapeKey(Calculator& c) {
    // Repeated presses peel the state off in order: a nonzero X is cleared, then Y moves into X
    // and the parentheses are dropped, then that X is cleared. Only with X, Y and the level all at
    // zero does the key return true.
    CalculatorState& s = c.state;
    // The starting 1 makes a text that cannot be read count as nonzero, so Esc clears or moves it
    // instead of leaving the calculator.
    double x = 1, y = 1;
    c.step([&] { x = valueOf(s.xText); });
    c.step([&] { y = valueOf(s.yText); });
    if (x == 0 && y == 0 && s.level == 0) {
        showOutputLine(c.app, "", 1, 1);
        clearMenuColumn(c.app);
        return true;
    }
    // Leaving the parentheses gives back the sum deferred at level 0.
    auto backToLevel0 = [&] {
        // Entry 1 holds what was deferred at level 0, so one restore is enough from any depth. It
        // must come before the level is reset, because the guard reads the level.
        if (s.level > 0) restoreOuterDeferral(s, 1);
        s.level = 0;
        s.zTexts[0] = "0";
        s.zOperators[0].clear();
    };
    if (x != 0) {
        s.xText = "0";
    } else if (y != 0) {
        s.xText = s.yText;
        s.yText = "0";
        s.pendingOperator.clear();
        backToLevel0();
        formatEngineering(c.core());
    } else {
        backToLevel0();
    }
    return false;
}

}  // namespace ohm
