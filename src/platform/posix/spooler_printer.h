#pragma once
// The real printer: the print spooler. Text is gathered into the current job
// in memory; endJob() hands the job, in UTF-8 with lines ended by "\n", to the
// spooler command on its standard input and waits for the command to finish.
// While it waits, the keyboard is read: Esc stops the job at once, and other
// keys typed meanwhile are dropped.
#include <chrono>
#include <string>
#include <vector>

#include "platform/devices.h"

namespace ohm {

class SpoolerPrinter : public Printer {
public:
    // `command` is the program and its arguments, run without a shell (the
    // program is looked up in PATH), in a process group of its own. It gets
    // at most `timeLimit` to take the job and finish.
    explicit SpoolerPrinter(Keyboard& keyboard, std::vector<std::string> command = {"lpr"},
                            std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

    void write(const Text& text) override;
    void writeLine(const Text& text) override;
    // Nothing happens for an empty job. The job is gone afterwards, printed or
    // not, and the spooler's process group is ended: whatever it left running
    // is stopped. Errors: 68 the command cannot be started, 25 it failed, 24
    // it took longer than the time limit or Esc stopped it, 57 it finished
    // without reading the whole job.
    void endJob() override;

private:
    Keyboard& keyboard_;
    std::vector<std::string> command_;
    std::chrono::milliseconds timeLimit_;
    std::vector<Text> lines_;  // finished lines of the current job
    Text partial_;             // the current line, not yet ended
};

}  // namespace ohm
