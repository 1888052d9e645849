/*
 * Starts a program on a pseudo-terminal and feeds what it writes to a libvterm emulator, so that
 * tests can check the resulting screen, cursor, colours and modes. Bytes move when pump() runs: it
 * reads the master end, keeps the raw bytes in output_ and passes whole characters to the
 * emulator, whose callbacks update the flags and counters. The accessors such as row() and cell()
 * read that emulated state, so a test has to pump, directly or through one of the waiting methods,
 * before it sees anything new. runWithPipes() is the separate route without an emulator,
 * collecting stdout and stderr from plain pipes until both end or ten seconds pass.
 */
#include "pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/text.h"

namespace ohm::e2e {
namespace {

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged while it is used. The null at the end is what the exec functions need to find the end
// of the list.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

PtyTerminal::PtyTerminal(const Options& options) : rows_(options.rows), columns_(options.columns) {
    vt_.reset(vterm_new(rows_, columns_));
    vterm_set_utf8(vt_.get(), 1);
    screen_ = vterm_obtain_screen(vt_.get());
    vterm_screen_enable_altscreen(screen_, options.alternateScreen ? 1 : 0);
    // libvterm keeps the addresses of these structures and of `this` rather than copies. That is
    // why they are members, and why the object must stay where it was built.
    callbacks_.settermprop = &PtyTerminal::onProp;
    callbacks_.bell = &PtyTerminal::onBell;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    fallbacks_.osc = &PtyTerminal::onOsc;
    vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks_, this);
    vterm_screen_reset(screen_, 1);

    std::vector<std::string> args = options.arguments;
    std::vector<std::string> env;
    // The child inherits this process's environment except for the names the options set. Skipping
    // those here keeps a name from appearing twice with two values.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string name = v.substr(0, v.find('='));
        if (!options.environment.count(name)) env.push_back(v);
    }
    // An empty value removes the variable: {"ENV", ""} drops an inherited ENV above and adds
    // nothing here.
    for (const auto& [name, value] : options.environment)
        if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<char*> argv = pointers(args), envp = pointers(env);

    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    // The size goes in with the fork, so the program finds the right rows and columns the first
    // time it asks.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(126);
        // A test run in the background inherits SIGINT and SIGQUIT ignored (and
        // a test runner may ignore or block others); the program must not.
        for (int sig = 1; sig < NSIG; ++sig)
            if (sig != SIGKILL && sig != SIGSTOP) ::signal(sig, SIG_DFL);
        // A blocked signal mask survives execve just as ignored signals do, so it has to be
        // cleared here too.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit noCore{0, 0};  // crash tests leave no core files behind
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    // After waitExit() has reaped the program its process id may belong to another process, so it
    // must not be signalled any more.
    if (!exited_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
}

int PtyTerminal::onProp(VTermProp prop, VTermValue* value, void* self) {
    auto* t = static_cast<PtyTerminal*>(self);
    if (prop == VTERM_PROP_ALTSCREEN) t->altScreen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = value->boolean;
    if (prop == VTERM_PROP_MOUSE) t->mouseMode_ = value->number;
    return 1;
}

int PtyTerminal::onOsc(const char* command, std::size_t length, void* self) {
    static_cast<PtyTerminal*>(self)->oscs_.emplace_back(command, length);
    return 1;
}

int PtyTerminal::onBell(void* self) {
    ++static_cast<PtyTerminal*>(self)->bells_;
    return 1;
}

// The pending output is pumped first, so a mouse mode the program has just asked for is in force.
// The emulator then encodes the event in that mode, and its answer is sent as the typed input.
// With no mode set the report stays empty and send() writes nothing.
void PtyTerminal::mouse(int row, int column, int button, bool pressed) {
    pump();
    char buf[4096];
    while (vterm_output_read(vt_.get(), buf, sizeof buf) > 0) {}  // what the emulator would have answered before
    vterm_mouse_move(vt_.get(), row - 1, column - 1, VTERM_MOD_NONE);
    vterm_mouse_button(vt_.get(), button, pressed, VTERM_MOD_NONE);
    std::string report;
    for (std::size_t n; (n = vterm_output_read(vt_.get(), buf, sizeof buf)) > 0;) report.append(buf, n);
    send(report);
}

void PtyTerminal::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The master is non-blocking and the program's input is full. Taking its output
            // meanwhile lets a program that is itself stuck on writing go on and read.
            pump(5ms);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

// How much of `bytes` ends with whole UTF-8 characters: all but an
// unfinished multi-byte character at its end.
std::size_t PtyTerminal::completeUtf8(const std::string& bytes) {
    // Looks back for the last character's first byte. For "a\xE2\x94" it is found at back = 2 and
    // announces 3 bytes, so 3 - 2 = 1 byte is complete; with "\x82" added, back = 3 covers the
    // length and all 4 bytes pass.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    // Reached for empty input, or when the last three bytes are all continuation bytes, as in a
    // finished four-byte character. Nothing is held back.
    return bytes.size();
}

// Goes past output_, so output() holds what the program itself wrote and not this text.
void PtyTerminal::emulate(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

// The time is checked when a read brings nothing, so even pump(0ms) takes everything already
// waiting.
void PtyTerminal::pump(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        char buf[8192];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            output_.append(buf, static_cast<std::size_t>(n));
            // libvterm shows a UTF-8 character split between two of its
            // inputs as U+FFFD: a read that ends inside one keeps its start
            // for the next.
            unsent_.append(buf, static_cast<std::size_t>(n));
            const std::size_t whole = completeUtf8(unsent_);
            vterm_input_write(vt_.get(), unsent_.data(), whole);
            unsent_.erase(0, whole);
            // The emulator's own answers to queries are thrown away. A test that wants the program
            // to get a reply sends it itself.
            char answer[256];
            while (vterm_output_read(vt_.get(), answer, sizeof answer) > 0) {
            }
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {  // closed: the program is gone
            // poll() would return at once on a hung-up terminal, so short sleeps pass the
            // remaining time without a busy loop.
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
            continue;
        }
        pollfd pfd{master_, POLLIN, 0};
        ::poll(&pfd, 1, static_cast<int>(std::min<long>(left.count(), 20)));
    }
}

// The condition is checked after a pump and before the deadline, so it is tried at least once even
// with a zero timeout. It may run many times and should have no side effects.
bool PtyTerminal::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        pump(5ms);
    }
}

bool PtyTerminal::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return shows(text); }, timeout);
}

void PtyTerminal::resize(int rows, int columns) {
    // row() and screen() loop over these, so they must change together with the emulator's size.
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_.get(), rows, columns);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &ws);  // the kernel tells the program with SIGWINCH
}

bool PtyTerminal::penIsDefault() const {
    const VTermState* state = vterm_obtain_state(vt_.get());
    for (const VTermAttr attr : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC, VTERM_ATTR_BLINK,
                                 VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
        VTermValue v{};
        vterm_state_get_penattr(state, attr, &v);
        if (v.number != 0) return false;  // booleans and the underline's number alike
    }
    VTermValue fg{}, bg{};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &fg);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &bg);
    // The flags are tested, not the colour values: a colour the program chose explicitly counts as
    // its own even if it looks the same.
    return VTERM_COLOR_IS_DEFAULT_FG(&fg.color) && VTERM_COLOR_IS_DEFAULT_BG(&bg.color);
}

VTermScreenCell PtyTerminal::cell(int r, int c) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    return cell;
}

int PtyTerminal::colourIndex(const VTermColor& c) {
    // Comes first because a default colour also carries an indexed or RGB type and would otherwise
    // be reported as one of those.
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

std::string PtyTerminal::row(int r) const {
    std::string s;
    for (int c = 1; c <= columns_; ++c) {
        const VTermScreenCell cl = cell(r, c);
        // An empty cell holds 0 and becomes a blank, so columns keep their places. Of a cell with
        // combining marks, the first code point is taken.
        appendUtf8(s, cl.chars[0] == 0 ? U' ' : static_cast<char32_t>(cl.chars[0]));
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Every row ends in a newline, the last included: a blank screen of 25 rows is 25 newlines, and
// searching for "text\n" finds text at the end of a row.
std::string PtyTerminal::screen() const {
    std::string s;
    for (int r = 1; r <= rows_; ++r) s += row(r) + "\n";
    return s;
}

// Pumping between the checks keeps the program from blocking on a full terminal before it can
// exit. The status is stored because a process can be reaped once; later calls return it again.
// After -1 the program is still running and can be waited for again.
int PtyTerminal::waitExit(std::chrono::milliseconds timeout) {
    if (exited_) return status_;
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pump();
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = status;
            pump(20ms);
            return status_;
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        pump(5ms);
    }
}

void PtyTerminal::kill(int signal) { ::kill(pid_, signal); }

termios PtyTerminal::modes() const {
    termios t{};
    ::tcgetattr(master_, &t);
    return t;
}

PipeRun runWithPipes(const std::vector<std::string>& arguments, const std::string& input, bool inputFromTerminal) {
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    int master = -1, slave = -1;
    if (inputFromTerminal && ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    std::vector<std::string> args = arguments;
    std::vector<char*> argv = pointers(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(inputFromTerminal ? slave : in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The program's standard input ends only when no copy of the pipe's
        // writing end is left open, its own included.
        for (const int unused : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(unused);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (slave >= 0) ::close(slave);
    // The program may end without reading its input: a write to the closed
    // pipe must fail with EPIPE here rather than end this process.
    if (!input.empty()) {
        // Set after the fork, so the program does not inherit SIGPIPE ignored.
        struct sigaction ignore {}, previous {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous);
        [[maybe_unused]] ssize_t w = ::write(in[1], input.data(), input.size());
        ::sigaction(SIGPIPE, &previous, nullptr);
    }
    ::close(in[1]);
    PipeRun run;
    // Both streams are watched together, since a program blocked on one full pipe would never
    // finish the other. The 100 ms limit on each poll lets the loop notice its deadline.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (open > 0 && std::chrono::steady_clock::now() < end) {
        if (::poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buf, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                // poll() skips negative descriptors, so the finished stream drops out while the
                // other is still read.
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    // A stream still open here means the deadline passed. Without the kill, the wait below could
    // hang; the status then shows SIGKILL.
    if (open > 0) ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    // Kept open until the program has ended, because closing it earlier would hang up the terminal
    // it has as standard input.
    if (master >= 0) ::close(master);
    return run;
}

}  // namespace ohm::e2e
