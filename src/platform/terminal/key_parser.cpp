#include "platform/terminal/key_parser.h"

#include <algorithm>
#include <array>

#include "platform/key_names.h"

namespace ohm {
namespace {

namespace scan = keys::scan;

constexpr unsigned char ESC = 0x1b;
constexpr int NO_CODE = 0;  // the PC keyboard has no code for this combination

// PC scan codes of the keys that take modifiers: plain, Shift, Ctrl, Alt.
struct ScanRow {
    TermKey key;
    int plain, shift, ctrl, alt;
};

constexpr std::array<ScanRow, 10> kEditingRows = {{
    {TermKey::Up, scan::UP, NO_CODE, scan::CTRL_UP, scan::ALT_UP},
    {TermKey::Down, scan::DOWN, NO_CODE, scan::CTRL_DOWN, scan::ALT_DOWN},
    {TermKey::Left, scan::LEFT, NO_CODE, scan::CTRL_LEFT, scan::ALT_LEFT},
    {TermKey::Right, scan::RIGHT, NO_CODE, scan::CTRL_RIGHT, scan::ALT_RIGHT},
    {TermKey::Home, scan::HOME, NO_CODE, scan::CTRL_HOME, scan::ALT_HOME},
    {TermKey::End, scan::END, NO_CODE, scan::CTRL_END, scan::ALT_END},
    {TermKey::PageUp, scan::PGUP, NO_CODE, scan::CTRL_PGUP, scan::ALT_PGUP},
    {TermKey::PageDown, scan::PGDN, NO_CODE, scan::CTRL_PGDN, scan::ALT_PGDN},
    {TermKey::Insert, scan::INS, NO_CODE, scan::CTRL_INS, scan::ALT_INS},
    {TermKey::Delete, scan::DEL, NO_CODE, scan::CTRL_DEL, scan::ALT_DEL},
}};

// The characters that have an Alt key of their own on the PC keyboard.
constexpr std::string_view kAltCharacters = "qwertyuiopasdfghjklzxcvbnm1234567890-=[];'`\\,./";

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

int xtermModifiers(int parameter) {
    if (parameter < 2 || parameter > 16) return 0;
    int bits = parameter - 1;
    if (bits & 8) bits = (bits & 7) | MOD_ALT;
    return bits;
}

KeyTable KeyTable::standard() {
    KeyTable t;
    for (int n = 1; n <= 12; ++n) {
        const TermKey f = functionKey(n);
        t.bind(keyId(f), keys::F(n));
        t.bind(keyId(f, MOD_SHIFT), keys::shiftF(n));
        t.bind(keyId(f, MOD_CTRL), keys::ctrlF(n));
        t.bind(keyId(f, MOD_ALT), keys::altF(n));
    }
    for (const ScanRow& r : kEditingRows) {
        const int codes[4] = {r.plain, r.shift, r.ctrl, r.alt};
        const int mods[4] = {0, MOD_SHIFT, MOD_CTRL, MOD_ALT};
        for (std::size_t i = 0; i < 4; ++i)
            if (codes[i] != NO_CODE) t.bind(keyId(r.key, mods[i]), keys::extended(codes[i]));
    }
    t.bind(keyId(TermKey::Tab), keys::TAB);
    t.bind(keyId(TermKey::Tab, MOD_SHIFT), keys::extended(scan::SHIFT_TAB));
    t.bind(keyId(TermKey::Tab, MOD_CTRL), keys::extended(scan::CTRL_TAB));
    t.bind(keyId(TermKey::Tab, MOD_ALT), keys::extended(scan::ALT_TAB));
    t.bind(keyId(TermKey::Backspace), keys::BACKSPACE);
    t.bind(keyId(TermKey::Backspace, MOD_ALT), keys::extended(scan::ALT_BACKSPACE));
    t.bind(keyId(TermKey::Enter), keys::ENTER);
    t.bind(keyId(TermKey::Enter, MOD_ALT), keys::extended(scan::ALT_ENTER));
    t.bind(keyId(TermKey::Escape), keys::ESC);
    t.bind(keyId(TermKey::Escape, MOD_ALT), keys::extended(scan::ALT_ESC));
    t.bind(charKey(' ', MOD_ALT), keys::SPACE);  // the PC gives a plain blank for Alt-Space
    for (const char c : kAltCharacters) {
        t.bind(charKey(c, MOD_ALT), keys::alt(c));
        if (c >= 'a' && c <= 'z') t.bind(charKey(static_cast<char>(c - 'a' + 'A'), MOD_ALT), keys::alt(c));
    }
    // The keys that some terminals cannot send, on Alt keys of their own.
    for (const KeyAlternative& a : keyAlternatives()) {
        t.bind(charKey(a.character, MOD_ALT), a.key);
        if (a.character >= 'a' && a.character <= 'z')
            t.bind(charKey(static_cast<char>(a.character - 'a' + 'A'), MOD_ALT), a.key);
    }

    // Sequences that do not follow the xterm pattern.
    const std::string csi = "\x1b[";
    for (int n = 1; n <= 5; ++n)  // Linux console F1-F5
        t.bindSequence(csi + "[" + static_cast<char>('A' + n - 1), keyId(functionKey(n)));
    // Linux console and rxvt: Shift-F3 to Shift-F10 (their F13-F20).
    const int shifted[8] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int n = 3; n <= 10; ++n)
        t.bindSequence(csi + std::to_string(shifted[n - 3]) + "~", keyId(functionKey(n), MOD_SHIFT));
    // rxvt: Shift-arrows ESC [ a-d, Ctrl-arrows ESC O a-d.
    const TermKey arrows[4] = {TermKey::Up, TermKey::Down, TermKey::Right, TermKey::Left};
    for (int i = 0; i < 4; ++i) {
        t.bindSequence(csi + static_cast<char>('a' + i), keyId(arrows[i], MOD_SHIFT));
        t.bindSequence(std::string("\x1bO") + static_cast<char>('a' + i), keyId(arrows[i], MOD_CTRL));
    }
    // The numeric keypad in application mode.
    t.bindSequence("\x1bOM", keyId(TermKey::Enter));
    const std::string keypad = "*+,-./0123456789";
    for (std::size_t i = 0; i < keypad.size(); ++i)
        t.bindSequence(std::string("\x1bO") + static_cast<char>('j' + i), charKey(keypad[i]));
    t.bindSequence("\x1bOX", charKey('='));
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

const KeyTable::Binding* KeyTable::findSequence(std::string_view sequence) const {
    auto it = sequences_.find(sequence);
    return it == sequences_.end() ? nullptr : &it->second;
}

KeyTable::Match KeyTable::matchSequence(std::string_view bytes) const {
    auto it = sequences_.lower_bound(bytes);
    if (it == sequences_.end()) return Match::None;
    const bool exact = it->first == bytes;
    if (exact) ++it;
    const bool longer = it != sequences_.end() && it->first.size() > bytes.size() &&
                        std::string_view(it->first).substr(0, bytes.size()) == bytes;
    if (exact) return longer ? Match::ExactAndPrefix : Match::Exact;
    return longer ? Match::Prefix : Match::None;
}

KeyParser::KeyParser(KeyTable table, long escapeMs) : table_(std::move(table)), escapeMs_(escapeMs) {}

void KeyParser::feed(std::string_view bytes, long nowMs) {
    for (char c : bytes) {
        if (state_ != State::Ground && nowMs >= settleTime()) settle();
        lastByteMs_ = nowMs;
        byte(static_cast<unsigned char>(c));
    }
}

void KeyParser::flush(long nowMs) {
    if (state_ != State::Ground && nowMs >= settleTime()) settle();
}

long KeyParser::deadline() const { return state_ == State::Ground ? -1 : settleTime(); }

// A reply, or a mouse report once its first bytes have come: a report is
// written at once, so a pause in it is the system's, not the user's.
bool KeyParser::replyUnderWay() const {
    return state_ == State::String || state_ == State::X10Mouse ||
           ((state_ == State::Csi || state_ == State::Discard) && seq_.size() > 2 &&
            (seq_[2] == '?' || seq_[2] == '<'));
}

long KeyParser::settleTime() const {
    if (replyUnderWay()) return lastByteMs_ + REPORT_MS;
    const long due = lastByteMs_ + escapeMs_;
    return answered_ ? due : std::max(due, replyDueMs_);
}

void KeyParser::awaitReply(long nowMs, long answerMs, bool strings) {
    answered_ = false;
    stringsAwaited_ = strings;
    replyDueMs_ = nowMs + answerMs;
}

void KeyParser::reset() {
    state_ = State::Ground;
    seq_.clear();
    altPrefix_ = false;
    matching_ = false;
    stringTooLong_ = false;
    utf8_.clear();
}

Text KeyParser::takeKey() {
    if (keys_.empty()) return {};
    Text k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

Text KeyParser::keyOf(std::string_view sequence) {
    reset();
    keys_.clear();
    if (sequence.empty()) return {};
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) {
        byte(static_cast<unsigned char>(sequence[i]));
        if (!keys_.empty() || state_ == State::Ground) break;  // it ended before its last byte
    }
    Text key;
    if (keys_.empty() && (sequence.size() == 1 || state_ != State::Ground)) {
        byte(static_cast<unsigned char>(sequence.back()));
        if (state_ == State::Ground && keys_.size() == 1) key = keys_.front();
    }
    reset();
    keys_.clear();
    return key;
}

void KeyParser::emit(const Text& key) {
    if (keys_.size() < MAX_WAITING) keys_.push_back(key);
}

void KeyParser::emitKey(KeyId id) {
    if (const Text* k = table_.find(id)) {
        emit(*k);
    } else if (id.mods == 0 && id.key >= 0x20 && id.key < 0x7f) {
        emit(Text(1, static_cast<char>(id.key)));  // a character is itself
    }
}

void KeyParser::emitDecoded(KeyId id) {
    if (altPrefix_) id.mods |= MOD_ALT;
    emitKey(id);
}

void KeyParser::emitBinding(const KeyTable::Binding& binding) {
    if (binding.isKey) {
        emitDecoded(binding.key);
        return;
    }
    if (altPrefix_) emitKey(keyId(TermKey::Escape));
    emit(binding.text);
}

const Text* KeyParser::altKey(unsigned char b) const {
    if (b == '\r' || b == '\n') return table_.find(keyId(TermKey::Enter, MOD_ALT));
    if (b == '\t') return table_.find(keyId(TermKey::Tab, MOD_ALT));
    if (b == 0x7f || b == 0x08) return table_.find(keyId(TermKey::Backspace, MOD_ALT));
    if (b == ESC) return table_.find(keyId(TermKey::Escape, MOD_ALT));
    if (b >= 0x20 && b < 0x7f) return table_.find(charKey(static_cast<char>(b), MOD_ALT));
    return nullptr;  // Alt with other control characters has no PC key
}

void KeyParser::emitAlt(unsigned char b) {
    if (b >= 0x80) {
        ground(b);  // Alt with a non-ASCII character: the character alone
    } else if (const Text* k = altKey(b)) {
        emit(*k);
    }
}

void KeyParser::emitMeta(const std::string& bytes) {
    for (const char c : bytes) emitAlt(static_cast<unsigned char>(static_cast<unsigned char>(c) & 0x7f));
}

void KeyParser::startEscape() {
    state_ = State::Escape;
    seq_.assign(1, static_cast<char>(ESC));
    matching_ = !replaying_;
}

void KeyParser::settle() {
    if (matching_) {
        matching_ = false;
        if (const KeyTable::Binding* b = table_.findSequence(seq_); b && seq_.size() > 1) {
            emitBinding(*b);
            reset();
            return;
        }
        replay(std::string(seq_));
    }
    switch (state_) {
        case State::Escape:
            if (altPrefix_) emitKey(keyId(TermKey::Escape));
            emitKey(keyId(TermKey::Escape));
            break;
        // ESC [ or ESC O with nothing after it: the user pressed Alt-[ or Alt-O.
        case State::Csi:
        case State::Ss3:
            if (seq_.size() == 2) {
                if (altPrefix_) emitKey(keyId(TermKey::Escape));
                emitKey(charKey(state_ == State::Csi ? '[' : 'O', MOD_ALT));
            }
            break;
        case State::Utf8: emitMeta(utf8_); break;
        default: break;
    }
    reset();
}

void KeyParser::byte(unsigned char b) {
    if (matching_) {
        matchByte(b);
        return;
    }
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
        case State::Utf8: utf8(b); break;
        case State::String: string(b); break;
        case State::X10Mouse: x10Mouse(b); break;
    }
}

// While the bytes after an Esc may still become a bound sequence, they are
// only collected; once they cannot, they are read again by their pattern.
void KeyParser::matchByte(unsigned char b) {
    std::string candidate = seq_ + static_cast<char>(b);
    switch (table_.matchSequence(candidate)) {
        case KeyTable::Match::Exact:
            emitBinding(*table_.findSequence(candidate));
            reset();
            return;
        case KeyTable::Match::Prefix:
        case KeyTable::Match::ExactAndPrefix:
            seq_ = std::move(candidate);
            return;
        case KeyTable::Match::None: break;
    }
    matching_ = false;
    if (const KeyTable::Binding* bound = table_.findSequence(seq_); bound && seq_.size() > 1) {
        emitBinding(*bound);
        reset();
    } else {
        replay(std::string(seq_));
    }
    byte(b);
}

void KeyParser::replay(const std::string& bytes) {
    const bool alt = altPrefix_;
    reset();
    replaying_ = true;
    byte(static_cast<unsigned char>(bytes[0]));  // the Esc: the sequence begins again
    altPrefix_ = alt;
    for (std::size_t i = 1; i < bytes.size(); ++i) byte(static_cast<unsigned char>(bytes[i]));
    replaying_ = false;
}

void KeyParser::ground(unsigned char b) {
    if (b == ESC) {
        altPrefix_ = false;
        startEscape();
        return;
    }
    if (b < 0x20 || b == 0x7f) {
        if (const KeyTable::Binding* bound = table_.findSequence(std::string(1, static_cast<char>(b)))) {
            emitBinding(*bound);
            return;
        }
    }
    if (b == '\r' || b == '\n') {
        emit(keys::ENTER);
    } else if (b == 0x7f || b == 0x08) {
        emit(keys::BACKSPACE);
    } else if (b == 0) {
        emit(keys::extended(scan::CTRL_2));  // Ctrl-@ (Ctrl-2) gives NUL and scan code 3
    } else if (b < 0x80) {
        emit(Text(1, static_cast<char>(b)));
    } else if (b >= 0xC2 && b <= 0xF4) {
        state_ = State::Utf8;
        utf8_.assign(1, static_cast<char>(b));
        utf8Length_ = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    } else {
        emitMeta(std::string(1, static_cast<char>(b)));  // a byte that starts no UTF-8: eight-bit Meta
    }
}

void KeyParser::utf8(unsigned char b) {
    if ((b & 0xC0) != 0x80) {
        // Not UTF-8 after all: each byte was a key with the Meta bit.
        const std::string bytes = utf8_;
        reset();
        emitMeta(bytes);
        ground(b);
        return;
    }
    utf8_ += static_cast<char>(b);
    if (utf8_.size() < utf8Length_) return;
    const std::string bytes = utf8_;
    reset();
    char32_t c = static_cast<unsigned char>(bytes[0]) & (utf8Length_ == 2 ? 0x1Fu : utf8Length_ == 3 ? 0x0Fu : 0x07u);
    for (std::size_t i = 1; i < bytes.size(); ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    const bool valid = (utf8Length_ == 2 && c >= 0x80) ||
                       (utf8Length_ == 3 && c >= 0x800 && (c < 0xD800 || c > 0xDFFF)) ||
                       (utf8Length_ == 4 && c >= 0x10000 && c <= 0x10FFFF);
    if (!valid) {
        emitMeta(bytes);
        return;
    }
    // Latin-1 letters are xterm's Meta in UTF-8 mode where the PC has that Alt
    // key, once the terminal has said that its Meta does not send Esc.
    if (utf8Meta_ && c >= 0xC0 && c <= 0xFF) {
        if (const Text* k = altKey(static_cast<unsigned char>(c - 0x80))) {
            emit(*k);
            return;
        }
    }
    std::string utf8;
    appendUtf8(utf8, c);
    const Text t = utf8ToCp437(utf8);
    // Characters the PC cannot type, and glyphs of control codes, are no text.
    const auto code = t.size() == 1 ? static_cast<unsigned char>(t[0]) : '?';
    emit(code != '?' && code >= 0x20 && code != 0x7f ? t : keys::untypable(c));
}

void KeyParser::escape(unsigned char b) {
    if (b == ESC) {
        // Esc before a whole key sequence is Alt with that key; Esc three times
        // over makes the first a key of its own.
        if (altPrefix_) emitKey(keyId(TermKey::Escape));
        altPrefix_ = true;
        startEscape();
        return;
    }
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
    if ((b == '_' || b == ']') && stringsAwaited_ && !altPrefix_) {
        state_ = State::String;
        seq_ += static_cast<char>(b);
        return;
    }
    if (altPrefix_) emitKey(keyId(TermKey::Escape));  // Esc, then Alt with a character
    reset();
    emitAlt(b);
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
    if (seq_.size() == 2 && b == 'M') {  // the old mouse report: three bytes follow
        state_ = State::X10Mouse;
        seq_ += 'M';
        return;
    }
    seq_ += static_cast<char>(b);
    // Finals are 0x40-0x7E; rxvt also ends ESC [ n with $ (Shift), ^ (Ctrl) or @
    // (never a report, ESC [ ? ... $ y, where $ comes before the final).
    const bool rxvtFinal = (b == '$' || b == '^') && seq_.size() > 3 && seq_[2] != '?';
    if (b >= 0x40 || rxvtFinal) {
        endSequence();
    } else if (seq_.size() >= (seq_[2] == '?' ? MAX_REPLY : MAX_SEQUENCE)) {
        state_ = State::Discard;
    }
}

// A string reply, ended by BEL or ESC \; kept whole, or dropped when it is
// longer than any reply.
void KeyParser::string(unsigned char b) {
    const bool end = b == 0x07 || (b == '\\' && seq_.back() == '\x1b');
    if (seq_.size() >= MAX_REPLY) {
        seq_.resize(2);  // too long: dropped, only its end is looked for
        stringTooLong_ = true;
    }
    seq_ += static_cast<char>(b);
    if (!end) return;
    if (!stringTooLong_) replies_ += seq_;
    reset();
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
    if (seq_[1] == '[' && state_ == State::Csi) {
        decodeCsi();
    } else if (seq_[1] == 'O') {
        decodeSs3();
    }
    reset();
}

// ESC [ ? 1036 ; Ps $ y: the terminal's answer whether its Meta key sends Esc
// (Ps 1 or 3: it does; 2 or 4: it does not; 0: it has no such mode).
void KeyParser::decodeModeReport() {
    constexpr std::string_view head = "\x1b[?1036;";
    if (seq_.size() != head.size() + 3 || seq_.compare(0, head.size(), head) != 0 ||
        seq_.compare(seq_.size() - 2, 2, "$y") != 0)
        return;
    const char ps = seq_[head.size()];
    if (ps == '1' || ps == '3') utf8Meta_ = false;
    if (ps == '2' || ps == '4') utf8Meta_ = true;
}

// A mouse report: the button byte as the terminal numbers it (0-2 a button,
// 3 a release in the old form, +4 Shift, +8 Meta, +16 Ctrl, +32 a movement,
// +64 the wheel, +128 the buttons beyond) and the terminal's cell, from 1.
// Only presses of the three buttons and turns of the wheel up and down go on.
void KeyParser::emitMouse(int report, int column, int row) {
    if (altPrefix_) emitKey(keyId(TermKey::Escape));
    if (column < 1 || row < 1 || (report & (32 | 128)) != 0) return;
    const int number = report & 3;
    keys::MouseButton button;
    if (report & 64) {
        if (number > 1) return;  // the wheel turned sideways
        button = number == 0 ? keys::MouseButton::WheelUp : keys::MouseButton::WheelDown;
    } else {
        if (number == 3) return;
        button = static_cast<keys::MouseButton>(number + 1);
    }
    emit(keys::mouse(button, row, column));
}

// ESC [ < b ; column ; row M (a press) or m (a release).
void KeyParser::decodeSgrMouse() {
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    std::vector<int> p;
    if ((final != 'M' && final != 'm') ||
        !parameters(std::string_view(seq_).substr(3, seq_.size() - 4), p) || p.size() != 3 ||
        std::ranges::any_of(p, [](int v) { return v < 0; })) {
        if (altPrefix_) emitKey(keyId(TermKey::Escape));
        return;
    }
    if (final == 'm') {
        if (altPrefix_) emitKey(keyId(TermKey::Escape));
        return;
    }
    emitMouse(p[0], p[1], p[2]);
}

// ESC [ M and three bytes: the button and the cell, each plus 32. A control
// character cuts the report short and counts on its own.
void KeyParser::x10Mouse(unsigned char b) {
    if (b < 0x20) {
        reset();
        ground(b);
        return;
    }
    seq_ += static_cast<char>(b);
    if (seq_.size() < 6) return;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(seq_[i]) - 32; };
    emitMouse(at(3), at(4), at(5));
    reset();
}

void KeyParser::decodeCsi() {
    if (seq_[2] == '<') {
        decodeSgrMouse();
        return;
    }
    if (seq_[2] == '?') {  // a report, not a key (an Esc just before it was one)
        if (altPrefix_) emitKey(keyId(TermKey::Escape));
        decodeModeReport();
        if (seq_.back() == 'c' && !answered_) {
            answered_ = true;
            stringsAwaited_ = false;
            replies_ += seq_;
        }
        return;
    }
    const unsigned char final = static_cast<unsigned char>(seq_.back());
    std::vector<int> p;
    if (!parameters(std::string_view(seq_).substr(2, seq_.size() - 3), p)) return;
    const int second = p.size() >= 2 ? p[1] : -1;
    if (p.size() > 2) return;
    TermKey key;
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        if (p[0] < 0 || !tildeKey(p[0], key)) return;
        int mods = xtermModifiers(second);
        if (final == '$') mods |= MOD_SHIFT;
        if (final == '^') mods |= MOD_CTRL;
        if (final == '@') mods |= MOD_CTRL | MOD_SHIFT;
        emitDecoded(keyId(key, mods));
    } else if (final == 'Z') {
        emitDecoded(keyId(TermKey::Tab, MOD_SHIFT | xtermModifiers(second)));
    } else if (letterKey(final, key)) {
        // ESC [ A, or ESC [ 1 ; m A with modifiers.
        if (p.size() == 1 && p[0] >= 0 && final >= 'P') return;  // ESC [ n P is not a key
        emitDecoded(keyId(key, xtermModifiers(second)));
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
    emitDecoded(keyId(key, xtermModifiers(m)));
}

}  // namespace ohm
