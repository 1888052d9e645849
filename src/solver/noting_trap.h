#pragma once
// A trap that notes whether any step run through it failed: how a command
// learns that something went wrong during a run of many steps (an
// evaluation, a tabulation) after the trap has told the user.
#include <utility>

#include "platform/key_names.h"
#include "shell/error_trap.h"

namespace ohm {

class NotingTrap {
public:
    explicit NotingTrap(ErrorTrap& trap) : trap_(trap) {}

    // As ErrorTrap::step; a failure is noted.
    template <class Step>
    bool step(Step&& body) {
        const bool done = trap_.step(std::forward<Step>(body));
        failed_ = failed_ || !done;
        return done;
    }
    // As ErrorTrap::loopStep: false when the step failed and Esc answered the report.
    template <class Step>
    bool loopStep(Step&& body) {
        return step(std::forward<Step>(body)) || trap_.lastAnswer() != keys::ESC;
    }

    const Text& lastAnswer() const { return trap_.lastAnswer(); }
    bool failed() const { return failed_; }

private:
    ErrorTrap& trap_;
    bool failed_ = false;
};

}  // namespace ohm
