#pragma once
// The clipboard through the terminal: the text goes to the terminal in an
// OSC 52 sequence, which tmux (with set-clipboard on), kitty, alacritty,
// foot, iTerm2 and xterm (with its window operations allowed) put on the
// system clipboard; other terminals ignore it, except the Linux console,
// which has no clipboard and would show the sequence's text: it gets none.
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "platform/terminal/terminal_front_end.h"

namespace ohm {

// ESC ] 52 ; c ; the text in base64 ; BEL.
std::string clipboardSequence(std::string_view utf8);
// Whether the terminal `term` names is sent the sequence.
bool takesClipboardSequence(std::string_view term);

class TerminalClipboard : public Clipboard {
public:
    // `term` is TERM's value (nullptr when it is not set).
    TerminalClipboard(TerminalFrontEnd& terminal, const char* term)
        : terminal_(terminal), sends_(takesClipboardSequence(term ? term : "")) {}
    // Sent after the screen is brought up to date, while the terminal is in
    // full screen; a terminal gone loses the text, as any output.
    void copy(const Text& text) override;

private:
    TerminalFrontEnd& terminal_;
    bool sends_;
};

}  // namespace ohm
