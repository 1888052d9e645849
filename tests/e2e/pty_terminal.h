#pragma once
// Runs a program in a pseudo-terminal and shows its output in libvterm, so a
// test sees the screen a person would see: send keys, wait until the screen
// shows something, resize, end it.
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ohm::e2e {

using namespace std::chrono_literals;

class PtyTerminal {
public:
    struct Options {
        std::vector<std::string> arguments;          // program first
        std::map<std::string, std::string> environment = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
        std::string directory;                       // working directory; empty: this one
        int rows = 25;
        int columns = 80;
        // false: a terminal that ignores the switch to an alternate screen
        // (GNU screen by default), where everything is written on one screen.
        bool alternateScreen = true;
    };

    explicit PtyTerminal(const Options& options);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    pid_t pid() const { return pid_; }
    // The terminal's foreground process group.
    pid_t foreground() const { return ::tcgetpgrp(master_); }

    // Typing: the bytes a terminal sends for keys.
    void send(const std::string& bytes);
    // Bytes shown by the emulator as if written before: what the terminal
    // held when the program started, when called before the first pump.
    void emulate(const std::string& bytes);
    // Takes what the program wrote within `time` into the emulator.
    void pump(std::chrono::milliseconds time = 0ms);
    // Pumps until `condition` holds or `timeout` passes; the last check's result.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3s);
    bool waitForText(const std::string& text, std::chrono::milliseconds timeout = 3s);

    void resize(int rows, int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // The screen: a row's text in UTF-8 (trailing blanks removed), all rows, a cell.
    std::string row(int r) const;  // from 1
    std::string screen() const;
    bool shows(const std::string& text) const { return screen().find(text) != std::string::npos; }
    VTermScreenCell cell(int r, int c) const;  // from 1
    // The palette index of a cell colour; -1 the default colour, -2 RGB.
    static int colourIndex(const VTermColor& c);

    bool altScreen() const { return altScreen_; }
    // Whether what is written next comes out in the terminal's own colours
    // and without attributes (as after SGR 0).
    bool penIsDefault() const;
    bool cursorVisible() const { return cursorVisible_; }
    // The mouse reports the program asked for: 0 none, 1 presses (mode 1000),
    // 2 with movements while a button is held, 3 with every movement.
    int mouseMode() const { return mouseMode_; }
    // The mouse as a person uses it: button 1-3 (4 and 5 the wheel up and
    // down) pressed, or released, on the terminal's cell `row`, `column`
    // (from 1). The terminal sends what it reports of it in the form the
    // program asked for, or nothing where it asked for none.
    void mouse(int row, int column, int button, bool pressed = true);
    int bells() const { return bells_; }
    // The operating system commands the emulator does not act on itself
    // ("52;c;..." for the clipboard), each without its ESC ] and its end.
    const std::vector<std::string>& oscs() const { return oscs_; }
    // Every byte the program wrote so far.
    const std::string& output() const { return output_; }
    // The pseudo-terminal's modes as the program left them (line editing,
    // echo, ...).
    termios modes() const;

    // Waits for the program to end, taking its last output; its wait status,
    // or -1 when it is still running after `timeout`.
    int waitExit(std::chrono::milliseconds timeout = 5s);
    void kill(int signal);

private:
    static std::size_t completeUtf8(const std::string& bytes);
    static int onProp(VTermProp prop, VTermValue* value, void* self);
    static int onBell(void* self);
    static int onOsc(const char* command, std::size_t length, void* self);

    pid_t pid_ = -1;
    int master_ = -1;
    int rows_, columns_;
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_{nullptr, vterm_free};
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    VTermParserCallbacks fallbacks_{};
    std::vector<std::string> oscs_;
    bool altScreen_ = false;
    bool cursorVisible_ = true;
    int mouseMode_ = 0;
    int bells_ = 0;
    bool exited_ = false;
    int status_ = -1;
    std::string output_;
    std::string unsent_;  // the start of a character the last read cut off
};

// Runs a program with its standard streams on pipes (stdin from `input`);
// returns the wait status and fills what it wrote on stdout and stderr.
struct PipeRun {
    int status = -1;
    std::string out, err;
};
PipeRun runWithPipes(const std::vector<std::string>& arguments, const std::string& input = "",
                     bool inputFromTerminal = false);

}  // namespace ohm::e2e
