/*
 * Builds a program on the scripted devices, feeds it keys and reads back its screen and files. The
 * scripting methods only queue entries and return the harness for chaining; nothing happens until
 * runProgram() or run() consumes them. Both turn ScriptEnded into false, leaving the state
 * readable, while other exceptions pass through.
 */
#include "support/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "program/start_up.h"

namespace ohm::test {

Harness::Harness()
    : directory(scratch.path().string()),
      disk(directory) {
    app.onEscapedFault = [](int number) {
        ADD_FAILURE() << "error " << number << " escaped a tool and was caught only by the main menu";
    };
}

Harness::~Harness() = default;

Harness& Harness::type(const std::string& text) {
    // Splits by byte, so a character of several UTF-8 bytes would become several keys.
    for (char c : text) keyboard.key(Text(1, c));
    return *this;
}

Harness& Harness::wait(double seconds) {
    keyboard.wait(seconds);
    return *this;
}

Harness& Harness::then(std::function<void()> check) {
    keyboard.check(std::move(check));
    return *this;
}

Harness& Harness::whenWaiting(std::function<void()> check) {
    keyboard.checkWhenWaiting(std::move(check));
    return *this;
}

bool Harness::runProgram() {
    try {
        // Set before the start, so a later run() skips prepare() even if the script ends midway.
        prepared_ = true;
        exitStatus = ohm::runProgram(program);
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

bool Harness::run(const std::function<void(App&)>& procedure) {
    try {
        if (!prepared_) prepare(app);
        // Set ahead of the procedure, so running out of keys there does not cause a second
        // preparation.
        prepared_ = true;
        procedure(app);
        return true;
    } catch (const ScriptEnded&) {
        return false;
    }
}

std::string Harness::text(int r, int firstColumn, int lastColumn) const {
    Text t;
    for (int c = firstColumn; c <= lastColumn; ++c) t += static_cast<char>(console.charAt(r, c));
    // Converted as a whole after the cells' raw bytes are collected.
    return toUtf8(t);
}

std::string Harness::row(int r) const {
    Text t;
    for (int c = 1; c <= console.columns(); ++c) t += static_cast<char>(console.charAt(r, c));
    // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased.
    t.erase(t.find_last_not_of(' ') + 1);
    return toUtf8(t);
}

std::string Harness::dump() const {
    std::ostringstream out;
    for (int r = 1; r <= console.rows(); ++r) {
        out << (r < 10 ? " " : "") << r << "|" << text(r, 1, console.columns()) << "|\n";
    }
    return out.str();
}

std::string Harness::path(const std::string& name) const { return directory + "/" + name; }

std::string Harness::readFile(const std::string& name) const { return readBytes(path(name)); }

void Harness::writeFile(const std::string& name, const std::string& bytes) const { writeBytes(path(name), bytes); }

bool Harness::fileExists(const std::string& name) const { return std::filesystem::exists(path(name)); }

}  // namespace ohm::test
