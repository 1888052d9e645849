/*
 * Rewrites finished number texts for other programs, and puts number texts with a trailing blank
 * on the screen, the printer or the end of a string.
 */
#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/devices.h"

namespace ohm {

namespace {

Text machineForm(const Text& text) {
    Text out;
    for (std::size_t i = text.size() > 0 && text[0] == ' ' ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        // The point leads while nothing but a sign has been copied, so "-.5" becomes "-0.5" and
        // "1.5" stays.
        const bool leadingPoint = c == '.' && (out.empty() || out == "-");
        if (leadingPoint) out += '0';
        out += c == 'D' ? 'E' : c;
    }
    return out;
}

}  // namespace

Text machineNumberText(double value) { return machineForm(doubleToText(value)); }

Text machineNumberText(float value) { return machineForm(singleToText(value)); }

void writeNumber(Console& console, const NumberOfAnyKind& number) {
    const Text text = number.text() + ' ';
    const int column = console.cursorColumn();
    // The blank counts towards the width: from column 75, six characters end at 80 and stay, seven
    // move down. At column 1 a new line would gain no room.
    if (column > 1 && column + static_cast<int>(text.size()) - 1 > Console::COLUMNS) console.writeLine("");
    console.write(text);
}

void writeNumber(Printer& printer, const NumberOfAnyKind& number, bool endLine) {
    const Text text = number.text() + ' ';
    if (endLine) {
        printer.writeLine(text);
    } else {
        printer.write(text);
    }
}

void writeNumber(std::string& content, const NumberOfAnyKind& number, bool endLine) {
    content += number.text();
    content += ' ';
    if (endLine) content += '\n';
}

}  // namespace ohm
