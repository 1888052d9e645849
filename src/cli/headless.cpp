#include "cli/headless.h"

#include "graphics/png_image.h"
#include "platform/fault.h"
#include "platform/shared_library.h"
#include "platform/key_names.h"

namespace ohm::cli {

Text HeadlessKeyboard::readKey() {
    if (!waiting_) return {};  // the polls of long work find no key
    waiting_ = false;
    if (leaveGraphics_) {
        leaveGraphics_ = false;
        return Text(keys::ESC);
    }
    return Text(keys::ENTER);
}

void HeadlessKeyboard::idle() {
    waiting_ = true;
    Text message;
    for (int column = 1; column <= Console::COLUMNS; ++column)
        message += static_cast<char>(console_.charAt(console_.rows(), column));
    messagesAtWaits.push_back(message.substr(0, message.find_last_not_of(' ') + 1));
    if (display_.mode() != 0 && picture.empty() && pictureError == 0) {
        try {
            picture = canvasPng(display_.canvas());
        } catch (const LibraryMissing& missing) {
            pictureError = missing.number;
            pictureProblem = missing.text();
        } catch (const Fault& fault) {
            pictureError = fault.number;
        }
        leaveGraphics_ = true;
    }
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
    app.onTrapReport = [this](TrapKind, int number) { errors.push_back(number); };
}

}  // namespace ohm::cli
