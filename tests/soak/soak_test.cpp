// The soak: the whole program driven by random keys, weighted toward what the
// screens read, with the clock moving between keys. After every key the
// program state is checked; every few thousand keys Esc is pressed until the
// main menu shows, so that every tool is reached again and again.
//
// Most keys arrive only when the program waits for one, as a person types:
// the polls of long work in between find no key, and they are counted, so a
// key whose work never comes back to a wait is found. The others arrive at
// once, as type-ahead, and may be read by those polls (Esc during a long
// computation).
//
// After every key: no escaped fault, the cursor and the text viewport on the
// screen, no character written past the screen's last cell, nothing on the
// text screen's first row but the title box's top edge, the key's polls
// within a bound. Whenever the main menu shows: the clock event on, the whole
// screen as the viewport, the text screen in the colour pair of the settings.
// At the end: no program file written outside the temporary directory and no
// temporary file left in it.
//
//   OHMWISE_SOAK_KEYS   how many keys (default 100000)
//   OHMWISE_SOAK_SEED   the seed to replay (default: a new one; printed). The test
//                       suites run it for each seed of seeds.txt.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/key_names.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

long environmentNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::strtol(v, nullptr, 10) : fallback;
}

// Names a program of ours could leave in a directory: its three kinds of
// files, and the temporary files a save writes before it renames them.
std::set<std::string> programFiles(const std::filesystem::path& directory) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".FRM" || ext == ".RES" || ext == ".CLR" || name.rfind(".ohmwise-", 0) == 0) names.insert(name);
    }
    return names;
}

std::set<std::string> temporaryFiles(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const std::string& name : programFiles(directory))
        if (name.rfind(".ohmwise-", 0) == 0) names.insert(name);
    return names;
}

// Work that polls the keyboard this often without waiting for a key is
// answered with Esc, as a user would answer "Press ESC to break out...";
// work that goes on polling after this many of them is a loop the user
// cannot leave. A whole tabulation polls a few thousand times.
constexpr long POLLS_BEFORE_ESC = 50'000;
constexpr long ESCAPES_OFFERED = 40;

class KeyMaker {
public:
    explicit KeyMaker(std::uint32_t seed) : random_(seed) {}

    // The next key: at the main menu mostly a tool's key, elsewhere a mix
    // weighted toward digits, operators, letters and the editing keys, with
    // now and then a click or a turn of the wheel.
    Text next(bool atMainMenu) {
        if (atMainMenu && pick(10) < 7) {
            static const Text tools[] = {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5), keys::F(6),
                                         keys::F(10), keys::DOWN, keys::ENTER};
            return tools[pick(std::size(tools))];
        }
        const std::size_t group = pick(100);
        if (group < 25) return Text(1, static_cast<char>('0' + pick(10)));
        if (group < 33) return Text(1, ".D.D-+"[pick(6)]);
        if (group < 43) return Text(1, "+-*/\\^()[]=%!YX"[pick(15)]);
        if (group < 55) return functionKey();
        if (group < 65) {
            static const Text moves[] = {keys::UP, keys::DOWN, keys::LEFT, keys::RIGHT, keys::HOME, keys::END,
                                         keys::PGUP, keys::PGDN, keys::INS, keys::DEL};
            return moves[pick(std::size(moves))];
        }
        if (group < 73) {
            static const Text editing[] = {keys::BACKSPACE, keys::TAB, keys::ENTER, keys::ENTER, keys::SPACE};
            return editing[pick(std::size(editing))];
        }
        if (group < 76) return keys::ESC;
        if (group < 90) {
            const char c = static_cast<char>('A' + pick(26));
            return Text(1, pick(2) == 0 ? c : static_cast<char>(c - 'A' + 'a'));
        }
        if (group < 93) return keys::alt(static_cast<char>('A' + pick(26)));
        if (group < 96) {  // the mouse: a press of a button or a turn of the wheel, on the screen or off it
            const auto button = static_cast<keys::MouseButton>(1 + pick(5));
            return keys::mouse(button, pick(10) == 0 ? 255 : 1 + static_cast<int>(pick(25)), 1 + static_cast<int>(pick(80)));
        }
        // Anything at all, once in a while: control characters and high bytes.
        return pick(3) == 0 ? keys::extended(static_cast<int>(pick(256))) : Text(1, static_cast<char>(pick(256)));
    }

    // A paste: a run of printable characters arriving at once.
    std::string paste() {
        std::string s;
        const std::size_t n = 20 + pick(60);
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(' ' + pick(95));
        return s;
    }

    // A phrase: the keys of a real use of the open tool, typed at once, so
    // that the deeper screens (tabulations, graphs, files, listings,
    // printouts) are reached as well as the first ones.
    std::vector<Text> phrase(const std::string& tool) {
        std::vector<Text> k;
        auto type = [&](const std::string& text) {
            for (char c : text) k.push_back(Text(1, c));
        };
        auto answer = [&](const std::string& text) { type(text + "\r"); };
        if (tool != "F2" || pick(4) == 0) {
            answer(number());
            if (pick(2) == 0) answer(number());
            return k;
        }
        static const char* const formulas[] = {"X*N2\r", "S[X]", "X\\Y", "N1\r/X", "R[X]+Y", "H[X]*D", "X^N2\r",
                                               "B[X-Y]", "E[X]/P", "X"};
        switch (pick(13)) {
            case 0: k = {keys::F(9), keys::ENTER, keys::ENTER}; type(formulas[pick(std::size(formulas))]); break;
            case 1: type(formulas[pick(std::size(formulas))]); break;
            case 2: {  // a tabulation over X (and Y when the formula has it), now and then to the table's end
                if (pick(2) == 0) {
                    k = {keys::F(9), keys::ENTER, keys::ENTER};
                    type(formulas[pick(std::size(formulas))]);
                }
                k.push_back(keys::F(2));
                if (pick(4) == 0) {  // ranges at the edges of the numbers
                    for (int i = 0; i < 6; ++i) answer(edgeNumber());
                } else {
                    answer(std::to_string(pick(5)));
                    answer(pick(8) == 0 ? "6000" : std::to_string(pick(300)));
                    answer(pick(8) == 0 ? "0" : "1");
                    answer("1");
                    answer(std::to_string(pick(40)));
                    answer("1");
                }
                break;
            }
            case 3: k.push_back(keys::F(1)); answer(number()); answer(number()); break;
            case 4: k.push_back(keys::F(3)); answer(fileName()); break;
            case 5: k.push_back(keys::F(8)); answer("soak"); answer(fileName()); break;
            case 6: k.push_back(keys::F(7)); answer(fileName()); type(" "); break;
            case 7: k.push_back(keys::F(9)); answer(fileName()); break;
            case 8: k = {keys::F(6), keys::SPACE, keys::SPACE}; break;
            case 9: k.push_back(keys::F(5)); answer("soak"); type("\r"); break;
            case 10: k = {keys::alt('P'), keys::F(1)}; answer(number()); answer(number()); break;
            case 11: k = {keys::F(10), keys::SPACE, keys::ESC}; break;
            default: k = {keys::F(4), keys::PGDN, keys::ESC}; break;
        }
        return k;
    }

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    std::string number() {
        static const char* const numbers[] = {"0", "1", "2", "-3", "12.5", "1E3", "4.7", "-0.001", "99999", "1D308",
                                              "", "abc", "3,5", "1E-300", "65535"};
        return numbers[pick(std::size(numbers))];
    }

    std::string edgeNumber() {
        static const char* const numbers[] = {"1D308", "-1D308", "1E-300", "-1E-300", "0", "-1", "1", "1E38",
                                              "3.4E38", "1D-320", "9999999", "1E10"};
        return numbers[pick(std::size(numbers))];
    }

    // Mostly a few names, so that saves, loads and erases meet each other's
    // files; now and then a name the disk refuses.
    std::string fileName() {
        static const char* const names[] = {"A", "B", "SOAK", "A", "B", "SOAK", "LONGNAME", "..", "A/B", "*", "", "a"};
        return names[pick(std::size(names))];
    }

    Text functionKey() {
        const int n = static_cast<int>(1 + pick(10));
        switch (pick(6)) {
            case 0: return keys::shiftF(n);
            case 1: return keys::ctrlF(n);
            case 2: return keys::altF(n);
            default: return keys::F(n);
        }
    }

    std::mt19937 random_;
};

bool atMainMenu(const Harness& h) {
    return h.console.rows() == Console::TEXT_ROWS && h.row(25).rfind("ESC-Exit", 0) == 0 &&
           h.row(5).find("F1- Scientific Calc") != std::string::npos;
}

// The tool of the highlighted main-menu entry ("F1" .. "F10"): its row is
// written in the swapped pair.
std::string highlightedTool(const Harness& h) {
    static const std::pair<int, const char*> entries[] = {{5, "F1"}, {6, "F2"}, {7, "F3"},  {8, "F4"},
                                                          {9, "F5"}, {10, "F6"}, {14, "F10"}};
    for (const auto& [row, name] : entries)
        if (h.console.cell(row, 2).bg == h.app.settings.foregroundColour) return name;
    return "menu";
}

std::string keyName(const Text& key) {
    if (keys::isExtended(key)) return "#" + std::to_string(keys::scanCode(key));
    if (key.size() == 1 && (static_cast<unsigned char>(key[0]) < 32 || static_cast<unsigned char>(key[0]) > 126))
        return "^" + std::to_string(static_cast<unsigned char>(key[0]));
    return key;
}

// What a soak run saw, for its summary.
struct Figures {
    long keys = 0, escapesOffered = 0, graphKeys = 0, mostResults = 0, typedAhead = 0, pastes = 0, phrases = 0, menuChecks = 0, faultStretches = 0;
    long mostPolls = 0;
    std::string mostPollsAfter;  // the tool and the key
    double slowestSeconds = 0;
    std::string slowestAfter;
    std::map<std::string, long> opened;
};

TEST(Soak, RandomKeysThroughEveryToolLeaveTheProgramWhole) {
    const long total = environmentNumber("OHMWISE_SOAK_KEYS", 100000);
    const auto seed = static_cast<std::uint32_t>(
        environmentNumber("OHMWISE_SOAK_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    std::printf("soak: %ld keys, seed %u (replay with OHMWISE_SOAK_SEED=%u)\n", total, seed, seed);
    std::fflush(stdout);

    // The program's directory is made inside one of the soak's own, so that
    // the check for files written beside it sees only this program's: other
    // programs use the system's temporary directory meanwhile (a compiler's
    // "cc*.res", another soak run side by side).
    const TemporaryDirectory outer;
    const char* const systemTemporary = std::getenv("TMPDIR");
    const std::string restoreTemporary = systemTemporary != nullptr ? systemTemporary : "";
    ::setenv("TMPDIR", outer.path().c_str(), 1);
    Harness h;
    if (systemTemporary != nullptr) ::setenv("TMPDIR", restoreTemporary.c_str(), 1);
    else ::unsetenv("TMPDIR");
    KeyMaker maker(seed);
    // The graphics modes the display can show differ from run to run.
    for (int mode : {12, 9, 3, 2})
        if (maker.pick(3) != 0) h.display.modes.push_back(mode);
    const std::filesystem::path parent = h.scratch.path().parent_path();
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    const auto filesAbove = programFiles(parent), filesHere = programFiles(workingDirectory);

    // A key whose work never comes back to a key wait is a hang: the
    // watchdog names the seed and the key and stops the run.
    std::atomic<long> delivered{0};
    struct Watchdog {
        std::atomic<bool> finished{false};
        std::thread thread;
        ~Watchdog() {
            finished = true;
            if (thread.joinable()) thread.join();
        }
    } watchdog;
    watchdog.thread = std::thread([&] {
        long seen = -1;
        int quiet = 0;
        while (!watchdog.finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long now = delivered.load();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
            if (quiet >= 120) {
                std::fprintf(stderr, "soak: key %ld did not come back to a key wait within 60 s, seed %u\n", now,
                             seed);
                std::abort();
            }
        }
    });

    Figures figures;
    long sent = 0, escapesInARow = 0, nextLeave = 3000, nextFaultChange = 1000;
    bool leaving = false;  // pressing Esc until the main menu shows
    std::string tool = "menu";
    std::string lastKeys;  // the last keys sent, for the failure message
    std::string lastKey;
    long heldPolls = 0;  // polls since the last key while it was held back
    bool heldBack = false;  // the last key was sent to arrive at the next wait
    std::uint64_t overflowed = 0;
    auto lastKeyTime = std::chrono::steady_clock::now();
    std::function<void()> afterKey;

    auto fail = [&](const std::string& what) {
        ADD_FAILURE() << what << "\nafter key " << sent << " in " << tool << " (seed " << seed
                      << "), last keys:" << lastKeys << "\n"
                      << h.dump();
        throw ScriptEnded{};
    };
    auto note = [&](const Text& key) {
        ++sent;
        lastKey = keyName(key);
        lastKeys = (lastKeys + " " + lastKey).substr(lastKeys.size() > 200 ? 40 : 0);
        lastKeyTime = std::chrono::steady_clock::now();
    };
    // Most keys wait until the program waits; some are typed ahead.
    auto send = [&](const Text& key) {
        h.press(key);
        note(key);
        heldBack = maker.pick(10) != 0;
        if (heldBack) {
            h.whenWaiting(afterKey);
        } else {
            ++figures.typedAhead;
            h.then(afterKey);
        }
    };

    afterKey = [&] {
        delivered = sent;
        const Console& c = h.console;

        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - lastKeyTime).count();
        if (seconds > figures.slowestSeconds) {
            figures.slowestSeconds = seconds;
            figures.slowestAfter = tool + ", key " + lastKey;
        }
        if (heldBack && heldPolls > figures.mostPolls) {
            figures.mostPolls = heldPolls;
            figures.mostPollsAfter = tool + ", key " + lastKey;
        }
        heldPolls = 0;

        if (::testing::Test::HasFailure()) fail("a check failed");
        const bool onScreen = c.cursorRow() >= 1 && c.cursorRow() <= c.rows() && c.cursorColumn() >= 1 &&
                              c.cursorColumn() <= c.columns() && c.viewportTop() >= 1 &&
                              c.viewportBottom() <= c.rows() && c.viewportTop() <= c.viewportBottom();
        if (!onScreen) fail("cursor or viewport off the screen");
        if (c.overflowedCharacters() != overflowed)
            fail(std::to_string(c.overflowedCharacters() - overflowed) +
                 " characters were written past the last cell of the screen");
        overflowed = c.overflowedCharacters();
        // A terminal of 24 rows leaves out the first: it may hold nothing but
        // the title box's top edge.
        if (h.display.mode() == 0)
            for (int col = 1; col <= c.columns(); ++col)
                if (const std::uint8_t ch = c.charAt(1, col); ch != ' ' && ch != 0 && ch != 196 && ch != 218 &&
                                                              ch != 194 && ch != 191)
                    fail("row 1 holds more than the title box's top edge");

        if (h.display.mode() != 0) ++figures.graphKeys;
        figures.mostResults = std::max<long>(figures.mostResults, h.program.solver.resultsTable.resultCount);
        const SolverRecords& solver = h.program.solver;
        if (solver.formula.tokenCount < 0 || solver.formula.tokenCount > MAX_TOKEN_ENTRIES - 1 ||
            solver.formula.cursor < 0 || solver.formula.cursor > solver.formula.tokenCount + 1 ||
            solver.resultsTable.resultCount < 0 || solver.resultsTable.resultCount > RESULTS_CAPACITY)
            fail("the solver's records out of their bounds: " + std::to_string(solver.formula.tokenCount) +
                 " tokens, cursor " + std::to_string(solver.formula.cursor) + ", " +
                 std::to_string(solver.resultsTable.resultCount) + " results");
        const bool menu = atMainMenu(h);
        if (menu) {
            tool = "menu";
            ++figures.menuChecks;
            const Settings& s = h.app.settings;
            if (!h.app.platform.clockEventOn()) fail("back in the main menu with the clock stopped");
            if (c.viewportTop() != 1 || c.viewportBottom() != c.rows()) fail("back in the main menu inside a viewport");
            if (h.display.mode() != 0) fail("back in the main menu in a graphics mode");
            if (c.foreground() != s.foregroundColour || c.background() != s.backgroundColour)
                fail("back in the main menu writing in colours " + std::to_string(c.foreground()) + " on " +
                     std::to_string(c.background()) + ", not the pair of the settings");
        }
        if (sent >= total) return;  // the script runs out: the run unwinds
        h.wait(0.05 * static_cast<double>(maker.pick(40)));
        if (leaving) {
            if (menu) {
                leaving = false;
                escapesInARow = 0;
            } else if (++escapesInARow > 200) {
                fail("200 Esc presses did not bring the main menu back");
            } else {
                // Esc leaves every screen; Enter answers a question that ignores Esc.
                send(escapesInARow % 7 == 6 ? keys::ENTER : keys::ESC);
                return;
            }
        }
        if (sent >= nextFaultChange) {
            nextFaultChange += 1000;
            h.files.readError.reset();
            h.files.writeError.reset();
            h.printer.failWith.reset();
            if (maker.pick(4) == 0) {
                static const int faults[] = {53, 61, 70, 57, 75, 27, 24};
                const int fault = faults[maker.pick(std::size(faults))];
                switch (maker.pick(3)) {
                    case 0: h.files.readError = fault; break;
                    case 1: h.files.writeError = fault; break;
                    default: h.printer.failWith = fault; break;
                }
                ++figures.faultStretches;
            }
        }
        if (sent >= nextLeave) {
            nextLeave += 3000;
            leaving = true;
            send(keys::ESC);
            return;
        }
        if (!menu && maker.pick(40) == 0) {
            const std::vector<Text> keys = maker.phrase(tool);
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                h.press(keys[i]);
                ++sent;
            }
            ++figures.phrases;
            send(keys.back());
            return;
        }
        if (maker.pick(200) == 0) {
            const std::string text = maker.paste();
            for (char ch : text.substr(0, text.size() - 1)) {
                h.press(Text(1, ch));
                ++sent;
            }
            ++figures.pastes;
            send(Text(1, text.back()));
            return;
        }
        const Text key = maker.next(menu);
        if (menu) {
            for (int n : {1, 2, 3, 4, 5, 6, 10})
                if (key == keys::F(n)) tool = "F" + std::to_string(n);
            if (key == keys::ENTER) tool = highlightedTool(h);
            if (tool != "menu") ++figures.opened[tool];
        }
        // Quitting is confirmed only now and then, so the run stays in the tools.
        if (menu && key == keys::ESC && maker.pick(4) != 0) {
            send(keys::DOWN);
            return;
        }
        send(key);
    };

    h.keyboard.whileHeld = [&]() -> Text {
        ++heldPolls;
        if (heldPolls % POLLS_BEFORE_ESC != 0) return Text();
        if (heldPolls / POLLS_BEFORE_ESC > ESCAPES_OFFERED)
            fail("the work of the last key goes on polling the keyboard after " + std::to_string(ESCAPES_OFFERED) +
                 " Esc presses");
        ++figures.escapesOffered;
        return keys::ESC;
    };

    h.then(afterKey);
    int starts = 0;
    while (sent < total && !::testing::Test::HasFailure()) {
        h.app.quitRequested = false;
        ++starts;
        if (!h.runProgram()) break;  // the keys ran out
        // Quit was confirmed: the program starts again. The check after the
        // last key is still in the script unless the script ran out with it.
        tool = "menu";
        if (h.keyboard.exhausted()) h.then(afterKey);
    }
    watchdog.finished = true;
    watchdog.thread.join();
    figures.keys = sent;

    std::printf("soak: %ld keys sent (%ld typed ahead, %ld pastes, %ld phrases), %d starts, %ld main-menu checks, "
                "%ld stretches with a failing disk or printer\n",
                sent, figures.typedAhead, figures.pastes, figures.phrases, starts, figures.menuChecks,
                figures.faultStretches);
    std::printf("soak: opened from the main menu:");
    for (const auto& [name, n] : figures.opened) std::printf(" %s %ld", name.c_str(), n);
    std::printf("\nsoak: most polls before the next wait %ld (%s), Esc given to long work %ld times; "
                "slowest key %.3f s (%s)\n",
                figures.mostPolls, figures.mostPollsAfter.c_str(), figures.escapesOffered, figures.slowestSeconds,
                figures.slowestAfter.c_str());
    std::printf("soak: %ld keys while a graph showed, tables of up to %ld results, %zu printouts, files left:",
                figures.graphKeys, figures.mostResults, h.printer.jobs.size());
    for (const std::string& name : programFiles(h.scratch.path())) std::printf(" %s", name.c_str());
    std::printf("\n");
    EXPECT_GE(sent, total);
    EXPECT_EQ(programFiles(parent), filesAbove) << "a file was written outside the program's directory";
    EXPECT_EQ(programFiles(workingDirectory), filesHere) << "a file was written in the test's own directory";
    EXPECT_EQ(temporaryFiles(h.scratch.path()), std::set<std::string>{}) << "a save left its temporary file";
}

}  // namespace
}  // namespace ohm::test
