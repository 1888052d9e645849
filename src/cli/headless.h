#pragma once
// The program's records on devices that nobody watches, for running one tool
// from the command line: the console grid in memory, a keyboard that answers
// Enter whenever a tool waits for a key and has no key for a poll, no sound, a display that can show every
// graphics mode, a printer that is never there and the caller's files. The
// errors the traps report are collected, by number, in the order reported.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/platform.h"
#include "program/program.h"

namespace ohm::cli {

// The devices a command borrows from the program around it.
struct Outside {
    Files& files;  // the current directory
    const std::function<std::unique_ptr<Files>(const std::string& folder)>& folders;
    Clock& clock;  // the time, for the random numbers' seed
    std::istream& in;
};

class HeadlessKeyboard : public Keyboard {
public:
    Text readKey() override;
    void idle() override { waiting_ = true; }

private:
    bool waiting_ = false;
};

class QuietSound : public Sound {
public:
    void beep() override {}
    void tone(double, double) override {}
};

// The machine's time, for the random numbers' seed; nobody watches, so the
// pauses of messages take no time.
class HeadlessClock : public Clock {
public:
    explicit HeadlessClock(Clock& time) : time_(time) {}
    TimeOfDay timeOfDay() override { return time_.timeOfDay(); }
    Date date() override { return time_.date(); }
    double secondsSinceMidnight() override { return time_.secondsSinceMidnight(); }
    void pause(double) override {}

private:
    Clock& time_;
};

// Printing is not something a command does: every print fails as a printer
// that is not there.
class AbsentPrinter : public Printer {
public:
    void write(const Text&) override;
    void writeLine(const Text&) override;
    void endJob() override {}
};

class NoShell : public System {
public:
    std::int64_t freeMemory() override { return 0; }
    void runCommandInterpreter() override {}
};

// A command's results go to standard output; nothing is copied.
class NoClipboard : public Clipboard {
public:
    void copy(const Text&) override {}
};

class EveryModeDisplay : public Display {
public:
    bool canShow(int) override { return true; }
};

struct HeadlessProgram {
    explicit HeadlessProgram(const Outside& outside);
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    Console console;
    EveryModeDisplay display;
    HeadlessKeyboard keyboard;
    QuietSound sound;
    HeadlessClock clock;
    AbsentPrinter printer;
    NoShell system;
    NoClipboard clipboard;
    Platform platform;
    Program program{platform};
    App& app = program.app;

    // The error numbers the traps reported.
    std::vector<int> errors;
};

}  // namespace ohm::cli
