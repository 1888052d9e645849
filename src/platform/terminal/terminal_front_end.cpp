#include "platform/terminal/terminal_front_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>

namespace ohm {
namespace {

std::int64_t monotonicNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

long nowMs() { return static_cast<long>(monotonicNs() / 1000000); }

// What the signal handlers need, kept where they can reach it without
// allocating: the terminal's own modes and the bytes that leave full screen.
struct Saved {
    int in = -1, out = -1;
    termios original{};
    termios raw{};
    char enter[512] = {};
    std::size_t enterLength = 0;
    char leave[512] = {};
    std::size_t leaveLength = 0;
    volatile sig_atomic_t active = 0;  // the terminal is in full-screen mode now
};

Saved g;
volatile sig_atomic_t g_signal = 0;   // a terminating signal to act on
volatile sig_atomic_t g_resized = 0;  // the window changed (or we came back from a stop)
int g_wake[2] = {-1, -1};             // self-pipe: handlers write, the waits poll
std::terminate_handler g_previousTerminate = nullptr;

// Signals whose default ends the process. The first four end the program with
// the exit status 128 + the signal; the others by the signal itself.
constexpr int kByStatus[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kBySignal[] = {SIGUSR1, SIGUSR2, SIGPIPE, SIGVTALRM, SIGPROF, SIGIO, SIGXCPU, SIGXFSZ,
#ifdef SIGPWR
                             SIGPWR,
#endif
#ifdef SIGSTKFLT
                             SIGSTKFLT,
#endif
};
constexpr int kCrash[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

// The watchdog after a terminating signal: a timer whose SIGALRM carries this tag.
constexpr int WATCHDOG_TAG = 0x4f484d57;
timer_t g_watchdog{};
bool g_haveWatchdog = false;
bool g_alarmIgnored = false;  // SIGALRM from elsewhere was ignored when we started

bool endsByStatus(int sig) {
    for (int s : kByStatus)
        if (s == sig) return true;
    return false;
}

void writeRaw(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// Async-signal-safe: gives the terminal back if we hold it.
void emergencyLeave() {
    if (!g.active) return;
    g.active = 0;
    const int saved = errno;
    writeRaw(g.out, g.leave, g.leaveLength);
    ::tcsetattr(g.in, TCSANOW, &g.original);
    errno = saved;
}

// Async-signal-safe: the default action of `sig`, unblocked, now.
[[noreturn]] void dieBy(int sig) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(sig, &byDefault, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);
}

// Async-signal-safe: the terminal back, and the end that `sig` asks for.
[[noreturn]] void endNow(int sig) {
    emergencyLeave();
    if (!endsByStatus(sig)) dieBy(sig);
    ::_exit(128 + sig);
}

void wake() {
    if (g_wake[1] < 0) return;
    const int saved = errno;
    [[maybe_unused]] ssize_t w = ::write(g_wake[1], "x", 1);
    errno = saved;
}

void onTerminate(int sig) {
    if (g_signal != 0) endNow(g_signal);  // a second request: end now
    g_signal = sig;
    wake();
    if (g_haveWatchdog) {  // should the program not reach a key read in time
        itimerspec two{};
        two.it_value.tv_sec = 2;
        ::timer_settime(g_watchdog, 0, &two, nullptr);
    }
}

void onAlarm(int sig, siginfo_t* info, void*) {
    if (info != nullptr && info->si_code == SI_TIMER && info->si_value.sival_int == WATCHDOG_TAG) {
        if (g_signal != 0) endNow(g_signal);
        return;
    }
    if (!g_alarmIgnored) onTerminate(sig);
}

void onResize(int) {
    g_resized = 1;
    wake();
}

void onStop(int) {
    const bool was = g.active;
    emergencyLeave();
    ::raise(SIGSTOP);
    // Continued.
    if (was) {
        const int saved = errno;
        ::tcsetattr(g.in, TCSANOW, &g.raw);
        writeRaw(g.out, g.enter, g.enterLength);
        g.active = 1;
        errno = saved;
    }
    g_resized = 1;
    wake();
}

void onContinue(int) {
    // Another program may have changed the terminal while we were stopped.
    if (g.active) {
        const int saved = errno;
        ::tcsetattr(g.in, TCSANOW, &g.raw);
        writeRaw(g.out, g.enter, g.enterLength);
        errno = saved;
    }
    g_resized = 1;
    wake();
}

void onCrash(int sig, siginfo_t* info, void*) {
    emergencyLeave();
    ::sigaction(sig, &g_previous[sig], nullptr);
    // A fault happens again on return, now with the earlier handler in place;
    // any other crash signal is raised again.
    const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (!fault || info == nullptr || info->si_code <= 0) ::raise(sig);
}

void atExit() { emergencyLeave(); }

void onTerminateCall() {
    emergencyLeave();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
}

void installWithInfo(int sig, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction sa {};
    sa.sa_sigaction = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
}

// A terminating signal is taken over only where it has its default action:
// one the user ignores (nohup) or another part of the process handles stays so.
void installTerminating(int sig) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0) return;
    if ((old.sa_flags & SA_SIGINFO) == 0 && old.sa_handler == SIG_DFL) install(sig, onTerminate);
}

void installSignals() {
    for (int sig : kByStatus) installTerminating(sig);
    for (int sig : kBySignal) installTerminating(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installTerminating(sig);
    struct sigaction alarmBefore {};
    ::sigaction(SIGALRM, nullptr, &alarmBefore);
    g_alarmIgnored = (alarmBefore.sa_flags & SA_SIGINFO) == 0 && alarmBefore.sa_handler == SIG_IGN;
    installWithInfo(SIGALRM, onAlarm);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    event.sigev_value.sival_int = WATCHDOG_TAG;
    g_haveWatchdog = ::timer_create(CLOCK_MONOTONIC, &event, &g_watchdog) == 0;
    install(SIGWINCH, onResize);
    install(SIGTSTP, onStop);
    install(SIGCONT, onContinue);
    for (int sig : kCrash) installWithInfo(sig, onCrash);
    static bool once = false;
    if (!once) {
        once = true;
        std::atexit(atExit);
    }
    g_previousTerminate = std::set_terminate(onTerminateCall);
}

void uninstallSignals() {
    if (g_haveWatchdog) ::timer_delete(g_watchdog);
    g_haveWatchdog = false;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!g_installed[sig]) continue;
        ::sigaction(sig, &g_previous[sig], nullptr);
        g_installed[sig] = false;
    }
    std::set_terminate(g_previousTerminate);
}

void keep(char* dst, std::size_t capacity, std::size_t& length, const std::string& bytes) {
    length = std::min(bytes.size(), capacity);
    std::memcpy(dst, bytes.data(), length);
}

[[noreturn]] void hungUp() { throw TerminalExit{128 + SIGHUP}; }

// xterm sends Alt with a key as the character plus 128, as one byte or in
// UTF-8, where a UTF-8 Latin-1 letter ("é") cannot be told from Alt with a
// key. So its "meta sends escape" (1036) and "alt sends escape" (1039) modes
// are saved and set: Alt-D then arrives as Esc d and "é" as the letter. The
// question after them (DECRQM of 1036) makes a terminal that knows the mode
// say whether it took it; the key parser reads the answer (KeyParser::
// setUtf8Meta). Terminals without these modes ignore all three.
constexpr std::string_view META_SENDS_ESCAPE = "\x1b[?1036;1039s\x1b[?1036;1039h\x1b[?1036$p";
// The two modes as they were before.
constexpr std::string_view META_AS_BEFORE = "\x1b[?1036;1039r";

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

void endBySignal(int signal) { dieBy(signal); }

std::string terminalProblem(int inFd, int outFd) {
    if (!::isatty(inFd)) return "OHMWISE needs a terminal: its standard input is not one.";
    if (!::isatty(outFd)) return "OHMWISE needs a terminal: its standard output is not one.";
    const TerminalCaps caps = readTerminalCaps(outFd);
    if (!caps.addressable) {
        const char* term = std::getenv("TERM");
        return std::string("OHMWISE needs a full-screen terminal; TERM=") + (term ? term : "") +
               " cannot place the cursor.";
    }
    return {};
}

TerminalFrontEnd::TerminalFrontEnd(Console& console, int inFd, int outFd)
    : console_(console), in_(inFd), out_(outFd), caps_(readTerminalCaps(outFd)),
      painter_(paletteFor(caps_.colours)), parser_(keyTableFor(caps_)) {
    termios original{};
    if (::tcgetattr(in_, &original) != 0 || !::isatty(out_))
        throw std::runtime_error("standard input and output must be a terminal");
    g.in = in_;
    g.out = out_;
    g.original = original;
    termios raw = original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    g.raw = raw;

    // Alternate screen, keypad mode, no cursor, no automatic margins, and Alt
    // as an Esc before the key (see META_SENDS_ESCAPE).
    keep(g.enter, sizeof g.enter, g.enterLength,
         caps_.enterAltScreen + caps_.keypadOn + caps_.hideCursor + "\x1b[?7l" + std::string(META_SENDS_ESCAPE));
    std::string leave = "\x1b[0m";
    if (!caps_.altScreen) leave += "\x1b[2J\x1b[H";
    leave += std::string(META_AS_BEFORE) + "\x1b[?7h" + caps_.keypadOff + caps_.showCursor + caps_.leaveAltScreen;
    keep(g.leave, sizeof g.leave, g.leaveLength, leave);

    if (::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
    g_signal = 0;
    g_resized = 0;
    installSignals();
    enterFullScreen();
}

TerminalFrontEnd::~TerminalFrontEnd() { restore(); }

void TerminalFrontEnd::restore() {
    if (restored_) return;
    restored_ = true;
    leaveFullScreen();
    uninstallSignals();
    for (int& fd : g_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminalFrontEnd::enterFullScreen() {
    if (active_) return;
    ::tcsetattr(in_, TCSADRAIN, &g.raw);
    writeRaw(out_, g.enter, g.enterLength);
    g.active = 1;
    active_ = true;
    parser_.reset();
    querySize();
    repaintDue_ = true;
}

void TerminalFrontEnd::leaveWithFirst(const std::string& bytes) {
    const std::string leave = bytes + std::string(g.leave, g.leaveLength);
    // The signal handlers write these bytes: none may run half way through.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    keep(g.leave, sizeof g.leave, g.leaveLength, leave);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void TerminalFrontEnd::leaveFullScreen() {
    if (!active_) return;
    active_ = false;
    g.active = 0;
    writeRaw(out_, g.leave, g.leaveLength);
    ::tcsetattr(in_, TCSADRAIN, &g.original);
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
    if (!g_resized) return;
    g_resized = 0;
    if (!active_) return;
    querySize();
    repaintDue_ = true;
}

bool TerminalFrontEnd::takeRepaint() {
    handleResize();
    if (!covered_ || !repaintDue_) return false;
    repaintDue_ = false;
    return true;
}

void TerminalFrontEnd::checkSignals() {
    const int sig = g_signal;
    if (sig != 0) throw TerminalExit{128 + sig, endsByStatus(sig) ? 0 : sig};
}

bool TerminalFrontEnd::writeAll(const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    while (n > 0) {
        const ssize_t w = ::write(out_, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                pollfd pfd{out_, POLLOUT, 0};
                ::poll(&pfd, 1, 100);
                continue;
            }
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void TerminalFrontEnd::present() {
    if (!active_) return;
    handleResize();
    if (covered_) return;
    if (!repaintDue_ && console_.version() == presentedVersion_) return;
    if (repaintDue_) painter_.invalidate();
    repaintDue_ = false;
    presentedVersion_ = console_.version();
    lastPresentMs_ = nowMs();
    frame_.clear();
    painter_.paint(console_, frame_);
    if (!frame_.empty() && !writeAll(frame_)) hungUp();
}

void TerminalFrontEnd::readInput() {
    if (!active_) return;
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

void TerminalFrontEnd::dropKeysWhileHidden() {
    handleResize();
    if (!painter_.fits(console_)) parser_.discardKeys();
}

void TerminalFrontEnd::waitForInput(int timeoutMs, bool takeInput) {
    pollfd fds[2] = {{g_wake[0], POLLIN, 0}, {in_, POLLIN, 0}};
    const nfds_t count = takeInput ? 2 : 1;
    const int ready = ::poll(fds, count, std::max(0, timeoutMs));
    if (ready <= 0) return;
    if (fds[0].revents & POLLIN) {
        char drain[64];
        while (::read(g_wake[0], drain, sizeof drain) > 0) {
        }
    }
    if (count == 2) {
        if (fds[1].revents & POLLIN) readInput();
        else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp();
    }
}

Text TerminalFrontEnd::readKey() {
    checkSignals();
    handleResize();
    // A key read without waiting is a poll, made between two steps of a
    // computation up to millions of times a second: the terminal itself is
    // read at most once a millisecond, which still answers a key within about
    // one. Even the clock is looked at only every so many polls, as many as
    // take some 50-100 microseconds, counted afresh at each look.
    if (pollsBeforeClock_ > 0 && !parser_.hasKey()) {
        --pollsBeforeClock_;
        return {};
    }
    const std::int64_t nowNs = monotonicNs();
    const std::int64_t sinceLook = nowNs - lastClockNs_;
    lastClockNs_ = nowNs;
    if (sinceLook > 1000000) pollStride_ = 1;
    else if (sinceLook > 100000) pollStride_ = std::max(1, pollStride_ / 2);
    else if (sinceLook < 50000) pollStride_ = std::min(1024, pollStride_ * 2);
    pollsBeforeClock_ = pollStride_ - 1;
    if (nowNs - lastInputReadNs_ >= INPUT_READ_INTERVAL_NS) {
        lastInputReadNs_ = nowNs;
        readInput();
    }
    const long now = static_cast<long>(nowNs / 1000000);
    parser_.flush(now);
    dropKeysWhileHidden();
    if (now - lastPresentMs_ >= 16) present();
    return parser_.takeKey();
}

void TerminalFrontEnd::idle() {
    checkSignals();
    present();
    if (parser_.hasKey()) return;
    // Sleeps until input (taken into the queue), a signal, the next second of
    // the clock, or the moment a lone Esc is settled.
    int timeout = msToNextSecond();
    if (const long due = parser_.deadline(); due >= 0)
        timeout = static_cast<int>(std::clamp<long>(due - nowMs(), 0, timeout));
    waitForInput(timeout, true);
    checkSignals();
}

void TerminalFrontEnd::wait(double seconds) {
    present();
    if (!(seconds > 0)) return;
    const long end = nowMs() + static_cast<long>(std::min(seconds, 86400.0) * 1000.0);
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
    writeAll(caps_.bellSequence);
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
