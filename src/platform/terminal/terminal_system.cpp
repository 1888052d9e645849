#include "platform/terminal/terminal_system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/fault.h"
#include "platform/posix/child_process.h"
#include "platform/posix/posix_handles.h"
#include "platform/posix/posix_io.h"

namespace ohm {
namespace {

constexpr int SCRIPT_FD = 9;  // single digit: every sh can close it

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The value of ENV with its parameters expanded, as a POSIX shell expands it
// before it reads that file: $NAME and ${NAME} become the variable's value
// (empty when unset); nothing else is expanded (no command substitution, no
// field splitting), so the value names a file and does nothing else.
std::string expandParameters(std::string_view value) {
    const auto nameChar = [](char c, bool first) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
    };
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '$' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const bool braced = value[i + 1] == '{';
        std::size_t start = i + (braced ? 2 : 1), end = start;
        while (end < value.size() && nameChar(value[end], end == start)) ++end;
        if (end == start || (braced && (end >= value.size() || value[end] != '}'))) {
            out += value[i];  // not a parameter: the dollar sign as it is
            continue;
        }
        const char* set = std::getenv(std::string(value.substr(start, end - start)).c_str());
        if (set != nullptr) out += set;
        i = braced ? end : end - 1;
    }
    return out;
}

bool isBlank(unsigned char c) { return c == ' ' || c == 0 || c == 255; }

// Both ends of a pipe, each closed on every way out.
struct Pipe {
    UniqueFd readEnd, writeEnd;
};

Pipe openPipe() {
    int fd[2];
    if (::pipe2(fd, O_CLOEXEC) != 0) throw Fault{ERR_TOO_MANY_FILES};
    Pipe p;
    p.readEnd.reset(fd[0]);
    p.writeEnd.reset(fd[1]);
    return p;
}

// Gives the terminal's foreground to a process group; the caller may be in
// the background by now, so SIGTTOU is held off meanwhile.
void giveTerminal(int fd, pid_t group) {
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &block, &old);
    ::tcsetpgrp(fd, group);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

// The read end of a pipe that holds `script` (a few lines: the pipe holds them).
UniqueFd scriptPipe(const std::string& script) {
    Pipe p = openPipe();
    writeFully(p.writeEnd.get(), script);
    return std::move(p.readEnd);
}

// Starts the interpreter with its start-up script on SCRIPT_FD, its group
// in the terminal's foreground when `foregroundOf` is not -1.
pid_t startInterpreter(const ShellLaunch& launch, UniqueFd script, int foregroundOf) {
    ChildProgram interpreter;
    interpreter.arguments = launch.arguments;
    interpreter.environment = launch.environment;
    interpreter.descriptors = {{script.get(), SCRIPT_FD}};
    interpreter.foregroundOf = foregroundOf;
    pid_t pid = -1;
    if (const int error = startChild(interpreter, pid); error != 0) {
        if (error == ENOENT || error == ENOTDIR) throw Fault{ERR_FILE_NOT_FOUND};
        throw Fault{error == ENOMEM || error == EAGAIN ? ERR_OUT_OF_MEMORY : ERR_PATH_FILE_ACCESS};
    }
    return pid;
}

// Ends the interpreter's group: asked to hang up, then killed after a second.
void endInterpreter(pid_t pid) {
    int wstatus = 0;
    ::kill(-pid, SIGHUP);
    ::kill(-pid, SIGCONT);
    for (int i = 0; i < 40 && ::waitpid(pid, &wstatus, WNOHANG) == 0; ++i) ::poll(nullptr, 0, 25);
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, &wstatus, 0);
}

}  // namespace

std::int64_t memAvailable(std::string_view meminfo) {
    const std::string_view key = "MemAvailable:";
    const auto at = meminfo.find(key);
    if (at == std::string_view::npos) return -1;
    std::size_t i = at + key.size();
    while (i < meminfo.size() && meminfo[i] == ' ') ++i;
    std::int64_t kb = 0;
    const auto [end, ec] = std::from_chars(meminfo.data() + i, meminfo.data() + meminfo.size(), kb);
    if (ec != std::errc() || end == meminfo.data() + i || kb < 0) return -1;
    if (kb > std::numeric_limits<std::int64_t>::max() / 1024) return std::numeric_limits<std::int64_t>::max();
    return kb * 1024;
}

std::int64_t systemFreeMemory() {
    std::int64_t bytes = -1;
    if (std::ifstream in("/proc/meminfo"); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        bytes = memAvailable(ss.str());
    }
    if (bytes < 0) {
        const long pages = ::sysconf(_SC_AVPHYS_PAGES);
        const long size = ::sysconf(_SC_PAGESIZE);
        bytes = pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size : 0;
    }
    return std::min<std::int64_t>(bytes, std::numeric_limits<std::int32_t>::max());
}

std::string consoleText(const Console& console) {
    std::vector<std::string> rows;
    std::size_t last = 0;
    for (int r = 1; r <= console.rows(); ++r) {
        std::string row;
        for (int c = 1; c <= console.columns(); ++c) row += static_cast<char>(console.charAt(r, c));
        std::size_t n = row.size();
        while (n > 0 && isBlank(static_cast<unsigned char>(row[n - 1]))) --n;
        row.resize(n);
        if (n > 0) last = static_cast<std::size_t>(r);
        rows.push_back(toUtf8(row));
    }
    std::string out;
    for (std::size_t r = 0; r < last; ++r) out += rows[r] + "\r\n";
    return out;
}

ShellLaunch shellLaunch(const std::string& shell, int scriptFd, const char* userEnv) {
    const std::string name = baseName(shell);
    const std::string fdPath = "/dev/fd/" + std::to_string(scriptFd);
    const std::string closeScript = "exec " + std::to_string(scriptFd) + "<&-\n";
    ShellLaunch launch;
    if (name == "bash") {
        // Its own start-up files first, as an interactive bash reads them.
        launch.arguments = {shell, "--rcfile", fdPath, "-i"};
        launch.script = closeScript +
                        "[ -r /etc/bash.bashrc ] && . /etc/bash.bashrc\n"
                        "[ -r ~/.bashrc ] && . ~/.bashrc\n"
                        "alias EXIT=exit\n";
    } else if (name == "sh" || name == "dash" || name == "ash" || name == "ksh" || name == "ksh93" ||
               name == "mksh" || name == "pdksh" || name == "posh" || name == "yash" || name == "lksh") {
        launch.arguments = {shell, "-i"};
        launch.environment = {"ENV=" + fdPath};
        launch.script = closeScript;
        // The user's own ENV file, which the shell would have read: ENV now names our script.
        if (userEnv != nullptr && *userEnv != '\0')
            if (const std::string file = expandParameters(userEnv); !file.empty())
                launch.script += "[ -r " + quoted(file) + " ] && . " + quoted(file) + "\n";
        launch.script += "alias EXIT=exit\n";
    } else if (name == "fish") {
        launch.arguments = {shell, "-i", "-C", "function EXIT; exit; end"};
    } else {
        launch.arguments = {shell};
    }
    return launch;
}

void TerminalSystem::runCommandInterpreter() {
    const char* env = std::getenv("SHELL");
    const std::string shell = env != nullptr && *env != '\0' ? env : "/bin/sh";
    const ShellLaunch launch = shellLaunch(shell, SCRIPT_FD, std::getenv("ENV"));
    UniqueFd script = scriptPipe(launch.script);
    const int tty = terminal_.inputFd();
    const bool jobControl = ::tcgetpgrp(tty) == ::getpgrp();
    // The normal screen is cleared in the console's colour pair and the
    // console's text written from its top, where the interpreter goes on.
    const std::string text = terminal_.colourSequence(console_.foreground(), console_.background()) +
                             "\x1b[2J\x1b[H" + consoleText(console_);

    terminal_.leaveFullScreen();
    struct Back {  // full screen again on every way out
        TerminalFrontEnd& t;
        ~Back() { t.enterFullScreen(); }
    } back{terminal_};
    terminal_.writeOnNormalScreen(text);
    struct TakeTerminalBack {  // on every way out, a failed start included
        bool jobControl;
        int tty;
        ~TakeTerminalBack() {
            if (jobControl) giveTerminal(tty, ::getpgrp());
        }
    } takeBack{jobControl, tty};
    const pid_t pid = startInterpreter(launch, std::move(script), jobControl ? tty : -1);

    // Without job control the interrupt keys reach us too: let the child have them.
    std::optional<IgnoredSignal> noInterrupt, noQuit;
    if (!jobControl) {
        noInterrupt.emplace(SIGINT);
        noQuit.emplace(SIGQUIT);
    }
    waitForInterpreter(pid, jobControl ? tty : -1);
}

void TerminalSystem::waitForInterpreter(pid_t pid, int foregroundOf) {
    for (;;) {
        int wstatus = 0;
        const pid_t r = ::waitpid(pid, &wstatus, WNOHANG | WUNTRACED);
        if (r == pid && WIFSTOPPED(wstatus)) {
            // Nothing here could bring a stopped interpreter back: it goes on at once.
            if (foregroundOf >= 0) giveTerminal(foregroundOf, pid);
            ::kill(-pid, SIGCONT);
            continue;
        }
        if (r == pid || (r < 0 && errno != EINTR)) break;
        try {
            terminal_.checkSignals();
        } catch (const TerminalExit&) {
            endInterpreter(pid);  // we are told to end: the interpreter ends with us
            throw;
        }
        ::poll(nullptr, 0, 50);
    }
}

}  // namespace ohm
