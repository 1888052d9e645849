// Every key of every screen on every terminal, as docs/keys.md tables them:
// the bytes each terminal sends reach the program as their key, and where a
// terminal cannot send a key its alternative does. The echo program
// (ohmwise_keyecho) shows what arrives; the real program shows that a few
// alternatives do what their keys do. The README, the manual page and
// `ohmwise --help` list the alternatives of the table.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "pty_terminal.h"
#include "support/scratch.h"

namespace ohm::e2e {
namespace {

const std::string E = "\x1b";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string source(const std::string& relative) { return readFile(std::string(OHMWISE_SOURCE_DIR) + "/" + relative); }

// The text between two marker lines (both left out); empty when either is missing.
std::string between(const std::string& text, const std::string& begin, const std::string& end) {
    const auto b = text.find(begin);
    if (b == std::string::npos) return {};
    const auto from = text.find('\n', b);
    const auto e = text.find(end, from);
    if (from == std::string::npos || e == std::string::npos) return {};
    return text.substr(from + 1, e - from - 1);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The cells of a Markdown table, the separator line left out.
std::vector<std::vector<std::string>> tableRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines(text)) {
        if (line.size() < 2 || line[0] != '|') continue;
        std::vector<std::string> cells;
        std::string cell;
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '|') {
                cells.push_back(trim(cell));
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        if (!cells.empty() && cells[0] != "---") rows.push_back(cells);
    }
    return rows;
}

// The code spans of a cell, as they are written.
std::vector<std::string> codeSpans(const std::string& cell) {
    std::vector<std::string> spans;
    for (std::size_t at = cell.find('`'); at != std::string::npos;) {
        const auto end = cell.find('`', at + 1);
        if (end == std::string::npos) break;
        spans.push_back(cell.substr(at + 1, end - at - 1));
        at = cell.find('`', end + 1);
    }
    return spans;
}

// A cell's byte string: \e Esc, \r, \t, \xHH, \\; anything else itself.
std::string unescape(const std::string& written) {
    std::string out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '\\' || i + 1 == written.size()) {
            out += written[i];
            continue;
        }
        const char c = written[++i];
        if (c == 'e') {
            out += '\x1b';
        } else if (c == 'r') {
            out += '\r';
        } else if (c == 't') {
            out += '\t';
        } else if (c == 'x' && i + 2 < written.size()) {
            out += static_cast<char>(std::stoi(written.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The program key a name in the tables stands for; empty for a name it does not know.
Text programKey(const std::string& name) {
    static const std::map<std::string, Text> named = {
        {"Space", keys::SPACE}, {"Enter", keys::ENTER}, {"Tab", keys::TAB}, {"Backspace", keys::BACKSPACE},
        {"Esc", keys::ESC},     {"Up", keys::UP},       {"Down", keys::DOWN}, {"Left", keys::LEFT},
        {"Right", keys::RIGHT}, {"Home", keys::HOME},   {"End", keys::END},   {"PgUp", keys::PGUP},
        {"PgDn", keys::PGDN},   {"Ins", keys::INS},     {"Del", keys::DEL},
    };
    if (const auto it = named.find(name); it != named.end()) return it->second;
    const struct {
        std::string prefix;
        Text (*key)(int);
    } families[] = {{"Shift-F", keys::shiftF}, {"Ctrl-F", keys::ctrlF}, {"Alt-F", keys::altF}, {"F", keys::F}};
    for (const auto& f : families) {
        if (name.rfind(f.prefix, 0) != 0 || name.size() == f.prefix.size()) continue;
        const std::string number = name.substr(f.prefix.size());
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        return f.key(std::stoi(number));
    }
    if (name.size() == 5 && name.rfind("Alt-", 0) == 0 && std::isupper(static_cast<unsigned char>(name[4])))
        return keys::alt(name[4]);
    return {};
}

std::string codes(const Text& key) {
    std::string s;
    for (const char c : key) s += (s.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
    return s;
}

// One table of docs/keys.md: its terminal names, their TERM, and the rows under them.
struct KeyTable {
    std::vector<std::string> terminals;
    std::vector<std::string> terms;
    std::vector<std::vector<std::string>> rows;  // key, second column, one cell per terminal
};

KeyTable keyTable(const std::string& name) {
    KeyTable t;
    const auto rows = tableRows(between(source("docs/keys.md"), "<!-- keys:" + name + " -->", "<!-- /keys:" + name));
    if (rows.size() < 2) return t;
    t.terminals.assign(rows[0].begin() + 2, rows[0].end());
    for (std::size_t i = 2; i < rows[1].size(); ++i) {
        const auto spans = codeSpans(rows[1][i]);
        t.terms.push_back(spans.empty() ? "" : spans[0]);
    }
    t.rows.assign(rows.begin() + 2, rows.end());
    return t;
}

// What each alternative gives, and what each terminal sends for it.
struct Alternative {
    Text key;
    std::vector<std::string> bytes;  // by terminal; empty where it sends nothing
};

std::map<std::string, Alternative> alternatives() {
    std::map<std::string, Alternative> out;
    const KeyTable t = keyTable("alternatives");
    for (const auto& row : t.rows) {
        Alternative a{programKey(row[1]), {}};
        for (std::size_t i = 2; i < row.size(); ++i) {
            const auto spans = codeSpans(row[i]);
            a.bytes.push_back(spans.empty() ? "" : unescape(spans[0]));
        }
        out[row[0]] = a;
    }
    return out;
}

// The alternatives a text lists, as pairs of alternative and program key. A
// line that begins with Fn, Shift-Fn, Ctrl-Fn or Alt-Fn lists the
// alternatives of F1, F2, ... with that modifier, in order.
std::set<std::pair<std::string, std::string>> listedAlternatives(const std::string& text) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (const std::string& line : lines(text)) {
        std::vector<std::string> words;
        std::string word;
        for (const char c : line + " ") {
            if (c == ' ' || c == '|' || c == '\t') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else if (c != '`' && c != '*' && c != '\\') {
                word += c;
            }
        }
        if (words.empty()) continue;
        const std::string label = words[0];
        if (label != "Fn" && label != "Shift-Fn" && label != "Ctrl-Fn" && label != "Alt-Fn") continue;
        int n = 0;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string& w = words[i];
            if (w.size() == 5 && w.rfind("Alt-", 0) == 0 && std::isalnum(static_cast<unsigned char>(w[4])))
                pairs.insert({w, label.substr(0, label.size() - 1) + std::to_string(++n)});
        }
    }
    return pairs;
}

TEST(KeysOnEachTerminal, TablesAreWhole) {
    const KeyTable terminals = keyTable("terminals");
    ASSERT_EQ(terminals.terminals.size(), 7u);
    const std::vector<std::string> expected = {"xterm", "tmux", "screen", "GNOME Terminal", "kitty", "rxvt",
                                               "Linux console"};
    EXPECT_EQ(terminals.terminals, expected);
    const auto alts = alternatives();
    ASSERT_FALSE(alts.empty());
    for (const auto& [name, a] : alts) {
        EXPECT_FALSE(a.key.empty()) << name;
        EXPECT_EQ(a.bytes.size(), expected.size()) << name;
    }
    std::set<std::string> names;
    for (const auto& row : terminals.rows) {
        ASSERT_EQ(row.size(), 2 + expected.size()) << row[0];
        const bool characters = !codeSpans(row[0]).empty();
        EXPECT_TRUE(characters || !programKey(row[0]).empty()) << "unknown key " << row[0];
        EXPECT_FALSE(row[1].empty()) << row[0] << ": which screens read it";
        names.insert(row[0]);
        for (std::size_t i = 2; i < row.size(); ++i) {
            const std::string& cell = row[i];
            const auto arrow = cell.find("→");
            // Every key can be typed: by its bytes, as itself, or by an alternative.
            EXPECT_TRUE(!codeSpans(cell).empty() || cell == "itself" || arrow != std::string::npos)
                << row[0] << " on " << expected[i - 2] << ": " << cell;
            if (arrow == std::string::npos) continue;
            const std::string alt = trim(cell.substr(arrow + std::string("→").size()));
            ASSERT_TRUE(alts.contains(alt)) << row[0] << " on " << expected[i - 2] << ": no alternative " << alt;
            EXPECT_EQ(codes(alts.at(alt).key), codes(programKey(row[0]))) << alt << " for " << row[0];
            EXPECT_FALSE(alts.at(alt).bytes[i - 2].empty()) << alt << " cannot be sent on " << expected[i - 2];
        }
    }
    // The keys the screens read, each with its row.
    for (const char* key : {"Enter", "Esc", "Tab", "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End",
                            "PgUp", "PgDn", "Ins", "Del", "F1", "F5", "F10", "Shift-F4", "Ctrl-F4", "Alt-F4", "Alt-C",
                            "Alt-D", "Alt-E", "Alt-P", "Alt-R", "Alt-S"})
        EXPECT_TRUE(names.contains(key)) << key;
}

// The echo program shows "LAST #n codes" on row 10 for its n-th key.
bool echoes(PtyTerminal& t, long n, const std::string& codes) {
    const std::string want = "LAST #" + std::to_string(n) + " " + codes;
    return t.waitUntil([&] { return t.row(10) == want; }, std::chrono::seconds(3));
}

class EveryKeyOf : public ::testing::TestWithParam<int> {};

TEST_P(EveryKeyOf, TerminalReachesTheProgramByItsBytesOrItsAlternative) {
    const std::size_t column = static_cast<std::size_t>(GetParam());
    const KeyTable table = keyTable("terminals");
    ASSERT_LT(column, table.terms.size());
    const std::string terminal = table.terminals[column];
    const auto alts = alternatives();

    PtyTerminal::Options o;
    o.arguments = {KEYECHO_BINARY};
    o.environment["TERM"] = table.terms[column];
    o.environment["SHELL"] = "/bin/sh";  // Alt-D opens it
    o.environment["ENV"] = "";
    PtyTerminal t(o);
    ASSERT_TRUE(t.waitForText("Esc Esc quits")) << t.screen();
    long n = 0;
    int typed = 0;
    auto type = [&](const std::string& what, const std::string& bytes, const Text& key) {
        t.send(bytes);
        if (key == keys::alt('d')) {  // the command interpreter: leave it again
            ASSERT_TRUE(t.waitForText("Free Memory")) << terminal << " " << what << "\n" << t.screen();
            t.send("exit\r");
        }
        ASSERT_TRUE(echoes(t, ++n, codes(key))) << terminal << " " << what << ": " << t.row(10);
        ++typed;
    };
    for (const auto& row : table.rows) {
        const std::string& cell = row[column + 2];
        const auto characters = codeSpans(row[0]);
        if (!characters.empty()) {
            ASSERT_EQ(cell, "itself");
            for (const char c : characters[0]) type(std::string(1, c), std::string(1, c), Text(1, c));
            continue;
        }
        const Text key = programKey(row[0]);
        if (cell == "itself") type(row[0], key, key);
        for (const std::string& bytes : codeSpans(cell)) type(row[0] + " as " + bytes, unescape(bytes), key);
        if (const auto arrow = cell.find("→"); arrow != std::string::npos) {
            const std::string alt = trim(cell.substr(arrow + std::string("→").size()));
            ASSERT_TRUE(alts.contains(alt)) << alt;
            type(row[0] + " by " + alt, alts.at(alt).bytes[column], key);
        }
    }
    // Every alternative this terminal can send, needed here or not.
    for (const auto& [name, a] : alts)
        if (!a.bytes[column].empty()) type(name, a.bytes[column], a.key);
    EXPECT_GT(typed, 100);
    t.send(E);
    ASSERT_TRUE(echoes(t, ++n, codes(keys::ESC)));
    t.send(E);
    EXPECT_EQ(t.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, EveryKeyOf, ::testing::Range(0, 7), [](const auto& column) {
    const KeyTable table = keyTable("terminals");
    const auto index = static_cast<std::size_t>(column.param);
    std::string name = index < table.terminals.size() ? table.terminals[index] : std::to_string(column.param);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(KeysOnEachTerminal, ReadmeManualPageAndHelpListTheAlternativesOfTheTable) {
    std::set<std::pair<std::string, std::string>> table;
    for (const auto& [name, a] : alternatives())
        for (int n = 1; n <= 10; ++n)
            for (const auto& [family, key] :
                 {std::pair{"F", keys::F(n)}, {"Shift-F", keys::shiftF(n)}, {"Ctrl-F", keys::ctrlF(n)}, {"Alt-F", keys::altF(n)}})
                if (a.key == key) table.insert({name, family + std::to_string(n)});
    ASSERT_EQ(table.size(), alternatives().size());

    const std::string readme =
        between(source("README.md"), "<!-- alternative keys", "<!-- /alternative keys -->");
    EXPECT_EQ(listedAlternatives(readme), table) << readme;
    const std::string page = between(source("packaging/ohmwise.1"), ".SH KEYS ON TERMINALS THAT CANNOT SEND THEM", ".SH ");
    EXPECT_EQ(listedAlternatives(page), table) << page;
    const PipeRun help = runWithPipes({OHMWISE_BINARY, "--help"});
    EXPECT_EQ(listedAlternatives(help.out), table) << help.out;
}

// The real program on the Linux console: the constant memories of the
// calculator by the alternatives of the keys the console cannot send.
TEST(KeysOnEachTerminal, LinuxConsoleWorksTheCalculatorsMemoriesByTheAlternatives) {
    const test::TemporaryDirectory scratch;
    PtyTerminal::Options o;
    o.arguments = {OHMWISE_BINARY};
    o.directory = scratch.path().string();
    o.environment["TERM"] = "linux";
    PtyTerminal t(o);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.send(E + "[[A");  // F1
    ASSERT_TRUE(t.waitForText("Scroll results")) << t.screen();
    const auto x = [&] { return t.row(17).substr(t.row(17).rfind("│") + 3); };
    const auto y = [&] {
        const std::string r = t.row(17);
        const auto end = r.rfind("│", r.rfind("│") - 1);
        return r.substr(0, end);
    };
    const auto memory = [&](int m) { return t.row(19 + m).substr(t.row(19 + m).rfind("║ ")); };

    t.send("7" + E + "[[A");  // F1: X into memory 1
    ASSERT_TRUE(t.waitUntil([&] { return memory(1).find(" 1  7 ") != std::string::npos; })) << t.screen();
    t.send(E);  // X back to 0
    ASSERT_TRUE(t.waitUntil([&] { return x().find(" 0║") != std::string::npos; })) << t.screen();
    t.send(E + "v");  // Alt-F1: memory 1 into Y
    ASSERT_TRUE(t.waitUntil([&] { return y().size() > 2 && y().substr(y().size() - 2) == " 7"; })) << t.screen();
    t.send("3" + E + "h");  // Ctrl-F2: Y (not X) into memory 2
    ASSERT_TRUE(t.waitUntil([&] { return memory(2).find(" 2  7 ") != std::string::npos; })) << t.screen();
    EXPECT_NE(x().find("3║"), std::string::npos) << t.screen();  // typed after the recall: appended to 0
    t.send(E + "I");  // Shift-F4, in upper case: memory 4 (0) into X
    ASSERT_TRUE(t.waitUntil([&] { return x().find(" 0║") != std::string::npos; })) << t.screen();
    t.send(E + "y");  // Shift-F2: memory 2 into X
    EXPECT_TRUE(t.waitUntil([&] { return x().find(" 7║") != std::string::npos; })) << t.screen();
}

// GNOME Terminal keeps F1 and F10, and the desktop Alt-F1: their alternatives
// open the calculator and the information screen and change the colours.
TEST(KeysOnEachTerminal, MainMenuByAlternativesOnAVteTerminal) {
    const test::TemporaryDirectory scratch;
    PtyTerminal::Options o;
    o.arguments = {OHMWISE_BINARY};
    o.directory = scratch.path().string();
    o.environment["TERM"] = "xterm-256color";
    PtyTerminal t(o);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    const int before = PtyTerminal::colourIndex(t.cell(6, 3).fg);  // "F2- Formula Solver"
    t.send(E + "v");  // Alt-F1: the next text colour, the whole frame drawn again
    ASSERT_TRUE(t.waitUntil([&] { return PtyTerminal::colourIndex(t.cell(6, 3).fg) != before; })) << before;
    t.send(E + "0");  // F10: the information screen, three pages
    ASSERT_TRUE(t.waitForText("Hit any key (Real Hard!) to continue...")) << t.screen();
    t.send("   ");
    ASSERT_TRUE(t.waitForText("F1- Scientific Calc")) << t.screen();
    t.send(E + "1");  // F1: the calculator
    EXPECT_TRUE(t.waitForText("Scroll results")) << t.screen();
}

}  // namespace
}  // namespace ohm::e2e
