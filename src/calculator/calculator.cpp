// The scientific calculator's key loop: the screen is repainted before every
// key, and each key is dispatched through the table below, in the order in
// which the keys are tested.
#include "calculator/calculator.h"

#include "calculator/calculator_parts.h"
#include "numbers/number_text.h"
#include "platform/key_names.h"
#include "shell/key_table.h"
#include "shell/screen.h"

namespace ohm {

namespace {

// Resets the register state, then reads keys one at a time until an action asks to leave. Each
// pass trims X, paints the Esc hint and the registers, waits for a key and looks it up in KEYS.
// The small templates wrap handlers of different signatures as one function pointer type, so that
// a single table can hold them. The After value an action returns steers two nested loops: the
// inner one goes on to the next key, the outer one writes the hint line again.
const char HINT_LINE[] = "                 Alt-C RPN/Algebraic   Alt-(E)ng.Not   Alt-(S)ound   TAB-Deg/Rad";

// What a key asks the loop to do after its action.
enum class After { NextKey, NewOuterPass, Leave };

using Action = After (*)(Calculator&);

// ---- the actions as the key table names them -------------------------------

template <void (*F)(Calculator&)>
After plain(Calculator& c) {
    F(c);
    return After::NextKey;
}

template <void (*F)(CalculatorState&)>
After onState(Calculator& c) {
    F(c.state);
    return After::NextKey;
}

template <void (*F)(const CalculatorCore&)>
After computing(Calculator& c) {
    // The view is built anew for each key, so a mode switched by the last key is already in force
    // here; a stored CalculatorCore would go on with its old copies of the modes and constants.
    F(c.core());
    return After::NextKey;
}

template <void (*F)(Calculator&, int), int N>
After numbered(Calculator& c) {
    // An Action has no room for captured data, so the number is fixed as a template argument:
    // Ctrl-F3 is numbered<storeYInMemory, 3> and calls storeYInMemory(c, 3).
    F(c, N);
    return After::NextKey;
}

template <int N>
After prefix(Calculator& c) {
    siPrefix(c.core(), N);
    return After::NextKey;
}

template <char Digit>
After digit(Calculator& c) {
    appendDigit(c.state, Digit);
    return After::NextKey;
}

template <char Key>
After function(Calculator& c) {
    oneOperandFunction(c.core(), Key);
    return After::NextKey;
}

template <char Key>
After constant(Calculator& c) {
    constantOrConversion(c.core(), Key);
    return After::NextKey;
}

template <char Op0, char Op1>
After additive(Calculator& c) {
    addOrSubtract(c.core(), Text{Op0, Op1});
    return After::NextKey;
}

template <char Op0, char Op1>
After multiplicative(Calculator& c) {
    multiplyOrDivide(c.core(), Text{Op0, Op1});
    return After::NextKey;
}

// The new level is shown at once.
After parenthesisOpened(Calculator& c) {
    openParenthesis(c.state);
    // Fitting comes before drawing, so that a mark left on a Z of "0" is gone before it could be
    // seen.
    fitRegisters(c.state);
    showRegisters(c);
    return After::NextKey;
}

After recall(Calculator& c) {
    recallResult(c);
    // The outer pass writes HINT_LINE again; NextKey would carry on without it.
    return After::NewOuterPass;
}

// X's whole value as the command line writes it (not the engineering
// mantissa the register row shows), noted right of the Esc hint.
After copyX(Calculator& c) {
    Text text;
    c.step([&] { text = machineNumberText(textToNumber(c.state.xText)); });
    copyToClipboard(c.app, text, 18);
    c.copyNoted = true;
    return After::NextKey;
}

After escape(Calculator& c) { return escapeKey(c) ? After::Leave : After::NextKey; }

// Every key, in the order in which the keys are tested: the digits first,
// then the extended keys by scan code, then the ordinary keys, letters in
// either case.
using namespace keys::scan;
const KeyRow<Action> KEYS[] = {
    onChar('0', digit<'0'>), onChar('1', digit<'1'>), onChar('2', digit<'2'>),
    onChar('3', digit<'3'>), onChar('4', digit<'4'>), onChar('5', digit<'5'>),
    onChar('6', digit<'6'>), onChar('7', digit<'7'>), onChar('8', digit<'8'>),
    onChar('9', digit<'9'>),

    onScan(F(1), numbered<storeXInMemory, 1>),       onScan(F(2), numbered<storeXInMemory, 2>),
    onScan(F(3), numbered<storeXInMemory, 3>),       onScan(F(4), numbered<storeXInMemory, 4>),
    onScan(shiftF(1), numbered<recallMemoryToX, 1>), onScan(shiftF(2), numbered<recallMemoryToX, 2>),
    onScan(shiftF(3), numbered<recallMemoryToX, 3>), onScan(shiftF(4), numbered<recallMemoryToX, 4>),
    onScan(ctrlF(1), numbered<storeYInMemory, 1>),   onScan(ctrlF(2), numbered<storeYInMemory, 2>),
    onScan(ctrlF(3), numbered<storeYInMemory, 3>),   onScan(ctrlF(4), numbered<storeYInMemory, 4>),
    onScan(altF(1), numbered<recallMemoryToY, 1>),   onScan(altF(2), numbered<recallMemoryToY, 2>),
    onScan(altF(3), numbered<recallMemoryToY, 3>),   onScan(altF(4), numbered<recallMemoryToY, 4>),
    onScan(F(5), prefix<5>), onScan(F(6), prefix<6>), onScan(F(7), prefix<7>),
    onScan(F(8), prefix<8>), onScan(F(9), prefix<9>), onScan(F(10), prefix<10>),
    onScan(alt('R'), recall),
    onScan(alt('C'), plain<switchLogicMode>),
    onScan(alt('E'), plain<switchEngineeringMode>),
    onScan(alt('S'), plain<switchSound>),
    onScan(alt('W'), copyX),
    onScan(UP, onState<scrollResultsUp>),
    onScan(DOWN, onState<scrollResultsDown>),

    onChar('\t', plain<switchAngleMode>),
    onChar('.', onState<decimalPoint>),
    onChar('\x1b', escape),
    onChar(' ', onState<changeSign>),
    onLetter('X', plain<exchangeXY>),
    onChar('\b', onState<backspace>),
    onChar('+', additive<'+', ' '>),
    onChar('-', additive<'-', ' '>),
    onChar('*', multiplicative<'*', ' '>),
    onChar('/', multiplicative<'/', ' '>),
    onChar('\\', multiplicative<'\\', '\\'>),
    onChar('=', computing<completeCalculation>),
    onChar('\r', computing<completeCalculation>),
    onLetter('I', function<'I'>), onLetter('R', function<'R'>), onLetter('E', function<'E'>),
    onLetter('B', function<'B'>), onLetter('M', function<'M'>), onLetter('L', function<'L'>),
    onLetter('N', function<'N'>), onLetter('S', function<'S'>), onLetter('C', function<'C'>),
    onLetter('T', function<'T'>), onLetter('A', function<'A'>), onLetter('Q', function<'Q'>),
    onChar('%', computing<percentage>),
    onLetter('D', onState<startExponent>),
    onLetter('P', constant<'P'>), onLetter('O', constant<'O'>), onLetter('W', constant<'W'>),
    onLetter('Y', onState<startPower>),
    onLetter('K', constant<'K'>), onLetter('Z', constant<'Z'>), onLetter('V', constant<'V'>),
    onChar('!', computing<factorial>),
    onChar('[', parenthesisOpened),
    onChar(']', computing<closeParenthesis>),
    onChar('<', constant<'<'>), onChar('>', constant<'>'>),
};

// The mouse: each label of the key help, the SI prefix keys of the menu
// column, the hint line's keys and the scroll label's arrows are their keys;
// the wheel scrolls the result memory as Up and Down do. (A click on a row of
// the result memory recalls that result: see clickedResult.)
using keys::MouseButton;
constexpr ClickRow CLICKS[] = {
    clickChar(5, 25, 30, 'S'),  clickChar(5, 38, 51, 'P'),  clickChar(5, 57, 62, 'I'),  clickChar(5, 70, 74, 'Y'),
    clickChar(6, 25, 30, 'C'),  clickChar(6, 38, 51, 'O'),  clickChar(6, 57, 64, 'L'),  clickChar(6, 70, 74, 'E'),
    clickChar(7, 25, 30, 'T'),  clickChar(7, 38, 49, 'W'),  clickChar(7, 57, 61, 'N'),  clickChar(7, 70, 74, 'B'),
    clickChar(8, 25, 33, 'A'),  clickChar(8, 38, 50, 'K'),  clickChar(8, 57, 61, 'Q'),  clickChar(8, 70, 75, 'M'),
    clickChar(9, 38, 50, 'Z'),  clickChar(9, 57, 60, 'R'),
    clickChar(10, 25, 33, '>'), clickChar(10, 38, 50, 'V'),
    clickChar(11, 25, 33, '<'), clickScan(11, 60, 79, alt('R')),
    clickChar(12, 43, 55, '%'), clickChar(12, 64, 74, 'D'),
    clickChar(13, 43, 54, '!'), clickChar(13, 64, 64, '['), clickChar(13, 65, 65, ']'),
    clickChar(14, 25, 37, 'X'), clickChar(14, 44, 53, '\\'), clickChar(14, 64, 76, ' '),
    clickScan(9, 2, 21, F(5)),  clickScan(10, 2, 21, F(6)), clickScan(11, 2, 21, F(7)),
    clickScan(12, 2, 21, F(8)), clickScan(13, 2, 21, F(9)), clickScan(14, 2, 21, F(10)),
    clickScan(24, 32, 32, UP),  clickScan(24, 33, 33, DOWN),
    clickChar(25, 1, 13, '\x1b'), clickScan(25, 18, 36, alt('C')), clickScan(25, 40, 52, alt('E')),
    clickScan(25, 56, 66, alt('S')), clickChar(25, 70, 80, '\t'),
    wheelScan(MouseButton::WheelUp, UP), wheelScan(MouseButton::WheelDown, DOWN),
};

// The result memory's four rows (rows 20-23, inside the box's columns): the
// number of the result a left click there recalls into X, or 0.
int clickedResult(const CalculatorState& s, const Text& key) {
    const std::optional<keys::MouseEvent> e = keys::mouseEvent(key);
    if (!e || e->button != MouseButton::Left || e->row < 20 || e->row > 23 || e->column < 28 || e->column > 53) return 0;
    return s.resultsTop + (e->row - 20);
}

// Carries out the key's action; every action ends with the register texts
// in their fields.
After actOn(Calculator& c, const Text& typed) {
    if (const int result = clickedResult(c.state, typed); result != 0) {
        recallShownResult(c, result);
        fitRegisters(c.state);
        return After::NextKey;
    }
    const Text key = clickedKey(CLICKS, typed);
    const Action* action = dispatch(KEYS, key);
    const After after = action != nullptr ? (*action)(c) : After::NextKey;
    fitRegisters(c.state);
    return after;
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
    // The shown Z is picked by level, so this must be 0 before fitRegisters works on the Z text
    // set above.
    s.level = 0;
    s.soundOn = 0;
    s.resultsTop = 1;
    s.pendingOperator.clear();
    fitRegisters(s);
    showCalculatorHelp(c);
}

void showEscHint(Calculator& c) {
    const CalculatorState& s = c.state;
    Text hint = "Exit Calc";
    // A text that cannot be read raises a Fault inside the step, which then leaves the hint as it
    // stands. X is tested first: with X "0" and Y "5" the hint is "Clr OPR", with both non-zero it
    // is "Clr X reg".
    c.step([&] {
        if (textToNumber(s.xText) != 0) hint = "Clr X reg";
        else if (textToNumber(s.yText) != 0) hint = "Clr OPR  ";
    });
    // The three hints are nine characters long each, so a new one covers the old one whole.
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
            controlXLength(c.state, app.mainErrorTrap);
            showEscHint(c);
            showRegisters(c);
            const Text key = app.platform.waitKey();
            if (c.copyNoted) {
                showMessage(app, HINT_LINE);
                c.copyNoted = false;
            }
            after = actOn(c, key);
        }
        if (after == After::Leave) return;
    }
}

}  // namespace ohm
