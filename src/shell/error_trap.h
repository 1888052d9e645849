#pragma once
// Error traps. A step that can fail runs through its group's trap:
//     app.mainErrorTrap.step([&] { ... });
// A Fault thrown inside is reported as the trap's rules say and control goes
// on after the step; the step stores nothing unless it completes, so compute
// into locals and assign at the end.
#include <cstdint>
#include <new>
#include <utility>

#include "platform/fault.h"
#include "platform/key_names.h"
#include "platform/text.h"

namespace ohm {

struct App;

enum class TrapKind { Main, Tools, Solver, Probe };

// Writes the text for error `number` followed by ".  Press any key..." at the cursor.
void errorText(App& app, int number);
// The text for error `number` alone ("Overflow", "# 62", ...).
Text errorMessage(int number);

class ErrorTrap {
public:
    ErrorTrap(App& app, TrapKind kind) : app_(app), kind_(kind) {}

    // Runs one step; returns false when it failed (and was reported).
    template <class Step>
    bool step(Step&& body) {
        try {
            std::forward<Step>(body)();
            return true;
        } catch (const Fault& f) {
            report(f.number);
        } catch (const std::bad_alloc&) {
            report(ERR_OUT_OF_MEMORY);
        }
        return false;
    }

    // A step of a loop over many items (lines printed, rows listed, points
    // tabulated): false when it failed and Esc answered the report, and the
    // loop is to end there, as Esc ends it between two items.
    template <class Step>
    bool loopStep(Step&& body) {
        return step(std::forward<Step>(body)) || lastAnswer_ != keys::ESC;
    }

    // Shows error `number` as this trap does, waits for a key and puts the
    // message line back.
    void report(int number);

    TrapKind kind() const { return kind_; }

    // The key that answered the last report.
    const Text& lastAnswer() const { return lastAnswer_; }

private:
    App& app_;
    TrapKind kind_;
    Text lastAnswer_;
};

}  // namespace ohm
