#pragma once
// The graphics display on a text terminal. At start-up it asks the terminal
// which pictures it takes (see terminal_picture.h) and goes on without waiting:
// the answer is read among the keys, and the first picture uses what it says
// (waiting for the rest of the answer's time when it has not come yet; a
// terminal that has not answered by then gets symbols until it does). While a
// graphics mode is set it shows the canvas in place of the console grid, and
// going back to text brings the console grid back as it was.
//
// The screen is brought up to date whenever the program reads or waits for a
// key: the display paints the picture then, through the terminal's picture
// hook, sending only what changed since the last paint; the whole picture
// after a resize, when the terminal was given back and taken again (a stop
// and continue), and when asked by showWholeAgain().
#include <cstdint>

#include "platform/devices.h"
#include "platform/terminal/terminal_front_end.h"
#include "platform/terminal/terminal_picture.h"

namespace ohm {

class TerminalDisplay : public Display {
public:
    // Asks the terminal, whose answer is due within `answerMs`.
    explicit TerminalDisplay(TerminalFrontEnd& terminal, int answerMs = 150);
    ~TerminalDisplay() override;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;

    // A mode whose text grid fits the terminal (mode 12 needs 30 rows, the
    // others 24, shown in one row fewer than their grid has).
    bool canShow(int mode) override;

    PictureProtocol protocol() const { return picture_.protocol; }
    void showWholeAgain() override { wholeDue_ = true; }
    // Where the terminal takes images but their library cannot be loaded,
    // every picture is drawn in braille, which needs none; this says so once.
    Text takePictureNotice() override;

protected:
    void showCanvas() override;
    void showText() override;

private:
    bool terminalSize(int& rows, int& columns, int& cellWidth, int& cellHeight) const;
    void paintIfDue();
    void send(const std::string& bytes);
    void learnProtocol();
    void settleProtocol();

    TerminalFrontEnd& terminal_;
    PictureTerminal picture_;
    std::string replies_;  // what the terminal has answered so far
    bool answered_ = false;
    bool withoutLibrary_ = false;  // images are given up: their library cannot be loaded
    Text notice_;
    bool shown_ = false;
    bool wholeDue_ = false;
    std::uint64_t paintedVersion_ = 0;
    int paintedRows_ = 0, paintedColumns_ = 0, paintedCellWidth_ = 0, paintedCellHeight_ = 0;
    Canvas painted_;  // what the terminal shows
    std::string frame_;
};

}  // namespace ohm
