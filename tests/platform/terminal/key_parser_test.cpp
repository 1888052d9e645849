#include "platform/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_names.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminfo_keys.h"

namespace ohm {
namespace {

using keys::alt;
using keys::altF;
using keys::ctrlF;
using keys::F;
using keys::shiftF;
namespace scan = keys::scan;

Text ext(int scanCode) { return keys::extended(scanCode); }

// Key texts as readable byte codes: "0 59" for F1.
std::string codes(const std::vector<Text>& keys) {
    std::string out;
    for (const Text& k : keys) {
        if (!out.empty()) out += " | ";
        for (std::size_t i = 0; i < k.size(); ++i) {
            if (i) out += ' ';
            out += std::to_string(static_cast<unsigned char>(k[i]));
        }
    }
    return out;
}

// All keys from `bytes` arriving at once, then silence.
std::vector<Text> parse(const std::string& bytes, KeyParser& parser) {
    parser.feed(bytes, 1000);
    parser.flush(1000 + 1000);
    std::vector<Text> keys;
    while (parser.hasKey()) keys.push_back(parser.takeKey());
    return keys;
}

std::vector<Text> parse(const std::string& bytes) {
    KeyParser parser;
    return parse(bytes, parser);
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Text> keys;
};

const std::string E = "\x1b";

std::vector<Case> terminalSequences() {
    std::vector<Case> cases = {
        // Arrows and the editing block, in xterm's two cursor modes and tmux's forms.
        {"Up CSI", E + "[A", {keys::UP}},
        {"Down CSI", E + "[B", {keys::DOWN}},
        {"Right CSI", E + "[C", {keys::RIGHT}},
        {"Left CSI", E + "[D", {keys::LEFT}},
        {"Up SS3", E + "OA", {keys::UP}},
        {"Down SS3", E + "OB", {keys::DOWN}},
        {"Right SS3", E + "OC", {keys::RIGHT}},
        {"Left SS3", E + "OD", {keys::LEFT}},
        {"Home CSI H", E + "[H", {keys::HOME}},
        {"Home SS3 H", E + "OH", {keys::HOME}},
        {"Home 1~ (tmux, Linux)", E + "[1~", {keys::HOME}},
        {"Home 7~ (rxvt)", E + "[7~", {keys::HOME}},
        {"End CSI F", E + "[F", {keys::END}},
        {"End SS3 F", E + "OF", {keys::END}},
        {"End 4~", E + "[4~", {keys::END}},
        {"End 8~", E + "[8~", {keys::END}},
        {"Insert", E + "[2~", {keys::INS}},
        {"Delete", E + "[3~", {keys::DEL}},
        {"PgUp", E + "[5~", {keys::PGUP}},
        {"PgDn", E + "[6~", {keys::PGDN}},
        // Function keys.
        {"F1 SS3", E + "OP", {F(1)}},
        {"F2 SS3", E + "OQ", {F(2)}},
        {"F3 SS3", E + "OR", {F(3)}},
        {"F4 SS3", E + "OS", {F(4)}},
        {"F1 11~", E + "[11~", {F(1)}},
        {"F4 14~", E + "[14~", {F(4)}},
        {"F5 15~", E + "[15~", {F(5)}},
        {"F6 17~", E + "[17~", {F(6)}},
        {"F7 18~", E + "[18~", {F(7)}},
        {"F8 19~", E + "[19~", {F(8)}},
        {"F9 20~", E + "[20~", {F(9)}},
        {"F10 21~", E + "[21~", {F(10)}},
        {"F11", E + "[23~", {F(11)}},
        {"F12", E + "[24~", {F(12)}},
        {"Linux F1", E + "[[A", {F(1)}},
        {"Linux F2", E + "[[B", {F(2)}},
        {"Linux F3", E + "[[C", {F(3)}},
        {"Linux F4", E + "[[D", {F(4)}},
        {"Linux F5", E + "[[E", {F(5)}},
        {"Linux Shift-F3", E + "[25~", {shiftF(3)}},
        {"Linux Shift-F10", E + "[34~", {shiftF(10)}},
        // Modifier forms: m - 1 is the bit mask (1 Shift, 2 Alt, 4 Ctrl).
        {"Shift-F1", E + "[1;2P", {shiftF(1)}},
        {"Alt-F1", E + "[1;3P", {altF(1)}},
        {"Ctrl-F1", E + "[1;5P", {ctrlF(1)}},
        {"Ctrl-F4", E + "[1;5S", {ctrlF(4)}},
        {"Alt-F4", E + "[1;3S", {altF(4)}},
        {"Shift-F5", E + "[15;2~", {shiftF(5)}},
        {"Ctrl-F7", E + "[18;5~", {ctrlF(7)}},
        {"Alt-F9", E + "[20;3~", {altF(9)}},
        {"Alt-F10", E + "[21;3~", {altF(10)}},
        {"Shift-F10", E + "[21;2~", {shiftF(10)}},
        {"Ctrl-F10", E + "[21;5~", {ctrlF(10)}},
        {"Ctrl-Shift-F2 counts as Ctrl-F2", E + "[1;6Q", {ctrlF(2)}},
        {"Ctrl-Alt-F3 counts as Alt-F3", E + "[1;7R", {altF(3)}},
        {"Meta-F1 counts as Alt-F1", E + "[1;9P", {altF(1)}},
        {"SS3 with modifier inside", E + "O5P", {ctrlF(1)}},
        {"Ctrl-Left", E + "[1;5D", {ext(scan::CTRL_LEFT)}},
        {"Ctrl-Right", E + "[1;5C", {ext(scan::CTRL_RIGHT)}},
        {"Ctrl-Up", E + "[1;5A", {ext(scan::CTRL_UP)}},
        {"Ctrl-Down", E + "[1;5B", {ext(scan::CTRL_DOWN)}},
        {"Alt-Up", E + "[1;3A", {ext(scan::ALT_UP)}},
        {"Shift-Up is Up", E + "[1;2A", {keys::UP}},
        {"Ctrl-Home", E + "[1;5H", {ext(scan::CTRL_HOME)}},
        {"Ctrl-End", E + "[1;5F", {ext(scan::CTRL_END)}},
        {"Ctrl-PgUp", E + "[5;5~", {ext(scan::CTRL_PGUP)}},
        {"Ctrl-PgDn", E + "[6;5~", {ext(scan::CTRL_PGDN)}},
        {"Ctrl-Del", E + "[3;5~", {ext(scan::CTRL_DEL)}},
        {"Shift-Ins is Ins", E + "[2;2~", {keys::INS}},
        {"rxvt Ctrl-PgUp", E + "[5^", {ext(scan::CTRL_PGUP)}},
        {"rxvt Shift-Home is Home", E + "[7$", {keys::HOME}},
        {"rxvt Ctrl-Left", E + "Od", {ext(scan::CTRL_LEFT)}},
        // Tab, Backspace, Enter, Esc and control characters.
        {"Tab", "\t", {"\t"}},
        {"Shift-Tab", E + "[Z", {ext(scan::SHIFT_TAB)}},
        {"Backspace DEL", "\x7f", {"\b"}},
        {"Backspace BS", "\b", {"\b"}},
        {"Enter CR", "\r", {"\r"}},
        {"Enter LF", "\n", {"\r"}},
        {"Keypad Enter", E + "OM", {keys::ENTER}},
        {"Keypad digit", E + "Oq", {"1"}},
        {"Ctrl-A", "\x01", {"\x01"}},
        {"Ctrl-Z", "\x1a", {"\x1a"}},
        {"Ctrl-@", std::string(1, '\0'), {ext(scan::CTRL_2)}},
        {"lone Esc", E, {"\x1b"}},
        {"Esc Esc", E + E, {"\x1b", "\x1b"}},
        // Alt with a key: Esc followed at once by the key.
        {"Alt-D", E + "d", {alt('d')}},
        {"Alt-Shift-D", E + "D", {alt('d')}},
        {"Alt-X", E + "x", {alt('x')}},
        {"Alt-Shift-X", E + "X", {alt('x')}},
        {"Alt-minus", E + "-", {alt('-')}},
        {"Alt-equals", E + "=", {alt('=')}},
        {"Alt-Backspace", E + "\x7f", {ext(scan::ALT_BACKSPACE)}},
        {"Alt-Enter", E + "\r", {ext(scan::ALT_ENTER)}},
        {"Alt-Tab", E + "\t", {ext(scan::ALT_TAB)}},
        {"Alt-O alone", E + "O", {alt('o')}},
        {"Alt-[ alone", E + "[", {alt('[')}},
        {"Alt-comma", E + ",", {alt(',')}},
        {"Alt-backslash", E + "\\", {alt('\\')}},
        // Esc before a whole key sequence is Alt with that key (rxvt's Alt).
        {"rxvt Alt-F1", E + E + "[11~", {altF(1)}},
        {"Alt with an SS3 key", E + E + "OQ", {altF(2)}},
        {"Alt with an arrow", E + E + "[A", {ext(scan::ALT_UP)}},
        {"Alt with a bound sequence", E + E + "[[C", {altF(3)}},
        {"Alt-Shift-F5 counts as Alt-F5", E + E + "[28~", {altF(5)}},
        {"Alt with Shift-Tab", E + E + "[Z", {ext(scan::ALT_TAB)}},
        {"Esc then Alt with a letter", E + E + "x", {keys::ESC, alt('x')}},
        {"Esc three times", E + E + E, {keys::ESC, keys::ESC, keys::ESC}},
        {"Esc then Alt-[ alone", E + E + "[", {keys::ESC, alt('[')}},
        // Eight-bit Meta: a byte that makes no UTF-8 is Alt with the character 128 below it.
        {"Meta-d", "\xe4", {alt('d')}},
        {"Meta-d then a key", "\xe4" "x", {alt('d'), "x"}},
        {"Meta-D", "\xc4" "\xe4", {alt('d'), alt('d')}},
        {"Meta-p below the UTF-8 leads", "\xf0" "q", {alt('p'), "q"}},
        {"Meta-Backspace", "\xff", {ext(scan::ALT_BACKSPACE)}},
        {"Meta-Enter", "\x8d", {ext(scan::ALT_ENTER)}},
        {"Meta with no PC key", "\xa1" "e", {"e"}},
        {"bytes that make no UTF-8", "\xc0\xaf" "d", {alt('/'), "d"}},
        {"stray continuations", "\x80\xbf" "e", {"e"}},
        {"cut UTF-8 then ASCII", "\xcf" "f", {alt('o'), "f"}},
        {"overlong three bytes", "\xe0\x80\x80", {alt('`')}},
        // Printable keys and code page 437 characters typed in UTF-8.
        {"letters", "aZ5 ~", {"a", "Z", "5", " ", "~"}},
        {"pi", "\xcf\x80", {Text(1, static_cast<char>(227))}},
        {"squared", "\xc2\xb2", {Text(1, static_cast<char>(253))}},
        {"micro", "\xc2\xb5", {Text(1, static_cast<char>(230))}},
        {"ohm sign", "\xe2\x84\xa6", {Text(1, static_cast<char>(234))}},
        {"degree sign", "\xc2\xb0", {Text(1, static_cast<char>(248))}},
        {"one half", "\xc2\xbd", {Text(1, static_cast<char>(171))}},
        {"plus-minus", "\xc2\xb1", {Text(1, static_cast<char>(241))}},
        {"accented letters", "\xc3\xa9\xc3\x89\xc3\xb1\xc3\xbc", {cp437("é"), cp437("É"), cp437("ñ"), cp437("ü")}},
        {"not in CP437", "\xe2\x82\xac" "a", {keys::UNTYPABLE, "a"}},
        {"Latin-1 letter not in CP437", "\xc3\x83", {keys::untypable(U'\u00C3')}},
        {"emoji", "\xf0\x9f\x98\x80" "b", {keys::UNTYPABLE, "b"}},
        {"glyph of a control code", "\xe2\x99\xa5" "c", {keys::UNTYPABLE, "c"}},
        {"C1 control", "\xc2\x85", {keys::UNTYPABLE}},
        // Unknown and malformed sequences go whole; what follows still counts.
        {"unknown tilde number", E + "[99~" + "a", {"a"}},
        {"private CSI", E + "[?1;2c" + "a", {"a"}},
        {"mode report", E + "[?1036;1$y" + "a", {"a"}},
        {"report of another mode", E + "[?2026;2$y" + "a", {"a"}},
        {"focus event", E + "[I" + "a", {"a"}},
        {"keypad centre", E + "[E" + "a", {"a"}},
        {"too many parameters", E + "[1;2;3A" + "a", {"a"}},
        {"huge parameter", E + "[123456789~" + "a", {"a"}},
        {"long parameter run", E + "[" + std::string(200, '1') + "~" + "a", {"a"}},
        {"Enter cuts a sequence short", E + "[1;\r", {"\r"}},
        {"Esc restarts a sequence", E + "[1" + E + "[A", {keys::UP}},
        {"unknown SS3", E + "O~" + "a", {"a"}},
        {"bad Linux key", E + "[[Z" + "a", {"a"}},
        {"keys back to back", E + "OP" + E + "[A" + "x" + E + "[1;5P", {F(1), keys::UP, "x", ctrlF(1)}},
    };
    return cases;
}

TEST(KeyParser, TerminalSequencesBecomePcKeys) {
    for (const Case& c : terminalSequences()) {
        EXPECT_EQ(codes(parse(c.bytes)), codes(c.keys)) << c.name;
    }
}

TEST(KeyParser, SequencesSplitAcrossReadsStillDecode) {
    for (const Case& c : terminalSequences()) {
        KeyParser parser;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) parser.feed(c.bytes.substr(i, 1), 1000 + static_cast<long>(i));
        parser.flush(5000);
        std::vector<Text> keys;
        while (parser.hasKey()) keys.push_back(parser.takeKey());
        EXPECT_EQ(codes(keys), codes(c.keys)) << c.name;
    }
}

// xterm's Meta in UTF-8 mode sends Alt-D as "ä": read so only once the
// terminal has said that its Meta key does not send Esc.
TEST(KeyParser, Latin1LettersAreAltKeysOnlyAfterTheTerminalSaysMetaSendsNoEsc) {
    struct Row {
        const char* name;
        std::string utf8;
        Text letter, meta;
    } rows[] = {
        {"a umlaut", "\xc3\xa4", cp437("ä"), alt('d')},
        {"A umlaut", "\xc3\x84", cp437("Ä"), alt('d')},
        {"e acute", "\xc3\xa9", cp437("é"), shiftF(4)},  // Alt-I, which stands for Shift-F4
        {"n tilde", "\xc3\xb1", cp437("ñ"), alt('q')},
        {"a grave", "\xc3\xa0", cp437("à"), alt('`')},
        {"A tilde, not in CP437", "\xc3\x83", keys::untypable(U'\u00C3'), alt('c')},
        {"y diaeresis", "\xc3\xbf", cp437("ÿ"), ext(scan::ALT_BACKSPACE)},
        {"sharp s has no Alt key", "\xc3\x9f", cp437("ß"), cp437("ß")},
        {"plus-minus is below the letters", "\xc2\xb1", cp437("±"), cp437("±")},
    };
    // The answers to "does Meta send Esc?" (DECRQM of mode 1036), and what follows from each.
    struct Answer {
        std::string report;
        bool meta;
    } answers[] = {
        {"", false},                       // no answer: the letters
        {E + "[?1036;1$y", false},         // set
        {E + "[?1036;3$y", false},         // permanently set
        {E + "[?1036;2$y", true},          // reset: Meta sends the Latin-1 letter
        {E + "[?1036;4$y", true},          // permanently reset
        {E + "[?1036;2$y" + E + "[?1036;0$y", true},  // not recognised changes nothing
        {E + "[?1036;2$y" + E + "[?1036;1$y", false},
        {E + "[?1035;2$y", false},         // another mode
    };
    for (const Answer& a : answers) {
        for (const Row& r : rows) {
            KeyParser whole;
            EXPECT_EQ(codes(parse(a.report + r.utf8, whole)), codes({a.meta ? r.meta : r.letter})) << r.name << " after " << a.report.size();
            EXPECT_EQ(whole.utf8Meta(), a.meta);
            KeyParser bytewise;
            const std::string bytes = a.report + r.utf8;
            for (std::size_t i = 0; i < bytes.size(); ++i) bytewise.feed(bytes.substr(i, 1), 1000 + static_cast<long>(i));
            bytewise.flush(5000);
            EXPECT_EQ(codes({bytewise.takeKey()}), codes({a.meta ? r.meta : r.letter})) << r.name << " bytewise";
            EXPECT_FALSE(bytewise.hasKey());
        }
    }
}

// Where the terminal cannot be asked (tmux inside xterm), xterm's Meta sends
// Alt with a digit or a letter as the Latin-1 character 128 above it. The
// parser gives each such character a key that names it, the code page 437
// letter or a key of its own where code page 437 lacks the character, so that
// a screen can still read it as its Alt key: every character of U+00A0-U+00FF
// read back through keys::metaAltKey is that Alt key exactly for the ones
// xterm sends for a digit or a letter.
TEST(KeyParser, EveryCharacterXtermsMetaSendsNamesItsAltKey) {
    for (char32_t c = 0xA0; c <= 0xFF; ++c) {
        std::string utf8;
        appendUtf8(utf8, c);
        const std::vector<Text> got = parse(utf8);
        ASSERT_EQ(got.size(), 1u) << std::hex << static_cast<int>(c);
        const Text& key = got[0];
        const auto below = static_cast<char>(c - 0x80);
        const bool sent = (below >= '0' && below <= '9') || (below >= 'A' && below <= 'Z') ||
                          (below >= 'a' && below <= 'z');
        EXPECT_EQ(codes({keys::metaAltKey(key)}), codes({sent ? keys::altKeyOf(below) : Text()}))
            << std::hex << static_cast<int>(c);
        // It is text where code page 437 holds it, and refused by text fields where not.
        const Text inCp437 = utf8ToCp437(utf8);
        EXPECT_EQ(key.size() == 1, inCp437 != "?" && static_cast<unsigned char>(inCp437[0]) >= 0x20)
            << std::hex << static_cast<int>(c);
        EXPECT_EQ(keys::isUntypable(key), key.size() != 1) << std::hex << static_cast<int>(c);
    }
    // The alternatives are what the digits and the letters stand for, in either case.
    EXPECT_EQ(codes({keys::metaAltKey(cp437("ä"))}), codes({alt('d')}));
    EXPECT_EQ(codes({keys::metaAltKey(cp437("Ä"))}), codes({alt('d')}));
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc2\xb1")[0])}), codes({F(1)}));       // ± is Alt-1
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc2\xb0")[0])}), codes({F(10)}));      // ° is Alt-0
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc3\xb6")[0])}), codes({altF(1)}));    // ö is Alt-V
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc3\xa3")[0])}), codes({alt('c')}));   // ã, not in code page 437
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc3\xb0")[0])}), codes({alt('p')}));   // ð, not in code page 437
    EXPECT_EQ(codes({keys::metaAltKey(parse("\xc2\xb3")[0])}), codes({F(3)}));       // ³, not in code page 437
    for (const Text& other : {Text("d"), keys::UNTYPABLE, alt('d'), keys::ESC, Text()})
        EXPECT_EQ(keys::metaAltKey(other), "") << codes({other});
}

// The terminal's answer to the device attributes question comes in among the
// keys, whole or in pieces, in time or late: it is kept and never read as keys,
// and the keys around it are.
TEST(KeyParser, TheTerminalsAnswerIsNeverKeys) {
    const std::string DA = E + "[?62;4c", KITTY = E + "_Gi=31;OK" + E + "\\";
    struct Read {
        long at;  // ms after the question, which is due within 150
        std::string bytes;
    };
    struct Row {
        const char* name;
        bool strings;  // string replies asked for too
        std::vector<Read> reads;
        std::vector<Text> keys;
        std::string replies;
        bool answered;
    } rows[] = {
        {"whole, among keys", false, {{5, "a" + DA + "b"}}, {"a", "b"}, DA, true},
        {"split, the rest long after", false, {{5, "x" + E + "[?6"}, {900, "2;4c"}}, {"x"}, DA, true},
        {"split right after Esc, in time", false, {{5, E}, {140, "[?62;4cy"}}, {"y"}, DA, true},
        {"late: after its time", false, {{5, "x"}, {2000, DA + "y"}}, {"x", "y"}, DA, true},
        {"late and split", false, {{400, E + "[?1;2"}, {1300, "c"}}, {}, E + "[?1;2c", true},
        {"long (xterm's)", false, {{5, E + "[?64;1;2;6;9;15;16;17;18;21;22;28;4c"}}, {},
         E + "[?64;1;2;6;9;15;16;17;18;21;22;28;4c", true},
        {"a mode report is not the answer", false, {{5, E + "[?1036;2$ya"}}, {"a"}, "", false},
        {"string replies before it", true, {{5, KITTY + E + "]1337;ReportCellSize=17.0;8.0"}, {700, "\x07" + DA}},
         {}, KITTY + E + "]1337;ReportCellSize=17.0;8.0\x07" + DA, true},
        {"an overlong string reply is dropped", true,
         {{5, E + "_G" + std::string(300, 'x') + E + "\\a"}, {6, DA}}, {"a"}, DA, true},
        {"Esc ] is Alt-] once answered", true, {{5, DA + E + "]"}}, {alt(']')}, DA, true},
        {"Esc ] is Alt-] where no string reply is awaited", false, {{5, E + "]"}}, {alt(']')}, "", false},
    };
    for (const Row& r : rows) {
        KeyParser parser;
        parser.awaitReply(1000, 150, r.strings);
        for (const Read& read : r.reads) {
            parser.flush(1000 + read.at);
            parser.feed(read.bytes, 1000 + read.at);
        }
        parser.flush(1000 + r.reads.back().at + KeyParser::REPORT_MS);
        std::vector<Text> keys;
        while (parser.hasKey()) keys.push_back(parser.takeKey());
        EXPECT_EQ(codes(keys), codes(r.keys)) << r.name;
        EXPECT_EQ(parser.takeReplies(), r.replies) << r.name;
        EXPECT_EQ(parser.answered(), r.answered) << r.name;
    }
}

// While the answer is awaited a lone Esc is held until the answer is due (it
// may be the answer's first byte); after that, or once answered, it is the
// Esc key after the usual silence.
TEST(KeyParser, LoneEscIsHeldWhileTheAnswerIsDue) {
    KeyParser parser;
    parser.awaitReply(100, 150, false);
    parser.feed("\x1b", 110);
    parser.flush(200);
    EXPECT_FALSE(parser.hasKey());
    EXPECT_EQ(parser.deadline(), 250);
    parser.flush(250);
    EXPECT_EQ(codes({parser.takeKey()}), codes({keys::ESC}));
    parser.feed("\x1b", 300);
    EXPECT_EQ(parser.deadline(), 300 + KeyParser::DEFAULT_ESCAPE_MS);
    parser.feed("\x1b[?62c", 310);
    parser.feed("\x1b", 320);
    EXPECT_EQ(parser.deadline(), 320 + KeyParser::DEFAULT_ESCAPE_MS);
    parser.flush(320 + KeyParser::DEFAULT_ESCAPE_MS);
    EXPECT_EQ(codes({parser.takeKey(), parser.takeKey()}), codes({keys::ESC, keys::ESC}));
}

TEST(KeyParser, LoneEscWaitsForSilence) {
    KeyParser parser;
    parser.feed("\x1b", 100);
    EXPECT_FALSE(parser.hasKey());
    EXPECT_EQ(parser.deadline(), 100 + KeyParser::DEFAULT_ESCAPE_MS);
    parser.flush(110);
    EXPECT_FALSE(parser.hasKey());
    parser.flush(100 + KeyParser::DEFAULT_ESCAPE_MS);
    EXPECT_EQ(codes({parser.takeKey()}), codes({keys::ESC}));
    EXPECT_EQ(parser.deadline(), -1);
}

TEST(KeyParser, KeyLongAfterEscIsNotAlt) {
    KeyParser parser;
    parser.feed("\x1b", 100);
    parser.feed("d", 400);  // no flush in between: the late byte settles the Esc itself
    EXPECT_EQ(codes({parser.takeKey(), parser.takeKey()}), codes({keys::ESC, "d"}));
    parser.feed("\x1b", 500);
    parser.feed("d", 510);
    EXPECT_EQ(codes({parser.takeKey()}), codes({alt('d')}));
}

TEST(KeyParser, UnfinishedSequenceIsDroppedAfterSilence) {
    KeyParser parser;
    parser.feed("\x1b[1;5", 100);
    parser.flush(1000);
    EXPECT_FALSE(parser.hasKey());
    parser.feed("A", 1001);
    EXPECT_EQ(codes({parser.takeKey()}), codes({"A"}));
}

// The mouse's reports: SGR (ESC [ < b ; column ; row M or m) and the old
// form (ESC [ M and three bytes, each plus 32). Presses of the buttons and
// turns of the wheel become mouse events with the cell as row and column;
// releases, movements, sideways wheels and every report that is malformed or
// cut short give nothing, and the key after them is read as it is.
TEST(KeyParser, MouseReportsAreMouseEventsAndNeverKeys) {
    using keys::MouseButton;
    const auto x10 = [](int b, int column, int row) {
        return E + "[M" + static_cast<char>(b + 32) + static_cast<char>(column + 32) + static_cast<char>(row + 32);
    };
    const std::vector<Case> cases = {
        {"SGR left press", E + "[<0;10;5M", {keys::click(5, 10)}},
        {"SGR middle press", E + "[<1;80;25M", {keys::mouse(MouseButton::Middle, 25, 80)}},
        {"SGR right press", E + "[<2;1;1M", {keys::mouse(MouseButton::Right, 1, 1)}},
        {"SGR release", E + "[<0;10;5m", {}},
        {"SGR wheel up", E + "[<64;3;4M", {keys::wheelUp(4, 3)}},
        {"SGR wheel down", E + "[<65;3;4M", {keys::wheelDown(4, 3)}},
        {"SGR wheel sideways", E + "[<66;3;4M", {}},
        {"SGR press with Shift, Meta and Ctrl", E + "[<28;7;8M", {keys::click(8, 7)}},
        {"SGR movement with a button held", E + "[<32;7;8M", {}},
        {"SGR button beyond the wheel", E + "[<128;7;8M", {}},
        {"SGR cell far right and below is kept at 255", E + "[<0;300;999M", {keys::click(255, 255)}},
        {"SGR two parameters", E + "[<0;10M", {}},
        {"SGR four parameters", E + "[<0;10;5;1M", {}},
        {"SGR empty parameter", E + "[<0;;5M", {}},
        {"SGR column 0", E + "[<0;0;5M", {}},
        {"SGR colon inside", E + "[<0;1:2;5M", {}},
        {"SGR other final", E + "[<0;10;5A", {}},
        {"SGR longer than any key", E + "[<0;10;5" + std::string(40, '0') + "M", {}},
        {"SGR number too long", E + "[<0;1000000;5M", {}},
        {"SGR after Esc", E + E + "[<0;2;3M", {keys::ESC, keys::click(3, 2)}},
        {"two reports at once", E + "[<64;1;1M" + E + "[<65;1;1M", {keys::wheelUp(1, 1), keys::wheelDown(1, 1)}},
        {"report then a key", E + "[<0;10;5Mx", {keys::click(5, 10), "x"}},
        {"X10 left press", x10(0, 10, 5), {keys::click(5, 10)}},
        {"X10 right press", x10(2, 10, 5), {keys::mouse(MouseButton::Right, 5, 10)}},
        {"X10 release", x10(3, 10, 5), {}},
        {"X10 wheel", x10(64, 10, 5) + x10(65, 10, 5), {keys::wheelUp(5, 10), keys::wheelDown(5, 10)}},
        {"X10 far cell (eight-bit bytes)", x10(0, 223, 200), {keys::click(200, 223)}},
        {"X10 then a key", x10(0, 1, 2) + "q", {keys::click(2, 1), "q"}},
        {"X10 cut short by Enter", E + "[M !\r", {keys::ENTER}},
        {"X10 cut short by Esc", E + "[M !" + E + "[A", {keys::UP}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codes(parse(c.bytes)), codes(c.keys)) << c.name;
        KeyParser parser;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) parser.feed(c.bytes.substr(i, 1), 1000 + 10 * static_cast<long>(i));
        parser.flush(100000);
        std::vector<Text> keys;
        while (parser.hasKey()) keys.push_back(parser.takeKey());
        EXPECT_EQ(codes(keys), codes(c.keys)) << c.name << ", byte by byte";
    }
}

// Once its first bytes have come, a report waits for its rest longer than a
// lone Esc waits (a busy system may split it); one the terminal never
// finishes is dropped after a second of silence, and what comes after it is
// read as keys again.
TEST(KeyParser, MouseReportsSplitByAPauseDecodeAndUnfinishedOnesAreDropped) {
    const struct {
        std::string head, rest;
        Text event;
    } reports[] = {
        {E + "[<0;12", ";3M", keys::click(3, 12)}, {E + "[M", " ,#", keys::click(3, 12)}, {E + "[M !", "#", keys::click(3, 1)}};
    for (const auto& [head, rest, event] : reports) {
        KeyParser parser;
        parser.feed(head, 100);
        parser.flush(600);
        EXPECT_FALSE(parser.hasKey()) << codes({head});
        parser.feed(rest, 600);
        EXPECT_EQ(codes({parser.takeKey()}), codes({event})) << codes({head});

        parser.feed(head, 1000);
        parser.flush(1000 + KeyParser::REPORT_MS);
        EXPECT_FALSE(parser.hasKey()) << codes({head});
        parser.feed("ab", 5000);
        EXPECT_EQ(codes({parser.takeKey(), parser.takeKey()}), codes({"a", "b"})) << codes({head});
    }
}

TEST(KeyParser, LongPasteIsTakenWithoutLimitOnInputAndQueueIsBounded) {
    KeyParser parser;
    std::string paste;
    for (int i = 0; i < 20000; ++i) paste += "ab\x1b[A\xcf\x80\x1b[";
    parser.feed(paste, 1);
    EXPECT_EQ(parser.waiting(), KeyParser::MAX_WAITING);
    EXPECT_EQ(codes({parser.takeKey(), parser.takeKey(), parser.takeKey(), parser.takeKey()}),
              codes({"a", "b", keys::UP, cp437("π")}));
    // Whatever the paste held, the parser goes on with fresh input.
    parser.flush(1000);
    while (parser.hasKey()) parser.takeKey();
    parser.feed("\x1bOP", 2000);
    EXPECT_EQ(codes({parser.takeKey()}), codes({F(1)}));
}

TEST(KeyParser, ResetForgetsAnUnfinishedSequence) {
    KeyParser parser;
    parser.feed("\x1b[1", 10);
    parser.reset();
    parser.feed("~", 11);
    EXPECT_EQ(codes({parser.takeKey()}), codes({"~"}));
}

TEST(KeyTable, ASecondTerminalKeyCanGiveTheSamePcKey) {
    KeyTable table = KeyTable::standard();
    // Where a desktop takes Alt-F1, Ctrl-Shift-F1 can stand in for it.
    table.bind(keyId(TermKey::F1, MOD_CTRL | MOD_SHIFT), altF(1));
    table.bindSequence("\x1b[1;2Z", altF(1));
    KeyParser parser(table);
    EXPECT_EQ(codes(parse("\x1b[1;6P" "\x1b[1;3P" "\x1b[1;2Z" "\x1b[1;5P", parser)),
              codes({altF(1), altF(1), altF(1), ctrlF(1)}));
}

TEST(KeyTable, StrongestModifierDecidesWhenThereIsNoExactEntry) {
    const KeyTable t = KeyTable::standard();
    struct Row {
        KeyId id;
        Text expected;
    } rows[] = {
        {keyId(TermKey::Up, MOD_SHIFT), keys::UP},
        {keyId(TermKey::Up, MOD_CTRL | MOD_SHIFT), ext(scan::CTRL_UP)},
        {keyId(TermKey::F2, MOD_ALT | MOD_CTRL | MOD_SHIFT), altF(2)},
        {keyId(TermKey::Home, MOD_ALT | MOD_SHIFT), ext(scan::ALT_HOME)},
        {keyId(TermKey::Insert, MOD_ALT), ext(scan::ALT_INS)},
        {keyId(TermKey::F12, MOD_CTRL | MOD_SHIFT), ctrlF(12)},
    };
    for (const Row& r : rows) {
        const Text* k = t.find(r.id);
        ASSERT_NE(k, nullptr) << codes({r.expected});
        EXPECT_EQ(codes({*k}), codes({r.expected}));
    }
    EXPECT_EQ(t.find(charKey('!', MOD_ALT)), nullptr);  // the PC has no Alt-!
}

// The keys that stand in for function keys some terminals cannot send, in
// every form a terminal sends Alt with them.
TEST(KeyAlternatives, AltDigitsAndLettersGiveTheFunctionKeysInEveryAltForm) {
    struct Alternative {
        char character;
        Text key;
    };
    const std::vector<Alternative> alternatives = {
        {'1', F(1)},      {'2', F(2)},      {'3', F(3)},      {'4', F(4)},      {'5', F(5)},
        {'6', F(6)},      {'7', F(7)},      {'8', F(8)},      {'9', F(9)},      {'0', F(10)},
        {'t', shiftF(1)}, {'y', shiftF(2)}, {'u', shiftF(3)}, {'i', shiftF(4)},
        {'g', ctrlF(1)},  {'h', ctrlF(2)},  {'j', ctrlF(3)},  {'k', ctrlF(4)},
        {'v', altF(1)},   {'b', altF(2)},   {'n', altF(3)},   {'m', altF(4)},
    };
    // The terminal's own entry must not change them.
    KeyTable xterm = KeyTable::standard();
    addTerminfoKeys(xterm, readTerminalCaps(-1, "xterm-256color").keys);
    for (const KeyTable& table : {KeyTable::standard(), xterm}) {
        for (const Alternative& a : alternatives) {
            const unsigned char c = static_cast<unsigned char>(a.character);
            const std::string name = std::string("Alt-") + a.character;
            std::vector<std::string> forms = {E + a.character, std::string(1, static_cast<char>(c | 0x80))};
            if (c >= 'a') {
                const char upper = static_cast<char>(c - 'a' + 'A');
                forms.push_back(E + upper);
                for (const unsigned char letter : {c, static_cast<unsigned char>(upper)}) {
                    std::string utf8;  // xterm's Meta in UTF-8: the Latin-1 letter 128 above
                    appendUtf8(utf8, static_cast<char32_t>(letter + 0x80));
                    forms.push_back(utf8);
                }
            }
            for (const std::string& bytes : forms) {
                KeyParser parser(table);
                parser.setUtf8Meta(true);  // the terminal said so
                EXPECT_EQ(codes(parse(bytes + "x", parser)), codes({a.key, "x"})) << name;
            }
            // Esc, then the key long after: two keys of their own.
            KeyParser parser(table);
            parser.feed(E, 1000);
            parser.feed(std::string(1, a.character), 2000);
            std::vector<Text> keys;
            while (parser.hasKey()) keys.push_back(parser.takeKey());
            EXPECT_EQ(codes(keys), codes({keys::ESC, Text(1, a.character)})) << name << " typed slowly";
        }
    }
    // Alt with a digit in xterm's UTF-8 Meta is a symbol, and stays one: "±" for Alt-1.
    EXPECT_EQ(codes(parse("\xc2\xb1")), codes({Text(1, static_cast<char>(241))}));
    // The Alt keys that are no alternative are still themselves, those the screens read among them.
    for (const char c : std::string_view("qwerop[]asdfl;'`\\zxc,./-=")) {
        bool alternative = false;
        for (const Alternative& a : alternatives) alternative = alternative || a.character == c;
        ASSERT_FALSE(alternative) << c;
        EXPECT_EQ(codes(parse(E + c)), codes({alt(c)})) << "Alt-" << c;
    }
    // And the parser's own list is the one above.
    ASSERT_EQ(keyAlternatives().size(), alternatives.size());
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        bool listed = false;
        for (const KeyAlternative& a : keyAlternatives())
            listed = listed || (a.character == alternatives[i].character && a.key == alternatives[i].key);
        EXPECT_TRUE(listed) << alternatives[i].character;
    }
}

// The keys a table with terminfo keys added makes of each byte string.
struct TerminfoCase {
    const char* name;
    std::string bytes;
    std::vector<Text> keys;
};

void expectKeys(const KeyTable& table, const std::vector<TerminfoCase>& cases) {
    for (const TerminfoCase& c : cases) {
        KeyParser whole(table);
        EXPECT_EQ(codes(parse(c.bytes, whole)), codes(c.keys)) << c.name;
        KeyParser bytewise(table);
        for (std::size_t i = 0; i < c.bytes.size(); ++i)
            bytewise.feed(c.bytes.substr(i, 1), 1000 + static_cast<long>(i));
        bytewise.flush(5000);
        std::vector<Text> got;
        while (bytewise.hasKey()) got.push_back(bytewise.takeKey());
        EXPECT_EQ(codes(got), codes(c.keys)) << c.name << " (byte by byte)";
    }
}

TEST(TerminfoKeys, NamedKeysMeanWhatTheirNamesSayAndNumberedOnesFillGaps) {
    KeyTable table = KeyTable::standard();
    addTerminfoKeys(table, {
        {"kf1", E + "[M"},          // a pattern with no key: bound
        {"kf4", E + "[P"},          // the pattern would read F1: the name wins
        {"kf13", E + "[Y"},         // Shift-F1 by the count of twelve
        {"kf25", E + "[k"},         // Ctrl-F1
        {"kf42", E + "[["},         // Ctrl-Shift-F6, the beginning of the Linux F1
        {"kf53", E + "[224z"},      // Alt-F5
        {"kf15", E + "[28~"},       // rxvt's Shift-F5: the built-in reading holds
        {"kf16", E + "[b"},         // not rxvt's Shift-Down here: a function key
        {"kf14", E + "[Z"},         // also named Shift-Tab below: the named key wins
        {"kcbt", E + "[Z"},
        {"kf23", E + "[11^"},       // rxvt's Ctrl-F1: read so already
        {"kcuu1", E + "A"},         // a VT52 arrow, not Alt-A
        {"kf9", E + "?x"},
        {"khome", E + "[214z"},
        {"kUP5", E + "Oa5"},
        {"kDC3", E + "[3;9z"},
        {"kcbt", E + "\t"},         // the Linux console's Shift-Tab
        {"kdch1", "\x7f"},          // Backspace sends ^H on such terminals
        {"kbs", "\b"},
        {"ka1", E + "Ow"},          // keypad 7 in application mode stays 7
        {"kc3", E + "[G"},
        {"kent", "\r"},             // not bindable: Enter stays Enter
        {"kf2", "B"},               // not bindable: a letter stays a letter
        {"kf3", E + "[1" + E + "x"},// not bindable: an Esc inside
        {"kf99", E + "[999~"},      // no such key
    });
    expectKeys(table, {
        {"kf1", E + "[M", {F(1)}},
        {"kf4 over the pattern", E + "[P", {F(4)}},
        {"kf13", E + "[Y", {shiftF(1)}},
        {"kf25", E + "[k", {ctrlF(1)}},
        {"kf42 alone", E + "[[", {ctrlF(6)}},
        {"kf42 then a key", E + "[[" + "x", {ctrlF(6), "x"}},
        {"the Linux F1 it begins", E + "[[A", {F(1)}},
        {"kf53", E + "[224z", {altF(5)}},
        {"rxvt kf15 keeps its reading", E + "[28~", {shiftF(5)}},
        {"kf16 over an arrow", E + "[b", {shiftF(4)}},
        {"named over numbered", E + "[Z", {ext(scan::SHIFT_TAB)}},
        {"rxvt kf23", E + "[11^", {ctrlF(1)}},
        {"VT52 Up", E + "A", {keys::UP}},
        {"Alt-A still Alt", E + "a", {alt('a')}},
        {"kf9", E + "?x", {F(9)}},
        {"khome", E + "[214z", {keys::HOME}},
        {"kUP5", E + "Oa5", {ext(scan::CTRL_UP)}},
        {"kDC3", E + "[3;9z", {ext(scan::ALT_DEL)}},
        {"kcbt", E + "\t", {ext(scan::SHIFT_TAB)}},
        {"kdch1", "\x7f", {keys::DEL}},
        {"kbs", "\b", {keys::BACKSPACE}},
        {"ka1", E + "Ow", {"7"}},
        {"kc3", E + "[G", {keys::PGDN}},
        {"Enter", "\r", {keys::ENTER}},
        {"B", "B", {"B"}},
        {"Alt with a terminfo key", E + E + "[M", {altF(1)}},
        {"Alt with a terminfo key by a name with Shift", E + E + "[Y", {altF(1)}},
        {"a terminfo key cut short", E + "[22" + "\r", {keys::ENTER}},
        {"an Esc inside is not bound", E + "[1" + E + "x", {alt('x')}},
        {"no key beyond kf63", E + "[999~", {}},
    });
}

TEST(TerminfoKeys, BackspaceWinsAByteAnotherKeyClaims) {
    KeyTable table = KeyTable::standard();
    addTerminfoKeys(table, {{"kdch1", "\x7f"}, {"kbs", "\x7f"}, {"kcub1", "\b"}});
    expectKeys(table, {{"DEL", "\x7f", {keys::BACKSPACE}}, {"BS", "\b", {keys::LEFT}}});
}

// What the installed terminfo entries make of their own keys: every key they
// name reaches the program as that key. Entries that are not installed are
// left out; xterm-256color comes with every ncurses.
TEST(TerminfoKeys, InstalledTerminalsDeliverTheKeysTheirEntriesName) {
    struct Named {
        const char* capability;
        Text key;
    };
    const std::vector<Named> named = {
        {"kcuu1", keys::UP},   {"kcud1", keys::DOWN}, {"kcub1", keys::LEFT}, {"kcuf1", keys::RIGHT},
        {"khome", keys::HOME}, {"kend", keys::END},   {"kich1", keys::INS},  {"kdch1", keys::DEL},
        {"kpp", keys::PGUP},   {"knp", keys::PGDN},   {"kUP5", ext(scan::CTRL_UP)}, {"kLFT5", ext(scan::CTRL_LEFT)},
        {"kHOM5", ext(scan::CTRL_HOME)}, {"kDC5", ext(scan::CTRL_DEL)}, {"kRIT3", ext(scan::ALT_RIGHT)},
    };
    const char* terms[] = {"xterm-256color", "xterm", "rxvt-unicode", "rxvt", "screen", "tmux-256color", "linux",
                           "vt220", "vt100", "vt52", "cons25", "sun", "mach-gnu", "Eterm", "wsvt25", "cygwin"};
    int checked = 0;
    for (const char* term : terms) {
        const TerminalCaps caps = readTerminalCaps(-1, term);
        if (!caps.known) continue;
        ++checked;
        KeyTable table = KeyTable::standard();
        addTerminfoKeys(table, caps.keys);
        for (const KeyCapability& cap : caps.keys) {
            Text want;
            for (int n = 1; n <= 12; ++n)
                if (cap.name == "kf" + std::to_string(n)) want = F(n);
            for (const Named& k : named)
                if (cap.name == k.capability) want = k.key;
            if (want.empty()) continue;
            if (cap.name == "kdch1" && cap.sequence == "\x7f" && table.findSequence("\x7f") == nullptr) continue;
            KeyParser parser(table);
            EXPECT_EQ(codes(parse(cap.sequence, parser)), codes({want})) << term << " " << cap.name;
        }
    }
    EXPECT_GE(checked, 1);
}

// Keys of a few entries whose numbering differs: rxvt counts Shift-F3 as
// kf13, cons25 counts twelve at a time; each gives the PC key a user pressed.
TEST(TerminfoKeys, ModifiedFunctionKeysOfInstalledTerminals) {
    const std::vector<std::pair<const char*, TerminfoCase>> cases = {
        {"xterm-256color", {"Shift-F1", E + "[1;2P", {shiftF(1)}}},
        {"xterm-256color", {"Alt-F12", E + "[24;3~", {altF(12)}}},
        {"rxvt-unicode", {"Shift-F3", E + "[25~", {shiftF(3)}}},
        {"rxvt-unicode", {"Ctrl-F2", E + "[12^", {ctrlF(2)}}},
        {"rxvt-unicode", {"Alt-F1", E + E + "[11~", {altF(1)}}},
        {"rxvt-unicode", {"Ctrl-Up", E + "Oa", {ext(scan::CTRL_UP)}}},
        {"cons25", {"F1", E + "[M", {F(1)}}},
        {"cons25", {"F4", E + "[P", {F(4)}}},
        {"cons25", {"Shift-F1", E + "[Y", {shiftF(1)}}},
        {"cons25", {"Ctrl-F12", E + "[v", {ctrlF(12)}}},
        {"cons25", {"Ctrl-Shift-F1 counts as Ctrl-F1", E + "[w", {ctrlF(1)}}},
        {"cons25", {"PgDn", E + "[G", {keys::PGDN}}},
        {"sun", {"F10", E + "[233z", {F(10)}}},
        {"vt52", {"Up", E + "A", {keys::UP}}},
        {"linux", {"Shift-Tab", E + "\t", {ext(scan::SHIFT_TAB)}}},
        {"mach-gnu", {"F5", E + "OT", {F(5)}}},
    };
    for (const auto& [term, c] : cases) {
        const TerminalCaps caps = readTerminalCaps(-1, term);
        if (!caps.known) continue;
        KeyTable table = KeyTable::standard();
        addTerminfoKeys(table, caps.keys);
        KeyParser parser(table);
        EXPECT_EQ(codes(parse(c.bytes, parser)), codes(c.keys)) << term << " " << c.name;
    }
}

}  // namespace
}  // namespace ohm
