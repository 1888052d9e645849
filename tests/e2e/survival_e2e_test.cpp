// The program survives its terminal: a terminating signal in every tool, in
// the middle of a tabulation and while a graph is shown gives the terminal
// back as it was (line editing and echo on, cursor shown, the normal screen,
// no picture left) and leaves the files whole; a terminal of 80x24 shows every
// tool's screen without its first row; a terminal shrunk below 80x24 inside
// any tool, typed at and grown again shows that tool's screen as it was, and
// there Esc asks whether to quit, and Enter quits.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string ESC = "\x1b", F1 = "\x1bOP", F2 = "\x1bOQ", F3 = "\x1bOR", F4 = "\x1bOS", F5 = "\x1b[15~",
                  F6 = "\x1b[17~", F10 = "\x1b[21~";
const std::string GRAPH_KEY_ROW = "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values";

// A place in the program: the keys from the main menu that reach it and a
// text that shows when it is there.
struct Place {
    const char* name;
    std::vector<std::pair<std::string, std::string>> steps;  // keys, then the text to wait for
    std::string leave;  // keys that leave it
    std::string left = "F1- Scientific Calc";  // what shows once it is left
};

const Place PLACES[] = {
    {"main menu", {}, ESC, "Press ENTER to Quit or ESC to continue..."},
    {"scientific calculator", {{F1, "ESC-Exit Calc"}}, ESC},
    {"formula solver", {{F2, "F10- Graph results"}}, ESC},
    {"complex calculator", {{F3, "(A) Argand Diagram"}}, ESC},
    {"base converter", {{F4, "(B)inary (O)ctal (D)ecimal or (H)ex ?"}}, ESC},
    {"resistor finder", {{F5, "Enter required value from 1-1000"}}, ESC},
    {"voltage divider", {{F6, "Enter required number of voltage taps"}}, ESC},
    {"program information", {{F10, "Hit any key (Real Hard!) to continue..."}}, "   "},
    // A bracket that never reduces keeps the evaluation of the first point
    // going until Esc: the tabulation is busy when the signal comes.
    {"solver tabulating",
     {{F2, "F10- Graph results"},
      {"x*[]", "Formula : X*()"},
      {F2, "Enter the start value for X : "},
      {"1\r", "Enter the stop value for X : "},
      {"5000\r", "Enter the step value for X : "},
      {"1\r", "Solving for : X= 1"}},
     ESC + " " + ESC},
    {"results graph",
     {{F2, "F10- Graph results"},
      {"x*x", "Formula : X*X"},
      {F2, "Enter the start value for X : "},
      {"0\r", "Enter the stop value for X : "},
      {"4\r", "Enter the step value for X : "},
      {"1\r", "Results calculated. Press any key."},
      {" " + F10, GRAPH_KEY_ROW}},
     ESC + ESC},
};

class InAPlace {
protected:
    explicit InAPlace(const Place& place) : place_(place) {
        for (const auto& [name, bytes] : FILES) test::writeBytes(dir_ + "/" + name, bytes);
        t_ = std::make_unique<PtyTerminal>(scratch_.options());
    }
    // Goes from start-up to the place; false (with the screen) when it did not get there.
    ::testing::AssertionResult reach() {
        if (!t_->waitForText("Alt-(D)OS Shell")) return ::testing::AssertionFailure() << t_->screen();
        for (const auto& [keys, shows] : place_.steps) {
            t_->send(keys);
            if (!t_->waitForText(shows, std::chrono::seconds(5)))
                return ::testing::AssertionFailure() << "waiting for \"" << shows << "\"\n" << t_->screen();
        }
        t_->pump(std::chrono::milliseconds(100));
        return ::testing::AssertionSuccess();
    }
    // Files that were there before the program started: they must come out whole.
    static inline const std::vector<std::pair<std::string, std::string>> FILES = {
        {"OHMWISE.CLR", std::string("\x07\x00\x00\x00", 4)},
        {"KEEP.FRM", "kept\r\nX\r\n*\r\n2\r\n\r\n"},
        {"KEEP.RES", " 2 \r\n 4 \r\n"},
    };

    const Place& place_;
    const OhmwiseScratch scratch_;
    const std::string& dir_ = scratch_.dir();
    std::unique_ptr<PtyTerminal> t_;
};

bool showsPicture(const PtyTerminal& t) {
    for (int r = 1; r <= t.rows(); ++r)
        for (int c = 1; c <= t.columns(); ++c) {
            const char32_t ch = t.cell(r, c).chars[0];
            if ((ch >= 0x2800 && ch <= 0x28FF) || ch == U'▓') return true;
        }
    return false;
}

// ---- Signals ------------------------------------------------------------------

struct SignalCase {
    const Place* place;
    int signal;
};

std::vector<SignalCase> everyPlaceWithEverySignal() {
    std::vector<SignalCase> cases;
    for (const Place& p : PLACES)
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) cases.push_back({&p, sig});
    return cases;
}

class Signalled : public InAPlace, public ::testing::TestWithParam<SignalCase> {
protected:
    Signalled() : InAPlace(*GetParam().place) {}
};

TEST_P(Signalled, GivesTheTerminalBackAndLeavesTheFilesWhole) {
    ASSERT_TRUE(reach());
    const termios before = t_->modes();
    EXPECT_EQ(before.c_lflag & (ICANON | ECHO), 0u) << "the program reads keys one by one";

    t_->kill(GetParam().signal);
    const int status = t_->waitExit(std::chrono::seconds(5));
    ASSERT_NE(status, -1) << "still running\n" << t_->screen();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam().signal);

    const termios after = t_->modes();
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << "line editing and echo";
    EXPECT_NE(after.c_iflag & ICRNL, 0u) << "Enter gives a line end again";
    EXPECT_NE(after.c_oflag & OPOST, 0u);
    expectTerminalRestored(*t_);
    EXPECT_FALSE(showsPicture(*t_)) << t_->screen();
    const std::string& out = t_->output();
    EXPECT_LT(out.rfind("\x1b[?1049h"), out.rfind("\x1b[?1049l"));

    for (const auto& [name, bytes] : FILES) EXPECT_EQ(test::readBytes(dir_ + "/" + name), bytes) << name;
    EXPECT_EQ(scratch_.names(), (std::vector<std::string>{"KEEP.FRM", "KEEP.RES", "OHMWISE.CLR"}))
        << "nothing half-written is left";
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, Signalled, ::testing::ValuesIn(everyPlaceWithEverySignal()),
                         [](const ::testing::TestParamInfo<SignalCase>& param) {
                             std::string name = std::string(param.param.place->name) + "_" +
                                                (param.param.signal == SIGTERM  ? "SIGTERM"
                                                 : param.param.signal == SIGHUP ? "SIGHUP"
                                                                                : "SIGINT");
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Tabulates and shows the graph on a terminal that takes images, until the
// image's first bytes (`imageStart`) have gone out.
void showGraphAsImage(PtyTerminal& t, const std::string& imageStart) {
    for (const auto& [keys, shows] : PLACES[std::size(PLACES) - 1].steps) {
        if (shows == GRAPH_KEY_ROW) break;
        t.send(keys);
        ASSERT_TRUE(t.waitForText(shows, std::chrono::seconds(5))) << t.screen();
    }
    const std::size_t beforeGraph = t.output().size();
    t.send(" " + F10);
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find(imageStart, beforeGraph) != std::string::npos; }))
        << "an image";
    t.pump(std::chrono::milliseconds(300));
}

// A terminal that shows sixel images: the graph goes out as an image, and a
// signal while it shows leaves the alternate screen, which takes the image
// with it.
TEST(SignalledWhileAnImageShows, TheImageGoesWithTheAlternateScreen) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[c") != std::string::npos; }))
        << "the program asks what the terminal can show";
    t.send("\x1b[?62;4c");  // a VT340-like terminal: sixel graphics
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(showGraphAsImage(t, "\x1bP"));
    t.kill(SIGTERM);
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::string& out = t.output();
    EXPECT_LT(out.rfind("\x1bP"), out.rfind("\x1b[?1049l")) << "the image is drawn before the screen is left";
    expectTerminalRestored(t);
}

// A kitty terminal: the graph goes out as a kitty image, and a signal while it
// shows deletes the images before the screen is given back.
TEST(SignalledWhileAnImageShows, KittyImagesAreDeletedBeforeTheScreenIsLeft) {
    const OhmwiseScratch scratch;
    PtyTerminal::Options options = scratch.options();
    options.environment["TERM"] = "xterm-kitty";
    PtyTerminal t(options);
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b_Gi=31") != std::string::npos; }))
        << "the program asks a kitty terminal whether it takes images";
    t.send("\x1b_Gi=31;OK\x1b\\\x1b[?62c");
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(showGraphAsImage(t, "\x1b_Ga=T"));
    const std::size_t beforeSignal = t.output().size();
    t.kill(SIGTERM);
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const std::string leaving = t.output().substr(beforeSignal);
    const std::size_t deleted = leaving.find("\x1b_Ga=d\x1b\\");
    ASSERT_NE(deleted, std::string::npos) << "the images are deleted on the way out";
    EXPECT_LT(deleted, leaving.find("\x1b[?1049l")) << "before the screen is given back";
    expectTerminalRestored(t);
}

// A signal that comes while a save writes its file: the file is the old one
// or the whole new one, and no temporary file is left.
TEST(SignalledWhileSaving, TheFileIsOldOrWholeAndNothingIsLeftBehind) {
    const std::string old = " 2 \r\n 4 \r\n";
    std::set<std::string> outcomes;
    for (int delayMs : {0, 1, 2, 3, 5, 8, 13, 21}) {
        const OhmwiseScratch scratch;
        const std::string& dir = scratch.dir();
        test::writeBytes(dir + "/KEEP.RES", old);
        PtyTerminal t(scratch.options());
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
        t.send(F2 + "x");
        ASSERT_TRUE(t.waitForText("Formula : X")) << t.screen();
        t.send(F2 + "1\r5001\r1\r");
        ASSERT_TRUE(t.waitForText("Results calculated. Press any key.", std::chrono::seconds(10))) << t.screen();
        t.send(" \x1b[13~");  // F3
        ASSERT_TRUE(t.waitForText("Enter filename to save to : ")) << t.screen();
        t.send("KEEP\r");
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        t.kill(SIGTERM);
        const int status = t.waitExit(std::chrono::seconds(5));
        ASSERT_TRUE(WIFEXITED(status)) << status;

        const std::string now = test::readBytes(dir + "/KEEP.RES");
        if (now != old) {
            std::size_t lines = 0;
            for (std::size_t at = now.find("\r\n"); at != std::string::npos; at = now.find("\r\n", at + 2)) ++lines;
            EXPECT_EQ(lines, 5001u) << "a whole new file";
            EXPECT_TRUE(now.starts_with(" 1 \r\n") && now.ends_with(" 5001 \r\n"));
        }
        outcomes.insert(now == old ? "old" : "new");
        EXPECT_EQ(scratch.names(), (std::vector<std::string>{"KEEP.RES", "OHMWISE.CLR"})) << "after " << delayMs << " ms";
    }
    std::printf("signalled while saving: the file came out");
    for (const std::string& o : outcomes) std::printf(" %s", o.c_str());
    std::printf("\n");
}

// ---- Resizes ------------------------------------------------------------------

class Resized : public InAPlace, public ::testing::TestWithParam<const Place*> {
protected:
    Resized() : InAPlace(*GetParam()) {}
};

TEST_P(Resized, BelowTheSmallestSizeKeysAreDroppedAndTheScreenComesBackAsItWas) {
    ASSERT_TRUE(reach());
    t_->pump(std::chrono::milliseconds(200));
    const std::vector<std::string> before = rowsWithoutClock(*t_);

    for (const auto& [rows, columns] : std::vector<std::pair<int, int>>{{25, 79}, {23, 80}, {8, 30}}) {
        t_->resize(rows, columns);
        ASSERT_TRUE(t_->waitForText("80x24")) << rows << "x" << columns << "\n" << t_->screen();
        // Keys that would change any of the screens: all dropped.
        t_->send("7x" + F2 + "\r");
        t_->pump(std::chrono::milliseconds(150));
    }
    t_->resize(25, 80);
    EXPECT_TRUE(t_->waitUntil([&] { return rowsWithoutClock(*t_) == before; })) << t_->screen();

    // Keys reach the program again.
    ASSERT_FALSE(t_->shows(place_.left));
    t_->send(place_.leave);
    EXPECT_TRUE(t_->waitForText(place_.left, std::chrono::seconds(5))) << t_->screen();
}

// In 24 rows: the screen without its first row, every other row one higher
// (a graph of braille symbols shares one row between its last value row and
// its column indicator), and the keys act as in 25 rows.
TEST_P(Resized, In24RowsEveryRowButTheFirstShowsAndTheKeysAct) {
    ASSERT_TRUE(reach());
    t_->pump(std::chrono::milliseconds(200));
    std::vector<std::string> before;
    for (int r = 1; r <= 25; ++r) before.push_back(t_->row(r));
    const bool graph = std::string(place_.name) == "results graph";
    // Terminal row r against the 25-row screen's row: r + 1 for text, the
    // same row for a graph, whose last row is the key row.
    std::vector<std::pair<int, int>> rows;
    for (int r = 1; r <= 24; ++r)
        if (graph ? r != 23 : r != 1) rows.push_back({r, graph ? (r == 24 ? 25 : r) : r + 1});  // row 1 has the clock

    t_->resize(24, 80);
    const auto same = [&] {
        for (const auto& [shown, was] : rows)
            if (t_->row(shown) != before[static_cast<std::size_t>(was - 1)]) return false;
        return true;
    };
    EXPECT_TRUE(t_->waitUntil(same)) << t_->screen();
    if (graph) {
        EXPECT_EQ(t_->row(23).substr(0, 3 * 4), "▓▓▓▓") << "the band's last row and the column indicator";
    } else {
        EXPECT_EQ(t_->row(1).rfind("│", 0), 0u) << "the title row, without the box's top edge";
    }
    ASSERT_FALSE(t_->shows(place_.left));
    t_->send(place_.leave);
    EXPECT_TRUE(t_->waitForText(place_.left, std::chrono::seconds(5))) << t_->screen();
}

// Below the smallest size: Esc (or Ctrl-C) asks the main menu's question, any
// other key goes back to the notice, Enter quits with the terminal given back.
TEST_P(Resized, AtTheSizeNoticeEscAsksAndEnterQuits) {
    ASSERT_TRUE(reach());
    t_->resize(20, 70);
    const std::string notice = "OHMWISE needs at least 80x24; this one is 70x20";
    const std::string goOn = "Make the terminal larger, or press Esc to quit.";
    const std::string question = "Press ENTER to Quit or ESC to continue...";
    ASSERT_TRUE(t_->waitUntil([&] { return t_->row(1) == notice && t_->row(2) == goOn; })) << t_->screen();
    t_->send(ESC);
    ASSERT_TRUE(t_->waitUntil([&] { return t_->row(2) == question; })) << t_->screen();
    EXPECT_EQ(t_->row(1), notice);
    t_->send("x");
    ASSERT_TRUE(t_->waitUntil([&] { return t_->row(2) == goOn; })) << t_->screen();
    t_->send("\x03");
    ASSERT_TRUE(t_->waitUntil([&] { return t_->row(2) == question; })) << t_->screen();
    t_->send("\r");
    const int status = t_->waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status << "\n" << t_->screen();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    expectTerminalRestored(*t_);
    EXPECT_EQ(t_->screen(), std::string(20, '\n'));
    for (const auto& [name, bytes] : FILES) EXPECT_EQ(test::readBytes(dir_ + "/" + name), bytes) << name;
}

// The graph stays on the terminal whatever makes it draw its screen again
// whole: a window dragged narrower and back at once (the program may see the
// two sizes as one resize), or the program stopped and continued.
class RedrawnUnderAGraph : public InAPlace, public ::testing::TestWithParam<const char*> {
protected:
    RedrawnUnderAGraph() : InAPlace(PLACES[std::size(PLACES) - 1]) {}
};

TEST_P(RedrawnUnderAGraph, ShowsTheGraphAgainAndNotTheTextScreen) {
    ASSERT_TRUE(reach());
    t_->pump(std::chrono::milliseconds(200));
    const std::vector<std::string> before = rowsWithoutClock(*t_);
    if (std::string(GetParam()) == "resized and back") {
        t_->resize(25, 79);
        t_->resize(25, 80);
    } else {
        t_->kill(SIGTSTP);
        ASSERT_TRUE(t_->waitUntil([&] { return !t_->altScreen(); })) << "stopped";
        t_->kill(SIGCONT);
    }
    EXPECT_TRUE(t_->waitUntil([&] { return t_->altScreen() && rowsWithoutClock(*t_) == before; })) << t_->screen();
    t_->pump(std::chrono::milliseconds(100));
    EXPECT_TRUE(rowsWithoutClock(*t_) == before) << "the text screen drawn over the graph\n" << t_->screen();
}

INSTANTIATE_TEST_SUITE_P(TheResultsGraph, RedrawnUnderAGraph, ::testing::Values("resized and back", "stopped and continued"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

std::vector<const Place*> placesThatStayStill() {
    std::vector<const Place*> places;
    for (const Place& p : PLACES)
        if (std::string(p.name) != "solver tabulating") places.push_back(&p);
    return places;
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, Resized, ::testing::ValuesIn(placesThatStayStill()),
                         [](const ::testing::TestParamInfo<const Place*>& param) {
                             std::string name = param.param->name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace ohm::e2e
