#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/posix/child_process.h"
#include "platform/posix/posix_io.h"

namespace ohm {
namespace {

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

// Async-signal-safe: gives the terminal back if we hold it.
void emergencyLeave() {
    if (!g.active) return;
    g.active = 0;
    const int saved = errno;
    writeFully(g.out, {g.leave, g.leaveLength});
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

// Async-signal-safe: the child process groups that must not outlive the
// program ended, the terminal back, and the end that `sig` asks for.
[[noreturn]] void endNow(int sig) {
    endGuardedGroups();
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
        writeFully(g.out, {g.enter, g.enterLength});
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
        writeFully(g.out, {g.enter, g.enterLength});
        errno = saved;
    }
    g_resized = 1;
    wake();
}

void onCrash(int sig, siginfo_t* info, void*) {
    endGuardedGroups();
    emergencyLeave();
    ::sigaction(sig, &g_previous[sig], nullptr);
    // A fault happens again on return, now with the earlier handler in place;
    // any other crash signal is raised again.
    const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (!fault || info == nullptr || info->si_code <= 0) ::raise(sig);
}

void atExit() {
    endGuardedGroups();
    emergencyLeave();
}

void onTerminateCall() {
    endGuardedGroups();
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

}  // namespace

void endBySignal(int signal) { dieBy(signal); }

TerminalSignals::TerminalSignals(const FullScreenModes& modes) {
    g.in = modes.in;
    g.out = modes.out;
    g.original = modes.original;
    g.raw = modes.raw;
    g.active = 0;
    keep(g.enter, sizeof g.enter, g.enterLength, modes.enter);
    keep(g.leave, sizeof g.leave, g.leaveLength, modes.leave);
    if (::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
    g_signal = 0;
    g_resized = 0;
    installSignals();
}

void TerminalSignals::release() {
    if (released_) return;
    released_ = true;
    uninstallSignals();
    for (int& fd : g_wake) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminalSignals::enterFullScreen() {
    ::tcsetattr(g.in, TCSADRAIN, &g.raw);
    writeFully(g.out, {g.enter, g.enterLength});
    g.active = 1;
}

void TerminalSignals::leaveFullScreen() {
    g.active = 0;
    writeFully(g.out, {g.leave, g.leaveLength});
    ::tcsetattr(g.in, TCSADRAIN, &g.original);
}

void TerminalSignals::leaveWithFirst(const std::string& bytes) { setLeave(bytes + std::string(g.leave, g.leaveLength)); }

void TerminalSignals::leaveWithLast(const std::string& bytes) { setLeave(std::string(g.leave, g.leaveLength) + bytes); }

void TerminalSignals::setLeave(const std::string& leave) {
    // The signal handlers write these bytes: none may run half way through.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    keep(g.leave, sizeof g.leave, g.leaveLength, leave);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

int TerminalSignals::wakeFd() const { return g_wake[0]; }

void TerminalSignals::drainWake() {
    char drain[64];
    while (::read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

bool TerminalSignals::takeResize() {
    if (!g_resized) return false;
    g_resized = 0;
    return true;
}

void TerminalSignals::check() const {
    const int sig = g_signal;
    if (sig != 0) throw TerminalExit{128 + sig, endsByStatus(sig) ? 0 : sig};
}

}  // namespace ohm
