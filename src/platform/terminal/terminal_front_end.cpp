#include "platform/terminal/terminal_front_end.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <optional>
#include <utility>

#include "platform/key_names.h"
#include "platform/posix/posix_io.h"
#include "platform/terminal/terminal_modes.h"

namespace ohm {
namespace {

[[noreturn]] void hungUp() { throw TerminalExit{128 + SIGHUP}; }

// The built-in keys and those of the terminal's terminfo entry.
KeyTable keyTableFor(const TerminalCaps& caps) {
    KeyTable table = KeyTable::standard();
    addTerminfoKeys(table, caps.keys);
    return table;
}

// Milliseconds until the time of day turns to its next second (and a little
// after, so that the new second has begun).
int msToNextSecond() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int>(1000 - ts.tv_nsec / 1000000) + 1;
}

}  // namespace

std::string terminalProblem(const TerminalCaps& caps, int inFd, int outFd) {
    if (!::isatty(inFd)) return "OHMWISE needs a terminal: its standard input is not one.";
    if (!::isatty(outFd)) return "OHMWISE needs a terminal: its standard output is not one.";
    if (!caps.addressable) {
        const char* term = std::getenv("TERM");
        return std::string("OHMWISE needs a full-screen terminal; TERM=") + (term ? term : "") +
               " cannot place the cursor.";
    }
    return {};
}

TerminalFrontEnd::TerminalFrontEnd(Console& console, int inFd, int outFd)
    : TerminalFrontEnd(console, readTerminalCaps(outFd, nullptr, false), inFd, outFd) {}

TerminalFrontEnd::TerminalFrontEnd(Console& console, TerminalCaps caps, int inFd, int outFd)
    : console_(console), in_(inFd), out_(outFd), caps_(std::move(caps)), painter_(paletteFor(caps_.colours)),
      parser_(KeyTable{}), signals_(fullScreenModes(inFd, outFd, caps_)) {
    enterFullScreen();
}

TerminalFrontEnd::~TerminalFrontEnd() { restore(); }

void TerminalFrontEnd::restore() {
    if (restored_) return;
    restored_ = true;
    leaveFullScreen();
    signals_.release();
}

void TerminalFrontEnd::enterFullScreen() {
    if (active_) return;
    signals_.enterFullScreen();
    active_ = true;
    parser_.reset();
    querySize();
    repaintDue_ = true;
}

void TerminalFrontEnd::leaveFullScreen() {
    if (!active_) return;
    active_ = false;
    signals_.leaveFullScreen();
}

void TerminalFrontEnd::writeOnNormalScreen(const std::string& bytes) {
    if (active_) return;
    if (!normalScreenUsed_) {
        normalScreenUsed_ = true;
        signals_.leaveWithLast(std::string(clearNormalScreen()));
    }
    writeFully(out_, bytes);
}

void TerminalFrontEnd::querySize() {
    winsize ws{};
    int rows = 0, columns = 0;
    if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 || ::ioctl(in_, TIOCGWINSZ, &ws) == 0) {
        rows = ws.ws_row;
        columns = ws.ws_col;
    }
    if (rows <= 0 || columns <= 0) {  // a terminal that does not say
        rows = Console::TEXT_ROWS;
        columns = Console::COLUMNS;
    }
    painter_.setSize(rows, columns);
}

void TerminalFrontEnd::handleResize() {
    if (!signals_.takeResize() || !active_) return;
    querySize();
    repaintDue_ = true;
}

bool TerminalFrontEnd::takeRepaint() {
    handleResize();
    if (!covered_ || !repaintDue_) return false;
    repaintDue_ = false;
    return true;
}

// While the terminal is too small for what is shown, the size notice goes
// out (again when the size or the question changes) and true is returned;
// once it fits again, everything is due to be drawn whole.
bool TerminalFrontEnd::showingNotice() {
    handleResize();
    const int gridRows = covered_ ? coverRows_ : console_.rows();
    if (painter_.showsGrid(gridRows)) {
        if (noticeUp_) {
            noticeUp_ = askingToQuit_ = false;
            repaintDue_ = true;
        }
        return false;
    }
    if (!noticeUp_ || noticeDue_ || repaintDue_) {
        noticeUp_ = true;
        noticeDue_ = repaintDue_ = false;
        frame_.clear();
        painter_.paintNotice(gridRows, askingToQuit_, frame_);
        if (!writeFully(out_, frame_)) hungUp();
    }
    return true;
}

bool TerminalFrontEnd::gridShown() { return active_ && !showingNotice(); }

void TerminalFrontEnd::present() {
    if (!active_) return;
    if (showingNotice()) return;
    if (covered_) return;
    if (!repaintDue_ && console_.version() == presentedVersion_) return;
    if (repaintDue_) painter_.invalidate();
    repaintDue_ = false;
    presentedVersion_ = console_.version();
    lastPresentMs_ = nowMs();
    frame_.clear();
    painter_.paint(console_, frame_);
    if (!frame_.empty() && !writeFully(out_, frame_)) hungUp();
    framed_ = true;
    if (afterFirstFrame_) std::exchange(afterFirstFrame_, {})();
}

void TerminalFrontEnd::afterFirstFrame(std::function<void()> step) {
    if (framed_ && step) step();
    else afterFirstFrame_ = std::move(step);
}

// The key table takes some 0.25 ms to read from the terminfo entry and make:
// it is made at the first read of input, once the first frame has gone out
// (whose work after it, afterFirstFrame, may read input already).
void TerminalFrontEnd::bindKeys() {
    if (!framed_) present();
    if (keysBound_) return;
    keysBound_ = true;
    caps_.keys = readTerminalKeys(out_);
    parser_.setTable(keyTableFor(caps_));
}

void TerminalFrontEnd::readInput() {
    if (!active_) return;
    bindKeys();
    char buf[4096];
    for (int i = 0; i < 16 && parser_.waiting() < 256; ++i) {
        const ssize_t n = ::read(in_, buf, sizeof buf);
        if (n > 0) {
            parser_.feed(std::string_view(buf, static_cast<std::size_t>(n)), nowMs());
            if (static_cast<std::size_t>(n) < sizeof buf) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) hungUp();
        break;
    }
    dropKeysWhileHidden();
}

void TerminalFrontEnd::readAllInput() {
    bindKeys();
    char buf[4096];
    for (int i = 0; i < 64; ++i) {  // a quarter of a megabyte at most
        const ssize_t n = ::read(in_, buf, sizeof buf);
        if (n > 0) {
            parser_.feed(std::string_view(buf, static_cast<std::size_t>(n)), nowMs());
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) hungUp();
        break;
    }
    dropKeysWhileHidden();
}

void TerminalFrontEnd::dropKeysWhileHidden() {
    if (!active_ || !showingNotice()) return;
    while (parser_.hasKey()) {
        const Text key = parser_.takeKey();
        if (askingToQuit_) {
            if (key == "\r") throw TerminalExit{0};
            askingToQuit_ = false;
            noticeDue_ = true;
        } else if (key == "\x1b" || key == "\x03" || key == "\x1c") {
            askingToQuit_ = true;
            noticeDue_ = true;
        }
    }
    showingNotice();
}

void TerminalFrontEnd::waitForInput(int timeoutMs, bool takeInput) {
    pollfd fds[2] = {{signals_.wakeFd(), POLLIN, 0}, {in_, POLLIN, 0}};
    const nfds_t count = takeInput ? 2 : 1;
    const int ready = ::poll(fds, count, std::max(0, timeoutMs));
    if (ready <= 0) return;
    if (fds[0].revents & POLLIN) signals_.drainWake();
    if (count == 2) {
        if (fds[1].revents & POLLIN) readInput();
        else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp();
    }
}

Text TerminalFrontEnd::readKey() {
    Text key = onGrid(nextKey());
    if (pictureHook_) pictureHook_();
    return key;
}

// A mouse event comes with the terminal's cell: it goes on with the grid's
// cell shown there (the painter's placing of the grid, so that on 24 rows
// terminal row 1 is the screen's row 2), or with a cell off the screen
// (255, 255) where no cell of the grid is shown, which only "anywhere"
// counts.
Text TerminalFrontEnd::onGrid(Text key) const {
    const std::optional<keys::MouseEvent> event = keys::mouseEvent(key);
    if (!event) return key;
    int row = event->row, column = event->column;
    if (!painter_.gridCell(console_.rows(), row, column)) row = column = 255;
    return keys::mouse(event->button, row, column);
}

void TerminalFrontEnd::ask(const std::string& question, long answerMs, bool strings) {
    if (!active_) return;
    // What arrived before the question cannot be its answer, even when it
    // looks like one (a report typed or pasted at start-up): it is read now,
    // as keys and stray reports, and only what comes after is the answer.
    readAllInput();
    parser_.awaitReply(nowMs(), answerMs, strings);
    writeFully(out_, question);  // a terminal gone: the next key read finds out
}

void TerminalFrontEnd::awaitAnswer() {
    for (long now = nowMs(); !parser_.answered() && now < parser_.replyDue(); now = nowMs()) {
        checkSignals();
        waitForInput(static_cast<int>(parser_.replyDue() - now), parser_.waiting() < 256);
        parser_.flush(nowMs());
    }
    dropKeysWhileHidden();
}

Text TerminalFrontEnd::nextKey() {
    // A key read without waiting is a poll, made between two steps of a
    // computation up to millions of times a second. Each one looks at the
    // kernel's coarse clock (a few nanoseconds); the signals, the window size
    // and the terminal itself are looked at once CHECK_INTERVAL_NS has passed
    // on it since the last look, so within a millisecond or a tick of that
    // clock (at most 10 ms) however often or seldom the polls come. Keys read
    // before are handed out in between.
    const std::int64_t coarseNs = coarseMonotonicNs();
    if (coarseNs - lastCheckNs_ < CHECK_INTERVAL_NS) return parser_.takeKey();
    lastCheckNs_ = coarseNs;
    checkSignals();
    handleResize();
    readInput();
    const long now = nowMs();
    parser_.flush(now);
    dropKeysWhileHidden();
    if (now - lastPresentMs_ >= 16) present();
    return parser_.takeKey();
}

void TerminalFrontEnd::idle() {
    if (pictureHook_) pictureHook_();
    checkSignals();
    present();
    if (parser_.hasKey()) return;
    // Sleeps until input (taken into the queue), a signal, the next second of
    // the clock, or the moment a lone Esc is settled.
    int timeout = msToNextSecond();
    if (const long due = parser_.deadline(); due >= 0)
        timeout = static_cast<int>(std::clamp<long>(due - nowMs(), 0, timeout));
    waitForInput(timeout, true);
    parser_.flush(nowMs());  // a lone Esc whose time has come is the key at once
    checkSignals();
}

void TerminalFrontEnd::wait(double seconds) {
    present();
    if (!(seconds > 0)) return;
    // The millisecond now is in has partly gone: the pause ends one later, so
    // that it never lasts less than asked.
    const long end = nowMs() + 1 + static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
    for (;;) {
        checkSignals();
        present();
        const long now = nowMs();
        parser_.flush(now);
        if (now >= end) break;
        long timeout = end - now;
        if (const long due = parser_.deadline(); due >= 0) timeout = std::clamp<long>(due - now, 0, timeout);
        waitForInput(static_cast<int>(std::min(timeout, 1000L)), parser_.waiting() < 256);
    }
}

void TerminalFrontEnd::beep() {
    present();
    writeFully(out_, caps_.bellSequence);
}

void TerminalFrontEnd::tone(double hertz, double ticks) {
    // A terminal has only its bell: it rings for an audible tone, at most ten times a second.
    if (!(hertz >= 37 && hertz <= 32767) || !(ticks > 0)) return;
    const long now = nowMs();
    if (now - lastToneMs_ < 100) return;
    lastToneMs_ = now;
    beep();
}

}  // namespace ohm
