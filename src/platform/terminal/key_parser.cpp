#include "platform/terminal/key_parser.h"

#include <array>
#include <vector>

namespace ohm {
namespace {

constexpr unsigned char ESC = 0x1b;
constexpr std::size_t MAX_SEQUENCE = 32;

// PC scan codes of the keys that take modifiers: plain, Shift, Ctrl, Alt
// (0 where the PC keyboard has no code of its own).
struct ScanRow {
    TermKey key;
    int plain, shift, ctrl, alt;
};

constexpr std::array<ScanRow, 22> kScanRows = {{
    {TermKey::F1, 59, 84, 94, 104},
    {TermKey::F2, 60, 85, 95, 105},
    {TermKey::F3, 61, 86, 96, 106},
    {TermKey::F4, 62, 87, 97, 107},
    {TermKey::F5, 63, 88, 98, 108},
    {TermKey::F6, 64, 89, 99, 109},
    {TermKey::F7, 65, 90, 100, 110},
    {TermKey::F8, 66, 91, 101, 111},
    {TermKey::F9, 67, 92, 102, 112},
    {TermKey::F10, 68, 93, 103, 113},
    {TermKey::F11, 133, 135, 137, 139},
    {TermKey::F12, 134, 136, 138, 140},
    {TermKey::Up, 72, 0, 141, 152},
    {TermKey::Down, 80, 0, 145, 160},
    {TermKey::Left, 75, 0, 115, 155},
    {TermKey::Right, 77, 0, 116, 157},
    {TermKey::Home, 71, 0, 119, 151},
    {TermKey::End, 79, 0, 117, 159},
    {TermKey::PageUp, 73, 0, 132, 153},
    {TermKey::PageDown, 81, 0, 118, 161},
    {TermKey::Insert, 82, 0, 146, 162},
    {TermKey::Delete, 83, 0, 147, 163},
}};

// Alt with a character key: the scan code of that key.
struct AltRow {
    char ch;
    int scan;
};

constexpr std::array<AltRow, 47> kAltRows = {{
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23},
    {'o', 24}, {'p', 25}, {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34}, {'h', 35},
    {'j', 36}, {'k', 37}, {'l', 38}, {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48},
    {'n', 49}, {'m', 50},
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126},
    {'8', 127}, {'9', 128}, {'0', 129}, {'-', 130}, {'=', 131},
    {'[', 26}, {']', 27}, {';', 39}, {'\'', 40}, {'`', 41}, {'\\', 43}, {',', 51}, {'.', 52},
    {'/', 53},
}};

TermKey functionKey(int n) { return static_cast<TermKey>(static_cast<int>(TermKey::F1) + n - 1); }

// The key of ESC [ n ~ (xterm, tmux, the Linux console, rxvt).
bool tildeKey(int n, TermKey& key) {
    switch (n) {
        case 1: case 7: key = TermKey::Home; return true;
        case 4: case 8: key = TermKey::End; return true;
        case 2: key = TermKey::Insert; return true;
        case 3: key = TermKey::Delete; return true;
        case 5: key = TermKey::PageUp; return true;
        case 6: key = TermKey::PageDown; return true;
        case 23: key = TermKey::F11; return true;
        case 24: key = TermKey::F12; return true;
        default: break;
    }
    if (n >= 11 && n <= 15) { key = functionKey(n - 10); return true; }
    if (n >= 17 && n <= 21) { key = functionKey(n - 11); return true; }
    return false;
}

// The key of a final letter (ESC [ X, ESC [ 1 ; m X, ESC O X).
bool letterKey(unsigned char f, TermKey& key) {
    switch (f) {
        case 'A': key = TermKey::Up; return true;
        case 'B': key = TermKey::Down; return true;
        case 'C': key = TermKey::Right; return true;
        case 'D': key = TermKey::Left; return true;
        case 'H': key = TermKey::Home; return true;
        case 'F': key = TermKey::End; return true;
        case 'P': key = TermKey::F1; return true;
        case 'Q': key = TermKey::F2; return true;
        case 'R': key = TermKey::F3; return true;
        case 'S': key = TermKey::F4; return true;
        default: return false;
    }
}

// xterm's modifier parameter (1 + bits); the Meta bit counts as Alt.
int modifiers(int parameter) {
    if (parameter < 2 || parameter > 16) return 0;
    int bits = parameter - 1;
    if (bits & 8) bits = (bits & 7) | MOD_ALT;
    return bits;
}

// Parameters of a CSI body ("1;5"); false when it holds anything but digits and semicolons.
bool parameters(std::string_view body, std::vector<int>& out) {
    out.assign(1, -1);
    for (char c : body) {
        if (c == ';') {
            out.push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& p = out.back();
            p = (p < 0 ? 0 : p) * 10 + (c - '0');
            if (p > 99999) return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

KeyTable KeyTable::standard() {
    KeyTable t;
    for (const ScanRow& r : kScanRows) {
        const int codes[4] = {r.plain, r.shift, r.ctrl, r.alt};
        const int mods[4] = {0, MOD_SHIFT, MOD_CTRL, MOD_ALT};
        for (int i = 0; i < 4; ++i)
            if (codes[i] != 0) t.bind(keyId(r.key, mods[i]), scanKey(codes[i]));
    }
    t.bind(keyId(TermKey::Tab), "\t");
    t.bind(keyId(TermKey::Tab, MOD_SHIFT), scanKey(15));
    t.bind(keyId(TermKey::Tab, MOD_CTRL), scanKey(148));
    t.bind(keyId(TermKey::Tab, MOD_ALT), scanKey(165));
    t.bind(keyId(TermKey::Backspace), "\b");
    t.bind(keyId(TermKey::Backspace, MOD_ALT), scanKey(14));
    t.bind(keyId(TermKey::Enter), "\r");
    t.bind(keyId(TermKey::Enter, MOD_ALT), scanKey(28));
    t.bind(keyId(TermKey::Escape), "\x1b");
    t.bind(keyId(TermKey::Escape, MOD_ALT), scanKey(1));
    t.bind(charKey(' ', MOD_ALT), " ");  // the PC gives a plain blank for Alt-Space
    for (const AltRow& r : kAltRows) {
        t.bind(charKey(r.ch, MOD_ALT), scanKey(r.scan));
        if (r.ch >= 'a' && r.ch <= 'z') t.bind(charKey(static_cast<char>(r.ch - 'a' + 'A'), MOD_ALT), scanKey(r.scan));
    }

    // Sequences that do not follow the xterm pattern.
    const std::string csi = "\x1b[";
    for (int i = 0; i < 5; ++i)  // Linux console F1-F5
        t.bindSequence(csi + "[" + static_cast<char>('A' + i), scanKey(59 + i));
    // Linux console and rxvt: Shift-F3 to Shift-F10 (their F13-F20).
    const int shifted[8] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i) t.bindSequence(csi + std::to_string(shifted[i]) + "~", scanKey(86 + i));
    // rxvt: Shift-arrows ESC [ a-d, Ctrl-arrows ESC O a-d.
    const int ctrlArrows[4] = {141, 145, 116, 115};
    const int arrows[4] = {72, 80, 77, 75};
    for (int i = 0; i < 4; ++i) {
        t.bindSequence(csi + static_cast<char>('a' + i), scanKey(arrows[i]));
        t.bindSequence(std::string("\x1bO") + static_cast<char>('a' + i), scanKey(ctrlArrows[i]));
    }
    // The numeric keypad in application mode.
    t.bindSequence("\x1bOM", "\r");
    const std::string keypad = "*+,-./0123456789";
    for (std::size_t i = 0; i < keypad.size(); ++i)
        t.bindSequence(std::string("\x1bO") + static_cast<char>('j' + i), Text(1, keypad[i]));
    t.bindSequence("\x1bOX", "=");
    return t;
}

const Text* KeyTable::find(KeyId id) const {
    if (id.mods & 8) id.mods = (id.mods & 7) | MOD_ALT;
    if (auto it = keys_.find(id); it != keys_.end()) return &it->second;
    if (id.mods == 0) return nullptr;
    const int strongest = (id.mods & MOD_ALT) ? MOD_ALT : (id.mods & MOD_CTRL) ? MOD_CTRL : MOD_SHIFT;
    if (strongest != id.mods)
        if (auto it = keys_.find(KeyId{id.key, strongest}); it != keys_.end()) return &it->second;
    if (id.key >= 256)
        if (auto it = keys_.find(KeyId{id.key, 0}); it != keys_.end()) return &it->second;
    return nullptr;
}

const Text* KeyTable::findSequence(std::string_view sequence) const {
    auto it = sequences_.find(sequence);
    return it == sequences_.end() ? nullptr : &it->second;
}

KeyParser::KeyParser(KeyTable table, long escapeMs) : table_(std::move(table)), escapeMs_(escapeMs) {}

void KeyParser::feed(std::string_view bytes, long nowMs) {
    for (char c : bytes) byte(static_cast<unsigned char>(c), nowMs);
}

void KeyParser::flush(long nowMs) {
    if (state_ != State::Ground && nowMs - lastByteMs_ >= escapeMs_) settle();
}

long KeyParser::deadline() const { return state_ == State::Ground ? -1 : lastByteMs_ + escapeMs_; }

void KeyParser::reset() {
    state_ = State::Ground;
    seq_.clear();
    utf8Left_ = 0;
}

Text KeyParser::takeKey() {
    if (keys_.empty()) return {};
    Text k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

void KeyParser::emit(const Text& key) {
    if (keys_.size() < MAX_WAITING) keys_.push_back(key);
}

void KeyParser::emitKey(KeyId id) {
    if (const Text* k = table_.find(id)) emit(*k);
}

void KeyParser::settle() {
    switch (state_) {
        case State::Escape: emitKey(keyId(TermKey::Escape)); break;
        // ESC [ or ESC O with nothing after it: the user pressed Alt-[ or Alt-O.
        case State::Csi: if (seq_.size() == 2) emitKey(charKey('[', MOD_ALT)); break;
        case State::Ss3: if (seq_.size() == 2) emitKey(charKey('O', MOD_ALT)); break;
        default: break;
    }
    reset();
}

void KeyParser::byte(unsigned char b, long nowMs) {
    if (state_ != State::Ground && nowMs - lastByteMs_ >= escapeMs_) settle();
    lastByteMs_ = nowMs;
    switch (state_) {
        case State::Ground: ground(b); break;
        case State::Escape: escape(b); break;
        case State::Csi: case State::Discard: csi(b); break;
        case State::Ss3: ss3(b); break;
        case State::LinuxFn:
            if (b < 0x20 || b >= 0x7f) { reset(); ground(b); break; }
            seq_ += static_cast<char>(b);
            endSequence();
            break;
        case State::Utf8:
            if ((b & 0xC0) != 0x80) { reset(); ground(b); break; }
            utf8Char_ = (utf8Char_ << 6) | (b & 0x3F);
            if (--utf8Left_ == 0) {
                state_ = State::Ground;
                const char32_t c = utf8Char_;
                const bool valid = (utf8Length_ == 2 && c >= 0x80) || (utf8Length_ == 3 && c >= 0x800 &&
                                   (c < 0xD800 || c > 0xDFFF)) || (utf8Length_ == 4 && c >= 0x10000 && c <= 0x10FFFF);
                if (valid) {
                    std::string utf8;
                    appendUtf8(utf8, c);
                    const Text t = utf8ToCp437(utf8);
                    // Characters the PC cannot type, and glyphs of control codes, are dropped.
                    const auto code = t.size() == 1 ? static_cast<unsigned char>(t[0]) : '?';
                    if (code != '?' && code >= 0x20 && code != 0x7f) emit(t);
                }
            }
            break;
    }
}

void KeyParser::ground(unsigned char b) {
    if (b == ESC) {
        state_ = State::Escape;
        seq_.assign(1, static_cast<char>(ESC));
    } else if (b == '\r' || b == '\n') {
        emit("\r");
    } else if (b == 0x7f || b == 0x08) {
        emit("\b");
    } else if (b == 0) {
        emit(scanKey(3));  // Ctrl-@ (Ctrl-2) gives NUL and scan code 3
    } else if (b < 0x80) {
        emit(Text(1, static_cast<char>(b)));
    } else if (b >= 0xC2 && b <= 0xF4) {
        state_ = State::Utf8;
        utf8Length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        utf8Left_ = utf8Length_ - 1;
        utf8Char_ = b & (utf8Length_ == 2 ? 0x1F : utf8Length_ == 3 ? 0x0F : 0x07);
    }
    // Stray continuation bytes and bytes that never start UTF-8 are dropped.
}

void KeyParser::escape(unsigned char b) {
    if (b == '[') {
        state_ = State::Csi;
        seq_ += '[';
        return;
    }
    if (b == 'O') {
        state_ = State::Ss3;
        seq_ += 'O';
        return;
    }
    if (b == ESC) {  // Esc pressed twice: the first one is a key of its own
        emitKey(keyId(TermKey::Escape));
        seq_.assign(1, static_cast<char>(ESC));
        return;
    }
    reset();
    emitAlt(b);
}

void KeyParser::emitAlt(unsigned char b) {
    if (b == '\r' || b == '\n') emitKey(keyId(TermKey::Enter, MOD_ALT));
    else if (b == '\t') emitKey(keyId(TermKey::Tab, MOD_ALT));
    else if (b == 0x7f || b == 0x08) emitKey(keyId(TermKey::Backspace, MOD_ALT));
    else if (b >= 0x20 && b < 0x7f) emitKey(charKey(static_cast<char>(b), MOD_ALT));
    else if (b >= 0x80) ground(b);  // Alt with a non-ASCII character: the character alone
    // Alt with other control characters has no PC key.
}

void KeyParser::csi(unsigned char b) {
    if (b < 0x20 || b >= 0x7f) {
        // A control character cuts the sequence short; it counts on its own.
        reset();
        ground(b);
        return;
    }
    if (state_ == State::Discard) {
        if (b >= 0x40) reset();
        return;
    }
    if (seq_.size() == 2 && b == '[') {
        state_ = State::LinuxFn;
        seq_ += '[';
        return;
    }
    seq_ += static_cast<char>(b);
    // Finals are 0x40-0x7E; rxvt also ends ESC [ n with $ (Shift), ^ (Ctrl) or @.
    const bool rxvtFinal = (b == '$' || b == '^') && seq_.size() > 3;
    if (b >= 0x40 || rxvtFinal) {
        endSequence();
    } else if (seq_.size() >= MAX_SEQUENCE) {
        state_ = State::Discard;
    }
}

void KeyParser::ss3(unsigned char b) {
    if (b < 0x20 || b >= 0x7f) {
        reset();
        ground(b);
        return;
    }
    seq_ += static_cast<char>(b);
    if (b >= 0x40) {
        endSequence();
    } else if (seq_.size() >= MAX_SEQUENCE || !((b >= '0' && b <= '9') || b == ';')) {
        state_ = State::Discard;
    }
}

void KeyParser::endSequence() {
    if (const Text* k = table_.findSequence(seq_)) {
        emit(*k);
    } else if (seq_[1] == '[' && state_ == State::Csi) {
        decodeCsi();
    } else if (seq_[1] == 'O') {
        decodeSs3();
    }
    reset();
}

void KeyParser::decodeCsi() {
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    std::vector<int> p;
    if (!parameters(std::string_view(seq_).substr(2, seq_.size() - 3), p)) return;
    const int second = p.size() >= 2 ? p[1] : -1;
    if (p.size() > 2) return;
    TermKey key;
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        if (p[0] < 0 || !tildeKey(p[0], key)) return;
        int mods = modifiers(second);
        if (final == '$') mods |= MOD_SHIFT;
        if (final == '^') mods |= MOD_CTRL;
        if (final == '@') mods |= MOD_CTRL | MOD_SHIFT;
        emitKey(keyId(key, mods));
    } else if (final == 'Z') {
        emitKey(keyId(TermKey::Tab, MOD_SHIFT | modifiers(second)));
    } else if (letterKey(final, key)) {
        // ESC [ A, or ESC [ 1 ; m A with modifiers.
        if (p.size() == 1 && p[0] >= 0 && final >= 'P') return;  // ESC [ n P is not a key
        emitKey(keyId(key, modifiers(second)));
    }
}

void KeyParser::decodeSs3() {
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    TermKey key;
    if (!letterKey(final, key)) return;
    // Some terminals put the modifier inside: ESC O 5 P or ESC O 1 ; 5 P.
    std::vector<int> p;
    if (!parameters(std::string_view(seq_).substr(2, seq_.size() - 3), p)) return;
    const int m = p.size() >= 2 ? p[1] : p[0];
    emitKey(keyId(key, modifiers(m)));
}

}  // namespace ohm
