/*
 * Turns terminal capabilities, given as name and byte sequence, into bindings in a KeyTable.
 * capabilityKey maps a name to a key and a weight, bindable filters the sequences, and
 * addTerminfoKeys weighs each remaining pair against the table's existing reading before binding
 * it. terminfoKeyNames lists the names to look up, so it has to stay in step with what
 * capabilityKey understands. Nothing is kept between calls: the result is in the table passed in.
 */
#include "platform/terminal/terminfo_keys.h"

#include <map>
#include <optional>

#include "platform/key_names.h"

namespace ohm {
namespace {

constexpr unsigned char ESC = 0x1b;

// How far a capability's own meaning goes against the built-in reading of its sequence.
enum class Weight {
    Named,     // always: its name says what it is
    Numbered,  // unless the built-in reading is a function key too
    Corner,    // only where the built-in reading gives no key at all
};

// What a capability name stands for: the key it reports, and how strongly that claim counts when
// its sequence already has a reading.
struct CapabilityKey {
    KeyId key;
    Weight weight;
};

// Tries the fixed names, then the keypad corners, then kf numbers, then modified keys. Names
// matching none of these give nullopt, which addTerminfoKeys skips.
std::optional<CapabilityKey> capabilityKey(std::string_view name) {
    struct Named {
        std::string_view name;
        KeyId key;
    };
    static const Named named[] = {
        {"kcuu1", keyId(TermKey::Up)},        {"kcud1", keyId(TermKey::Down)},
        {"kcub1", keyId(TermKey::Left)},      {"kcuf1", keyId(TermKey::Right)},
        {"khome", keyId(TermKey::Home)},      {"kend", keyId(TermKey::End)},
        {"kich1", keyId(TermKey::Insert)},    {"kdch1", keyId(TermKey::Delete)},
        {"kpp", keyId(TermKey::PageUp)},      {"knp", keyId(TermKey::PageDown)},
        {"kcbt", keyId(TermKey::Tab, MOD_SHIFT)}, {"kent", keyId(TermKey::Enter)},
        {"kbs", keyId(TermKey::Backspace)},
    };
    for (const Named& n : named)
        if (n.name == name) return CapabilityKey{n.key, Weight::Named};

    static const Named corners[] = {
        {"ka1", keyId(TermKey::Home)}, {"ka3", keyId(TermKey::PageUp)},
        {"kc1", keyId(TermKey::End)},  {"kc3", keyId(TermKey::PageDown)},
    };
    for (const Named& n : corners)
        if (n.name == name) return CapabilityKey{n.key, Weight::Corner};

    if (name.size() >= 3 && name.substr(0, 2) == "kf") {
        int n = 0;
        for (const char c : name.substr(2)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
            // Stops before a long run of digits can overflow n; the numbers that map to a key end
            // at 72.
            if (n > 99) return std::nullopt;
        }
        if (n >= 1 && n <= 12) return CapabilityKey{keyId(functionKey(n)), Weight::Named};
        static constexpr int groups[] = {MOD_SHIFT, MOD_CTRL, MOD_CTRL | MOD_SHIFT, MOD_ALT, MOD_ALT | MOD_SHIFT};
        // Numbers past 12 run in blocks of twelve, one block per modifier set: kf13 gives group 1
        // and Shift-F1, kf30 gives group 2 and Ctrl-F6. kf0 also lands in group 0 but fails the n
        // >= 13 test.
        const int group = (n - 1) / 12;
        if (n >= 13 && group <= 5)
            return CapabilityKey{keyId(functionKey((n - 1) % 12 + 1), groups[group - 1]), Weight::Numbered};
        return std::nullopt;
    }

    // Modified keys: the standard shifted names (kLFT, kHOM, ...) and the
    // extended names that end in xterm's modifier parameter (kUP5 is Ctrl-Up).
    static const std::pair<std::string_view, TermKey> bases[] = {
        {"kUP", TermKey::Up},   {"kDN", TermKey::Down},   {"kLFT", TermKey::Left},    {"kRIT", TermKey::Right},
        {"kHOM", TermKey::Home}, {"kEND", TermKey::End},  {"kIC", TermKey::Insert},   {"kDC", TermKey::Delete},
        {"kPRV", TermKey::PageUp}, {"kNXT", TermKey::PageDown},
    };
    for (const auto& [base, key] : bases) {
        if (name.substr(0, base.size()) != base) continue;
        // What follows the base decides: kLFT alone is Shift-Left, kLFT3 takes its modifiers from
        // 3, and any other ending falls through to nullopt.
        const std::string_view rest = name.substr(base.size());
        if (rest.empty()) return CapabilityKey{keyId(key, MOD_SHIFT), Weight::Named};
        if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8')
            return CapabilityKey{keyId(key, xtermModifiers(rest[0] - '0')), Weight::Named};
    }
    return std::nullopt;
}

// Accepts a lone control byte or DEL, except ESC, Tab, CR and LF, or an ESC sequence of 2 to
// MAX_SEQUENCE bytes. A kent of plain CR is therefore dropped, while ESC O M passes.
bool bindable(std::string_view s) {
    if (s.size() == 1) {
        const auto b = static_cast<unsigned char>(s[0]);
        return (b < 0x20 || b == 0x7f) && b != ESC && b != '\t' && b != '\r' && b != '\n';
    }
    if (s.size() < 2 || s.size() > KeyParser::MAX_SEQUENCE || static_cast<unsigned char>(s[0]) != ESC) return false;
    // A second ESC rules the sequence out, so an ESC-prefixed arrow such as ESC ESC [ A is not
    // bound.
    return s.substr(1).find(static_cast<char>(ESC)) == std::string_view::npos;
}

}  // namespace

std::vector<std::string> terminfoKeyNames() {
    std::vector<std::string> names = {"kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kich1", "kdch1",
                                      "kpp",   "knp",   "kcbt",  "kent",  "ka1",   "ka3",  "kc1",   "kc3", "kbs"};
    // Stops at kf63, which capabilityKey reads as Alt-Shift-F3.
    for (int n = 1; n <= 63; ++n) names.push_back("kf" + std::to_string(n));
    for (const char* base : {"kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kIC", "kDC", "kPRV", "kNXT"}) {
        names.emplace_back(base);
        for (char m = '2'; m <= '8'; ++m) names.push_back(std::string(base) + m);
    }
    return names;
}

bool isFunctionKey(const Text& key) {
    for (int n = 1; n <= 12; ++n)
        if (key == keys::F(n) || key == keys::shiftF(n) || key == keys::ctrlF(n) || key == keys::altF(n)) return true;
    return false;
}

void addTerminfoKeys(KeyTable& table, const std::vector<KeyCapability>& capabilities) {
    KeyParser reader(table);  // reads each sequence as the table stood before
    // Where an entry gives one sequence to two keys, Backspace wins it, and a
    // named key wins it from a numbered one.
    std::map<std::string, Weight> claimed;
    std::string backspace;
    // This pass only collects claims, so the outcome between a named and a numbered key does not
    // depend on the order of the capabilities.
    for (const KeyCapability& cap : capabilities) {
        const std::optional<CapabilityKey> meaning = capabilityKey(cap.name);
        if (!meaning || !bindable(cap.sequence)) continue;
        if (cap.name == "kbs") backspace = cap.sequence;
        if (meaning->weight == Weight::Named) claimed[cap.sequence] = Weight::Named;
    }
    for (const KeyCapability& cap : capabilities) {
        const std::optional<CapabilityKey> meaning = capabilityKey(cap.name);
        if (!meaning || !bindable(cap.sequence)) continue;
        const Text* pcKey = table.find(meaning->key);
        if (pcKey == nullptr) continue;  // no PC key to give
        // If kbs and kdch1 both send DEL, kdch1 is dropped here whichever comes first.
        if (cap.name != "kbs" && cap.sequence == backspace) continue;
        // Only named keys enter the map, so presence alone settles it. Two named keys sharing a
        // sequence both get past this test.
        if (meaning->weight != Weight::Named && claimed.contains(cap.sequence)) continue;
        const Text builtIn = reader.keyOf(cap.sequence);
        if (builtIn == *pcKey) continue;  // read so already
        if (meaning->weight == Weight::Numbered && isFunctionKey(builtIn)) continue;
        if (meaning->weight == Weight::Corner && !builtIn.empty()) continue;
        table.bindSequence(cap.sequence, meaning->key);
    }
}

}  // namespace ohm
