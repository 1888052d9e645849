// Plays the README's worked examples on the whole program (in-memory console,
// scripted keys, fake clock at 10:00 on 12-24-2026) and writes each screen as
// the user sees it at that moment to <folder>/<name>.txt, in UTF-8, one line a
// screen row, trailing blanks removed. `make screens` runs it and splices the
// files into README.md (scripts/update_readme_screens.sh).
//
// Every screen is taken when the program next waits for a key at a given
// point of its story. A story that never reaches one of its screens, or whose
// screen does not show the texts the README quotes from it, fails the run, so
// a changed key or message cannot leave an old or wrong picture behind.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "support/canvas_cells.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

namespace fs = std::filesystem;

// One text cell of a graphics screen as UTF-8: the text written there, else a
// braille character with a dot for each of the cell's 2 × 4 parts that holds
// a lit pixel (a blank when none does).
std::string cellOf(const Canvas& canvas, int row, int column) {
    std::string cell;
    appendUtf8(cell, canvasCell(canvas, row, column));
    return cell;
}

std::string withoutTrailingBlanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

struct Rows {
    int first = 1, last = 25;
};

// The screens of one story, by name, and what went wrong while taking them.
class Camera {
public:
    explicit Camera(Harness& h) : h_(h) {}

    // The text screen's rows; `mustShow` are texts the README quotes from it.
    void shot(const std::string& name, std::vector<std::string> mustShow = {}, Rows rows = {}) {
        take(name, std::move(mustShow), [this, rows](std::string& screen) {
            for (int r = rows.first; r <= rows.last; ++r) screen += h_.row(r) + "\n";
            return true;
        });
    }

    // The graphics screen's text rows, each cell as cellOf() shows it.
    void picture(const std::string& name, std::vector<std::string> mustShow = {}, Rows rows = {1, 0}) {
        take(name, std::move(mustShow), [this, rows](std::string& screen) {
            const Canvas& canvas = h_.display.canvas();
            if (!canvas.active()) return false;
            const int last = rows.last > 0 ? rows.last : canvas.textRows();
            for (int r = rows.first; r <= last; ++r) {
                std::string line;
                for (int c = 1; c <= Canvas::COLUMNS; ++c) line += cellOf(canvas, r, c);
                screen += withoutTrailingBlanks(line) + "\n";
            }
            return true;
        });
    }

    // Only checks that the text screen shows `texts` at this point; writes nothing.
    void expect(const std::string& what, std::vector<std::string> texts) {
        take("", std::move(texts), [this](std::string& screen) {
            screen = h_.dump();
            return true;
        }, what);
    }

    std::vector<std::string> problems() const {
        std::vector<std::string> all = problems_;
        for (const std::string& point : pending_) all.push_back(point + ": the story never got here");
        return all;
    }
    const std::map<std::string, std::string>& screens() const { return screens_; }

private:
    void take(const std::string& name, std::vector<std::string> mustShow,
              std::function<bool(std::string&)> read, const std::string& what = "") {
        const std::string point = name.empty() ? what : name;
        pending_.insert(point);
        h_.whenWaiting([this, name, point, mustShow, read] {
            pending_.erase(point);
            std::string screen;
            if (!read(screen)) {
                problems_.push_back(point + ": no graphics mode is shown");
                return;
            }
            for (const std::string& text : mustShow)
                if (screen.find(text) == std::string::npos)
                    problems_.push_back(point + ": the screen does not show \"" + text + "\"\n" + h_.dump());
            if (!name.empty()) screens_[name] = screen;
        });
    }

    Harness& h_;
    std::set<std::string> pending_;
    std::map<std::string, std::string> screens_;
    std::vector<std::string> problems_;
};

struct Story {
    const char* name;
    std::function<void(Harness&, Camera&)> play;
};

// The graphics modes a terminal of 80 × 25 can show: all but the 640 × 480
// mode, which needs 30 rows. The results graph then takes the 640 × 350 mode;
// the Argand diagram always has the 640 × 200 mode.
const std::vector<int> MODES_OF_25_ROWS = {9, 3, 2};

const Text ENTER = keys::ENTER;
const Text ESC = keys::ESC;

// The worked examples, in the README's order. Each starts the program in an
// empty directory and lets one second pass, so the clock shows.
const std::vector<Story> STORIES = {
    {"main menu",
     [](Harness&, Camera& c) { c.shot("main-menu", {"F1- Scientific Calc", "F10- Program Info"}); }},

    {"scientific calculator: 12 V across 4.7 kΩ in parallel with 10 kΩ",
     [](Harness& h, Camera& c) {
         h.press(keys::F(1)).type("4.7").press(keys::F(6)).type("\\10").press(keys::F(6)).type("=");
         c.shot("calculator-parallel", {"3.197278911564626║", "╡Kilo ╞"}, {16, 18});
         h.type("I*12=");
         c.shot("calculator", {"3.753191489361703║", "╡mili ╞"});
     }},

    {"formula solver: a capacitor charging towards 5 V, tabulated and graphed",
     [](Harness& h, Camera& c) {
         h.display.modes = MODES_OF_25_ROWS;
         h.press(keys::F(2));
         h.type("N5").press(ENTER).type("*[N1").press(ENTER).type("-E[N0").press(ENTER).type("-X]]");
         c.shot("solver-formula", {"Formula : 5*(1-e^(0-X))"});
         h.press(keys::F(2)).type("0").press(ENTER).type("5").press(ENTER).type(".25").press(ENTER);
         c.expect("tabulation", {"Results calculated. Press any key."});
         h.press(ENTER, keys::F(4));
         c.shot("solver-results", {"Result for X= 1          is  3.160602794142788"});
         h.press(ESC, ENTER).whenWaiting([] {});  // keys after the listing are not typed ahead
         h.press(keys::F(10));
         c.picture("graph", {"V- show Values"});
         h.type("V");
         c.picture("graph-values", {"Ymin= 0  Ymax= 4.966311    Xmin= 0  Xmax= 5"}, {25, 25});
         h.press(ENTER);
         c.picture("graph-stats", {"Av= 3.929265    RMS= 4.161508"}, {25, 25});
     }},

    {"complex calculator: 100 Ω in parallel with 30 + j40 Ω",
     [](Harness& h, Camera& c) {
         h.display.modes = MODES_OF_25_ROWS;
         h.press(keys::F(3));
         h.type("R1").type("100").press(ENTER).type("0").press(ENTER);
         h.type("R2").type("30").press(ENTER).type("40").press(ENTER);
         c.shot("complex-entered", {"2 Rect. 30 +j 40"}, {4, 15});
         h.type("\\");
         c.shot("complex", {"1 Rect. 29.72973 +j 21.62162", "│ Polar 36.76073 ▐_ 36.02737"});
         h.type("A");
         c.picture("argand", {"+j", "-j", "0°"});
     }},

    {"base converter: 2026 in decimal",
     [](Harness& h, Camera& c) {
         h.press(keys::F(4)).type("D").type("2026").press(ENTER);
         c.shot("base-converter", {"Binary : 00000000000000000000011111101010", "Octal  : 3752", "Hex    : 7EA"});
     }},

    {"E12 resistor finder: 470 kΩ at 5 %",
     [](Harness& h, Camera& c) {
         h.press(keys::F(5)).type("470").press(ENTER).type("K").type("5").press(ENTER);
         c.shot("e12-page1", {"A 470 KΩ 5 % Resistor can be made from :-",
                              "270 KΩ & 180 KΩ in Series with -4.26% Tol."});
         h.press(ENTER);
         c.shot("e12-page2", {}, {4, 15});
         h.press(ENTER);
         c.shot("e12-page3", {"47000 KΩ & 470 KΩ in Parallel with -0.99% Tol."}, {4, 15});
     }},

    {"voltage divider: taps of 3.3 V, 5 V and 9 V from 12 V in a 10 kΩ chain",
     [](Harness& h, Camera& c) {
         h.press(keys::F(6)).type("3").press(ENTER);
         h.type(".275").press(ENTER).type(".4166667").press(ENTER).type(".75").press(ENTER);
         h.type("10000").press(ENTER);
         c.shot("voltage-divider", {"R 4 = 2500Ω", "R 1 = 2750Ω"});
     }},
};

int capture(const fs::path& folder) {
    fs::create_directories(folder);
    int failures = 0;
    for (const Story& story : STORIES) {
        Harness h;
        int escaped = 0;
        h.app.onEscapedFault = [&escaped](int) { ++escaped; };
        Camera camera(h);
        // A second passes before the first key; the clock is written at the
        // next read of the keyboard, which the empty check makes.
        h.wait(1).then([] {});
        story.play(h, camera);
        h.runProgram();
        std::vector<std::string> problems = camera.problems();
        if (escaped) problems.push_back("an error escaped a tool");
        for (const std::string& p : problems) std::fprintf(stderr, "capture_screens: %s: %s\n", story.name, p.c_str());
        failures += static_cast<int>(problems.size());
        for (const auto& [name, screen] : camera.screens()) {
            const fs::path file = folder / (name + ".txt");
            std::ofstream out(file, std::ios::binary);
            out << screen;
            out.close();
            if (!out) {
                std::fprintf(stderr, "capture_screens: cannot write %s\n", file.c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace ohm::test

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: capture_screens FOLDER\n");
        return 2;
    }
    return ohm::test::capture(argv[1]);
}
