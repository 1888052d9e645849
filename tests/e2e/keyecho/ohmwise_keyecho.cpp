// A small full-screen program on the real terminal front end, for the
// end-to-end tests: it shows the bytes of every key it reads, a few code
// page 437 glyphs and the sixteen colours, and has keys that exercise the
// rest of the front end.
//
//   Esc twice   quit (status 0)        Ctrl-B  beep
//   Ctrl-P      pause 0.3 s            Alt-D   command interpreter
//   Ctrl-T      throw an exception     Ctrl-R  10 s of work without reading keys
//   Ctrl-L      a guarded child group (`sleep 300`, its id on row 23), then Ctrl-R's work
#include <chrono>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/fault.h"
#include "platform/posix/child_process.h"
#include "platform/terminal/full_screen_run.h"
#include "platform/terminal/terminal_clock.h"
#include "platform/terminal/terminal_system.h"

namespace {

using ohm::Console;
using ohm::Text;

std::string codes(const Text& key) {
    std::string s;
    for (const char c : key) s += (s.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return s;
}

void writeAt(Console& console, int row, int column, const Text& text, int fg = 7, int bg = 0) {
    console.setColour(fg, bg);
    console.locate(row, column);
    console.write(text);
}

void drawFrame(Console& console, const std::deque<std::string>& history, long count, const std::string& status) {
    console.setColour(7, 0);
    console.clear();
    writeAt(console, 1, 1, "OHMWISE KEY ECHO", 15, 1);
    writeAt(console, 2, 1, ohm::cp437("GLYPHS ═╡π²Ωµ░▒▓█☺♥→⌂"));
    console.locate(3, 1);
    for (int fg = 0; fg < 16; ++fg) {
        console.setColour(fg, 0);
        console.write("#");
    }
    console.locate(4, 1);
    for (int bg = 0; bg < 16; ++bg) {
        console.setColour(15, bg);
        console.write(" ");
    }
    writeAt(console, 10, 1, "LAST #" + std::to_string(count) + (history.empty() ? "" : " " + history.front()));
    int row = 12;
    for (const std::string& h : history) writeAt(console, row++, 3, h);
    writeAt(console, 23, 1, status);
    writeAt(console, 25, 1, "Esc Esc quits");
    console.setColour(7, 0);
}

int keyEcho(Console& console, ohm::TerminalFrontEnd& terminal) {
    ohm::TerminalClock clock(terminal);
    ohm::TerminalSystem system(terminal, console);
    std::deque<std::string> history;
    long count = 0;
    std::string status = "READY";
    Text previous;
    drawFrame(console, history, count, status);
    for (;;) {
        const Text key = terminal.readKey();
        if (key.empty()) {
            terminal.idle();
            continue;
        }
        ++count;
        history.push_front(codes(key));
        if (history.size() > 10) history.pop_back();
        if (key == "\x1b" && previous == "\x1b") return 0;
        previous = key;
        if (key == "\x02") {
            terminal.beep();
        } else if (key == "\x10") {
            clock.pause(0.3);
            status = "PAUSED";
        } else if (key == Text{'\0', 32}) {
            console.setColour(7, 0);
            console.clear();
            console.writeLine("Enter 'EXIT' to return to OHMWISE");
            console.writeLine("");
            console.writeLine("Free Memory : " + std::to_string(system.freeMemory()) + " bytes");
            try {
                system.runCommandInterpreter();
                status = "BACK FROM SHELL";
            } catch (const ohm::Fault& f) {
                status = "FAULT " + std::to_string(f.number);
            }
        } else if (key == "\x14") {
            throw std::runtime_error("asked to fail");
        } else if (key == "\x12" || key == "\x0c") {
            if (key == "\x0c") {
                ohm::ChildProgram sleeper;
                sleeper.arguments = {"sleep", "300"};
                pid_t pid = -1;
                if (ohm::startChild(sleeper, pid) == 0 && ohm::guardGroup(pid)) status = "CHILD " + std::to_string(pid);
                drawFrame(console, history, count, status);
                terminal.present();
            }
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < end) {
            }
        }
        drawFrame(console, history, count, status);
    }
}

}  // namespace

int main() { return ohm::runFullScreen("ohmwise_keyecho", keyEcho); }
