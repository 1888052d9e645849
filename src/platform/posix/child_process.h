#pragma once
// Starting another program: the command interpreter and the print spooler.
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace ohm {

struct ChildProgram {
    // The program and its arguments; a program named without a '/' is
    // looked up in PATH.
    std::vector<std::string> arguments;
    // "NAME=value" entries put into its environment in place of those of
    // the same name; the rest is this process's environment.
    std::vector<std::string> environment;
    // {from, to}: this process's descriptor `from` is the child's `to`
    // (none of `to` may be a `from` of a later pair; `from` may be `to`).
    // The descriptors of this process that close on exec stay out of it.
    std::vector<std::pair<int, int>> descriptors;
    // Signals set to their default action even where this process ignores
    // them; the others it ignores stay ignored.
    std::vector<int> defaultSignals;
    // Whether the child starts with no signal blocked rather than with this
    // process's signal mask.
    bool unblockSignals = false;
    // A terminal whose foreground the child's process group is given
    // before the program starts; -1 for none.
    int foregroundOf = -1;
};

// Starts `program` by posix_spawn in a process group of its own (the
// group's id is the child's), where this process's signal handlers are back
// at their defaults. Returns 0 and the child's id in `pid`, or the error
// number when the program cannot be started (not found, not executable, no
// memory, a descriptor that cannot be given).
int startChild(const ChildProgram& program, pid_t& pid);

// Process groups that must not outlive this process (the print spooler's):
// whatever way the process ends, endGuardedGroups() is called first and
// kills every group still guarded. At most GUARDED_GROUPS at a time; a group
// beyond them is not guarded (guardGroup returns false).
inline constexpr int GUARDED_GROUPS = 8;
bool guardGroup(pid_t group);
void unguardGroup(pid_t group);
// Async-signal-safe: SIGKILL to every guarded group, which are then no longer guarded.
void endGuardedGroups() noexcept;

}  // namespace ohm
