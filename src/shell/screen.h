#pragma once
// The main frame and the screen helpers every tool draws with.
#include <cstddef>
#include <cstdint>
#include <span>

#include "numbers/engineering_value.h"
#include "platform/text.h"
#include "shell/key_table.h"

namespace ohm {

struct App;

struct Tone {
    double hertz;
    double ticks;  // clock ticks of 1/18.2 second
};

// The tone of a full input field: 1000 Hz for half a clock tick.
inline constexpr Tone FIELD_FULL_TONE{1000, 0.5};

// The title in the title box, columns 14-68.
Text titleText();
// The date as month-day-year, "12-24-2026".
Text dateText(App& app);

void drawMainFrame(App& app);
void showMessage(App& app, const Text& text);
// Puts `text` on the clipboard and says so on the message line from
// `column` on ("Copied: " and the text, its lines joined by two blanks,
// cut at the line's end); with nothing to copy it says "Nothing to copy."
// and beeps.
void copyToClipboard(App& app, const Text& text, int column = 1);
void clearMenuColumn(App& app);
void showOutputLine(App& app, const Text& text, std::int16_t panelLine, std::int16_t clearFirst);
// A one-line field at the cursor; the text typed, or the empty text after Esc.
// A key beyond the maximum length, and a typed character that code page 437
// lacks (keys::isUntypable), is refused with FIELD_FULL_TONE. Characters are
// kept as they are: a field never reads "ä" as Alt-D (see key_table.h).
// The mouse's events are no keys to a field: it waits past them.
Text readField(App& app, std::int16_t maximumLength);

// Waits for the answer to a question that takes certain keys: a mouse event
// is the key `clicks` gives it (clickedKey), and one they give none is waited
// past, where any other key would count as "none of the answers".
Text waitKeyOrClick(App& app, std::span<const ClickRow> clicks);
template <std::size_t N>
Text waitKeyOrClick(App& app, const ClickRow (&clicks)[N]) {
    return waitKeyOrClick(app, std::span<const ClickRow>(clicks));
}

// Waits for the key at the end of a page of a listing: a click on one of
// `labels` is its key; any other click, or the wheel turned down, is the
// space bar (the next page); the wheel turned up is waited past, since a
// listing goes only forward.
Text waitPageKey(App& app, std::span<const ClickRow> labels = {});

// A field that takes a value as engineers write it and parts print it
// (numbers/engineering_value.h): plain, with an exponent, with an SI prefix
// or as an RKM code ("4.7", "4.7E3", "4.7k", "4k7", "2R2", "100n"), blanks
// around it ignored. A text that is none of these ("4,7", "12abc") is
// refused with FIELD_FULL_TONE and the field is read again where it stands;
// Esc or an empty field gives the empty text, which reads as 0.
struct FieldValue {
    Text typed;  // without the blanks around it
    EngineeringReading reading;

    // The value; error 6 when it lies beyond the double range.
    double value() const;
};
FieldValue readValueField(App& app, std::int16_t maximumLength);

// `count` copies of `glyph` side by side (a box edge, a rule).
Text repeat(const Text& glyph, int count);

// Writes `text` at (row, column).
void writeAt(App& app, int row, int column, const Text& text);

// Leaves a graphics mode for the 80×25 text screen.
void returnToTextMode(App& app);

}  // namespace ohm
