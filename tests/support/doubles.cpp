/*
 * Stands in for the platform's devices so that a run can be scripted and then inspected.
 * ScriptKeyboard drives the run: readKey() and idle() consume one queue from the front, and its
 * time entries move the same FakeClock that pause() advances. An empty queue ends the run through
 * ScriptEnded, thrown by idle() and not by readKey(). The printer, system and files throw a Fault
 * on request, before the requested work is done.
 */
#include "support/doubles.h"

#include <cmath>

#include "platform/fault.h"

namespace ohm::test {

// Fractions of a second are dropped: 3661.9 gives 1:01:01.
TimeOfDay FakeClock::timeOfDay() {
    const long s = static_cast<long>(std::floor(seconds_)) % 86400;
    return {static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

void FakeClock::advance(double seconds) {
    // Midnight wraps by subtraction, which keeps the fraction: 86390 plus 20 becomes 10.
    seconds_ += seconds;
    while (seconds_ >= 86400) seconds_ -= 86400;
}

void FakeClock::pause(double seconds) {
    pauses_.push_back(seconds);
    // The hook sees this pause already recorded, but the clock still at its old time.
    if (duringPause) duringPause();
    advance(seconds);
}

Text ScriptKeyboard::readKey() {
    ++reads_;
    while (!script_.empty()) {
        // The entry stays at the front, so every poll stops here until idle() removes it.
        if (std::holds_alternative<WhenWaiting>(script_.front())) return whileHeld ? whileHeld() : Text();
        auto item = std::move(script_.front());
        // Popped before a check runs, so a check that adds to the script or throws leaves the
        // queue consistent.
        script_.pop_front();
        if (auto* check = std::get_if<Check>(&item)) {
            (*check)();
            continue;
        }
        if (auto* seconds = std::get_if<double>(&item)) {
            clock_.advance(*seconds);
            // Passing time costs one empty read; the following key comes with a later read.
            return Text();
        }
        return std::get<Text>(item);
    }
    return Text();
}

void ScriptKeyboard::idle() {
    if (!script_.empty() && std::holds_alternative<WhenWaiting>(script_.front())) {
        // Moved out first, because pop_front() destroys the entry that holds the check.
        const Check check = std::move(std::get<WhenWaiting>(script_.front()).check);
        script_.pop_front();
        check();
        return;
    }
    if (script_.empty()) throw ScriptEnded{};
}

std::size_t ScriptKeyboard::keysLeft() const {
    std::size_t n = 0;
    for (const auto& item : script_) n += std::holds_alternative<Text>(item);
    return n;
}

bool FakeDisplay::canShow(int mode) {
    asked.push_back(mode);
    for (int m : modes)
        if (m == mode) return true;
    return false;
}

int RecordingSound::beeps() const {
    int n = 0;
    for (const auto& e : events) n += e.isBeep;
    return n;
}

int RecordingSound::tones() const { return static_cast<int>(events.size()) - beeps(); }

namespace {
void printerCall(RecordingPrinter& p) {
    ++p.calls;
    // The count is already raised and spans all three printer methods: with failOnlyCall 3, a
    // write, a writeLine and then endJob fail at endJob, which leaves current unfiled.
    if (p.failWith && (!p.failOnlyCall || *p.failOnlyCall == p.calls)) throw Fault{*p.failWith};
}
}  // namespace

void RecordingPrinter::write(const Text& text) {
    printerCall(*this);
    current += text;
}

void RecordingPrinter::writeLine(const Text& text) {
    printerCall(*this);
    current += text + "\n";
}

void RecordingPrinter::endJob() {
    printerCall(*this);
    if (!current.empty()) jobs.push_back(current);
    current.clear();
}

void FakeSystem::runCommandInterpreter() {
    if (failWith) throw Fault{*failWith};
    ++interpreterRuns;
}

void FaultyFiles::enter(Operation operation, const std::optional<int>& error) {
    ++calls[operation];
    // The call is counted even when it fails, and the general error takes precedence over errorOn.
    if (error) throw Fault{*error};
    if (const auto failing = errorOn.find(operation); failing != errorOn.end()) throw Fault{failing->second};
}

std::string FaultyFiles::readRecord(const Text& name, int length, long number) {
    enter(Operation::ReadRecord, readError);
    return inner_.readRecord(name, length, number);
}

void FaultyFiles::writeRecord(const Text& name, int length, long number, const std::string& bytes) {
    enter(Operation::WriteRecord, writeError);
    inner_.writeRecord(name, length, number, bytes);
}

void FaultyFiles::writeText(const Text& name, const std::string& content) {
    enter(Operation::WriteText, writeError);
    inner_.writeText(name, content);
}

std::string FaultyFiles::readText(const Text& name, std::size_t mostBytes) {
    enter(Operation::ReadText, readError);
    return inner_.readText(name, mostBytes);
}

std::int64_t FaultyFiles::fileLength(const Text& name) {
    enter(Operation::FileLength, readError);
    return inner_.fileLength(name);
}

void FaultyFiles::remove(const Text& name) {
    enter(Operation::Remove, writeError);
    inner_.remove(name);
}

Listing FaultyFiles::list(const Text& pattern) {
    enter(Operation::List, readError);
    return inner_.list(pattern);
}

}  // namespace ohm::test
