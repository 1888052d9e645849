#pragma once
// Runs the program, or any procedure of it, against the in-memory console with
// scripted keys, a fake clock, recorded sounds, a temporary current directory
// and a recording printer. A test reads like the user's story:
//
//     Harness h;
//     h.press(keys::F(10), keys::ENTER);
//     h.runProgram();
//     EXPECT_ROW(h, 5, "...");
//
// A long story checks the screen between keys:
//
//     h.press(keys::F(1)).type("2+3").then([&] { EXPECT_ROW(h, 17, "..."); }).press("=");
//
// When the script runs out of keys the run unwinds, and the screen and the
// state are there to be read. A Fault that escapes a whole tool (caught only
// by the main menu's step around it) fails the test.
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/posix/disk_files.h"
#include "platform/platform.h"
#include "program/program.h"
#include "shell/app.h"
#include "support/doubles.h"
#include "platform/key_names.h"
#include "support/scratch.h"

namespace ohm::test {

class Harness : public ScriptedDevices {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Script: each argument is one key text.
    template <class... K>
    Harness& press(const K&... k) {
        (keyboard.key(Text(k)), ...);
        return *this;
    }
    // Every character of `text` as a key of its own.
    Harness& type(const std::string& text);
    // Lets `seconds` pass on the fake clock before the next key.
    Harness& wait(double seconds);
    // Runs `check` when the program asks for the next key after those scripted so far.
    Harness& then(std::function<void()> check);
    // Runs `check` when the program next waits for a key after those scripted
    // so far; the polls of long work in between find no key.
    Harness& whenWaiting(std::function<void()> check);

    // The whole program from start-up; true when it ended by itself (quit
    // confirmed) rather than by running out of keys.
    bool runProgram();
    // One procedure on the application object, after start-up's settings
    // (colours, constants, clock event) are in place; the tools' records are
    // program.calculator, program.solver and program.complex.
    bool run(const std::function<void(App&)>& procedure);

    // Screen read-back, UTF-8: a whole row with trailing blanks removed, a
    // part of a row as it stands, and the whole screen.
    std::string row(int r) const;
    std::string text(int r, int firstColumn, int lastColumn) const;
    std::string dump() const;

    // A file of the temporary current directory.
    std::string path(const std::string& name) const;
    std::string readFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    bool fileExists(const std::string& name) const;

    const TemporaryDirectory scratch;
    const std::string directory;
    // The devices are those of ScriptedDevices (console, clock, keyboard,
    // sound, printer, system, display) with the disk below.
    DiskFiles disk;
    FaultyFiles files{disk};
    Platform platform{with(files)};
    Program program{platform};
    App& app = program.app;
    int exitStatus = -1;

private:
    bool prepared_ = false;
};

}  // namespace ohm::test

// Compares a screen row (trailing blanks removed) with the whole screen in the message.
#define EXPECT_ROW(h, r, expected) EXPECT_EQ((h).row(r), (expected)) << "row " << (r) << " of\n" << (h).dump()
#define ASSERT_ROW(h, r, expected) ASSERT_EQ((h).row(r), (expected)) << "row " << (r) << " of\n" << (h).dump()
