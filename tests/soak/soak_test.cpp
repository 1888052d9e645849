// The soak: the whole program driven by random keys, weighted toward what the
// screens read, with the clock moving between keys. After every key the screen
// state is checked; every few thousand keys Esc is pressed until the main menu
// shows, so that every tool is reached again and again.
//
//   OHMWISE_SOAK_KEYS   how many keys (default 100000)
//   OHMWISE_SOAK_SEED   the seed to replay (default: from the clock; printed)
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

// Names a program of ours could leave in a directory.
std::set<std::string> programFiles(const std::filesystem::path& directory) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".FRM" || ext == ".RES" || ext == ".CLR") names.insert(entry.path().filename().string());
    }
    return names;
}

class KeyMaker {
public:
    explicit KeyMaker(std::uint32_t seed) : random_(seed) {}

    // The next key: at the main menu mostly a tool's key, elsewhere a mix
    // weighted toward digits, operators, letters and the editing keys.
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
        if (group < 96) return keys::alt(static_cast<char>('A' + pick(26)));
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

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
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

TEST(Soak, RandomKeysThroughEveryToolLeaveTheProgramWhole) {
    const long total = environmentNumber("OHMWISE_SOAK_KEYS", 100000);
    const auto seed = static_cast<std::uint32_t>(
        environmentNumber("OHMWISE_SOAK_SEED", static_cast<long>(std::random_device{}() & 0x7fffffff)));
    std::printf("soak: %ld keys, seed %u (replay with OHMWISE_SOAK_SEED=%u)\n", total, seed, seed);
    std::fflush(stdout);

    Harness h;
    KeyMaker maker(seed);
    const std::filesystem::path parent = h.scratch.path().parent_path();
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    const auto filesAbove = programFiles(parent), filesHere = programFiles(workingDirectory);

    // A key the program never reads again is a hang: the watchdog names the
    // seed and the key and stops the run.
    std::atomic<long> delivered{0};
    std::atomic<bool> finished{false};
    std::thread watchdog([&] {
        long seen = -1;
        int quiet = 0;
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const long now = delivered.load();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
            if (quiet >= 120) {
                std::fprintf(stderr, "soak: no key read for 60 s after key %ld, seed %u\n", now, seed);
                std::abort();
            }
        }
    });

    long sent = 0, escapesInARow = 0;
    bool leaving = false;  // pressing Esc until the main menu shows
    std::map<std::string, long> opened;
    std::string lastKeys;  // the last keys sent, for the failure message
    std::function<void()> afterKey;
    auto send = [&](const Text& key) {
        h.press(key);
        h.then(afterKey);
        ++sent;
        lastKeys = (lastKeys + " " + (keys::isExtended(key) ? "#" + std::to_string(keys::scanCode(key)) : key))
                       .substr(lastKeys.size() > 200 ? 40 : 0);
    };
    afterKey = [&] {
        delivered = sent;
        const Console& c = h.console;
        const bool onScreen = c.cursorRow() >= 1 && c.cursorRow() <= c.rows() && c.cursorColumn() >= 1 &&
                              c.cursorColumn() <= c.columns() && c.viewportTop() >= 1 &&
                              c.viewportBottom() <= c.rows() && c.viewportTop() <= c.viewportBottom();
        if (!onScreen || ::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after key " << sent << " (seed " << seed << "), last keys:" << lastKeys
                          << (onScreen ? "" : "\ncursor or viewport off the screen") << "\n" << h.dump();
            throw ScriptEnded{};
        }
        if (sent >= total) return;  // the script runs out: the run unwinds
        h.wait(0.05 * static_cast<double>(maker.pick(40)));
        const bool menu = atMainMenu(h);
        if (leaving) {
            if (menu) {
                leaving = false;
                escapesInARow = 0;
            } else if (++escapesInARow > 200) {
                ADD_FAILURE() << "200 Esc presses did not bring the main menu back (seed " << seed << ")\n"
                              << h.dump();
                throw ScriptEnded{};
            } else {
                // Esc leaves every screen; Enter answers a question that ignores Esc.
                send(escapesInARow % 7 == 6 ? keys::ENTER : keys::ESC);
                return;
            }
        }
        if (sent % 3000 == 0) {
            leaving = true;
            send(keys::ESC);
            return;
        }
        if (maker.pick(200) == 0) {
            for (char ch : maker.paste()) h.press(Text(1, ch));
            sent += 1;
            h.then(afterKey);
            return;
        }
        const Text key = maker.next(menu);
        if (menu) {
            for (int n : {1, 2, 3, 4, 5, 6, 10})
                if (key == keys::F(n)) ++opened["F" + std::to_string(n)];
        }
        // Quitting is confirmed only now and then, so the run stays in the tools.
        if (menu && key == keys::ESC && maker.pick(4) != 0) {
            send(keys::DOWN);
            return;
        }
        send(key);
    };

    h.then(afterKey);
    int starts = 0;
    while (sent < total && !::testing::Test::HasFailure()) {
        h.app.quitRequested = false;
        ++starts;
        if (!h.runProgram()) break;  // the keys ran out
        h.then(afterKey);
    }
    finished = true;
    watchdog.join();

    std::printf("soak: %ld keys sent, %d starts; opened from the main menu:", sent, starts);
    for (const auto& [name, n] : opened) std::printf(" %s %ld", name.c_str(), n);
    std::printf("\n");
    EXPECT_GE(sent, total);
    EXPECT_EQ(programFiles(parent), filesAbove) << "a file was written outside the program's directory";
    EXPECT_EQ(programFiles(workingDirectory), filesHere) << "a file was written in the test's own directory";
}

}  // namespace
}  // namespace ohm::test
