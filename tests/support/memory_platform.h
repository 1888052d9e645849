#pragma once
// The program's devices held in memory, for runs that nobody watches (the
// benchmarks, the fuzzers and tests that need no script): the console grid,
// a sound that only counts its beeps, a clock stopped at 10:00:00 am on
// 12-24-2026, files that hold nothing, a printer that keeps nothing, a system
// with no command interpreter and a display that shows text only. The
// keyboard is always the caller's, and so are the files or the printer where
// a run needs its own. Header-only: the fuzzers, built without the test
// support libraries, use it too.
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/platform.h"

namespace ohm::test {

class SilentSound : public Sound {
public:
    void beep() override { ++beeps; }
    void tone(double, double) override {}
    int beeps = 0;
};

class StillClock : public Clock {
public:
    TimeOfDay timeOfDay() override { return {10, 0, 0}; }
    Date date() override { return {12, 24, 2026}; }
    double secondsSinceMidnight() override { return 36000; }
    void pause(double) override {}
};

// Every file reads as empty, every write is dropped, no name is listed.
class NoFiles : public Files {
public:
    std::string readRecord(const Text&, int, long) override { return {}; }
    void writeRecord(const Text&, int, long, const std::string&) override {}
    void writeText(const Text&, const std::string&) override {}
    std::string readText(const Text&, std::size_t) override { return {}; }
    std::int64_t fileLength(const Text&) override { return 0; }
    void remove(const Text&) override {}
    Listing list(const Text&) override { return {}; }
};

class NoPrinter : public Printer {
public:
    void write(const Text&) override {}
    void writeLine(const Text&) override {}
    void endJob() override {}
};

class NoSystem : public System {
public:
    std::int64_t freeMemory() override { return 0; }
    void runCommandInterpreter() override {}
};

class NoClipboard : public Clipboard {
public:
    void copy(const Text&) override {}
};

class TextDisplay : public Display {
public:
    bool canShow(int) override { return false; }
};

struct MemoryDevices {
    Console console;
    SilentSound sound;
    StillClock clock;
    NoFiles files;
    NoPrinter printer;
    NoSystem system;
    TextDisplay display;
    NoClipboard clipboard;

    // The devices for a Platform: these, with the caller's keyboard (and files, printer).
    Devices with(Keyboard& keyboard) { return with(keyboard, files, printer); }
    Devices with(Keyboard& keyboard, Files& theFiles) { return with(keyboard, theFiles, printer); }
    Devices with(Keyboard& keyboard, Files& theFiles, Printer& thePrinter) {
        return Devices{.console = console, .keyboard = keyboard, .sound = sound, .clock = clock,
                       .files = theFiles, .printer = thePrinter, .system = system, .display = display,
                       .clipboard = clipboard};
    }
};

}  // namespace ohm::test
