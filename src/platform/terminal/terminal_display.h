#pragma once
// The graphics display on a text terminal. At start-up it asks the terminal
// which pictures it takes (see terminal_picture.h); while a graphics mode is
// set it shows the canvas in place of the console grid, and going back to
// text brings the console grid back as it was.
//
// The screen is brought up to date whenever the program reads or waits for a
// key: the display paints the picture then, through the terminal's picture
// hook.
#include <cstdint>

#include "platform/devices.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_picture.h"

namespace ohm {

class TerminalDisplay : public Display {
public:
    // Asks the terminal and waits at most `answerMs` for its answer.
    explicit TerminalDisplay(TerminalFrontEnd& terminal, int answerMs = 150);
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // A mode whose text grid fits the terminal (mode 12 needs 30 rows).
    bool canShow(int mode) override;

    PictureProtocol protocol() const { return picture_.protocol; }

protected:
    void showCanvas() override;
    void showText() override;

private:
    bool terminalSize(int& rows, int& columns, int& cellWidth, int& cellHeight) const;
    void paintIfDue();
    void send(const std::string& bytes);

    TerminalFrontEnd& terminal_;
    PictureTerminal picture_;
    bool shown_ = false;
    std::uint64_t paintedVersion_ = 0;
    int paintedRows_ = 0, paintedColumns_ = 0;
    std::string frame_;
};

}  // namespace ohm
