// The terminal front end end to end: a small program on it (ohmwise_keyecho)
// runs in a pseudo-terminal under libvterm and is driven with the bytes real
// terminals send.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "pty_terminal.h"
#include "support/scratch.h"

namespace ohm::e2e {
namespace {

// Kept apart from the text that follows it because a hex escape takes in every hex digit after it:
// "\x1bd" would be read as one oversized character, while E + "d" is Esc and d.
const std::string E = "\x1b";

// One key press: `name` appears only in failures, `bytes` is what the terminal sends, and `codes`
// is what must come back on row 10.
struct Key {
    std::string name;
    std::string bytes;
    std::string codes;  // the key text's bytes as the program shows them
};

// A program key as the echo program shows it: its bytes as numbers ("0 59" for F1).
std::string codes(const Text& key) {
    std::string s;
    // Without the cast a byte above 127 would print as negative where char is signed: 227 would
    // come out as -29.
    for (const char c : key) s += (s.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return s;
}
std::string ext(int scanCode) { return codes(keys::extended(scanCode)); }

// TERM chooses the terminfo entry the program works from. The default size is exactly the smallest
// one it accepts, so its rows and the terminal's coincide. Rows come first here, though the
// program's own message names columns first.
PtyTerminal::Options keyEcho(const std::string& term, int rows = 25, int columns = 80) {
    PtyTerminal::Options o;
    o.arguments = {KEYECHO_BINARY};
    o.environment["TERM"] = term;
    o.rows = rows;
    o.columns = columns;
    return o;
}

// Keys every terminal sends alike: characters, control keys, Alt with a key.
std::vector<Key> commonKeys() {
    std::vector<Key> keys = {
        {"a", "a", "97"}, {"Z", "Z", "90"}, {"7", "7", "55"}, {"space", " ", "32"}, {"tilde", "~", "126"},
        {"Enter", "\r", codes(keys::ENTER)}, {"Tab", "\t", codes(keys::TAB)},
        {"Backspace", "\x7f", codes(keys::BACKSPACE)}, {"Ctrl-H", "\b", codes(keys::BACKSPACE)},
        {"Esc", E, codes(keys::ESC)}, {"Shift-Tab", E + "[Z", ext(keys::scan::SHIFT_TAB)},
        {"pi", "\xcf\x80", "227"}, {"squared", "\xc2\xb2", "253"}, {"micro", "\xc2\xb5", "230"},
    };
    // Ctrl-B, L, P, R and T have actions in the echo program; the rest only show.
    for (char c = 'a'; c <= 'z'; ++c) {
        if (c == 'b' || c == 'l' || c == 'p' || c == 'r' || c == 't') continue;
        const int code = c - 'a' + 1;
        keys.push_back({std::string("Ctrl-") + c, std::string(1, static_cast<char>(code)),
                        std::to_string(code == 10 ? 13 : code)});  // Ctrl-J is a line feed: Enter
    }
    // Alt-D opens the command interpreter; Alt with a digit and with the
    // letters left out stand for function keys (keys_e2e_test.cpp).
    const std::string letters = "qweropasflzxc";
    for (const char c : letters) keys.push_back({std::string("Alt-") + c, E + c, codes(keys::alt(c))});
    for (const char c : std::string("-=[];'`,./")) keys.push_back({std::string("Alt-") + c, E + c, codes(keys::alt(c))});
    return keys;
}

// What xterm sends (tmux sends the same to the program inside it, except Home and End).
std::vector<Key> xtermKeys(bool tmux) {
    std::vector<Key> keys = commonKeys();
    // F1 to F4 end in a letter, the others in a number with a tilde. The numbers skip 16, so they
    // cannot be computed from n.
    const std::string fnEnd[10] = {"P", "Q", "R", "S", "15~", "17~", "18~", "19~", "20~", "21~"};
    for (int n = 1; n <= 10; ++n) {
        // F1 becomes ESC O P and F5 becomes ESC [ 15 ~.
        const std::string plain = n <= 4 ? E + "O" + fnEnd[n - 1] : E + "[" + fnEnd[n - 1];
        keys.push_back({"F" + std::to_string(n), plain, codes(keys::F(n))});
        // `m` is xterm's modifier parameter, 1 plus 1 for Shift, 2 for Alt or 4 for Ctrl.
        const struct {
            const char* name;
            int m;
            Text (*key)(int);
        } mods[] = {{"Shift-", 2, keys::shiftF}, {"Alt-", 3, keys::altF}, {"Ctrl-", 5, keys::ctrlF}};
        for (const auto& mod : mods) {
            // With a modifier F1 to F4 change to the ESC [ form too: Shift-F1 is ESC [1;2P. For
            // the rest, substr(0, 2) drops the tilde so that the modifier can go before it:
            // Ctrl-F5 is ESC [15;5~.
            const std::string seq = n <= 4 ? E + "[1;" + std::to_string(mod.m) + fnEnd[n - 1]
                                           : E + "[" + fnEnd[n - 1].substr(0, 2) + ";" + std::to_string(mod.m) + "~";
            keys.push_back({mod.name + std::string("F") + std::to_string(n), seq, codes(mod.key(n))});
        }
    }
    using namespace keys::scan;
    // Arrow keys have two forms, ESC O A in application mode and ESC [ A in normal mode, and both
    // have to be understood whichever mode the terminal is in.
    const std::vector<Key> block = {
        {"Up", E + "OA", codes(keys::UP)}, {"Down", E + "OB", codes(keys::DOWN)},
        {"Right", E + "OC", codes(keys::RIGHT)}, {"Left", E + "OD", codes(keys::LEFT)},
        {"Up CSI", E + "[A", codes(keys::UP)}, {"Left CSI", E + "[D", codes(keys::LEFT)},
        {"Ins", E + "[2~", codes(keys::INS)}, {"Del", E + "[3~", codes(keys::DEL)},
        {"PgUp", E + "[5~", codes(keys::PGUP)}, {"PgDn", E + "[6~", codes(keys::PGDN)},
        {"Ctrl-Left", E + "[1;5D", ext(CTRL_LEFT)}, {"Ctrl-Right", E + "[1;5C", ext(CTRL_RIGHT)},
        {"Ctrl-Home", E + "[1;5H", ext(CTRL_HOME)}, {"Ctrl-End", E + "[1;5F", ext(CTRL_END)},
        {"Ctrl-PgUp", E + "[5;5~", ext(CTRL_PGUP)}, {"Ctrl-PgDn", E + "[6;5~", ext(CTRL_PGDN)},
        {"Ctrl-Up", E + "[1;5A", ext(CTRL_UP)}, {"Ctrl-Down", E + "[1;5B", ext(CTRL_DOWN)},
        {"Alt-Up", E + "[1;3A", ext(ALT_UP)}, {"Alt-Del", E + "[3;3~", ext(ALT_DEL)},
    };
    keys.insert(keys.end(), block.begin(), block.end());
    // Inside tmux and screen, Home and End are numbered sequences; xterm itself uses letters,
    // again in two forms.
    if (tmux) {
        keys.push_back({"Home", E + "[1~", codes(keys::HOME)});
        keys.push_back({"End", E + "[4~", codes(keys::END)});
    } else {
        keys.push_back({"Home", E + "OH", codes(keys::HOME)});
        keys.push_back({"End", E + "OF", codes(keys::END)});
        keys.push_back({"Home CSI", E + "[H", codes(keys::HOME)});
        keys.push_back({"End CSI", E + "[F", codes(keys::END)});
    }
    return keys;
}

std::vector<Key> linuxConsoleKeys() {
    std::vector<Key> keys = commonKeys();
    // F1 to F5 have a second bracket and a letter, ESC [[A to ESC [[E, so a reader that ends a
    // sequence at the first letter or bracket after ESC [ would split them.
    for (int n = 1; n <= 5; ++n)
        keys.push_back({"F" + std::to_string(n), E + "[[" + static_cast<char>('A' + n - 1), codes(keys::F(n))});
    const char* high[5] = {"17", "18", "19", "20", "21"};
    for (int n = 6; n <= 10; ++n)
        keys.push_back({"F" + std::to_string(n), E + "[" + high[n - 6] + "~", codes(keys::F(n))});
    // Indexed by n - 3: Shift-F3 is ESC [25~ and Shift-F10 is ESC [34~. The numbers 27 and 30 do
    // not occur, hence a table.
    const char* shifted[8] = {"25", "26", "28", "29", "31", "32", "33", "34"};
    for (int n = 3; n <= 10; ++n)
        keys.push_back({"Shift-F" + std::to_string(n), E + "[" + shifted[n - 3] + "~", codes(keys::shiftF(n))});
    const std::vector<Key> block = {
        {"Up", E + "[A", codes(keys::UP)},     {"Down", E + "[B", codes(keys::DOWN)},
        {"Right", E + "[C", codes(keys::RIGHT)}, {"Left", E + "[D", codes(keys::LEFT)},
        {"Home", E + "[1~", codes(keys::HOME)}, {"End", E + "[4~", codes(keys::END)},
        {"Ins", E + "[2~", codes(keys::INS)},   {"Del", E + "[3~", codes(keys::DEL)},
        {"PgUp", E + "[5~", codes(keys::PGUP)}, {"PgDn", E + "[6~", codes(keys::PGDN)},
        {"Shift-Tab", E + "\t", ext(keys::scan::SHIFT_TAB)},  // its terminfo entry says so
    };
    keys.insert(keys.end(), block.begin(), block.end());
    return keys;
}

// rxvt and rxvt-unicode: their own modified keys, and Alt as Esc before a whole sequence.
std::vector<Key> rxvtKeys() {
    std::vector<Key> keys = commonKeys();
    const std::string fn[10] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
    for (int n = 1; n <= 10; ++n) {
        keys.push_back({"F" + std::to_string(n), E + "[" + fn[n - 1] + "~", codes(keys::F(n))});
        // The last character carries the modifier here: ESC [11~ is F1 and ESC [11^ is Ctrl-F1.
        // Alt puts a second ESC in front, which must not be taken for a lone Esc key followed by
        // F1.
        keys.push_back({"Ctrl-F" + std::to_string(n), E + "[" + fn[n - 1] + "^", codes(keys::ctrlF(n))});
        keys.push_back({"Alt-F" + std::to_string(n), E + E + "[" + fn[n - 1] + "~", codes(keys::altF(n))});
    }
    const char* shifted[8] = {"25", "26", "28", "29", "31", "32", "33", "34"};
    for (int n = 3; n <= 10; ++n)
        keys.push_back({"Shift-F" + std::to_string(n), E + "[" + shifted[n - 3] + "~", codes(keys::shiftF(n))});
    using namespace keys::scan;
    // A lower-case final letter marks a modified arrow: ESC O a is Ctrl-Up and ESC [ a is
    // Shift-Up. The latter is expected to arrive as plain Up.
    const std::vector<Key> block = {
        {"Up", E + "[A", codes(keys::UP)},       {"Home", E + "[7~", codes(keys::HOME)},
        {"End", E + "[8~", codes(keys::END)},    {"Ctrl-Up", E + "Oa", ext(CTRL_UP)},
        {"Ctrl-Left", E + "Od", ext(CTRL_LEFT)}, {"Shift-Up is Up", E + "[a", codes(keys::UP)},
        {"Ctrl-PgUp", E + "[5^", ext(CTRL_PGUP)}, {"Alt-Up", E + E + "[A", ext(ALT_UP)},
        {"Alt-Home", E + E + "[7~", ext(ALT_HOME)},
    };
    keys.insert(keys.end(), block.begin(), block.end());
    return keys;
}

// FreeBSD's console (cons25), which only its terminfo entry describes: F1-F12
// are ESC [ M to ESC [ X, then twelve each with Shift and with Ctrl; DEL is
// the Delete key and Backspace sends ^H.
std::vector<Key> cons25Keys() {
    std::vector<Key> keys;
    // The byte 7F means Backspace in the common list but Delete on this console, so that entry is
    // left out and the byte comes back as Del in the block below.
    for (const Key& k : commonKeys())
        if (k.bytes != "\x7f") keys.push_back(k);
    for (int n = 1; n <= 12; ++n) {
        keys.push_back({"F" + std::to_string(n), E + "[" + static_cast<char>('M' + n - 1), codes(keys::F(n))});
        // Ctrl-F1 ends in 'k' and Ctrl-F12 in 'v', in step with 'M' to 'X' for the plain keys.
        // Upper and lower case are different keys here.
        const char ctrl = static_cast<char>('k' + n - 1);
        keys.push_back({"Ctrl-F" + std::to_string(n), E + "[" + ctrl, codes(keys::ctrlF(n))});
    }
    for (int n = 1; n <= 12; ++n) {
        if (n == 2) continue;  // its entry gives ESC [ Z to Shift-Tab as well
        // The letters run on from 'X', but after 'Z' they go over to lower case, so a string is
        // indexed instead of adding to a character: Shift-F1 is 'Y', Shift-F3 is 'a' and Shift-F12
        // is 'j'.
        const char shifted = "YZabcdefghij"[n - 1];
        keys.push_back({"Shift-F" + std::to_string(n), E + "[" + shifted, codes(keys::shiftF(n))});
    }
    // Alt-F1 as ESC ESC [M shows that the Esc prefix also works on sequences known only from the
    // terminfo entry.
    const std::vector<Key> block = {
        {"Home", E + "[H", codes(keys::HOME)}, {"End", E + "[F", codes(keys::END)},
        {"Ins", E + "[L", codes(keys::INS)},   {"Del", "\x7f", codes(keys::DEL)},
        {"PgUp", E + "[I", codes(keys::PGUP)}, {"PgDn", E + "[G", codes(keys::PGDN)},
        {"Up", E + "[A", codes(keys::UP)},     {"Alt-F1", E + E + "[M", codes(keys::altF(1))},
    };
    keys.insert(keys.end(), block.begin(), block.end());
    return keys;
}

// The echo program shows "LAST #n codes" on row 10 for its n-th key.
bool echoes(PtyTerminal& t, long n, const std::string& codes) {
    // The running number makes a lost or doubled key visible even when the same key is sent twice,
    // and the row is compared whole, so "#1" cannot match "#10".
    const std::string want = "LAST #" + std::to_string(n) + " " + codes;
    return t.waitUntil([&] { return t.row(10) == want; }, std::chrono::seconds(3));
}

// Waits until every given row (from 1) shows its text: a frame may come in more than one read.
bool showsRows(PtyTerminal& t, const std::map<int, std::string>& rows) {
    return t.waitUntil([&] {
        // All rows must match in the same look at the screen; a row that was right earlier but has
        // changed since does not count.
        for (const auto& [r, text] : rows)
            if (t.row(r) != text) return false;
        return true;
    });
}

void expectRestored(PtyTerminal& t, bool altScreen) {
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
    const std::string& out = t.output();
    EXPECT_LT(out.rfind("\x1b[?25l"), out.rfind("\x1b[?25h"));
    EXPECT_LT(out.rfind("\x1b[?7l"), out.rfind("\x1b[?7h"));
    // Alt as Esc: saved and asked for on entry, back as it was on leaving.
    EXPECT_LT(out.find("\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1036$p"), out.rfind("\x1b[?1036;1039r"));
    EXPECT_LT(out.rfind("\x1b[?1036;1039h"), out.rfind("\x1b[?1036;1039r"));
    if (altScreen) {
        EXPECT_LT(out.rfind("\x1b[?1049h"), out.rfind("\x1b[?1049l"));
    }
    EXPECT_TRUE(t.penIsDefault()) << "the terminal's own colours and no attributes";
}

// `keys` is a function, so the list is built when the test runs; the lambdas passed for it capture
// nothing and therefore convert to a plain pointer.
struct TerminalKind {
    const char* term;
    std::vector<Key> (*keys)();
    bool altScreen;
};

class EveryKey : public ::testing::TestWithParam<TerminalKind> {};

TEST_P(EveryKey, ReachesTheProgramAsItsPcKey) {
    PtyTerminal t(keyEcho(GetParam().term));
    ASSERT_TRUE(t.waitForText("Esc Esc quits")) << t.screen();
    long n = 0;
    for (const Key& key : GetParam().keys()) {
        t.send(key.bytes);
        // Waiting for each echo keeps the bytes of neighbouring keys from running together. The
        // assertion is fatal because after one wrong count every later number would be wrong as
        // well.
        ASSERT_TRUE(echoes(t, ++n, key.codes)) << GetParam().term << " " << key.name << ": " << t.row(10);
    }
    // The program ends only on two Escs in a row, so the first is still echoed as a key and the
    // second has to end it with status 0. A single Esc within the key lists does no harm, as
    // another key follows it.
    t.send(E);
    ASSERT_TRUE(echoes(t, ++n, codes(keys::ESC)));
    t.send(E);
    EXPECT_EQ(t.waitExit(), 0);
    expectRestored(t, GetParam().altScreen);
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryKey,
                         ::testing::Values(TerminalKind{"xterm-256color", [] { return xtermKeys(false); }, true},
                                           TerminalKind{"tmux-256color", [] { return xtermKeys(true); }, true},
                                           TerminalKind{"screen", [] { return xtermKeys(true); }, true},
                                           TerminalKind{"linux", linuxConsoleKeys, false},
                                           TerminalKind{"rxvt-unicode", rxvtKeys, true},
                                           TerminalKind{"cons25", cons25Keys, false}),
                         [](const auto& kind) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "xterm-256color" becomes "xterm_256color".
                             std::string name = kind.param.term;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(FrontEnd, KeysTypedInOneBurstAllArrive) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    std::string burst;
    // Three keys a round make 900, and the final 'y' (121) is number 901. With no pauses in
    // between, the sequences must be told apart by their content alone, wherever a read happens to
    // cut them.
    for (int i = 0; i < 300; ++i) burst += "x" + E + "[A" + E + "OP";
    t.send(burst + "y");
    EXPECT_TRUE(showsRows(t, {{10, "LAST #901 121"}, {13, "  0 59"}})) << t.screen();  // the last two keys
}

TEST(FrontEnd, GlyphsAndColoursOfTheScreen) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    EXPECT_EQ(t.row(2), "GLYPHS ═╡π²Ωµ░▒▓█☺♥→⌂");
    // The PC's colour numbers have red and blue in each other's places compared with ANSI: PC 1,
    // blue, is ANSI 4 and PC 4, red, is ANSI 1. The bright half follows the same pattern 8 higher.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(PtyTerminal::colourIndex(t.cell(3, pc + 1).fg), ansi[pc]) << "text colour " << pc;
        EXPECT_EQ(PtyTerminal::colourIndex(t.cell(4, pc + 1).bg), ansi[pc]) << "background " << pc;
        // With 16 or more colours the bright ones have numbers of their own, so bold must not be
        // used to get them.
        EXPECT_EQ(t.cell(3, pc + 1).attrs.bold, 0u);
    }
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(1, 1).bg), 4);  // title: white on blue
    EXPECT_EQ(PtyTerminal::colourIndex(t.cell(1, 1).fg), 15);
    EXPECT_FALSE(t.cursorVisible());
    EXPECT_TRUE(t.altScreen());
}

TEST(FrontEnd, EightColourTerminalShowsBrightTextBoldAndNoTextVanishes) {
    PtyTerminal t(keyEcho("screen"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int pc = 1; pc < 16; ++pc) {  // row 3: each colour on black
        const VTermScreenCell c = t.cell(3, pc + 1);
        if (pc == 8) {  // dark grey on black would be black on black: light grey instead
            EXPECT_EQ(PtyTerminal::colourIndex(c.fg), 7);
            EXPECT_EQ(c.attrs.bold, 0u);
        } else {
            // Only eight colours exist, so a bright colour is its dark partner in bold: PC 12
            // gives 12 & 7 = 4, shown as ANSI 1 with bold.
            EXPECT_EQ(PtyTerminal::colourIndex(c.fg), ansi[pc & 7]) << pc;
            EXPECT_EQ(c.attrs.bold, pc >= 8 ? 1u : 0u) << pc;
        }
    }
    for (int pc = 0; pc < 16; ++pc) {  // row 4: white on each colour
        const VTermScreenCell c = t.cell(4, pc + 1);
        // White and light grey both come down to index 7, so white text on light grey would vanish
        // unless its colour is changed. Only white on white, which cannot be seen with any
        // palette, may stay equal.
        EXPECT_EQ(PtyTerminal::colourIndex(c.fg) == PtyTerminal::colourIndex(c.bg), pc == 15) << pc;
    }
}

TEST(FrontEnd, ResizeCentresTheScreenAndATooSmallTerminalSaysWhatItNeeds) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send("q");
    ASSERT_TRUE(echoes(t, 1, "113"));

    t.resize(31, 100);
    const std::string margin(10, ' ');
    EXPECT_TRUE(showsRows(t, {{1, ""}, {3, ""}, {4, margin + "OHMWISE KEY ECHO"}, {13, margin + "LAST #1 113"},
                              {28, margin + "Esc Esc quits"}, {29, ""}, {31, ""}}))
        << t.screen();

    t.resize(20, 60);
    std::map<int, std::string> onlyMessage{{1, "OHMWISE needs at least 80x24; this one is 60x20"},
                                           {2, "Make the terminal larger, or press Esc to quit."}};
    for (int r = 3; r <= 20; ++r) onlyMessage[r] = "";
    EXPECT_TRUE(showsRows(t, onlyMessage)) << t.screen();
    // Keys typed while the screen cannot be shown are dropped: even the one
    // that would make the echo program fail.
    t.send("w" + E + "OP" + "\x14");
    t.pump(std::chrono::milliseconds(200));
    ASSERT_EQ(t.waitExit(std::chrono::milliseconds(0)), -1) << "a hidden key acted";

    t.resize(25, 80);
    EXPECT_TRUE(showsRows(t, {{1, "OHMWISE KEY ECHO"}, {2, "GLYPHS ═╡π²Ωµ░▒▓█☺♥→⌂"}, {10, "LAST #1 113"},
                              {12, "  113"}, {13, ""}, {25, "Esc Esc quits"}}))
        << t.screen();
    t.send("e");
    EXPECT_TRUE(echoes(t, 2, "101")) << t.screen();
}

TEST(FrontEnd, StartsInATerminalThatIsTooSmall) {
    PtyTerminal t(keyEcho("xterm-256color", 23, 80));
    ASSERT_TRUE(t.waitForText("OHMWISE needs at least 80x24; this one is 80x23")) << t.screen();
    t.resize(24, 80);  // every row but the first
    EXPECT_TRUE(showsRows(t, {{1, "GLYPHS ═╡π²Ωµ░▒▓█☺♥→⌂"}, {9, "LAST #0"}, {24, "Esc Esc quits"}})) << t.screen();
    t.resize(25, 80);
    EXPECT_TRUE(t.waitUntil([&] { return t.row(1) == "OHMWISE KEY ECHO"; })) << t.screen();
}

// At the size notice, Esc, Ctrl-C or Ctrl-\ ask whether to quit; any other
// key goes back to the notice, and a resize that fits to the screen as it
// was; Enter quits with the status 0. The program sees none of these keys.
TEST(FrontEnd, AtTheSizeNoticeEscAsksAndEnterQuits) {
    PtyTerminal t(keyEcho("xterm-256color", 10, 60));
    const std::string goOn = "Make the terminal larger, or press Esc to quit.";
    const std::string question = "Press ENTER to Quit or ESC to continue...";
    ASSERT_TRUE(showsRows(t, {{1, "OHMWISE needs at least 80x24; this one is 60x10"}, {2, goOn}})) << t.screen();
    for (const std::string& ask : {E, std::string("\x03"), std::string("\x1c")}) {
        t.send(ask);
        ASSERT_TRUE(showsRows(t, {{2, question}})) << t.screen();
        t.send(E);  // Esc answers no, as in the main menu
        ASSERT_TRUE(showsRows(t, {{2, goOn}})) << t.screen();
    }
    t.send(E);
    ASSERT_TRUE(showsRows(t, {{2, question}})) << t.screen();
    t.resize(25, 80);  // the screen again, question gone
    ASSERT_TRUE(showsRows(t, {{1, "OHMWISE KEY ECHO"}, {10, "LAST #0"}})) << t.screen();
    t.resize(10, 60);
    ASSERT_TRUE(showsRows(t, {{2, goOn}})) << t.screen();
    t.send(E);
    ASSERT_TRUE(showsRows(t, {{2, question}})) << t.screen();
    t.send("\r");
    EXPECT_EQ(t.waitExit(), 0);
    expectRestored(t, true);
}

TEST(FrontEnd, LoneEscArrivesPromptlyAndEscFollowedAtOnceIsAlt) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    const auto start = std::chrono::steady_clock::now();
    t.send(E);
    ASSERT_TRUE(echoes(t, 1, codes(keys::ESC)));
    // A lone Esc can only be told from the start of a sequence by waiting for more bytes. The
    // limit keeps that wait too short for a user to notice.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    // Sent in one write, the two bytes arrive together and must count as one key.
    t.send(E + "x");
    EXPECT_TRUE(echoes(t, 2, codes(keys::alt('x'))));
}

TEST(FrontEnd, AccentedLettersArriveAsLettersAndCharactersCp437LacksAsUntypable) {
    PtyTerminal t(keyEcho("xterm"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    // The case is ambiguous because é is U+00E9, the same number as 'i' with the eighth bit set,
    // which is how some terminals send Alt-I. Without an answer from the terminal it must be taken
    // as the letter, 130 in code page 437.
    t.send("\xc3\xa9");  // a terminal that does not answer whether Meta sends Esc
    ASSERT_TRUE(echoes(t, 1, "130")) << t.row(10);
    // The bytes up to "$y" are the terminal's reply to the mode query, where 1 means set. The
    // reply must be swallowed: ä is key number 2, so nothing was counted for it.
    t.send(E + "[?1036;1$y" "\xc3\xa4");  // one that answers it does: xterm asked to
    ASSERT_TRUE(echoes(t, 2, "132")) << t.row(10);
    t.send("\xe2\x82\xac");  // the euro sign
    // Code page 437 has no euro sign, but the key press still arrives and is counted, as the
    // untypable key.
    ASSERT_TRUE(echoes(t, 3, codes(keys::UNTYPABLE))) << t.row(10);
    t.send(E + "e");  // and Alt is Alt
    EXPECT_TRUE(echoes(t, 4, codes(keys::alt('e')))) << t.row(10);
}

TEST(FrontEnd, EightBitMetaKeysArriveAsAltKeys) {
    // xterm without metaSendsEscape: Alt-F as one byte, or as "æ" in UTF-8
    // once the terminal has answered that Meta does not send Esc.
    PtyTerminal t(keyEcho("xterm"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    // In the reply 2 means reset, so from here on an accented letter may be a Meta key.
    t.send(E + "[?1036;2$y");
    // 'f' is 66 hex, and with the eighth bit set it is E6. That byte could also open a three-byte
    // UTF-8 character, so it can be settled only because no further bytes come.
    t.send("\xe6");
    ASSERT_TRUE(echoes(t, 1, codes(keys::alt('f')))) << t.row(10);
    t.send("\xc3\xa6");
    ASSERT_TRUE(echoes(t, 2, codes(keys::alt('f')))) << t.row(10);
    // µ is U+00B5, which by the same rule would be Alt-5, yet it is expected to stay a character
    // even on a terminal that answered this way.
    t.send("\xc2\xb5");  // µ stays the character
    EXPECT_TRUE(echoes(t, 3, "230")) << t.row(10);
}

// These signals end the program in an orderly way: it restores the terminal and exits by itself.
class Terminated : public ::testing::TestWithParam<int> {};

TEST_P(Terminated, SignalRestoresTheTerminalAndExitsWith128PlusIt) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.kill(GetParam());
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // The shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + GetParam());
    expectRestored(t, true);
}

// The name of each case is the signal's short name, such as TERM.
INSTANTIATE_TEST_SUITE_P(Signals, Terminated, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto& signal) { return std::string(sigabbrev_np(signal.param)); });

// Every other signal whose default ends the process: the terminal comes back,
// then the process ends by that very signal.
class KilledBy : public ::testing::TestWithParam<int> {};

TEST_P(KilledBy, SignalRestoresTheTerminalAndEndsTheProcessByIt) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.kill(GetParam());
    const int status = t.waitExit();
    // Unlike the signals above, the parent must see a death by signal and not an exit status, so
    // the program has to let the signal take its default effect once the terminal is restored.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam());
    expectRestored(t, true);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledBy,
                         ::testing::Values(SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                                           SIGXCPU, SIGRTMIN + 3, SIGRTMAX),
                         [](const auto& signal) {
                             // Real-time signals have no short name and sigabbrev_np returns null
                             // for them, so they are named by number; building a string from the
                             // null pointer would be undefined.
                             const char* name = sigabbrev_np(signal.param);
                             return name ? std::string(name) : "RT" + std::to_string(signal.param);
                         });

TEST(FrontEnd, SignalDuringLongWorkStillRestoresTheTerminal) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send("\x12");  // ten seconds of work that never reads a key
    // Gives the work time to begin; a signal sent earlier might be noticed while the program still
    // waits for a key.
    t.pump(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    t.kill(SIGTERM);
    const int status = t.waitExit(std::chrono::seconds(6));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 143);
    // Four seconds is well below the ten the work takes, so the exit cannot have come merely
    // because the work was over.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    expectRestored(t, true);
}

// The last resort of a signal the program does not come back from (the end
// two seconds later from the handler itself) ends the guarded child process
// groups first: nothing the program started is left running.
TEST(FrontEnd, SignalDuringLongWorkEndsTheGuardedChildrenToo) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send("\x0c");  // a guarded child, then ten seconds of work that never reads a key
    ASSERT_TRUE(t.waitForText("CHILD ")) << t.screen();
    const pid_t child = std::stoi(t.row(23).substr(6));
    ASSERT_EQ(::kill(child, 0), 0);
    t.kill(SIGTERM);
    const int status = t.waitExit(std::chrono::seconds(6));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 143);
    const auto running = [&] {  // an ended one may stay a zombie until its new parent reaps it
        const std::string stat = test::readBytes("/proc/" + std::to_string(child) + "/stat");
        const auto close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
    };
    EXPECT_TRUE(t.waitUntil([&] { return !running(); })) << "the child outlived the program";
    if (running()) ::kill(child, SIGKILL);
    expectRestored(t, true);
}

TEST(FrontEnd, SignalThatEndsByItselfDuringLongWorkStillRestoresTheTerminal) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send("\x12");  // ten seconds of work that never reads a key
    t.pump(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    // The same situation with a signal that must still be seen as the cause of death, so both ways
    // of ending are covered while no key is being read.
    t.kill(SIGUSR1);
    const int status = t.waitExit(std::chrono::seconds(6));
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGUSR1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    expectRestored(t, true);
}

TEST(FrontEnd, StoppedAndContinuedItGivesTheTerminalBackAndTakesItAgain) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.kill(SIGTSTP);
    // Stopping must hand back a usable terminal before the process stops, since the user is then
    // at the shell's prompt.
    ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen() && t.cursorVisible(); }));
    t.kill(SIGCONT);
    ASSERT_TRUE(t.waitUntil([&] { return t.altScreen() && !t.cursorVisible(); }));
    // No key has been typed, so the repaint must come from the continuation itself. The F1
    // afterwards shows that keys are read one by one again.
    EXPECT_TRUE(showsRows(t, {{1, "OHMWISE KEY ECHO"}, {25, "Esc Esc quits"}})) << t.screen();
    t.send("\x1bOP");
    EXPECT_TRUE(echoes(t, 1, codes(keys::F(1)))) << t.screen();
}

TEST(FrontEnd, CrashStillRestoresTheTerminal) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.kill(SIGSEGV);
    const int status = t.waitExit();
    // -1 means that the program did not end in time, and the status macros below would make no
    // sense of it.
    ASSERT_NE(status, -1);
    // Killed by the signal, or (under AddressSanitizer) ended by its report.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
        << status;
    // After a crash only the screen and the cursor are checked, not the whole byte order that
    // expectRestored() asks for.
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
}

TEST(FrontEnd, UnexpectedExceptionRestoresTheTerminalThenSaysWhat) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    // Ctrl-T makes the echo program throw.
    t.send("\x14");
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The flag is false although this terminal has an alternate screen: the error message is
    // written after leaving it, so the leaving sequence is not at the end of the output.
    expectRestored(t, false);
    EXPECT_FALSE(t.altScreen());
    // The message is on the normal screen, where the user can read it.
    EXPECT_TRUE(t.shows("ohmwise_keyecho: unexpected error: asked to fail")) << t.screen();
}

TEST(FrontEnd, LinuxConsoleWithoutAlternateScreenIsClearedOnTheWayOut) {
    PtyTerminal t(keyEcho("linux"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send(E);
    ASSERT_TRUE(echoes(t, 1, codes(keys::ESC)));
    t.send(E);
    EXPECT_EQ(t.waitExit(), 0);
    EXPECT_TRUE(t.cursorVisible());
    // Without an alternate screen there is nothing to switch back to, so the program has to erase
    // its own picture: 25 empty rows, each with its line end.
    EXPECT_EQ(t.screen(), std::string(25, '\n'));
}

TEST(FrontEnd, PauseWaitsAndKeepsKeysTypedMeanwhile) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    const auto start = std::chrono::steady_clock::now();
    // Ctrl-P starts the pause and is itself key number 1, so the Esc and the 'k' (107) become
    // numbers 2 and 3.
    t.send("\x10");
    t.pump(std::chrono::milliseconds(50));
    t.send(E);  // an Esc and a key typed apart during the pause stay two keys
    // The gap lets the Esc stand alone. If the program only looked at the waiting bytes once the
    // pause was over, Esc and 'k' would look like Alt-K.
    t.pump(std::chrono::milliseconds(80));
    t.send("k");
    ASSERT_TRUE(t.waitForText("PAUSED"));
    // Keys typed during the pause must not cut it short.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(showsRows(t, {{10, "LAST #3 107"}, {13, "  27"}})) << t.screen();
}

TEST(FrontEnd, BeepRingsTheBell) {
    PtyTerminal t(keyEcho("xterm-256color"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send("\x02");
    EXPECT_TRUE(t.waitUntil([&] { return t.bells() == 1; })) << t.bells();
}

// SHELL decides which interpreter the program starts. The fixed prompt gives a test something to
// wait for before it acts on a running interpreter.
PtyTerminal::Options withShell(const std::string& shell) {
    PtyTerminal::Options o = keyEcho("xterm-256color");
    o.environment["SHELL"] = shell;
    o.environment["ENV"] = "";
    o.environment["PS1"] = "PROMPT> ";
    return o;
}

class CommandInterpreter : public ::testing::TestWithParam<const char*> {};

TEST_P(CommandInterpreter, RunsOnTheNormalScreenAndExitComesBackToAFullRepaint) {
    // A system may lack one of the interpreters; the case is then skipped instead of failing.
    if (::access(GetParam(), X_OK) != 0) GTEST_SKIP() << GetParam() << " is not installed";
    PtyTerminal t(withShell(GetParam()));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send(E + "d");
    // Both conditions are needed, since the normal screen appears before the text on it is
    // complete.
    ASSERT_TRUE(t.waitUntil([&] { return !t.altScreen() && t.shows("Free Memory : "); })) << t.screen();
    EXPECT_EQ(t.row(1), "Enter 'EXIT' to return to OHMWISE");
    EXPECT_EQ(t.row(2), "");
    EXPECT_TRUE(t.cursorVisible());
    // The terminal echoes the typed line as well, so waiting for plain text would succeed before
    // anything ran. "42" can only come from the interpreter working out 6*7.
    t.send("echo from-the-$((6*7))-shell; pwd\r");
    ASSERT_TRUE(t.waitForText("from-the-42-shell")) << t.screen();
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // The interpreter must start in the directory the program was started in, which is the test's
    // own. The line end rules out a longer path that merely begins the same.
    EXPECT_TRUE(t.waitForText(std::string(cwd) + "\n")) << t.screen();
    // The interrupt key reaches the interpreter's command, not the program behind it.
    t.send("sleep 20\r");
    t.pump(std::chrono::milliseconds(200));
    t.send("\x03");
    // If Ctrl-C had not ended the sleep, this line would wait for up to 20 seconds. Its answer
    // also shows that the interpreter itself survived the interrupt.
    t.send("echo after-$((1+1))-interrupt\r");
    ASSERT_TRUE(t.waitForText("after-2-interrupt")) << t.screen();
    // These interpreters tell upper from lower case and their own command is `exit`, so the
    // upper-case form the screen asks for works only if the program provides for it.
    t.send("EXIT\r");
    ASSERT_TRUE(t.waitForText("BACK FROM SHELL")) << t.screen();
    EXPECT_TRUE(t.altScreen());
    EXPECT_FALSE(t.cursorVisible());
    EXPECT_EQ(t.row(1), "OHMWISE KEY ECHO");
    EXPECT_EQ(t.row(2), "GLYPHS ═╡π²Ωµ░▒▓█☺♥→⌂");
    // Keys work again at once.
    t.send(E + "OQ");
    // Number 2, straight after the Alt-D that opened the interpreter: nothing typed into the
    // interpreter may reach the program as a key.
    EXPECT_TRUE(echoes(t, 2, codes(keys::F(2)))) << t.screen();
    t.send(E);
    ASSERT_TRUE(echoes(t, 3, codes(keys::ESC)));
    t.send(E);
    EXPECT_EQ(t.waitExit(), 0);
    expectRestored(t, true);
}

// substr(5) cuts off "/bin/", because a slash is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Shells, CommandInterpreter, ::testing::Values("/bin/sh", "/bin/bash"),
                         [](const auto& shell) { return std::string(shell.param).substr(5); });

TEST(FrontEnd, InterpreterThatCannotStartIsAFaultAndTheScreenComesBack) {
    PtyTerminal t(withShell("/nonexistent/shell"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send(E + "d");
    ASSERT_TRUE(t.waitForText("FAULT 53")) << t.screen();
    // If the terminal still belonged to another process group, the program's next read from it
    // would stop the program.
    EXPECT_EQ(t.foreground(), t.pid()) << "the terminal is the program's again";
    EXPECT_TRUE(t.altScreen());
    EXPECT_EQ(t.row(1), "OHMWISE KEY ECHO");
}

TEST(FrontEnd, SignalWhileInTheInterpreterEndsBoth) {
    PtyTerminal t(withShell("/bin/sh"));
    ASSERT_TRUE(t.waitForText("Esc Esc quits"));
    t.send(E + "d");
    // The prompt shows that the interpreter is up and has the terminal, so the signal finds the
    // program waiting for it and not reading keys.
    ASSERT_TRUE(t.waitForText("PROMPT>")) << t.screen();
    t.kill(SIGTERM);
    const int status = t.waitExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 128 + 15, the same status as when the signal arrives at the program's own screen.
    EXPECT_EQ(WEXITSTATUS(status), 143);
    EXPECT_FALSE(t.altScreen());
    EXPECT_TRUE(t.cursorVisible());
}

}  // namespace
}  // namespace ohm::e2e
