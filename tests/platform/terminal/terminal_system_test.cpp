/*
 * Exercises the free memory figure, the conversion of a console to plain text, and the start of a
 * command interpreter. The interpreter tests run real shells: shellLaunch supplies arguments,
 * environment entries and a script, and runShell offers that script on descriptor 9, feeds the
 * input and collects output and exit status. Words echoed before and after EXIT then show whether
 * the shell ran and whether it left. The 9 given to shellLaunch has to agree with the descriptor
 * runShell sets up.
 */
#include "platform/terminal/terminal_system.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

extern char** environ;

namespace ohm {
namespace {

TEST(FreeMemory, ReadsMemAvailableInBytes) {
    // The kB figure is multiplied by 1024, so 2048 kB comes back as 2097152; a missing field or
    // one without a number gives -1.
    EXPECT_EQ(memAvailable("MemTotal:       16000000 kB\nMemFree:  100 kB\nMemAvailable:    2048 kB\n"), 2048 * 1024);
    EXPECT_EQ(memAvailable("MemTotal: 5 kB\n"), -1);
    EXPECT_EQ(memAvailable("MemAvailable: lots\n"), -1);
}

TEST(FreeMemory, IsThePositiveFigureOfTheSystemClampedToThirtyTwoBits) {
    std::ifstream in("/proc/meminfo");
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::int64_t available = memAvailable(all);
    const std::int64_t free = systemFreeMemory();
    EXPECT_GT(free, 0);
    EXPECT_LE(free, std::numeric_limits<std::int32_t>::max());
    // Memory moves between the two reads; the order of magnitude does not.
    if (available >= std::numeric_limits<std::int32_t>::max() * 2LL) {
        EXPECT_EQ(free, std::numeric_limits<std::int32_t>::max());
    } else if (available > 0) {
        // The tolerance also covers the clamp: 3000000000 available bytes are reported as
        // 2147483647, off by about 853 million, within the 1.5 billion allowed. Beyond twice the
        // limit the gap outgrows half, hence the exact comparison above.
        EXPECT_NEAR(static_cast<double>(free), static_cast<double>(available), static_cast<double>(available) / 2.0);
    }
}

TEST(ConsoleText, RowsUpToTheLastWrittenOneWithoutTrailingBlanks) {
    Console console;
    console.writeLine("Enter 'EXIT' to return to OHMWISE");
    console.writeLine("");
    console.write(cp437("Free Memory : 1234 bytes  ═╡π²Ω"));
    // Blanks written at column 70 must leave no trace: the row still ends after its last glyph,
    // while the empty second row keeps its line break.
    console.locate(3, 70);
    console.write("   ");
    EXPECT_EQ(consoleText(console),
              "Enter 'EXIT' to return to OHMWISE\r\n\r\nFree Memory : 1234 bytes  ═╡π²Ω\r\n");
    EXPECT_EQ(consoleText(Console()), "");
}

// Runs a launch with `input` on its standard input (not a terminal) and
// returns what it printed.
std::string runShell(const ShellLaunch& launch, const std::string& input, int& status) {
    int script[2], in[2], out[2];
    EXPECT_EQ(::pipe(script), 0);
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    // Script and input are written before the fork, so each must fit its pipe's buffer or the
    // write would block with no reader. Closing the write ends before the fork too lets the shell
    // reach end of file.
    EXPECT_EQ(::write(script[1], launch.script.data(), launch.script.size()), static_cast<ssize_t>(launch.script.size()));
    ::close(script[1]);
    EXPECT_EQ(::write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(in[1]);
    std::vector<std::string> env;
    // An inherited ENV is left out so that only one from the launch can reach the shell.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, 4) != "ENV=") env.emplace_back(*e);
    for (const std::string& e : launch.environment) env.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : launch.arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers refer into env, which must not grow from here until execve.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::dup2(script[0], 9);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(script[0]);
    std::string output;
    char buf[4096];
    // Output is drained to end of file before waitpid; waiting first could hang on a child blocked
    // by a full pipe. The end comes only because the parent closed its own out[1].
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    ::waitpid(pid, &status, 0);
    return output;
}

class ShellExit : public ::testing::TestWithParam<const char*> {};

TEST_P(ShellExit, CapitalExitLeavesTheInterpreterLikeExit) {
    const std::string shell = GetParam();
    if (::access(shell.c_str(), X_OK) != 0) GTEST_SKIP() << shell << " is not installed";
    const ShellLaunch launch = shellLaunch(shell, 9, nullptr);
    int status = -1;
    const std::string out = runShell(launch, "echo STILL-HERE\nEXIT\necho NOT-LEFT\n", status);
    EXPECT_NE(out.find("STILL-HERE"), std::string::npos) << out;
    EXPECT_EQ(out.find("NOT-LEFT"), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Shells, ShellExit, ::testing::Values("/bin/bash", "/bin/sh", "/bin/dash"));

// The user's ENV, as the shell would read it: its parameters expanded
// ($HOME/.shrc), nothing else run; a file that is not there is no failure.
TEST(ShellLaunch, PosixShellStillReadsTheUsersOwnEnvFile) {
    // The space and the apostrophe in the path catch a script that quotes it wrongly.
    const std::string dir = ::testing::TempDir() + "ohmwise user's env";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/env file") << "echo USER-ENV-READ\n";
    ::setenv("OHMWISE_ENV_DIR", dir.c_str(), 1);
    // This file appears only if a command substitution in ENV was carried out, which each case
    // rules out.
    const std::string ran = ::testing::TempDir() + "ohmwise-env-ran";
    struct Case {
        std::string env;
        bool read;
    } cases[] = {
        {dir + "/env file", true},
        {"$OHMWISE_ENV_DIR/env file", true},
        {"${OHMWISE_ENV_DIR}/env file", true},
        {"$OHMWISE_ENV_DIR/missing", false},
        {"$OHMWISE_UNSET_VARIABLE", false},
        {"$(touch '" + ran + "')", false},
        {"`touch '" + ran + "'`", false},
    };
    for (const Case& c : cases) {
        const ShellLaunch launch = shellLaunch("/bin/sh", 9, c.env.c_str());
        int status = -1;
        const std::string out = runShell(launch, "echo STILL-HERE\nEXIT\necho NOT-LEFT\n", status);
        EXPECT_EQ(out.find("USER-ENV-READ") != std::string::npos, c.read) << c.env << ":\n" << out;
        EXPECT_NE(out.find("STILL-HERE"), std::string::npos) << c.env << ":\n" << out;
        EXPECT_EQ(out.find("NOT-LEFT"), std::string::npos) << c.env << ":\n" << out;
        EXPECT_FALSE(std::filesystem::exists(ran)) << c.env;
    }
    ::unsetenv("OHMWISE_ENV_DIR");
    std::filesystem::remove_all(dir);
}

TEST(ShellLaunch, OtherInterpretersStartPlainly) {
    EXPECT_EQ(shellLaunch("/usr/bin/zsh", 9, nullptr).arguments, std::vector<std::string>{"/usr/bin/zsh"});
    EXPECT_TRUE(shellLaunch("/usr/bin/zsh", 9, nullptr).script.empty());
}

}  // namespace
}  // namespace ohm
