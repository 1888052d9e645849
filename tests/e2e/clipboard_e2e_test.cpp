// Alt-W in a real terminal: the value reaches the terminal as an OSC 52
// clipboard sequence, which the emulator's parser sees whole and which
// decodes to the value the message line names.
#include <gtest/gtest.h>

#include <string>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string F1 = "\x1bOP", F4 = "\x1bOS", F6 = "\x1b[17~", ALT_W = "\x1b" "w", ESC = "\x1b";

// The text of "52;c;BASE64"; "?" marks a malformed sequence.
std::string decoded(const std::string& osc) {
    const std::string head = "52;c;";
    if (osc.compare(0, head.size(), head) != 0) return "?";
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string data = osc.substr(head.size());
    if (data.size() % 4 != 0) return "?";
    std::string text;
    unsigned bits = 0;
    int count = 0;
    for (char c : data) {
        if (c == '=') break;
        const std::size_t value = alphabet.find(c);
        if (value == std::string::npos) return "?";
        bits = bits << 6 | static_cast<unsigned>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            text += static_cast<char>(bits >> count & 0xFF);
        }
    }
    return text;
}

TEST(ClipboardInATerminal, AltWSendsTheValueAsAnOsc52Sequence) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    // 4.7 Kilo in X: the whole value goes.
    t.send(F1);
    ASSERT_TRUE(t.waitForText("Scroll results")) << t.screen();
    t.send("4.7" + F6);
    ASSERT_TRUE(t.waitUntil([&] { return t.row(18).find("Kilo") != std::string::npos; })) << t.screen();
    t.send(ALT_W);
    ASSERT_TRUE(t.waitForText("Copied: 4700")) << t.screen();
    ASSERT_EQ(t.oscs().size(), 1u);
    EXPECT_EQ(decoded(t.oscs()[0]), "4700") << t.oscs()[0];
    t.send(ESC + ESC);
    ASSERT_TRUE(t.waitForText("Main Menu")) << t.screen();

    // The base converter's four forms, one a line.
    t.send(F4);
    ASSERT_TRUE(t.waitForText("(B)inary (O)ctal (D)ecimal or (H)ex ?")) << t.screen();
    t.send("h");
    ASSERT_TRUE(t.waitForText("Hex Number :")) << t.screen();
    t.send("1F\r");
    ASSERT_TRUE(t.waitForText("Decimal :  31")) << t.screen();
    t.send(ALT_W);
    ASSERT_TRUE(t.waitForText("Copied: 31  00011111  37  1F")) << t.screen();
    ASSERT_EQ(t.oscs().size(), 2u);
    EXPECT_EQ(decoded(t.oscs()[1]), "31\n00011111\n37\n1F") << t.oscs()[1];

    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

}  // namespace
}  // namespace ohm::e2e
