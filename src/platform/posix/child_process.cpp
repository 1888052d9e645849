/*
 * Builds the attributes, file actions, argument list and environment that posix_spawnp needs to
 * start a child in a process group of its own; each step hands back an error number and nothing is
 * thrown for it. Separately, a small fixed table remembers process groups to be killed when this
 * process ends. The table is plain sig_atomic_t slots so that a signal handler can walk it.
 */
#include "platform/posix/child_process.h"

#include <signal.h>
#include <spawn.h>

#include <cerrno>
#include <string_view>

extern char** environ;

namespace ohm {
namespace {

// This process's environment with `changes` in place of the entries of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    // The name keeps its '='. An entry without one finds npos, and npos + 1 wraps to 0, giving the
    // empty name.
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=') + 1); };
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        bool replaced = false;
        for (const std::string& change : changes) replaced = replaced || nameOf(entry) == nameOf(change);
        if (!replaced) out.emplace_back(entry);
    }
    out.insert(out.end(), changes.begin(), changes.end());
    return out;
}

// The pointers borrow from `words`, which must stay alive and unchanged while they are used. The
// closing null is how exec finds the end of the list.
std::vector<char*> pointers(const std::vector<std::string>& words) {
    std::vector<char*> out;
    out.reserve(words.size() + 1);
    for (const std::string& word : words) out.push_back(const_cast<char*>(word.c_str()));
    out.push_back(nullptr);
    return out;
}

// posix_spawn's two records, freed on every way out.
struct SpawnSettings {
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    SpawnSettings() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

int describe(const ChildProgram& program, SpawnSettings& s) {
    short flags = POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF;
    // Group 0 means a new group whose id is the child's own.
    int error = posix_spawnattr_setpgroup(&s.attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : program.defaultSignals) sigaddset(&defaults, signal);
    if (error == 0) error = posix_spawnattr_setsigdefault(&s.attributes, &defaults);
    if (program.unblockSignals) {
        flags |= POSIX_SPAWN_SETSIGMASK;
        sigset_t none;
        sigemptyset(&none);
        if (error == 0) error = posix_spawnattr_setsigmask(&s.attributes, &none);
    }
    if (error == 0) error = posix_spawnattr_setflags(&s.attributes, flags);
    // A descriptor given onto its own number is kept open across exec.
    for (const auto& [from, to] : program.descriptors)
        if (error == 0) error = posix_spawn_file_actions_adddup2(&s.actions, from, to);
    // File actions run in the order added, so this descriptor number is looked up after the dup2
    // pairs have been applied.
    if (program.foregroundOf >= 0 && error == 0)
        error = posix_spawn_file_actions_addtcsetpgrp_np(&s.actions, program.foregroundOf);
    return error;
}

}  // namespace

namespace {
// The guarded groups, 0 for a free slot; read by signal handlers.
volatile sig_atomic_t g_guarded[GUARDED_GROUPS] = {};
}  // namespace

// Zero marks a free slot, so only positive ids are taken. A group guarded twice fills two slots,
// and unguardGroup clears both.
bool guardGroup(pid_t group) {
    if (group <= 0) return false;
    for (volatile sig_atomic_t& slot : g_guarded) {
        if (slot == 0) {
            slot = group;
            return true;
        }
    }
    return false;
}

void unguardGroup(pid_t group) {
    for (volatile sig_atomic_t& slot : g_guarded)
        if (slot == group) slot = 0;
}

void endGuardedGroups() noexcept {
    const int saved = errno;
    for (volatile sig_atomic_t& slot : g_guarded) {
        const pid_t group = slot;
        // Cleared before the kill, so a handler that interrupts this loop finds the slot already
        // empty.
        slot = 0;
        if (group > 0) ::kill(-group, SIGKILL);
    }
    // The interrupted code may be about to read errno.
    errno = saved;
}

int startChild(const ChildProgram& program, pid_t& pid) {
    if (program.arguments.empty() || program.arguments.front().empty()) return ENOENT;
    SpawnSettings settings;
    if (const int error = describe(program, settings); error != 0) return error;
    const std::vector<std::string> environment = environmentWith(program.environment);
    // `environment` is a named local because envp points into its strings.
    const std::vector<char*> argv = pointers(program.arguments), envp = pointers(environment);
    return posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), envp.data());
}

}  // namespace ohm
