/*
 * Draws the fixed 80-column frame and gives tools their writing, copying and input helpers over
 * the shared App object. Output goes through writeAt, which moves the console's cursor, so the
 * input fields note their starting cell before they draw. Readers build on one another:
 * readValueField repeats readField until the text parses, and the two key waits use clickedKey to
 * turn mouse events into keys. The panel's picture and app.panelCopy are shared state and are
 * cleared together.
 */
#include "shell/screen.h"

#include <cstdio>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "shell/app.h"

namespace ohm {

// A count of zero or less gives the empty text.
Text repeat(const Text& glyph, int count) {
    Text out;
    for (int i = 0; i < count; ++i) out += glyph;
    return out;
}

Text titleText() {
    // Centred in the 55 columns between the title box dividers.
    static const Text title = [] {
        const Text words = "OHMWISE  Version 1.4  (c) 2026 The OHMWISE developers";
        const std::size_t width = 55;
        // The 53 characters here give (55 - 53) / 2 = 1 blank on the left. The words must not
        // exceed 55 characters, since the unsigned subtraction would wrap.
        const std::size_t left = (width - words.size()) / 2;
        return Text(left, ' ') + words;
    }();
    return title;
}

Text dateText(App& app) {
    const Date d = app.platform.clock.date();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.month % 100, d.day % 100, d.year % 10000);
    return buf;
}

void writeAt(App& app, int row, int column, const Text& text) {
    Console& console = app.platform.console;
    console.locate(row, column);
    console.write(text);
}

void drawMainFrame(App& app) {
    Console& console = app.platform.console;
    console.setColour(app.settings.foregroundColour, app.settings.backgroundColour);
    console.clear();
    app.panelCopy.clear();
    // The rule fills columns 2 to 79, so it must be drawn before the junctions at 12 and 69 that
    // overwrite parts of it.
    const Text line = repeat(cp437("─"), 78);
    writeAt(app, 1, 2, line);
    writeAt(app, 3, 2, line);
    writeAt(app, 1, 1, cp437("┌"));
    writeAt(app, 1, 80, cp437("┐"));
    const Text bar = cp437("│");
    // The widths 1+10+1+56+1+10+1 make 80, which puts the bars at columns 1, 12, 69 and 80, under
    // the corners and junctions.
    writeAt(app, 2, 1, bar + Text(10, ' ') + bar + Text(56, ' ') + bar + Text(10, ' ') + bar);
    writeAt(app, 3, 1, cp437("└"));
    writeAt(app, 3, 80, cp437("┘"));
    writeAt(app, 1, 12, cp437("┬"));
    writeAt(app, 1, 69, cp437("┬"));
    writeAt(app, 3, 12, cp437("┴"));
    writeAt(app, 3, 69, cp437("┴"));
    writeAt(app, 2, 70, dateText(app));
    writeAt(app, 2, 14, titleText());
    writeAt(app, 4, 1, cp437("╔═════╡         ╞════╗"));
    writeAt(app, 15, 1, cp437("╚") + repeat(cp437("═"), 20) + cp437("╝"));
    const Text wall = cp437("║");
    for (int row = 5; row <= 14; ++row) {
        writeAt(app, row, 1, wall);
        writeAt(app, row, 22, wall);
    }
    writeAt(app, 4, 23, cp437("╔") + repeat(cp437("═"), 56) + cp437("╗"));
    for (int row = 5; row <= 14; ++row) {
        writeAt(app, row, 23, wall);
        writeAt(app, row, 80, wall);
    }
    writeAt(app, 15, 23, cp437("╚") + repeat(cp437("═"), 56) + cp437("╝"));
}

void showMessage(App& app, const Text& text) {
    writeAt(app, 25, 1, Text(80, ' '));
    writeAt(app, 25, 1, text);
}

void copyToClipboard(App& app, const Text& text, int column) {
    Text note;
    if (text.empty()) {
        note = "Nothing to copy.";
        app.platform.sound.beep();
    } else {
        app.platform.clipboard.copy(text);
        note = "Copied: ";
        for (char c : text) note += c == '\n' ? Text("  ") : Text(1, c);
    }
    // Column 61 leaves 81 - 61 = 20 cells. A column beyond 81 would turn negative and become a
    // huge size. Only the note is cut; the clipboard has the whole text.
    const auto room = static_cast<std::size_t>(81 - column);
    writeAt(app, 25, column, Text(room, ' '));
    writeAt(app, 25, column, note.substr(0, room));
}

void clearMenuColumn(App& app) {
    for (int row = 5; row <= 14; ++row) writeAt(app, row, 2, Text(20, ' '));
}

void showOutputLine(App& app, const Text& text, std::int16_t panelLine, std::int16_t clearFirst) {
    if (clearFirst != 0) {
        for (int row = 5; row <= 14; ++row) writeAt(app, row, 24, Text(56, ' '));
        app.panelCopy.clear();
    }
    writeAt(app, panelLine + 4, 24, Text(56, ' '));
    writeAt(app, panelLine + 4, 24, text);
}

Text readField(App& app, std::int16_t maximumLength) {
    Console& console = app.platform.console;
    const int row = console.cursorRow(), column = console.cursorColumn();
    const Text block = cp437("█");
    int n = 0;
    Text text;
    for (;;) {
        // The block marks the next free cell, so a field needs maximumLength + 1 cells. The cursor
        // is then put back on it for the typed character to replace it.
        writeAt(app, row, column + n, block);
        console.locate(row, column + n);
        const Text key = app.platform.waitKey();
        if (keys::isMouse(key)) continue;  // no text, and no key a field reads
        if (key == "\b") {
            // With three characters from column 10, the block at 13 is erased, n becomes 2 and the
            // character at 12 is erased. At n = 0 both writes hit the same cell.
            const int blockColumn = column + n;
            n = n > 0 ? n - 1 : 0;
            text.resize(std::min(text.size(), static_cast<std::size_t>(n)));
            writeAt(app, row, blockColumn, " ");
            writeAt(app, row, column + n, " ");
            console.locate(row, column + n);
            continue;
        }
        if (key == "\r") {
            writeAt(app, row, column + n, " ");
            text.resize(std::min(text.size(), static_cast<std::size_t>(n)));
            return text;
        }
        if (n + 1 > maximumLength || keys::isUntypable(key)) {
            app.platform.sound.tone(FIELD_FULL_TONE.hertz, FIELD_FULL_TONE.ticks);
        } else {
            text += key;
            console.write(key);
            ++n;
        }
        // The caller cannot tell Esc from Enter in an empty field, as both give the empty text.
        if (key == "\x1b") return Text();
    }
}

Text waitKeyOrClick(App& app, std::span<const ClickRow> clicks) {
    for (;;) {
        const Text key = clickedKey(clicks, app.platform.waitKey());
        if (!key.empty()) return key;
    }
}

Text waitPageKey(App& app, std::span<const ClickRow> labels) {
    static constexpr ClickRow TURNS[] = {
        clickAnywhereChar(' '),
        wheelChar(keys::MouseButton::WheelDown, ' '),
    };
    for (;;) {
        const Text key = app.platform.waitKey();
        if (!keys::isMouse(key)) return key;
        // The labels go first because TURNS takes a left click anywhere and would hide them.
        if (Text label = clickedKey(labels, key); !label.empty()) return label;
        if (Text turn = clickedKey(TURNS, key); !turn.empty()) return turn;
    }
}

double FieldValue::value() const {
    // The overflow is raised here, not while the field is read, so a caller can take the value
    // inside its own trap step.
    if (reading.fault == EngineeringFault::TooLarge) throw Fault{ERR_OVERFLOW};
    return reading.value;
}

FieldValue readValueField(App& app, std::int16_t maximumLength) {
    Console& console = app.platform.console;
    const int row = console.cursorRow(), column = console.cursorColumn();
    for (;;) {
        const Text typed = readField(app, maximumLength);
        const std::size_t first = typed.find_first_not_of(' ');
        if (first == Text::npos) return {};
        // For "  4k7 " first is 2 and the last nonblank is 4, so 4 - 2 + 1 = 3 characters are
        // kept.
        FieldValue field{typed.substr(first, typed.find_last_not_of(' ') - first + 1), {}};
        field.reading = readEngineeringValue(field.typed);
        if (field.reading.fault != EngineeringFault::NotANumber) return field;
        app.platform.sound.tone(FIELD_FULL_TONE.hertz, FIELD_FULL_TONE.ticks);
        // One blank more than was typed also covers the block's cell; the cursor must then return,
        // since readField starts wherever it stands.
        writeAt(app, row, column, Text(typed.size() + 1, ' '));
        console.locate(row, column);
    }
}

void returnToTextMode(App& app) {
    app.platform.display.returnToTextMode();
    Console& console = app.platform.console;
    if (console.rows() != Console::TEXT_ROWS) console.setRows(Console::TEXT_ROWS);
}

}  // namespace ohm
