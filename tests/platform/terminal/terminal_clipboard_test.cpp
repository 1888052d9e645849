// The clipboard sequence: OSC 52 with the text in base64 (RFC 4648's vectors
// and every padding), ended by BEL.
#include <gtest/gtest.h>

#include "platform/terminal/terminal_clipboard.h"

namespace ohm::test {
namespace {

TEST(ClipboardSequence, IsOsc52WithTheTextInBase64) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"3 + j4", "MyArIGo0"}, {"\xff\xfe\n", "//4K"}, {"Ω", "zqk="},
    };
    for (const auto& [text, base64] : table) EXPECT_EQ(clipboardSequence(text), "\x1b]52;c;" + base64 + "\a") << text;
}

TEST(ClipboardSequence, GoesToEveryTerminalButTheLinuxConsole) {
    for (const char* term : {"xterm", "xterm-256color", "tmux-256color", "screen", "xterm-kitty", "foot", "alacritty",
                             "rxvt-unicode-256color", "linuxish"})
        EXPECT_TRUE(takesClipboardSequence(term)) << term;
    for (const char* term : {"linux", "linux-16color", "linux-basic"}) EXPECT_FALSE(takesClipboardSequence(term)) << term;
}

}  // namespace
}  // namespace ohm::test
