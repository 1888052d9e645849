#pragma once
// The terminal front end's signal handling: whatever way the program ends
// (normal end, any signal whose default ends the process, an exception or a
// crash) the terminal is given back as it was, and Ctrl-Z, fg and a window
// resize leave and take full screen again.
//
// A terminating signal does not end the process inside the handler: it is
// noted, and check() (called by every key read, idle and pause) throws
// TerminalExit, which no error trap catches, so the program unwinds to main.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT then end it with the exit status 128 +
// the signal number; the others (SIGUSR1, SIGPIPE, SIGALRM, ...) end it by
// the same signal once the terminal is back. Should the program not come
// back to a key read within two seconds, the terminal is restored from the
// signal handler itself and the process ends there. Every end that does not
// unwind (that one, a second signal, a crash, std::terminate, exit) first
// ends the child process groups that must not outlive the program (the print
// spooler's, child_process.h: endGuardedGroups).
//
// There is one terminal per process: the handlers keep its modes and bytes
// where they can reach them without allocating.
#include <string>

#include "platform/terminal/terminal_modes.h"

namespace ohm {

// Unwinds the program when it must end (a signal, the terminal gone).
struct TerminalExit {
    int status;      // the process exit status, 128 + the signal number
    int signal = 0;  // when not 0, the process is to end by this signal instead
};

// Ends the process by `signal` with its default action (and with the exit
// status 128 + `signal` should that not end it).
[[noreturn]] void endBySignal(int signal);

class TerminalSignals {
public:
    // Installs the handlers; the terminal is not in full screen yet.
    explicit TerminalSignals(const FullScreenModes& modes);
    ~TerminalSignals() { release(); }
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // Puts the handlers back as they were; safe to call more than once.
    void release();

    // Takes the terminal into full screen and out again; the handlers give
    // it back only while it is in.
    void enterFullScreen();
    void leaveFullScreen();
    // Puts `bytes` before, or after, the bytes that leave full screen.
    void leaveWithFirst(const std::string& bytes);
    void leaveWithLast(const std::string& bytes);

    // Readable once a handler has run, until drainWake().
    int wakeFd() const;
    void drainWake();
    // Whether the window changed (or the program came back from a stop)
    // since the last call.
    bool takeResize();
    // Throws TerminalExit when a terminating signal has arrived.
    void check() const;

private:
    void setLeave(const std::string& leave);

    bool released_ = false;
};

}  // namespace ohm
