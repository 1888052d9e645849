#pragma once
// The platform's device interfaces. Each has a real implementation (the
// terminal front end, the system clock, the disk, the print spooler) and a
// test double in tests/support.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/text.h"

namespace ohm {

// Keys are texts: one character, or two for an extended key (NUL and the
// PC keyboard's scan code).
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Non-blocking: the empty text when no key is waiting.
    virtual Text readKey() = 0;
    // Called by a wait loop each time readKey() found nothing: present the
    // screen and wait a little for input (at most until the next clock second).
    virtual void idle() = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
    // A tone of `hertz` for `ticks` clock ticks of 1/18.2 second.
    virtual void tone(double hertz, double ticks) = 0;
};

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0;  // 24-hour clock
};

struct Date {
    int month = 1, day = 1, year = 2000;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay timeOfDay() = 0;
    virtual Date date() = 0;
    virtual double secondsSinceMidnight() = 0;
    // Waits `seconds`; the screen is presented first.
    virtual void pause(double seconds) = 0;
};

// Files in the current directory. Names are plain file names: a name with a
// path separator or that leaves the directory raises error 64. Failures raise
// the file errors (53 not found, 61 disk full, 70 write protected, ...).
struct Listing {
    // Sorted; at most MOST_NAMES of them, the first in that order.
    std::vector<Text> names;
    std::int64_t unlisted = 0;  // matching names beyond MOST_NAMES
    std::int64_t freeBytes = 0;
    static constexpr std::size_t MOST_NAMES = 10000;
};

class Files {
public:
    virtual ~Files() = default;
    // Fixed-length records numbered from 1. Opening creates the file when it
    // is missing; a record beyond the end reads as zero bytes.
    virtual std::string readRecord(const Text& name, int recordLength, long number) = 0;
    // Writes exactly recordLength bytes at the record's place; the rest of the
    // file stays as it was.
    virtual void writeRecord(const Text& name, int recordLength, long number, const std::string& bytes) = 0;
    // Creates or replaces a text file with `content` as a whole: the old file
    // stays intact unless the new one was written completely.
    virtual void writeText(const Text& name, const std::string& content) = 0;
    // The same for a name given from outside the program as the system spells
    // it (a command line's argument, which need not be UTF-8); the files on a
    // disk keep its bytes as they are, the others read it as UTF-8.
    virtual void writeTextNamed(const std::string& systemName, const std::string& content) {
        writeText(utf8ToCp437(systemName), content);
    }
    // The first `mostBytes` bytes of a text file (all of it when shorter);
    // nothing after them is read. Error 53 when it does not exist.
    virtual std::string readText(const Text& name, std::size_t mostBytes) = 0;
    // The same for a name as the system spells it (as writeTextNamed).
    virtual std::string readTextNamed(const std::string& systemName, std::size_t mostBytes) {
        return readText(utf8ToCp437(systemName), mostBytes);
    }
    // The length of a file in bytes, without reading it; error 53 when it
    // does not exist.
    virtual std::int64_t fileLength(const Text& name) = 0;
    virtual void remove(const Text& name) = 0;
    // Names matching a pattern with * and ? (case-insensitive), and the free disk space.
    virtual Listing list(const Text& pattern) = 0;
};

// The line printer: text goes into the current job, which is handed to the
// spooler by endJob(). Failures raise the device errors (24, 25, 27, 57, 68).
class Printer {
public:
    virtual ~Printer() = default;
    virtual void write(const Text& text) = 0;
    virtual void writeLine(const Text& text) = 0;
    virtual void endJob() = 0;
};

// The graphics display. It says which graphics modes it can show (12: 640×480
// with 16 colours, 9: 640×350, 3: 720×348 in two colours, 2: 640×200 in two
// colours), sets one, with its canvas to draw on, and goes back to the 80×25
// text screen. It also holds the state of the graphics mode for the results
// graph and the probe of the modes.
class Display {
public:
    virtual ~Display() = default;
    virtual bool canShow(int mode) = 0;
    // Sets a graphics mode: the canvas takes its geometry, cleared, and the
    // display shows it in place of the text screen. A mode the display cannot
    // show raises error 5 and changes nothing.
    void setMode(int mode);
    // Leaves any graphics mode for the text screen, which shows again as it
    // was; graphScreenMode is left as it is.
    void returnToTextMode();
    // The mode shown: 0 for the text screen.
    int mode() const { return canvas_.active() ? canvas_.mode().number : 0; }
    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    // Shows the whole canvas afresh when it is next brought up to date, as
    // after a resize; a display that sends only what changed otherwise.
    virtual void showWholeAgain() {}
    // What the display has to say before its first picture, once: that the
    // pictures are drawn some lesser way than the terminal could show them,
    // and why. Empty otherwise.
    virtual Text takePictureNotice() { return {}; }

    // Above 0 while a graphics mode is set for the results graph.
    std::int16_t graphScreenMode = 0;
    // Set by the silent trap while graphics modes are probed.
    std::int16_t probeFailed = 0;

protected:
    // Told when the canvas starts to be shown, and at every return to the text screen.
    virtual void showCanvas() {}
    virtual void showText() {}

private:
    Canvas canvas_;
};

// The system clipboard, where the program can reach it: a terminal that
// takes no clipboard text ignores it, and nothing is lost.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Puts `text` (code page 437, lines ended by "\n") on the clipboard.
    virtual void copy(const Text& text) = 0;
};

class System {
public:
    virtual ~System() = default;
    virtual std::int64_t freeMemory() = 0;
    // Leaves full-screen mode, runs the user's command interpreter
    // interactively in the current directory and comes back when it ends.
    virtual void runCommandInterpreter() = 0;
};

}  // namespace ohm
