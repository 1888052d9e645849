#include "shell/clock_display.h"

#include <cstdio>

#include "numbers/number_text.h"
#include "shell/app.h"

namespace ohm {

Text clockText(const TimeOfDay& time) {
    int hour = time.hours;
    const char* suffix = hour >= 12 ? "pm" : "am";
    hour %= 12;
    if (hour == 0) hour = 12;
    char rest[16];
    std::snprintf(rest, sizeof rest, ":%02d:%02d", time.minutes % 60, time.seconds % 60);
    return integerToText(static_cast<std::int16_t>(hour)).substr(1) + rest + suffix;
}

void updateClock(App& app) {
    Console& console = app.platform.console;
    const int column = console.cursorColumn(), row = console.cursorRow();
    Text text = clockText(app.platform.clock.timeOfDay());
    // The cell is 10 columns; a 9-character time blanks the last one so no
    // letter of a longer time stays behind.
    if (text.size() < 10) text += ' ';
    console.locate(2, 2);
    console.write(text);
    console.locate(row, column);
}

}  // namespace ohm
