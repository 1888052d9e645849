#pragma once
// Terminal input to PC key texts.
//
// A terminal sends keys as bytes: plain characters, UTF-8, control
// characters and escape sequences (xterm, tmux and the Linux console each
// have their own). The program wants the PC keyboard's key texts: one
// character, or NUL and the scan code for an extended key. KeyParser is a
// push parser: bytes go in with the time they arrived, key texts come out.
// It never waits by itself: the caller passes the time, and a lone Esc comes
// out once `flush(now)` sees that nothing followed it in time.
//
// Which terminal key gives which PC key is a table (KeyTable), so that more
// than one terminal key can stand for the same PC key.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace ohm {

// Modifier bits as xterm numbers them (its modifier parameter minus one).
inline constexpr int MOD_SHIFT = 1;
inline constexpr int MOD_ALT = 2;
inline constexpr int MOD_CTRL = 4;

// Terminal keys that are not characters. Characters are their own codes (0-127).
enum class TermKey : int {
    F1 = 256, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Tab, Backspace, Enter, Escape,
};

// A terminal key with its modifiers: `key` is a character code (0-127) or a TermKey.
struct KeyId {
    int key = 0;
    int mods = 0;
    friend auto operator<=>(const KeyId&, const KeyId&) = default;
};

inline KeyId keyId(TermKey k, int mods = 0) { return KeyId{static_cast<int>(k), mods}; }
inline KeyId charKey(char c, int mods = 0) { return KeyId{static_cast<unsigned char>(c), mods}; }

// The PC key text of an extended key.
inline Text scanKey(int scanCode) { return Text{'\0', static_cast<char>(scanCode)}; }

class KeyTable {
public:
    // The standard table: every key a PC keyboard has that a terminal can send.
    static KeyTable standard();

    // Binds a terminal key (with modifiers) to a PC key text; a later bind of
    // the same terminal key replaces the earlier one. Any number of terminal
    // keys may give the same PC key.
    void bind(KeyId from, const Text& to) { keys_[from] = to; }
    // Binds a whole escape sequence (ESC included), looked up before the key
    // a sequence decodes to.
    void bindSequence(const std::string& sequence, const Text& to) { sequences_[sequence] = to; }

    // The PC key for a terminal key. Without an exact entry the strongest
    // modifier alone is tried (Alt over Ctrl over Shift), and for a key that
    // is not a character, then the key with no modifier: Shift-Up is Up,
    // Ctrl-Shift-F1 is Ctrl-F1. Null when there is none.
    const Text* find(KeyId id) const;
    const Text* findSequence(std::string_view sequence) const;

private:
    std::map<KeyId, Text> keys_;
    std::map<std::string, Text, std::less<>> sequences_;
};

class KeyParser {
public:
    // A lone Esc (or an unfinished sequence) is settled after `escapeMs` of silence.
    static constexpr long DEFAULT_ESCAPE_MS = 25;
    // Keys beyond this many waiting are dropped (a paste far longer than anyone types).
    static constexpr std::size_t MAX_WAITING = 65536;

    explicit KeyParser(KeyTable table = KeyTable::standard(), long escapeMs = DEFAULT_ESCAPE_MS);

    // Bytes that arrived at `nowMs` (any monotonic millisecond count).
    void feed(std::string_view bytes, long nowMs);
    // Settles what has waited too long: a lone Esc becomes the Esc key, an
    // unfinished sequence is dropped.
    void flush(long nowMs);
    // The time at which flush() would settle something, or -1 when nothing waits.
    long deadline() const;
    // Forgets any unfinished sequence (the terminal was handed to another program).
    void reset();

    bool hasKey() const { return !keys_.empty(); }
    std::size_t waiting() const { return keys_.size(); }
    // The next key text, or the empty text.
    Text takeKey();

private:
    enum class State { Ground, Escape, Csi, Ss3, LinuxFn, Utf8, Discard };

    void byte(unsigned char b, long nowMs);
    void ground(unsigned char b);
    void escape(unsigned char b);
    void csi(unsigned char b);
    void ss3(unsigned char b);
    void endSequence();
    void decodeCsi();
    void decodeSs3();
    void emit(const Text& key);
    void emitKey(KeyId id);
    void emitAlt(unsigned char b);
    void settle();

    KeyTable table_;
    long escapeMs_;
    State state_ = State::Ground;
    std::string seq_;          // the escape sequence so far, ESC included
    long lastByteMs_ = 0;
    char32_t utf8Char_ = 0;
    int utf8Left_ = 0;
    int utf8Length_ = 0;
    std::deque<Text> keys_;
};

}  // namespace ohm
