/*
 * Encodes text as a base64 clipboard sequence and writes it to the terminal, after converting it
 * to UTF-8 and bringing the screen up to date.
 */
#include "platform/terminal/terminal_clipboard.h"

#include <algorithm>

#include "platform/posix/posix_io.h"

namespace ohm {

std::string clipboardSequence(std::string_view utf8) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string sequence = "\x1b]52;c;";
    for (std::size_t i = 0; i < utf8.size(); i += 3) {
        const std::size_t n = utf8.size() - i < 3 ? utf8.size() - i : 3;
        unsigned bits = 0;
        for (std::size_t j = 0; j < 3; ++j)
            bits = bits << 8 | (j < n ? static_cast<unsigned char>(utf8[i + j]) : 0u);
        // A group of n bytes gives n + 1 digits and is filled up with '='. For "A", bits is
        // 0x410000, whose top two sixes are both 16: "QQ==".
        for (std::size_t j = 0; j < 4; ++j) sequence += j <= n ? DIGITS[bits >> (18 - 6 * j) & 63] : '=';
    }
    return sequence + '\a';
}

bool takesClipboardSequence(std::string_view term) { return !(term == "linux" || term.starts_with("linux-")); }

void TerminalClipboard::copy(const Text& text) {
    if (!sends_ || !terminal_.inFullScreen()) return;
    // Line by line: in code page 437 the line end's byte is a glyph too.
    std::string utf8;
    // A missing line end makes `end` the text's size, and `start` then passes it, which ends the
    // loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        utf8 += toUtf8(std::string_view(text).substr(start, end - start));
        if (end < text.size()) utf8 += '\n';
        start = end + 1;
    }
    terminal_.present();
    writeFully(terminal_.outputFd(), clipboardSequence(utf8));
}

}  // namespace ohm
