#pragma once
// Test doubles for the platform's devices.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/platform.h"

namespace ohm::test {

// Thrown when a run asks for a key after the script has run out: the run unwinds.
struct ScriptEnded {};

class FakeClock : public Clock {
public:
    TimeOfDay timeOfDay() override;
    Date date() override { return date_; }
    double secondsSinceMidnight() override { return seconds_; }
    void pause(double seconds) override;

    void set(int hours, int minutes, int seconds) { seconds_ = hours * 3600.0 + minutes * 60.0 + seconds; }
    void setDate(Date d) { date_ = d; }
    void advance(double seconds);
    const std::vector<double>& pauses() const { return pauses_; }
    // Runs at the start of every pause, to look at the program while it pauses.
    std::function<void()> duringPause;

private:
    double seconds_ = 10 * 3600.0;
    Date date_{12, 24, 2026};
    std::vector<double> pauses_;
};

// Keys from a script; a script item may also let time pass on the fake clock,
// or be a check that runs when the program asks for the key after it.
class ScriptKeyboard : public Keyboard {
public:
    using Check = std::function<void()>;
    explicit ScriptKeyboard(FakeClock& clock) : clock_(clock) {}
    Text readKey() override;
    void idle() override;

    void key(const Text& k) { script_.emplace_back(k); }
    void wait(double seconds) { script_.emplace_back(seconds); }
    void check(Check c) { script_.emplace_back(std::move(c)); }
    // A check that waits until the program waits for a key: polls in
    // between find no key, and it runs at the first blocking wait.
    void checkWhenWaiting(Check c) { script_.emplace_back(WhenWaiting{std::move(c)}); }
    bool exhausted() const { return script_.empty(); }
    std::size_t keysLeft() const;
    // How many times the program read the keyboard (finding a key or not).
    long reads() const { return reads_; }
    // Asked at every read that finds no key because a check waits for the
    // program to wait; a key it gives is delivered at once (a user who
    // answers long work, with Esc for example).
    std::function<Text()> whileHeld;

private:
    struct WhenWaiting {
        Check check;
    };
    FakeClock& clock_;
    std::deque<std::variant<Text, double, Check, WhenWaiting>> script_;
    long reads_ = 0;
};

// A display with the graphics modes a test gives it; it records each mode
// asked for and each return to the text screen. What is drawn is on its
// canvas().
class FakeDisplay : public Display {
public:
    bool canShow(int mode) override;

    std::vector<int> modes;  // the modes it can show; none by default
    std::vector<int> asked;  // every mode asked for by canShow, in order
    int textModeReturns = 0;

protected:
    void showText() override { ++textModeReturns; }
};

struct SoundEvent {
    bool isBeep;
    double hertz = 0, ticks = 0;
};

class RecordingSound : public Sound {
public:
    void beep() override { events.push_back({true}); }
    void tone(double hertz, double ticks) override { events.push_back({false, hertz, ticks}); }
    int beeps() const;
    int tones() const;
    std::vector<SoundEvent> events;
};

class RecordingPrinter : public Printer {
public:
    void write(const Text& text) override;
    void writeLine(const Text& text) override;
    void endJob() override;

    std::optional<int> failWith;  // every call raises this error while set
    // With failWith: only the call of this number fails (counted from 1 over
    // all calls), the others print.
    std::optional<long> failOnlyCall;
    long calls = 0;
    std::string current;
    std::vector<std::string> jobs;
};

class FakeSystem : public System {
public:
    std::int64_t freeMemory() override { return memory; }
    void runCommandInterpreter() override;

    std::int64_t memory = 123456;
    std::optional<int> failWith;
    int interpreterRuns = 0;
};

// Keeps every text copied, in order.
class RecordingClipboard : public Clipboard {
public:
    void copy(const Text& text) override { copies.push_back(text); }

    std::vector<Text> copies;
};

// Files that fail: wraps real files and raises `writeError` on every write,
// `readError` on every read while set, and `errorOn` on the operations it names.
class FaultyFiles : public Files {
public:
    enum class Operation { ReadRecord, WriteRecord, WriteText, ReadText, FileLength, Remove, List };

    explicit FaultyFiles(Files& inner) : inner_(inner) {}
    std::string readRecord(const Text& name, int length, long number) override;
    void writeRecord(const Text& name, int length, long number, const std::string& bytes) override;
    void writeText(const Text& name, const std::string& content) override;
    std::string readText(const Text& name, std::size_t mostBytes) override;
    std::int64_t fileLength(const Text& name) override;
    void remove(const Text& name) override;
    Listing list(const Text& pattern) override;

    std::optional<int> readError, writeError;
    std::map<Operation, int> errorOn;
    std::map<Operation, int> calls;  // how often each operation was asked for

private:
    void enter(Operation operation, const std::optional<int>& error);
    Files& inner_;
};

// The doubles of every device but the files, which each run brings: the
// console, scripted keys on a fake clock, and what sounds, prints, runs the
// command interpreter and shows graphics only to record it.
struct ScriptedDevices {
    Console console;
    FakeClock clock;
    ScriptKeyboard keyboard{clock};
    RecordingSound sound;
    RecordingPrinter printer;
    FakeSystem system;
    FakeDisplay display;
    RecordingClipboard clipboard;

    // The devices for a Platform, with these files.
    Devices with(Files& files) {
        return Devices{.console = console, .keyboard = keyboard, .sound = sound, .clock = clock,
                       .files = files, .printer = printer, .system = system, .display = display,
                       .clipboard = clipboard};
    }
};

}  // namespace ohm::test
