#pragma once
// The real keyboard, screen and bell: a text terminal.
//
// While it runs, the terminal is in raw mode on its alternate screen with the
// cursor hidden, and asked to send Alt as an Esc before the key; the console
// grid is presented in the middle of it. Keys are
// read from the raw input bytes by KeyParser, with the keys of the terminal's
// terminfo entry besides the built-in ones. While the terminal is too small
// for the grid (or the picture covering it), a notice says what size is
// needed and that Esc quits, and keys are dropped: they would act on a
// screen nobody sees. Only Esc (and Ctrl-C and Ctrl-\, which a raw terminal
// sends as keys) act there: they ask the main menu's quit question, which
// Enter answers by ending the program (TerminalExit with the status 0) and
// any other key by going back to the notice. A resize that makes the screen
// fit brings it back as it was, question or not.
// Whatever way the program ends, the terminal is given back as it was
// (terminal_modes.h says what is set and how it is put back); the signals
// are handled as terminal_signals.h says. A graphics display that
// shows pictures on the terminal keeps them up to date through the picture
// hook, called at every key read and idle wait.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/devices.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/screen_painter.h"
#include "platform/terminal/terminal_caps.h"
#include "platform/terminal/terminal_signals.h"

namespace ohm {

// Why the program cannot run full-screen here (standard input or output not
// a terminal, a terminal that cannot place the cursor, by `caps` as read for
// `outFd`); empty when it can.
std::string terminalProblem(const TerminalCaps& caps, int inFd = 0, int outFd = 1);

class TerminalFrontEnd : public Keyboard, public Sound {
public:
    // Takes over the terminal on `inFd`/`outFd`; throws std::runtime_error
    // when they are not a terminal.
    explicit TerminalFrontEnd(Console& console, int inFd = 0, int outFd = 1);
    // The same with the capabilities of the terminal on `outFd`, already read
    // without its keys (those are read at the first read of input).
    TerminalFrontEnd(Console& console, TerminalCaps caps, int inFd = 0, int outFd = 1);
    ~TerminalFrontEnd() override;
    TerminalFrontEnd(const TerminalFrontEnd&) = delete;
    TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

    Text readKey() override;
    void idle() override;
    void beep() override;
    void tone(double hertz, double ticks) override;

    // Shows what changed on the console now.
    void present();
    // While a graphics picture covers the screen, present() only follows the
    // terminal's size (keys are still dropped while it is too small) and
    // draws nothing: the picture is drawn by its own painter, which a resize
    // must not overwrite with the console. Uncovering makes the next
    // present() clear the terminal and draw the whole console.
    // `gridRows` is the picture's: the size notice follows it while covered.
    void coverConsole(bool covered, int gridRows = Console::TEXT_ROWS) {
        covered_ = covered;
        coverRows_ = gridRows;
        if (!covered) repaintDue_ = true;
    }
    // Whether the terminal now shows the grid (the console's, or the
    // covering picture's); while it does not, the size notice is up and
    // nothing else may be drawn.
    bool gridShown();
    // While covered: whether the terminal needs its whole screen drawn again
    // (resized, or given back and taken again); asking clears it.
    bool takeRepaint();
    // Waits `seconds`, presenting first; keeps taking keys into the queue and
    // repaints after a resize meanwhile. Throws TerminalExit on a signal.
    void wait(double seconds);
    // Throws TerminalExit when a terminating signal has arrived.
    void checkSignals() const { signals_.check(); }

    // Called after every key read and before every idle wait, to bring what
    // is drawn on the terminal besides the console (a picture) up to date.
    void setPictureHook(std::function<void()> hook) { pictureHook_ = std::move(hook); }
    // Runs `step` once, right after the first frame has gone out (at once
    // when it has already): work the first frame need not wait for. An empty
    // step cancels the one waiting.
    void afterFirstFrame(std::function<void()> step);
    // Asks the terminal for its device attributes (after any other questions
    // in `question`) without waiting: the answer is read among the keys, and
    // counts as due within `answerMs`. Input that came before the question
    // is read first and is never the answer, whatever it looks like. With `strings`, the other questions
    // are answered by string replies (see KeyParser).
    void ask(const std::string& question, long answerMs, bool strings);
    // Whether the answer has come; the replies read so far (taken once).
    bool answered() const { return parser_.answered(); }
    std::string takeReplies() { return parser_.takeReplies(); }
    // Waits, taking keys, until the answer comes or its time is up.
    void awaitAnswer();

    // Gives the terminal back in its own modes and on its normal screen, and
    // takes it again (with a full repaint); used around running another program.
    void leaveFullScreen();
    void enterFullScreen();
    bool inFullScreen() const { return active_; }
    // Writes `bytes` on the normal screen while full screen is left; from
    // then on, leaving full screen clears the normal screen last, in the
    // terminal's default colours, so that what was written there in the
    // program's colours does not stay under the user's prompt.
    void writeOnNormalScreen(const std::string& bytes);
    // Bytes sent first whenever full screen is left, on a signal too (the
    // removal of a terminal's images that the screen switch may not take).
    void leaveWithFirst(const std::string& bytes) { signals_.leaveWithFirst(bytes); }

    // The terminal as it was before; safe to call more than once.
    void restore();

    int inputFd() const { return in_; }
    int outputFd() const { return out_; }
    const TerminalCaps& caps() const { return caps_; }
    // The bytes that select a colour pair as the screen shows it.
    const std::string& colourSequence(int foreground, int background) const {
        return painter_.colours(foreground, background);
    }

private:
    Text nextKey();
    Text onGrid(Text key) const;
    void readInput();
    void readAllInput();  // all that waits to be read, however much
    void bindKeys();
    void dropKeysWhileHidden();
    bool showingNotice();
    void handleResize();
    void querySize();
    void waitForInput(int timeoutMs, bool takeInput);

    Console& console_;
    int in_, out_;
    TerminalCaps caps_;
    ScreenPainter painter_;
    KeyParser parser_;
    TerminalSignals signals_;
    std::function<void()> pictureHook_;
    std::function<void()> afterFirstFrame_;
    bool framed_ = false;  // the first frame has gone out
    std::string frame_;
    bool active_ = false;
    bool keysBound_ = false;  // the parser has the terminal's key table
    bool restored_ = false;
    bool normalScreenUsed_ = false;
    bool repaintDue_ = true;
    bool covered_ = false;
    int coverRows_ = Console::TEXT_ROWS;
    bool noticeUp_ = false;     // the size notice is shown instead of the grid
    bool noticeDue_ = false;    // ... and must be painted again
    bool askingToQuit_ = false; // ... with the quit question
    std::uint64_t presentedVersion_ = ~std::uint64_t{0};
    long lastPresentMs_ = -1000;
    // How long (on the coarse clock) a poll skips the checks after the last ones.
    static constexpr std::int64_t CHECK_INTERVAL_NS = 1000000;
    std::int64_t lastCheckNs_ = -CHECK_INTERVAL_NS;
    long lastToneMs_ = -1000;
};

}  // namespace ohm
