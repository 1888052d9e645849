// The scientific calculator's key loop: the screen is repainted before every
// key, and each key is dispatched through the tables below, in the order in
// which the keys are tested.
#include "calculator/calculator.h"

#include <cctype>

#include "calculator/calculator_parts.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/screen.h"

namespace ohm {

namespace {

const char HINT_LINE[] = "                 Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad";

// What a key asks the loop to do after its action.
enum class After { NextKey, NewOuterPass, Leave };

using Action = After (*)(Calculator&);

template <void (*F)(Calculator&)>
After plain(Calculator& c) {
    F(c);
    return After::NextKey;
}

template <void (*F)(Calculator&, int), int N>
After numbered(Calculator& c) {
    F(c, N);
    return After::NextKey;
}

template <char Key>
After function(Calculator& c) {
    oneOperandFunction(c, Key);
    return After::NextKey;
}

template <char Key>
After constant(Calculator& c) {
    constantOrConversion(c, Key);
    return After::NextKey;
}

template <char Op0, char Op1>
After additive(Calculator& c) {
    addOrSubtract(c, Text{Op0, Op1});
    return After::NextKey;
}

template <char Op0, char Op1>
After multiplicative(Calculator& c) {
    multiplyOrDivide(c, Text{Op0, Op1});
    return After::NextKey;
}

After recall(Calculator& c) {
    recallResult(c);
    return After::NewOuterPass;
}

After escape(Calculator& c) { return escapeKey(c) ? After::Leave : After::NextKey; }

// Extended keys, by scan code.
struct ScanBinding {
    int scan;
    Action action;
};
using namespace keys::scan;
const ScanBinding SCAN_KEYS[] = {
    {F(1), numbered<storeXInMemory, 1>},        {F(2), numbered<storeXInMemory, 2>},
    {F(3), numbered<storeXInMemory, 3>},        {F(4), numbered<storeXInMemory, 4>},
    {shiftF(1), numbered<recallMemoryToX, 1>},  {shiftF(2), numbered<recallMemoryToX, 2>},
    {shiftF(3), numbered<recallMemoryToX, 3>},  {shiftF(4), numbered<recallMemoryToX, 4>},
    {ctrlF(1), numbered<storeYInMemory, 1>},    {ctrlF(2), numbered<storeYInMemory, 2>},
    {ctrlF(3), numbered<storeYInMemory, 3>},    {ctrlF(4), numbered<storeYInMemory, 4>},
    {altF(1), numbered<recallMemoryToY, 1>},    {altF(2), numbered<recallMemoryToY, 2>},
    {altF(3), numbered<recallMemoryToY, 3>},    {altF(4), numbered<recallMemoryToY, 4>},
    {F(5), numbered<siPrefix, 5>},              {F(6), numbered<siPrefix, 6>},
    {F(7), numbered<siPrefix, 7>},              {F(8), numbered<siPrefix, 8>},
    {F(9), numbered<siPrefix, 9>},              {F(10), numbered<siPrefix, 10>},
    {alt('R'), recall},
    {alt('C'), plain<switchLogicMode>},
    {alt('E'), plain<switchEngineeringMode>},
    {alt('S'), plain<switchSound>},
    {UP, plain<scrollResultsUp>},
    {DOWN, plain<scrollResultsDown>},
};

// Ordinary keys, upper-cased, after the digits.
struct CharBinding {
    char key;
    Action action;
};
const CharBinding CHAR_KEYS[] = {
    {'\t', plain<switchAngleMode>},
    {'.', plain<decimalPoint>},
    {'\x1b', escape},
    {' ', plain<changeSign>},
    {'X', plain<exchangeXY>},
    {'\b', plain<backspace>},
    {'+', additive<'+', ' '>},
    {'-', additive<'-', ' '>},
    {'*', multiplicative<'*', ' '>},
    {'/', multiplicative<'/', ' '>},
    {'\\', multiplicative<'\\', '\\'>},
    {'=', plain<completeCalculation>},
    {'\r', plain<completeCalculation>},
    {'I', function<'I'>}, {'R', function<'R'>}, {'E', function<'E'>}, {'B', function<'B'>},
    {'M', function<'M'>}, {'L', function<'L'>}, {'N', function<'N'>}, {'S', function<'S'>},
    {'C', function<'C'>}, {'T', function<'T'>}, {'A', function<'A'>}, {'Q', function<'Q'>},
    {'%', plain<percentage>},
    {'D', plain<startExponent>},
    {'P', constant<'P'>}, {'O', constant<'O'>}, {'W', constant<'W'>},
    {'Y', plain<startPower>},
    {'K', constant<'K'>}, {'Z', constant<'Z'>}, {'V', constant<'V'>},
    {'!', plain<factorial>},
    {'[', plain<openParenthesis>},
    {']', plain<closeParenthesis>},
    {'<', constant<'<'>}, {'>', constant<'>'>},
};

After dispatch(Calculator& c, const Text& key) {
    if (key.empty()) return After::NextKey;
    if (key[0] >= '0' && key[0] <= '9') {
        appendDigit(c, key[0]);
        return After::NextKey;
    }
    if (keys::isExtended(key)) {
        const int scan = keys::scanCode(key);
        for (const ScanBinding& b : SCAN_KEYS)
            if (b.scan == scan) return b.action(c);
        return After::NextKey;
    }
    if (key.size() != 1) return After::NextKey;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    for (const CharBinding& b : CHAR_KEYS)
        if (b.key == upper) return b.action(c);
    return After::NextKey;
}

void openCalculator(Calculator& c) {
    CalculatorState& s = c.state;
    drawCalculatorBoxes(c);
    s.xText = "0";
    s.yText = "0";
    s.zTexts[0] = "0";
    s.newEntry = 0;
    s.deferredOperand = "0";
    s.deferredOperator.clear();
    s.powerBase.clear();
    s.deferralActive = 0;
    s.level = 0;
    s.soundOn = 0;
    s.resultsTop = 1;
    s.pendingOperator.clear();
    showCalculatorHelp(c);
}

void showEscHint(Calculator& c) {
    const CalculatorState& s = c.state;
    Text hint = "Exit Calc";
    c.step([&] {
        if (textToNumber(s.xText) != 0) hint = "Clr X reg";
        else if (textToNumber(s.yText) != 0) hint = "Clr OPR  ";
    });
    writeAt(c.app, 25, 1, "ESC-" + hint);
}

}  // namespace

void runScientificCalculator(App& app, CalculatorRecords& records) {
    Calculator c(app, records);
    openCalculator(c);
    for (;;) {
        showMessage(app, HINT_LINE);
        After after = After::NextKey;
        while (after == After::NextKey) {
            writeAt(app, 24, 32, cp437("↑↓ Scroll results"));
            if (c.state.soundOn == 1) app.platform.sound.tone(KEY_TICK.hertz, KEY_TICK.ticks);
            controlXLength(c);
            showEscHint(c);
            showRegisters(c);
            after = dispatch(c, app.platform.waitKey());
        }
        if (after == After::Leave) return;
    }
}

}  // namespace ohm
