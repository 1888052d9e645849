#include "platform/posix/spooler_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <thread>
#include <utility>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "platform/posix/child_process.h"
#include "platform/posix/posix_handles.h"

namespace ohm {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The longest time between two looks at the spooler and the keyboard: with
// the time a lone Esc takes to be told from a key sequence, how late a stop
// by Esc may come.
constexpr auto LONGEST_NAP = std::chrono::milliseconds(10);

[[noreturn]] void cannotStart(int error) {
    throw Fault{error == EMFILE || error == ENFILE ? ERR_TOO_MANY_FILES : ERR_DEVICE_UNAVAILABLE};
}

// The spooler's process, the leader of its own process group. However the
// job ends (an exception included) the whole group is ended and the leader
// reaped. Until then the leader is not reaped, even after it exited, so that
// its process id still names the group. Should this process end any other
// way (a signal it does not come back from), the group is guarded
// (guardGroup) and ended all the same.
class SpoolerProcess {
public:
    explicit SpoolerProcess(pid_t pid) : pid_(pid) {}
    ~SpoolerProcess() { end(); }
    SpoolerProcess(const SpoolerProcess&) = delete;
    SpoolerProcess& operator=(const SpoolerProcess&) = delete;

    bool exited() {
        if (exited_) return true;
        siginfo_t info{};
        int done;
        while ((done = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT)) < 0 &&
               errno == EINTR) {
        }
        if (done < 0) throw Fault{ERR_DEVICE_FAULT};
        if (info.si_pid == 0) return false;
        exited_ = true;
        succeeded_ = info.si_code == CLD_EXITED && info.si_status == 0;
        return true;
    }
    // After exited(): whether it exited with status 0.
    bool succeeded() const { return succeeded_; }

    // Kills every process left in the group and reaps the leader.
    void end() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);
        unguardGroup(pid_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    pid_t pid_;
    bool exited_ = false, succeeded_ = false;
};

// Whether the job is to be given up: the time limit has passed, or Esc is
// among the keys typed since the last look (the others are dropped).
bool stopWanted(Keyboard& keyboard, SteadyClock::time_point deadline) {
    bool esc = false;
    for (Text key = keyboard.readKey(); !key.empty() && !esc; key = keyboard.readKey()) esc = key == keys::ESC;
    return esc || SteadyClock::now() >= deadline;
}

// Milliseconds to wait before the next look, at most `nap`.
int napBefore(SteadyClock::time_point deadline, std::chrono::milliseconds nap) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
    return static_cast<int>(std::clamp(left, std::chrono::milliseconds(0), nap).count());
}

// Starts the command, feeds it `job` and waits for its end, within the time
// limit and until Esc.
void handOver(const std::vector<std::string>& command, const std::string& job, Keyboard& keyboard,
              std::chrono::milliseconds timeLimit) {
    if (command.empty() || command.front().empty()) throw Fault{ERR_DEVICE_UNAVAILABLE};
    const auto deadline = SteadyClock::now() + timeLimit;

    UniqueFd devNull(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (devNull.get() < 0) cannotStart(errno);
    int jobPipe[2];
    if (::pipe2(jobPipe, O_CLOEXEC) != 0) cannotStart(errno);
    // The read end stays open here as well: what the spooler leaves unread
    // can be counted after it exits (and a write never meets a closed pipe).
    UniqueFd jobIn(jobPipe[0]), jobOut(jobPipe[1]);

    // Its own group, so that it goes with all its children; dispositions
    // set to "ignore" would survive exec, so the spooler gets the defaults.
    ChildProgram spoolerProgram;
    spoolerProgram.arguments = command;
    spoolerProgram.descriptors = {
        {jobIn.get(), STDIN_FILENO}, {devNull.get(), STDOUT_FILENO}, {devNull.get(), STDERR_FILENO}};
    spoolerProgram.defaultSignals = {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN,
                                     SIGTTOU, SIGXFSZ, SIGCHLD, SIGHUP, SIGTERM};
    spoolerProgram.unblockSignals = true;
    pid_t pid = -1;
    // No signal may end this process between the start and the guard.
    sigset_t all, previous;
    ::sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &previous);
    const int error = startChild(spoolerProgram, pid);
    if (error == 0) guardGroup(pid);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (error != 0) cannotStart(error);
    SpoolerProcess spooler(pid);
    devNull.reset();

    const int flags = ::fcntl(jobOut.get(), F_GETFL);
    if (flags < 0 || ::fcntl(jobOut.get(), F_SETFL, flags | O_NONBLOCK) < 0) throw Fault{ERR_DEVICE_IO};
    std::size_t sent = 0;
    while (sent < job.size()) {
        const ssize_t n = ::write(jobOut.get(), job.data() + sent, job.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) throw Fault{ERR_DEVICE_IO};
        if (spooler.exited()) break;  // it reads no more
        if (stopWanted(keyboard, deadline)) throw Fault{ERR_DEVICE_TIMEOUT};
        pollfd ready{jobOut.get(), POLLOUT, 0};
        ::poll(&ready, 1, napBefore(deadline, LONGEST_NAP));
    }
    jobOut.reset();  // the end of the job for the spooler

    auto nap = std::chrono::milliseconds(1);
    while (!spooler.exited()) {
        if (stopWanted(keyboard, deadline)) throw Fault{ERR_DEVICE_TIMEOUT};
        std::this_thread::sleep_for(std::chrono::milliseconds(napBefore(deadline, nap)));
        nap = std::min(nap * 2, LONGEST_NAP);
    }
    spooler.end();  // what it left running in its group goes too
    if (!spooler.succeeded()) throw Fault{ERR_DEVICE_FAULT};
    int unread = 0;
    if (sent < job.size() || ::ioctl(jobIn.get(), FIONREAD, &unread) != 0 || unread > 0) throw Fault{ERR_DEVICE_IO};
}

}  // namespace

SpoolerPrinter::SpoolerPrinter(Keyboard& keyboard, std::vector<std::string> command,
                               std::chrono::milliseconds timeLimit)
    : keyboard_(keyboard), command_(std::move(command)), timeLimit_(timeLimit) {}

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
    handOver(command_, job, keyboard_, timeLimit_);
}

}  // namespace ohm
