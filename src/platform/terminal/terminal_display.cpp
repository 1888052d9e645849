#include "platform/terminal/terminal_display.h"

#include <sys/ioctl.h>

#include <utility>

#include "platform/posix/posix_io.h"
#include "platform/shared_library.h"

namespace ohm {

TerminalDisplay::TerminalDisplay(TerminalFrontEnd& terminal, int answerMs) : terminal_(terminal) {
    terminal_.setPictureHook([this] { paintIfDue(); });
    // The question goes out beside the first frame, which does not wait for
    // it, nor for reading which kinds of image the environment names.
    terminal_.afterFirstFrame([this, answerMs] {
        const bool askKitty = environmentOffers(PictureProtocol::Kitty);
        const bool askIterm2 = environmentOffers(PictureProtocol::Iterm2);
        terminal_.ask(pictureQueries(askKitty, askIterm2), answerMs, askKitty || askIterm2);
    });
}

// The protocol from the replies so far, once the answer has come or its time
// is up; settled for good by the answer.
void TerminalDisplay::learnProtocol() {
    if (answered_) return;
    terminal_.awaitAnswer();
    replies_ += terminal_.takeReplies();
    answered_ = terminal_.answered();
    picture_.protocol = withoutLibrary_ ? PictureProtocol::Symbols : chooseProtocol(parsePictureReplies(replies_));
    if (const std::string removal = pictureRemovalOnLeaving(picture_.protocol); !removal.empty())
        terminal_.leaveWithFirst(removal);
}

// The protocol, with the library that makes its pictures loaded; braille
// when that library cannot be loaded.
void TerminalDisplay::settleProtocol() {
    learnProtocol();
    if (picture_.protocol == PictureProtocol::Symbols) return;
    try {
        loadPictureLibrary(picture_.protocol);
    } catch (const LibraryMissing& missing) {
        withoutLibrary_ = true;
        picture_.protocol = PictureProtocol::Symbols;
        notice_ = Text("Pictures in braille: ") + missing.package + " cannot be loaded.";
    }
}

Text TerminalDisplay::takePictureNotice() {
    settleProtocol();
    return std::exchange(notice_, Text());
}

TerminalDisplay::~TerminalDisplay() {
    terminal_.setPictureHook({});
    terminal_.afterFirstFrame({});
}

bool TerminalDisplay::terminalSize(int& rows, int& columns, int& cellWidth, int& cellHeight) const {
    winsize ws{};
    if (::ioctl(terminal_.outputFd(), TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
        rows = Console::TEXT_ROWS;
        columns = Console::COLUMNS;
        cellWidth = cellHeight = 0;
        return false;
    }
    rows = ws.ws_row;
    columns = ws.ws_col;
    cellWidth = ws.ws_xpixel / ws.ws_col;
    cellHeight = ws.ws_ypixel / ws.ws_row;
    return true;
}

bool TerminalDisplay::canShow(int mode) {
    const GraphicsMode* m = findGraphicsMode(mode);
    if (m == nullptr || !terminal_.inFullScreen()) return false;
    int rows, columns, cw, ch;
    terminalSize(rows, columns, cw, ch);
    return rows >= fewestRows(m->textRows) && columns >= Canvas::COLUMNS;
}

void TerminalDisplay::send(const std::string& bytes) {
    writeFully(terminal_.outputFd(), bytes);  // a terminal gone: the next key read finds out
}

void TerminalDisplay::showCanvas() {
    terminal_.present();  // what the console shows so far goes out first
    if (!shown_) settleProtocol();
    terminal_.coverConsole(true, canvas().textRows());
    shown_ = true;
    paintedRows_ = paintedColumns_ = 0;
}

void TerminalDisplay::showText() {
    if (!shown_) return;
    shown_ = false;
    frame_.clear();
    removePicture(picture_, frame_);
    send(frame_);
    terminal_.coverConsole(false);
    terminal_.present();
}

void TerminalDisplay::paintIfDue() {
    if (!shown_ || !terminal_.gridShown()) return;  // else the size notice is up
    int rows, columns;
    terminalSize(rows, columns, picture_.cellWidth, picture_.cellHeight);
    const bool whole = terminal_.takeRepaint() || std::exchange(wholeDue_, false) || rows != paintedRows_ ||
                       columns != paintedColumns_ || picture_.cellWidth != paintedCellWidth_ ||
                       picture_.cellHeight != paintedCellHeight_;
    if (!whole && canvas().version() == paintedVersion_) return;
    frame_.clear();
    if (whole) {
        frame_ += "\x1b[0m\x1b[2J";
        paintPicture(canvas(), picture_, rows, columns, frame_);
    } else {
        paintPictureChanges(painted_, canvas(), picture_, rows, columns, frame_);
    }
    if (!frame_.empty()) send(frame_);
    painted_ = canvas();
    paintedRows_ = rows;
    paintedColumns_ = columns;
    paintedCellWidth_ = picture_.cellWidth;
    paintedCellHeight_ = picture_.cellHeight;
    paintedVersion_ = canvas().version();
}

}  // namespace ohm
