/*
 * Wires a program to in-memory devices plus the caller's clock and files, then sets its constants
 * and random seed. Each idle() arms a single Enter, which the next readKey() uses up.
 */
#include "cli/headless.h"

#include "platform/fault.h"
#include "platform/key_names.h"

namespace ohm::cli {

Text HeadlessKeyboard::readKey() {
    if (!waiting_) return {};  // the polls of long work find no key
    waiting_ = false;
    return Text(keys::ENTER);
}

void AbsentPrinter::write(const Text&) { throw Fault{ERR_DEVICE_UNAVAILABLE}; }
void AbsentPrinter::writeLine(const Text&) { throw Fault{ERR_DEVICE_UNAVAILABLE}; }

HeadlessProgram::HeadlessProgram(const Outside& outside)
    : clock(outside.clock),
      platform(Devices{.console = console, .keyboard = keyboard, .sound = sound, .clock = clock, .files = outside.files,
                       .printer = printer, .system = system, .display = display, .clipboard = clipboard}) {
    app.settings.PI = 3.141592653589793;
    app.settings.DEGREES_TO_RADIANS = app.settings.PI / 180;
    platform.random.seed(static_cast<std::uint32_t>(clock.secondsSinceMidnight()));
    // The callback captures this, so the object must stay at its address while the program can
    // still report errors.
    app.onTrapReport = [this](TrapKind, int number) { errors.push_back(number); };
}

}  // namespace ohm::cli
