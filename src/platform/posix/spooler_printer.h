#pragma once
// The real printer: the print spooler. Text is gathered into the current job
// in memory; endJob() hands the job, in UTF-8 with lines ended by "\n", to the
// spooler command on its standard input and waits for the command to finish.
#include <chrono>
#include <string>
#include <vector>

#include "platform/devices.h"

namespace ohm {

class SpoolerPrinter : public Printer {
public:
    // `command` is the program and its arguments, run without a shell (the
    // program is looked up in PATH). It gets at most `timeLimit` to take the
    // job and finish.
    explicit SpoolerPrinter(std::vector<std::string> command = {"lpr"},
                            std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

    void write(const Text& text) override;
    void writeLine(const Text& text) override;
    // Nothing happens for an empty job. The job is gone afterwards, printed or
    // not. Errors: 68 the command cannot be started, 25 it failed, 24 it took
    // longer than the time limit (it is stopped), 57 it stopped reading the job.
    void endJob() override;

private:
    std::vector<std::string> command_;
    std::chrono::milliseconds timeLimit_;
    std::vector<Text> lines_;  // finished lines of the current job
    Text partial_;             // the current line, not yet ended
};

}  // namespace ohm
