// The key parser against arbitrary terminal input arriving with arbitrary gaps.
//
// The input is a script. It may start with five bytes, the starting time in
// milliseconds (little-endian); then come steps of one header byte each:
// its low five bits choose how long to wait before the step (from GAPS), its
// top three bits what the step does:
//   0-3  feed: the next byte is a count, that many bytes arrive now
//   4    flush now
//   5    flush at the parser's own deadline
//   6    reset (the terminal was lent to another program)
//   7    take every waiting key
//
// Checked after every step: every key is a key the keyboard has (one
// character other than NUL, or NUL and a scan code that the standard key
// table gives for some terminal key) or a well-formed mouse event (a known
// button on a cell of 1-255), and so is the Alt key a screen reads
// it as where it is a character of xterm's Meta; no more keys wait than the parser
// keeps; a reset leaves nothing unfinished; a flush at the deadline always
// settles what waits, so no key is ever held back for good. A second parser
// gets the same bytes one at a time and must give exactly the same keys:
// how the bytes were split into reads never matters.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_names.h"
#include "platform/terminal/key_parser.h"

namespace {

using ohm::KeyId;
using ohm::KeyParser;
using ohm::KeyTable;
using ohm::Text;
using ohm::TermKey;

constexpr long GAPS[32] = {0,   0,   0,   0,    1,    1,    2,     5,      10,     15,     20,
                           24,  25,  26,  30,   49,   50,   51,    75,     100,    250,    500,
                           999, 1000, 1001, 5000, 30000, 60000, 86400000L, 1L << 20, 1L << 30, 1L << 36};

[[noreturn]] void fail(const char* what, const Text& key) {
    std::fprintf(stderr, "key parser: %s:", what);
    for (const char c : key) std::fprintf(stderr, " %d", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

const KeyTable& standardTable() {
    static const KeyTable table = KeyTable::standard();
    return table;
}

// Every extended key the standard table can give: what it finds for any
// terminal key with any modifiers, and Ctrl-2, which arrives as a NUL byte
// and needs no table.
std::set<int> tableScanCodes() {
    const KeyTable& table = standardTable();
    // Ctrl-2 is NUL; a character code page 437 lacks is a key of its own (one
    // for each of U+00B0-U+00FA, one for all others).
    std::set<int> codes{ohm::keys::scan::CTRL_2, ohm::keys::scan::UNTYPABLE};
    for (int code = ohm::keys::scan::UNTYPABLE_LATIN1; code <= ohm::keys::scan::UNTYPABLE_LATIN1_LAST; ++code)
        codes.insert(code);
    std::vector<int> terminalKeys;
    for (int c = 0; c < 128; ++c) terminalKeys.push_back(c);
    for (int k = static_cast<int>(TermKey::F1); k <= static_cast<int>(TermKey::Escape); ++k) terminalKeys.push_back(k);
    for (const int key : terminalKeys)
        for (int mods = 0; mods < 16; ++mods)
            if (const Text* found = table.find(KeyId{key, mods}); found && ohm::keys::isExtended(*found))
                codes.insert(ohm::keys::scanCode(*found));
    return codes;
}

const std::set<int>& validScanCodes() {
    static const std::set<int> codes = tableScanCodes();
    return codes;
}

void checkKey(const Text& key) {
    // The Alt key a screen reads a character as (xterm's Meta) is a key the table gives.
    if (const Text alt = ohm::keys::metaAltKey(key); !alt.empty()) {
        if (!ohm::keys::isExtended(alt) || !validScanCodes().contains(ohm::keys::scanCode(alt)))
            fail("a character read as an Alt key the table never gives", key);
    }
    if (key.size() == 1) {
        if (key[0] == '\0') fail("a NUL character key", key);
        return;
    }
    if (ohm::keys::isMouse(key)) {
        if (!ohm::keys::mouseEvent(key)) fail("a malformed mouse event", key);
        return;
    }
    if (!ohm::keys::isExtended(key)) fail("not a key text", key);
    if (!validScanCodes().contains(ohm::keys::scanCode(key))) fail("a scan code the key table never gives", key);
}

// Takes every waiting key, checking each.
void drain(KeyParser& parser, std::vector<Text>& into) {
    while (parser.hasKey()) {
        Text key = parser.takeKey();
        checkKey(key);
        into.push_back(std::move(key));
    }
    if (!parser.takeKey().empty()) fail("a key after hasKey() said none", {});
}

struct Run {
    KeyParser whole{standardTable()};     // gets each read as it came
    KeyParser bytewise{standardTable()};  // gets the same bytes one by one
    std::vector<Text> wholeKeys, bytewiseKeys;

    void check() const {
        if (whole.waiting() > KeyParser::MAX_WAITING) fail("more keys waiting than the parser keeps", {});
        if (whole.waiting() != bytewise.waiting() || whole.deadline() != bytewise.deadline())
            fail("the state depends on how the bytes were split", {});
    }
    void feed(std::string_view bytes, long now) {
        whole.feed(bytes, now);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytewise.feed(bytes.substr(i, 1), now);
    }
    void flush(long now) {
        whole.flush(now);
        bytewise.flush(now);
    }
    // Flushes once the deadline has come, if anything waits; returns the time then.
    long settle(long now) {
        const long due = whole.deadline();
        if (due < 0) return now;
        const long then = std::max(now, due);
        flush(then);
        if (whole.deadline() != -1 || bytewise.deadline() != -1)
            fail("a flush at the deadline left something waiting", {});
        return then;
    }
    void reset() {
        whole.reset();
        bytewise.reset();
        if (whole.deadline() != -1 || bytewise.deadline() != -1) fail("a reset left something waiting", {});
    }
    void take() {
        drain(whole, wholeKeys);
        drain(bytewise, bytewiseKeys);
        if (wholeKeys != bytewiseKeys) fail("the keys depend on how the bytes were split", {});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    long now = 0;
    if (input.size() >= 5) {
        for (int i = 0; i < 5; ++i) now |= static_cast<long>(data[i]) << (8 * i);
        at = 5;
    }
    Run run;
    while (at < input.size()) {
        const auto header = static_cast<std::uint8_t>(input[at++]);
        now += GAPS[header & 31];
        switch (header >> 5) {
            case 4: run.flush(now); break;
            case 5: now = run.settle(now); break;
            case 6: run.reset(); break;
            case 7: run.take(); break;
            default: {
                if (at >= input.size()) break;
                const std::size_t count = static_cast<std::uint8_t>(input[at++]);
                const std::string_view bytes = input.substr(at, count);
                at += bytes.size();
                run.feed(bytes, now);
            }
        }
        run.check();
    }
    // Silence at the end: whatever waits comes out.
    run.settle(now);
    run.take();
    return 0;
}
