#include "platform/terminal/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ohm {
namespace {

Text ext(int scan) { return scanKey(scan); }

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
        {"Up CSI", E + "[A", {ext(72)}},
        {"Down CSI", E + "[B", {ext(80)}},
        {"Right CSI", E + "[C", {ext(77)}},
        {"Left CSI", E + "[D", {ext(75)}},
        {"Up SS3", E + "OA", {ext(72)}},
        {"Down SS3", E + "OB", {ext(80)}},
        {"Right SS3", E + "OC", {ext(77)}},
        {"Left SS3", E + "OD", {ext(75)}},
        {"Home CSI H", E + "[H", {ext(71)}},
        {"Home SS3 H", E + "OH", {ext(71)}},
        {"Home 1~ (tmux, Linux)", E + "[1~", {ext(71)}},
        {"Home 7~ (rxvt)", E + "[7~", {ext(71)}},
        {"End CSI F", E + "[F", {ext(79)}},
        {"End SS3 F", E + "OF", {ext(79)}},
        {"End 4~", E + "[4~", {ext(79)}},
        {"End 8~", E + "[8~", {ext(79)}},
        {"Insert", E + "[2~", {ext(82)}},
        {"Delete", E + "[3~", {ext(83)}},
        {"PgUp", E + "[5~", {ext(73)}},
        {"PgDn", E + "[6~", {ext(81)}},
        // Function keys.
        {"F1 SS3", E + "OP", {ext(59)}},
        {"F2 SS3", E + "OQ", {ext(60)}},
        {"F3 SS3", E + "OR", {ext(61)}},
        {"F4 SS3", E + "OS", {ext(62)}},
        {"F1 11~", E + "[11~", {ext(59)}},
        {"F4 14~", E + "[14~", {ext(62)}},
        {"F5 15~", E + "[15~", {ext(63)}},
        {"F6 17~", E + "[17~", {ext(64)}},
        {"F7 18~", E + "[18~", {ext(65)}},
        {"F8 19~", E + "[19~", {ext(66)}},
        {"F9 20~", E + "[20~", {ext(67)}},
        {"F10 21~", E + "[21~", {ext(68)}},
        {"F11", E + "[23~", {ext(133)}},
        {"F12", E + "[24~", {ext(134)}},
        {"Linux F1", E + "[[A", {ext(59)}},
        {"Linux F2", E + "[[B", {ext(60)}},
        {"Linux F3", E + "[[C", {ext(61)}},
        {"Linux F4", E + "[[D", {ext(62)}},
        {"Linux F5", E + "[[E", {ext(63)}},
        {"Linux Shift-F3", E + "[25~", {ext(86)}},
        {"Linux Shift-F10", E + "[34~", {ext(93)}},
        // Modifier forms: m - 1 is the bit mask (1 Shift, 2 Alt, 4 Ctrl).
        {"Shift-F1", E + "[1;2P", {ext(84)}},
        {"Alt-F1", E + "[1;3P", {ext(104)}},
        {"Ctrl-F1", E + "[1;5P", {ext(94)}},
        {"Ctrl-F4", E + "[1;5S", {ext(97)}},
        {"Alt-F4", E + "[1;3S", {ext(107)}},
        {"Shift-F5", E + "[15;2~", {ext(88)}},
        {"Ctrl-F7", E + "[18;5~", {ext(100)}},
        {"Alt-F9", E + "[20;3~", {ext(112)}},
        {"Alt-F10", E + "[21;3~", {ext(113)}},
        {"Shift-F10", E + "[21;2~", {ext(93)}},
        {"Ctrl-F10", E + "[21;5~", {ext(103)}},
        {"Ctrl-Shift-F2 counts as Ctrl-F2", E + "[1;6Q", {ext(95)}},
        {"Ctrl-Alt-F3 counts as Alt-F3", E + "[1;7R", {ext(106)}},
        {"Meta-F1 counts as Alt-F1", E + "[1;9P", {ext(104)}},
        {"SS3 with modifier inside", E + "O5P", {ext(94)}},
        {"Ctrl-Left", E + "[1;5D", {ext(115)}},
        {"Ctrl-Right", E + "[1;5C", {ext(116)}},
        {"Ctrl-Up", E + "[1;5A", {ext(141)}},
        {"Ctrl-Down", E + "[1;5B", {ext(145)}},
        {"Alt-Up", E + "[1;3A", {ext(152)}},
        {"Shift-Up is Up", E + "[1;2A", {ext(72)}},
        {"Ctrl-Home", E + "[1;5H", {ext(119)}},
        {"Ctrl-End", E + "[1;5F", {ext(117)}},
        {"Ctrl-PgUp", E + "[5;5~", {ext(132)}},
        {"Ctrl-PgDn", E + "[6;5~", {ext(118)}},
        {"Ctrl-Del", E + "[3;5~", {ext(147)}},
        {"Shift-Ins is Ins", E + "[2;2~", {ext(82)}},
        {"rxvt Ctrl-PgUp", E + "[5^", {ext(132)}},
        {"rxvt Shift-Home is Home", E + "[7$", {ext(71)}},
        {"rxvt Ctrl-Left", E + "Od", {ext(115)}},
        // Tab, Backspace, Enter, Esc and control characters.
        {"Tab", "\t", {"\t"}},
        {"Shift-Tab", E + "[Z", {ext(15)}},
        {"Backspace DEL", "\x7f", {"\b"}},
        {"Backspace BS", "\b", {"\b"}},
        {"Enter CR", "\r", {"\r"}},
        {"Enter LF", "\n", {"\r"}},
        {"Keypad Enter", E + "OM", {"\r"}},
        {"Keypad digit", E + "Oq", {"1"}},
        {"Ctrl-A", "\x01", {"\x01"}},
        {"Ctrl-Z", "\x1a", {"\x1a"}},
        {"Ctrl-@", std::string(1, '\0'), {ext(3)}},
        {"lone Esc", E, {"\x1b"}},
        {"Esc Esc", E + E, {"\x1b", "\x1b"}},
        // Alt with a key: Esc followed at once by the key.
        {"Alt-D", E + "d", {ext(32)}},
        {"Alt-Shift-D", E + "D", {ext(32)}},
        {"Alt-X", E + "x", {ext(45)}},
        {"Alt-1", E + "1", {ext(120)}},
        {"Alt-0", E + "0", {ext(129)}},
        {"Alt-minus", E + "-", {ext(130)}},
        {"Alt-equals", E + "=", {ext(131)}},
        {"Alt-Backspace", E + "\x7f", {ext(14)}},
        {"Alt-Enter", E + "\r", {ext(28)}},
        {"Alt-Tab", E + "\t", {ext(165)}},
        {"Alt-O alone", E + "O", {ext(24)}},
        {"Alt-[ alone", E + "[", {ext(26)}},
        // Printable keys and code page 437 characters typed in UTF-8.
        {"letters", "aZ5 ~", {"a", "Z", "5", " ", "~"}},
        {"pi", "\xcf\x80", {Text(1, static_cast<char>(227))}},
        {"squared", "\xc2\xb2", {Text(1, static_cast<char>(253))}},
        {"micro", "\xc2\xb5", {Text(1, static_cast<char>(230))}},
        {"ohm sign", "\xe2\x84\xa6", {Text(1, static_cast<char>(234))}},
        {"e acute", "\xc3\xa9", {Text(1, static_cast<char>(130))}},
        {"not in CP437 dropped", "\xe2\x82\xac" "a", {"a"}},
        {"emoji dropped", "\xf0\x9f\x98\x80" "b", {"b"}},
        {"glyph of a control code dropped", "\xe2\x99\xa5" "c", {"c"}},
        {"overlong UTF-8 dropped", "\xc0\xaf" "d", {"d"}},
        {"stray continuation dropped", "\x80\xbf" "e", {"e"}},
        {"cut UTF-8 then ASCII", "\xcf" "f", {"f"}},
        // Unknown and malformed sequences go whole; what follows still counts.
        {"unknown tilde number", E + "[99~" + "a", {"a"}},
        {"private CSI", E + "[?1;2c" + "a", {"a"}},
        {"focus event", E + "[I" + "a", {"a"}},
        {"keypad centre", E + "[E" + "a", {"a"}},
        {"too many parameters", E + "[1;2;3A" + "a", {"a"}},
        {"huge parameter", E + "[123456789~" + "a", {"a"}},
        {"long parameter run", E + "[" + std::string(200, '1') + "~" + "a", {"a"}},
        {"Enter cuts a sequence short", E + "[1;\r", {"\r"}},
        {"Esc restarts a sequence", E + "[1" + E + "[A", {ext(72)}},
        {"unknown SS3", E + "O~" + "a", {"a"}},
        {"bad Linux key", E + "[[Z" + "a", {"a"}},
        {"keys back to back", E + "OP" + E + "[A" + "x" + E + "[1;5P", {ext(59), ext(72), "x", ext(94)}},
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

TEST(KeyParser, LoneEscWaitsForSilence) {
    KeyParser parser;
    parser.feed("\x1b", 100);
    EXPECT_FALSE(parser.hasKey());
    EXPECT_EQ(parser.deadline(), 100 + KeyParser::DEFAULT_ESCAPE_MS);
    parser.flush(110);
    EXPECT_FALSE(parser.hasKey());
    parser.flush(100 + KeyParser::DEFAULT_ESCAPE_MS);
    EXPECT_EQ(codes({parser.takeKey()}), "27");
    EXPECT_EQ(parser.deadline(), -1);
}

TEST(KeyParser, KeyLongAfterEscIsNotAlt) {
    KeyParser parser;
    parser.feed("\x1b", 100);
    parser.feed("d", 400);  // no flush in between: the late byte settles the Esc itself
    EXPECT_EQ(codes({parser.takeKey(), parser.takeKey()}), "27 | 100");
    parser.feed("\x1b", 500);
    parser.feed("d", 510);
    EXPECT_EQ(codes({parser.takeKey()}), "0 32");
}

TEST(KeyParser, UnfinishedSequenceIsDroppedAfterSilence) {
    KeyParser parser;
    parser.feed("\x1b[1;5", 100);
    parser.flush(1000);
    EXPECT_FALSE(parser.hasKey());
    parser.feed("A", 1001);
    EXPECT_EQ(codes({parser.takeKey()}), "65");
}

TEST(KeyParser, LongPasteIsTakenWithoutLimitOnInputAndQueueIsBounded) {
    KeyParser parser;
    std::string paste;
    for (int i = 0; i < 20000; ++i) paste += "ab\x1b[A\xcf\x80\x1b[";
    parser.feed(paste, 1);
    EXPECT_EQ(parser.waiting(), KeyParser::MAX_WAITING);
    EXPECT_EQ(codes({parser.takeKey(), parser.takeKey(), parser.takeKey(), parser.takeKey()}), "97 | 98 | 0 72 | 227");
    // Whatever the paste held, the parser goes on with fresh input.
    parser.flush(1000);
    while (parser.hasKey()) parser.takeKey();
    parser.feed("\x1bOP", 2000);
    EXPECT_EQ(codes({parser.takeKey()}), "0 59");
}

TEST(KeyParser, ResetForgetsAnUnfinishedSequence) {
    KeyParser parser;
    parser.feed("\x1b[1", 10);
    parser.reset();
    parser.feed("~", 11);
    EXPECT_EQ(codes({parser.takeKey()}), "126");
}

TEST(KeyTable, ASecondTerminalKeyCanGiveTheSamePcKey) {
    KeyTable table = KeyTable::standard();
    // Where a desktop takes Alt-F1, Ctrl-Shift-F1 can stand in for it.
    table.bind(keyId(TermKey::F1, MOD_CTRL | MOD_SHIFT), scanKey(104));
    table.bindSequence("\x1b[1;2Z", scanKey(104));
    KeyParser parser(table);
    EXPECT_EQ(codes(parse("\x1b[1;6P" "\x1b[1;3P" "\x1b[1;2Z" "\x1b[1;5P", parser)), "0 104 | 0 104 | 0 104 | 0 94");
}

TEST(KeyTable, StrongestModifierDecidesWhenThereIsNoExactEntry) {
    const KeyTable t = KeyTable::standard();
    struct Row {
        KeyId id;
        const char* expected;
    } rows[] = {
        {keyId(TermKey::Up, MOD_SHIFT), "0 72"},
        {keyId(TermKey::Up, MOD_CTRL | MOD_SHIFT), "0 141"},
        {keyId(TermKey::F2, MOD_ALT | MOD_CTRL | MOD_SHIFT), "0 105"},
        {keyId(TermKey::Home, MOD_ALT | MOD_SHIFT), "0 151"},
        {keyId(TermKey::Insert, MOD_ALT), "0 162"},
    };
    for (const Row& r : rows) {
        const Text* k = t.find(r.id);
        ASSERT_NE(k, nullptr) << r.expected;
        EXPECT_EQ(codes({*k}), r.expected);
    }
    EXPECT_EQ(t.find(charKey('!', MOD_ALT)), nullptr);  // the PC has no Alt-!
}

}  // namespace
}  // namespace ohm
