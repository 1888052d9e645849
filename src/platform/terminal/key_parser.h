#pragma once
// Terminal input to PC key texts.
//
// A terminal sends keys as bytes: plain characters, UTF-8, control
// characters and escape sequences (xterm, tmux, rxvt and the Linux console
// each have their own). The program wants the PC keyboard's key texts: one
// character, or NUL and the scan code for an extended key. KeyParser is a
// push parser: bytes go in with the time they arrived, key texts come out.
// It never waits by itself: the caller passes the time, and a lone Esc comes
// out once `flush(now)` sees that nothing followed it in time.
//
// Which terminal key gives which PC key is a table (KeyTable), so that more
// than one terminal key can stand for the same PC key. Besides the sequences
// it knows by their pattern, the table holds whole sequences: a few built in,
// and those the terminal's terminfo entry lists (terminfo_keys.h).
//
// Alt. A terminal sends Alt with a key in one of three ways:
//  - Esc at once before the key's own bytes: Esc d is Alt-D, and Esc before a
//    whole key sequence is Alt with that key (rxvt sends Alt-F1 as
//    Esc Esc [ 1 1 ~). The front end asks xterm-compatible terminals for this
//    form (xterm's "meta sends escape" and "alt sends escape" modes); VTE
//    terminals, kitty, Konsole, tmux, screen and the Linux console send it
//    anyway.
//  - The key's character plus 128 as one byte (xterm's eight-bit Meta, the
//    Linux console after `setmetamode metabit`, rxvt-unicode with meta8): a
//    byte of 128-255 that does not make UTF-8 cannot be typed text in a UTF-8
//    terminal, so it is always read as Alt with the character 128 below it.
//    Only a terminal that cannot be asked for the Esc form still sends it.
//  - The same, sent as the UTF-8 form of that Latin-1 character (xterm's Meta
//    in UTF-8 mode: Alt-D arrives as "ä"). This one is typed text as well:
//    "é" is a letter in French. So the parser reads the characters
//    U+00C0-U+00FF as Alt keys only after the terminal has answered that its
//    Meta key does not send Esc (a DECRPM report of mode 1036 as reset,
//    setUtf8Meta(true)), and then as Alt with the character 128 below them
//    wherever the PC has that Alt key (Alt with a letter, with ` [ ] \, and
//    ÿ as Alt-Backspace); the symbols below them (U+00A0-U+00BF: ², µ, °, ±,
//    ½ ...) stay the characters they are. Everywhere else all of them are the
//    characters they are, and it is the screens that read those xterm sends
//    for Alt with a letter or a digit as that Alt key wherever they have no
//    use for the character itself (keys::metaAltKey, shell/key_table.h),
//    while text fields keep them as letters: the form a terminal that cannot
//    be asked sends (xterm with tmux or screen in between).
//
// Replies. The terminal's answers to the program's questions come in among
// the keys and are never keys themselves: a report ESC [ ? ... (the device
// attributes, a mode's state) is read however long it is and however slowly
// it arrives (an unfinished one waits REPORT_MS before it is dropped), and
// while a device attributes reply is awaited (awaitReply) the string replies
// ESC _ ... and ESC ] ... (ended by ST or BEL) are read as well, where they
// are otherwise Alt-_ and Alt-]. Until that reply, or until the time it was
// awaited for has passed, a lone Esc or an unfinished sequence is held so
// that the beginning of a reply split across reads is not taken for keys.
// The device attributes reply and the string replies are kept for takeReplies().
//
// Characters. A character typed in UTF-8 that code page 437 holds is its
// CP437 byte ("é" is 130); one that it lacks, or that it holds only as the
// glyph of a control code, is the key keys::untypable() gives for it
// (keys::UNTYPABLE, or one of its own for U+00B0-U+00FA), which text fields
// refuse with their tone. Every other screen ignores it, or reads it as the
// Alt key xterm's Meta sends as that character (keys::metaAltKey).
//
// Alternative keys. Not every terminal can send every key the program reads:
// the Linux console switches consoles with Alt-F1..F12 and sends nothing of
// its own for Ctrl-F1..F12 (its Shift-F keys depend on the keymap), rxvt sends
// Shift-F1 and Shift-F2 as F11 and F12, desktops keep Alt-F1..F4 for
// themselves, and GNOME Terminal keeps F1 and F10. So a few Alt keys that no
// screen reads stand for them, on every terminal (keyAlternatives()):
//  - Alt-1 .. Alt-9 and Alt-0 are F1 .. F10;
//  - Alt-T, Alt-Y, Alt-U, Alt-I are Shift-F1 .. Shift-F4;
//  - Alt-G, Alt-H, Alt-J, Alt-K are Ctrl-F1 .. Ctrl-F4;
//  - Alt-V, Alt-B, Alt-N, Alt-M are Alt-F1 .. Alt-F4.
// The letters are four neighbouring keys of one keyboard row for each kind
// of function key, and they arrive in all three Alt forms above, so they
// work wherever Alt works. The digits as xterm's Meta sends them ("±" for
// Alt-1) are Alt keys only to the screens' key tables, as said above. Letters in either case count alike. These Alt keys have no
// other meaning: the program's screens read only Alt-C, Alt-D, Alt-E, Alt-P,
// Alt-R and Alt-S of the Alt-letters and no Alt-digit, and a new alternative
// must keep to keys that no screen reads.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/key_names.h"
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

// F1 .. F12 (n from 1).
inline TermKey functionKey(int n) { return static_cast<TermKey>(static_cast<int>(TermKey::F1) + n - 1); }

// The modifier bits of xterm's modifier parameter (1 + the bits; the Meta
// bit counts as Alt); 0 for a parameter that is none.
int xtermModifiers(int parameter);

class KeyTable {
public:
    // What a whole sequence stands for: a terminal key (which Alt can be
    // added to), or a fixed key text.
    struct Binding {
        bool isKey = false;
        KeyId key;
        Text text;
    };
    enum class Match { None, Prefix, Exact, ExactAndPrefix };

    // The standard table: every key a PC keyboard has that a terminal can send.
    static KeyTable standard();

    // Binds a terminal key (with modifiers) to a PC key text; a later bind of
    // the same terminal key replaces the earlier one. Any number of terminal
    // keys may give the same PC key.
    void bind(KeyId from, const Text& to) { keys_[from] = to; }
    // Binds a whole sequence (Esc included, or one control character), read
    // before the pattern the sequence would otherwise follow.
    void bindSequence(const std::string& sequence, const Text& to) { sequences_[sequence] = Binding{false, {}, to}; }
    void bindSequence(const std::string& sequence, KeyId to) { sequences_[sequence] = Binding{true, to, {}}; }

    // The PC key for a terminal key. Without an exact entry the strongest
    // modifier alone is tried (Alt over Ctrl over Shift), and for a key that
    // is not a character, then the key with no modifier: Shift-Up is Up,
    // Ctrl-Shift-F1 is Ctrl-F1. Null when there is none.
    const Text* find(KeyId id) const;
    // The binding of exactly this sequence, or null.
    const Binding* findSequence(std::string_view sequence) const;
    // Whether `bytes` is a bound sequence, the beginning of a longer one, or both.
    Match matchSequence(std::string_view bytes) const;

private:
    std::map<KeyId, Text> keys_;
    std::map<std::string, Binding, std::less<>> sequences_;
};

class KeyParser {
public:
    // A lone Esc (or an unfinished sequence) is settled after `escapeMs` of silence.
    static constexpr long DEFAULT_ESCAPE_MS = 25;
    // Keys beyond this many waiting are dropped (a paste far longer than anyone types).
    static constexpr std::size_t MAX_WAITING = 65536;
    // An escape sequence longer than this is no key: the rest of it is dropped.
    static constexpr std::size_t MAX_SEQUENCE = 32;
    // The same for a reply; and how long an unfinished reply waits for its rest.
    static constexpr std::size_t MAX_REPLY = 256;
    static constexpr long REPORT_MS = 1000;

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
    // Whether U+00C0-U+00FF are read as xterm's Meta in UTF-8 mode (see Alt
    // above); off at first. A DECRPM report of mode 1036 sets it too.
    void setUtf8Meta(bool on) { utf8Meta_ = on; }
    bool utf8Meta() const { return utf8Meta_; }
    // Reads what comes from now on with `table`.
    void setTable(KeyTable table) { table_ = std::move(table); }
    // Forgets the keys waiting to be taken as well.
    void discardKeys() { keys_.clear(); }

    // The terminal was asked for its device attributes at `nowMs`: until the
    // reply, or for `answerMs`, a sequence is held (see Replies above), and
    // with `strings` ESC _ and ESC ] begin replies until the reply.
    void awaitReply(long nowMs, long answerMs, bool strings);
    // Whether the device attributes reply has arrived; the time until which it is awaited.
    bool answered() const { return answered_; }
    long replyDue() const { return replyDueMs_; }
    // The replies kept so far (as the terminal sent them); forgets them.
    std::string takeReplies() { return std::exchange(replies_, {}); }

    bool hasKey() const { return !keys_.empty(); }
    std::size_t waiting() const { return keys_.size(); }
    // The next key text, or the empty text.
    Text takeKey();

    // The one key that this parser makes of exactly the bytes of `sequence`
    // (a sequence that ends with its last byte and gives one key); the empty
    // text when it does not read them so. Forgets whatever was unfinished or
    // waiting before.
    Text keyOf(std::string_view sequence);

private:
    enum class State { Ground, Escape, Csi, Ss3, LinuxFn, Utf8, Discard, String, X10Mouse };

    void byte(unsigned char b);
    void matchByte(unsigned char b);
    void replay(const std::string& bytes);
    void ground(unsigned char b);
    void escape(unsigned char b);
    void csi(unsigned char b);
    void ss3(unsigned char b);
    void utf8(unsigned char b);
    void string(unsigned char b);
    bool replyUnderWay() const;
    long settleTime() const;
    void endSequence();
    void decodeCsi();
    void decodeModeReport();
    void decodeSs3();
    void decodeSgrMouse();
    void x10Mouse(unsigned char b);
    void emitMouse(int report, int column, int row);
    void emit(const Text& key);
    void emitKey(KeyId id);
    void emitDecoded(KeyId id);
    void emitBinding(const KeyTable::Binding& binding);
    void emitAlt(unsigned char b);
    void emitMeta(const std::string& bytes);
    const Text* altKey(unsigned char b) const;
    void startEscape();
    void settle();

    KeyTable table_;
    long escapeMs_;
    State state_ = State::Ground;
    std::string seq_;          // the escape sequence so far, ESC included
    bool altPrefix_ = false;   // an Esc came before the sequence in seq_
    bool matching_ = false;    // seq_ may still become a bound sequence
    bool replaying_ = false;
    bool utf8Meta_ = false;
    long lastByteMs_ = 0;
    std::string utf8_;         // the bytes of an unfinished UTF-8 character
    std::size_t utf8Length_ = 0;
    std::deque<Text> keys_;
    bool answered_ = true;     // no reply is awaited
    bool stringsAwaited_ = false;
    bool stringTooLong_ = false;
    long replyDueMs_ = 0;
    std::string replies_;
};

// The alternative keys, as KeyTable::standard() binds them (key_names.h).
using keys::KeyAlternative;
using keys::keyAlternatives;

}  // namespace ohm
