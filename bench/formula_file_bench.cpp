// Loading a formula file with F7 from the disk: a small file the program
// wrote (the baseline) against sparse files of 2 GB and 5 GB that hold the
// same formula at their start (the hole after it reads as one more token of
// NUL bytes). Only the start of a file is read, so the
// three take about the same time and memory whatever the file's size.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/disk_files.h"
#include "shell/app.h"
#include "solver/solver.h"
#include "solver/solver_commands.h"
#include "support/memory_platform.h"

namespace {

using ohm::Text;

const std::string FORMULA = "sparse\r\nX\r\n*\r\n2\r\n\r\n";

// The name typed for F7, then any key for the message after loading.
class LoadKeyboard : public ohm::Keyboard {
public:
    Text readKey() override { return next_ < keys_.size() ? keys_[next_++] : Text(" "); }
    void idle() override {}
    void restart() { next_ = 0; }

private:
    std::vector<Text> keys_{"L", "\r"};
    std::size_t next_ = 0;
};

// A scratch directory with L.FRM: the formula, then a hole up to `size` bytes.
struct Directory {
    explicit Directory(std::int64_t size) {
        char pattern[] = "/tmp/ohmwise-bench-XXXXXX";
        path = ::mkdtemp(pattern);
        const std::string file = path + "/L.FRM";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ok = fd >= 0 && ::write(fd, FORMULA.data(), FORMULA.size()) == static_cast<ssize_t>(FORMULA.size()) &&
             ::ftruncate(fd, std::max<std::int64_t>(size, static_cast<std::int64_t>(FORMULA.size()))) == 0;
        if (fd >= 0) ::close(fd);
    }
    ~Directory() { std::filesystem::remove_all(path); }
    std::string path;
    bool ok = false;
};

void BM_LoadFormulaFile(benchmark::State& state) {
    const Directory directory(state.range(0));
    if (!directory.ok) {
        state.SkipWithError("could not make the sparse file");
        return;
    }
    ohm::test::MemoryDevices devices;
    LoadKeyboard keyboard;
    ohm::DiskFiles files(directory.path);
    ohm::Platform platform(devices.with(keyboard, files));
    ohm::App app(platform);
    ohm::SolverRecords records;
    for (auto _ : state) {
        keyboard.restart();
        records.formula = ohm::Formula{};
        ohm::loadFormulaFile(app, records);
        if (records.formula.tokenCount < 3 || records.formula.tokens[2] != "2") {
            state.SkipWithError("the formula did not load");
            return;
        }
    }
    state.SetLabel(std::to_string(state.range(0) >> 20) + " MB file");
}
BENCHMARK(BM_LoadFormulaFile)
    ->Arg(static_cast<std::int64_t>(FORMULA.size()))
    ->Arg(std::int64_t{2} << 30)
    ->Arg(std::int64_t{5} << 30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
