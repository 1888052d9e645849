#pragma once
// The formula solver on the harness: its records, a formula set up directly,
// and the keys of its prompts.
#include <functional>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "solver/solver.h"
#include "support/harness.h"

namespace ohm::test {

struct SolverStory {
    Harness h;
    SolverRecords& r = h.program.solver;

    // Tokens written as UTF-8 ("π", "√"); the cursor after the last one.
    void setFormula(const std::vector<std::string>& tokens) {
        Formula f;
        for (const std::string& t : tokens) f.tokens[static_cast<std::size_t>(f.tokenCount++)] = utf8ToCp437(t);
        f.cursor = f.tokenCount;
        r.formula = f;
    }
    // The formula's tokens as UTF-8.
    std::vector<std::string> tokens() const {
        std::vector<std::string> out;
        for (int i = 0; i < r.formula.tokenCount; ++i) out.push_back(toUtf8(r.formula.tokens[static_cast<std::size_t>(i)]));
        return out;
    }
    // True when every entry from tokenCount on is empty.
    bool endEntriesEmpty() const {
        for (std::size_t i = static_cast<std::size_t>(r.formula.tokenCount); i < r.formula.tokens.size(); ++i)
            if (!r.formula.tokens[i].empty()) return false;
        return true;
    }

    template <class... K>
    SolverStory& press(const K&... k) {
        h.press(k...);
        return *this;
    }
    SolverStory& then(std::function<void()> check) {
        h.then(std::move(check));
        return *this;
    }
    // A text typed into a prompt and ended with Enter.
    SolverStory& answer(const std::string& text) {
        h.type(text).press(keys::ENTER);
        return *this;
    }
    // N with a typed number.
    SolverStory& number(const std::string& text) {
        h.press("N");
        return answer(text);
    }
    // Polls for a key that find none, as while a tabulation runs.
    SolverStory& quietPolls(int count) {
        for (int i = 0; i < count; ++i) h.wait(0);
        return *this;
    }
    // F2 over one range of X, with every point's poll finding no key.
    SolverStory& tabulateX(const std::string& start, const std::string& stop, const std::string& step, int points) {
        h.press(keys::F(2));
        answer(start).answer(stop).answer(step);
        return quietPolls(points);
    }

    // "X" from 1D39 to 1D39 step 0: the range never ends and no X fits single
    // precision, so the progress, every row of the listing and every line of
    // the printout fail with Overflow. The tabulation ends at its first point.
    SolverStory& tabulateBeyondSinglePrecision() {
        setFormula({"X"});
        h.press(keys::F(2));
        answer("1D39").answer("1D39").answer("0").then(
            [this] { EXPECT_EQ(h.row(25), "ERROR - Overflow.  Press any key..."); });
        h.press("k").then([this] { EXPECT_EQ(h.row(25), "ERROR in calulating results. Press any key."); });
        h.press("k");
        return *this;
    }

    // Runs the solver on its records until the keys run out.
    void run() {
        h.run([this](App& app) { runFormulaSolver(app, r); });
    }
    // Whether the cell shows the colour pair swapped.
    bool inverse(int row, int column) const {
        const Cell& c = h.console.cell(row, column);
        return c.fg == h.app.settings.backgroundColour && c.bg == h.app.settings.foregroundColour;
    }
};

}  // namespace ohm::test
