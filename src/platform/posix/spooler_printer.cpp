#include "platform/posix/spooler_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>
#include <utility>

#include "platform/fault.h"
#include "platform/posix/posix_handles.h"

namespace ohm {

namespace {

using SteadyClock = std::chrono::steady_clock;


int millisecondsLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 1000 * 1000));
}

[[noreturn]] void cannotStart(int error) {
    throw Fault{error == EMFILE || error == ENFILE ? ERR_TOO_MANY_FILES : ERR_DEVICE_UNAVAILABLE};
}

// Runs in the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void startSpooler(char* const* argv, int jobIn, int devNull, int statusOut) {
    ::setpgid(0, 0);  // its own group, so a stuck spooler goes with all its children
    if (::dup2(jobIn, STDIN_FILENO) < 0 || ::dup2(devNull, STDOUT_FILENO) < 0 || ::dup2(devNull, STDERR_FILENO) < 0) {
        const int error = errno;
        (void)!::write(statusOut, &error, sizeof error);
        ::_exit(127);
    }
    // Dispositions set to "ignore" would survive exec; give the spooler the defaults.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ, SIGCHLD, SIGHUP, SIGTERM})
        ::sigaction(signal, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(argv[0], argv);
    const int error = errno;
    (void)!::write(statusOut, &error, sizeof error);
    ::_exit(127);
}

void killAndReap(pid_t pid) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Starts the command, feeds it `job` and waits for its end, all within the time limit.
void handOver(const std::vector<std::string>& command, const std::string& job,
              std::chrono::milliseconds timeLimit) {
    if (command.empty() || command.front().empty()) throw Fault{ERR_DEVICE_UNAVAILABLE};
    const auto deadline = SteadyClock::now() + timeLimit;

    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    UniqueFd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull.get() < 0) cannotStart(errno);
    int jobPipe[2], statusPipe[2];
    if (::pipe2(jobPipe, O_CLOEXEC) != 0) cannotStart(errno);
    UniqueFd jobIn(jobPipe[0]), jobOut(jobPipe[1]);
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) cannotStart(errno);
    UniqueFd statusIn(statusPipe[0]), statusOut(statusPipe[1]);

    const pid_t pid = ::fork();
    if (pid < 0) cannotStart(errno);
    if (pid == 0) startSpooler(argv.data(), jobIn.get(), devNull.get(), statusOut.get());
    ::setpgid(pid, pid);  // also here, so the group exists whichever side runs first
    jobIn.reset();
    statusOut.reset();
    devNull.reset();

    // The status pipe closes on a successful exec; otherwise it carries errno.
    int execError = 0;
    ssize_t got;
    while ((got = ::read(statusIn.get(), &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    if (got > 0) {
        killAndReap(pid);
        throw Fault{ERR_DEVICE_UNAVAILABLE};
    }
    statusIn.reset();

    bool brokenPipe = false;
    {
        IgnoredSignal noPipeSignal(SIGPIPE);
        const int flags = ::fcntl(jobOut.get(), F_GETFL);
        if (flags >= 0) ::fcntl(jobOut.get(), F_SETFL, flags | O_NONBLOCK);
        std::size_t sent = 0;
        while (sent < job.size()) {
            const ssize_t n = ::write(jobOut.get(), job.data() + sent, job.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                brokenPipe = true;  // EPIPE: the spooler no longer reads
                break;
            }
            pollfd ready{jobOut.get(), POLLOUT, 0};
            const int left = millisecondsLeft(deadline);
            if (left == 0) {
                killAndReap(pid);
                throw Fault{ERR_DEVICE_TIMEOUT};
            }
            if (::poll(&ready, 1, left) < 0 && errno != EINTR) {
                brokenPipe = true;
                break;
            }
        }
        jobOut.reset();  // end of the job for the spooler
    }

    int status = 0;
    auto nap = std::chrono::milliseconds(1);
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            killAndReap(pid);
            throw Fault{ERR_DEVICE_FAULT};
        }
        const int left = millisecondsLeft(deadline);
        if (left == 0) {
            killAndReap(pid);
            throw Fault{ERR_DEVICE_TIMEOUT};
        }
        std::this_thread::sleep_for(std::min(nap, std::chrono::milliseconds(left)));
        nap = std::min(nap * 2, std::chrono::milliseconds(20));
    }
    // Whatever the spooler left running in its group is not waited for.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Fault{ERR_DEVICE_FAULT};
    if (brokenPipe) throw Fault{ERR_DEVICE_IO};
}

}  // namespace

SpoolerPrinter::SpoolerPrinter(std::vector<std::string> command, std::chrono::milliseconds timeLimit)
    : command_(std::move(command)), timeLimit_(timeLimit) {}

void SpoolerPrinter::write(const Text& text) { partial_ += text; }

void SpoolerPrinter::writeLine(const Text& text) {
    partial_ += text;
    lines_.push_back(std::move(partial_));
    partial_.clear();
}

void SpoolerPrinter::endJob() {
    std::vector<Text> lines = std::exchange(lines_, {});
    Text partial = std::exchange(partial_, {});
    if (lines.empty() && partial.empty()) return;
    std::string job;
    for (const Text& line : lines) {
        job += toUtf8(line);
        job += '\n';
    }
    job += toUtf8(partial);
    handOver(command_, job, timeLimit_);
}

}  // namespace ohm
