#pragma once
#include "platform/devices.h"
#include "platform/text.h"

namespace ohm {

struct App;

// The 12-hour clock text for a time of day: "12:30:00pm", "1:00:00pm", "12:05:00am".
Text clockText(const TimeOfDay& time);

// The clock event's handler: writes the clock into the title box and puts the
// cursor back where it was.
void updateClock(App& app);

}  // namespace ohm
