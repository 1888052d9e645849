// The start: from starting the program in a pseudo-terminal to its whole
// first frame there (the main menu), in a terminal that never answers the
// program's questions and in one that does (libvterm), against `cat` of the
// same bytes into the same kind of terminal.
//
// Presenting the console on a terminal: the cost of one frame in which one
// row changed (what a key press usually causes), against a full repaint and
// against merely copying the grid, all rendered into memory (and once into
// /dev/null, to count the write) instead of a real terminal; and the bytes a
// clock tick and a key that changes nothing send, against sending each changed
// row whole and against a full repaint.
//
// A key in the results graph: what one that moves the band indicator, and one
// that changes nothing, sends to a terminal of braille, sixel or kitty
// pictures (only what changed), against sending the whole picture at every
// key as the graph did before.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/headless.h"
#include "graphics/graphics.h"
#include "platform/text.h"
#include "platform/terminal/terminal_picture.h"
#include "support/memory_platform.h"

#include "platform/console.h"
#include "platform/terminal/key_parser.h"
#include "platform/terminal/screen_painter.h"

namespace {

using ohm::Console;

// A busy screen: box drawing, text and several colour pairs on every row.
void fill(Console& console) {
    const ohm::Text line = ohm::cp437("║ F1- Scientific Calc ║ 12.345 kΩ  π²µ ░▒▓█ ═╡ Message ╞═ 0123456789 abcdefghij ║");
    for (int r = 1; r <= 25; ++r) {
        console.locate(r, 1);
        for (int c = 0; c < 80; c += 10) {
            console.setColour((r + c / 10) % 16, (r * 3 + c / 10) % 8);
            console.write(line.substr(static_cast<std::size_t>(c), 10));
        }
    }
}

void changeOneRow(Console& console, int round) {
    console.locate(12, 1);
    console.setColour(15, 1);
    console.write((round & 1) ? ohm::cp437("X = 1.2345678E+03  Y = -0.5  ╡ab╞  ") : ohm::cp437("X = 9.8765432E-01  Y = 42    ╡cd╞  "));
}

void BM_PresentOneChangedRow(benchmark::State& state) {
    Console console;
    fill(console);
    ohm::ScreenPainter painter(ohm::Palette::Sixteen);
    painter.setSize(40, 120);  // centred in a larger terminal
    std::string out;
    painter.paint(console, out);
    int round = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        changeOneRow(console, ++round);
        out.clear();
        painter.paint(console, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PresentOneChangedRow);

void BM_PresentOneChangedRowToDevNull(benchmark::State& state) {
    const int fd = ::open("/dev/null", O_WRONLY);
    Console console;
    fill(console);
    ohm::ScreenPainter painter(ohm::Palette::Sixteen);
    std::string out;
    painter.paint(console, out);
    int round = 0;
    for (auto _ : state) {
        changeOneRow(console, ++round);
        out.clear();
        painter.paint(console, out);
        benchmark::DoNotOptimize(::write(fd, out.data(), out.size()));
    }
    ::close(fd);
}
BENCHMARK(BM_PresentOneChangedRowToDevNull);

// Baseline: the whole screen drawn again.
void BM_FullRepaint(benchmark::State& state) {
    Console console;
    fill(console);
    ohm::ScreenPainter painter(ohm::Palette::Sixteen);
    painter.setSize(40, 120);
    std::string out;
    int round = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        changeOneRow(console, ++round);
        painter.invalidate();
        out.clear();
        painter.paint(console, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullRepaint);

// Baseline: copying the grid's cells, the least any presenter must do.
void BM_CopyGrid(benchmark::State& state) {
    Console console;
    fill(console);
    std::vector<ohm::Cell> grid(25 * 80);
    int round = 0;
    for (auto _ : state) {
        changeOneRow(console, ++round);
        for (int r = 1; r <= 25; ++r)
            std::memcpy(&grid[static_cast<std::size_t>(r - 1) * 80], &console.cell(r, 1), 80 * sizeof(ohm::Cell));
        benchmark::DoNotOptimize(grid.data());
    }
}
BENCHMARK(BM_CopyGrid);

// The main menu's screen: the frame, the entries with the first one
// highlighted, the hint and the clock.
void drawMenu(Console& console, const char* time) {
    console.setColour(7, 0);
    console.locate(2, 2);
    console.write(ohm::cp437("│") + time + ohm::cp437(" │ OHMWISE Version 1.4 │06-11-2024│"));
    for (int r = 5; r <= 14; ++r) {
        console.locate(r, 1);
        console.setColour(7, 0);
        console.write(ohm::cp437("║"));
        console.setColour(r == 5 ? 0 : 7, r == 5 ? 7 : 0);
        console.write(ohm::cp437("F1- Scientific Calc "));
        console.setColour(7, 0);
        console.write(ohm::cp437("║║") + ohm::Text(56, ' ') + ohm::cp437("║"));
    }
    console.locate(25, 1);
    console.write(ohm::Text(80, ' '));
    console.locate(25, 1);
    console.write("ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell");
}

// Baseline: every changed row sent whole, as the screen was presented before
// the painter compared cells.
void paintChangedRowsWhole(Console& console, const ohm::ScreenPainter& painter, std::string& out) {
    const std::vector<bool> changed = console.takeChangedRows();
    for (int r = 1; r <= console.rows(); ++r) {
        if (!changed[static_cast<std::size_t>(r - 1)]) continue;
        out += "\x1b[" + std::to_string(r) + ";1H";
        int attribute = -1;
        for (int c = 1; c <= console.columns(); ++c) {
            const ohm::Cell& cell = console.cell(r, c);
            if (cell.fg * 16 + cell.bg != attribute) {
                attribute = cell.fg * 16 + cell.bg;
                out += painter.colours(cell.fg, cell.bg);
            }
            ohm::appendUtf8(out, ohm::cp437ToUnicode(cell.ch));
        }
    }
}

enum class Present { ChangedCells, ChangedRowsWhole, FullRepaint };

// One clock tick (the clock writes its whole time) or one key that changes
// nothing (the menu writes its entries and hint again), presented one way;
// the counter "bytes" is what one of them sends to the terminal.
void present(benchmark::State& state, bool tick, Present how) {
    Console console;
    drawMenu(console, "12:00:00pm");
    ohm::ScreenPainter painter(ohm::Palette::Sixteen);
    std::string out;
    painter.paint(console, out);
    const char* times[2] = {"12:00:01pm", "12:00:02pm"};
    int round = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (tick) {
            console.locate(2, 3);
            console.setColour(7, 0);
            console.write(times[++round & 1]);
        } else {
            drawMenu(console, times[round & 1]);
        }
        out.clear();
        if (how == Present::ChangedCells) {
            painter.paint(console, out);
        } else if (how == Present::ChangedRowsWhole) {
            paintChangedRowsWhole(console, painter, out);
        } else {
            painter.invalidate();
            painter.paint(console, out);
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ClockTick(benchmark::State& state, Present how) { present(state, true, how); }
void BM_NoOpKey(benchmark::State& state, Present how) { present(state, false, how); }
BENCHMARK_CAPTURE(BM_ClockTick, changed_cells, Present::ChangedCells);
BENCHMARK_CAPTURE(BM_ClockTick, baseline_changed_rows_whole, Present::ChangedRowsWhole);
BENCHMARK_CAPTURE(BM_ClockTick, baseline_full_repaint, Present::FullRepaint);
BENCHMARK_CAPTURE(BM_NoOpKey, changed_cells, Present::ChangedCells);
BENCHMARK_CAPTURE(BM_NoOpKey, baseline_changed_rows_whole, Present::ChangedRowsWhole);
BENCHMARK_CAPTURE(BM_NoOpKey, baseline_full_repaint, Present::FullRepaint);

// The results graph of X*X over 0..4 step 1 in mode 9 (what a terminal of 25
// rows gets), as the graph first shows it.
ohm::Canvas resultsGraph() {
    ohm::test::NoFiles files;
    ohm::test::StillClock clock;
    const std::function<std::unique_ptr<ohm::Files>(const std::string&)> noFolders = [](const std::string&) {
        return std::unique_ptr<ohm::Files>(std::make_unique<ohm::test::NoFiles>());
    };
    std::istringstream in;
    ohm::cli::HeadlessProgram headless(ohm::cli::Outside{files, noFolders, clock, in});
    const std::vector<double> results = {0, 1, 4, 9, 16};
    ohm::Canvas canvas;
    canvas.setMode(*ohm::findGraphicsMode(9));
    ohm::drawResultsGraph(headless.app.solverErrorTrap, canvas, ohm::GraphData{results, 5, 0, 4, 1});
    return canvas;
}

// The band indicator down column 1 as the graph writes it after each key.
void writeBand(ohm::Canvas& canvas, int top, int bottom) {
    for (int r = 1; r <= 23; ++r) {
        canvas.locate(r, 1);
        canvas.write(ohm::Text(1, top <= r && r <= bottom ? '\xB2' : '\xB0'));
    }
}

enum class GraphKey { MovesTheBand, ChangesNothing };
enum class GraphPaint { Changes, BaselineWholePicture };

// One key after another (Down and Up with the band one row short of full, so
// that each moves it; or a key that writes the indicators as they were),
// painted as the display paints it: the counter "bytes" is what one key sends.
void BM_GraphKey(benchmark::State& state, ohm::PictureProtocol protocol, GraphKey key, GraphPaint how) {
    const ohm::PictureTerminal terminal{protocol, 8, 15};  // xterm's cells in DejaVu Sans Mono at 9 points
    ohm::Canvas states[2] = {resultsGraph(), resultsGraph()};
    writeBand(states[0], 1, 22);
    writeBand(states[1], key == GraphKey::MovesTheBand ? 2 : 1, key == GraphKey::MovesTheBand ? 23 : 22);
    ohm::Canvas shown = states[0];
    std::string out;
    ohm::paintPicture(shown, terminal, 25, 80, out);
    std::size_t bytes = 0;
    int round = 0;
    for (auto _ : state) {
        const ohm::Canvas& next = states[++round & 1];
        out.clear();
        if (how == GraphPaint::Changes) {
            ohm::paintPictureChanges(shown, next, terminal, 25, 80, out);
            shown = next;  // the display keeps what it painted
        } else {
            ohm::paintPicture(next, terminal, 25, 80, out);
        }
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
using ohm::PictureProtocol;
BENCHMARK_CAPTURE(BM_GraphKey, braille_moves_band, PictureProtocol::Symbols, GraphKey::MovesTheBand, GraphPaint::Changes);
BENCHMARK_CAPTURE(BM_GraphKey, braille_moves_band_baseline_whole_picture, PictureProtocol::Symbols,
                  GraphKey::MovesTheBand, GraphPaint::BaselineWholePicture);
BENCHMARK_CAPTURE(BM_GraphKey, braille_changes_nothing, PictureProtocol::Symbols, GraphKey::ChangesNothing,
                  GraphPaint::Changes);
BENCHMARK_CAPTURE(BM_GraphKey, braille_changes_nothing_baseline_whole_picture, PictureProtocol::Symbols,
                  GraphKey::ChangesNothing, GraphPaint::BaselineWholePicture);
BENCHMARK_CAPTURE(BM_GraphKey, sixel_moves_band, PictureProtocol::Sixel, GraphKey::MovesTheBand, GraphPaint::Changes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GraphKey, sixel_moves_band_baseline_whole_picture, PictureProtocol::Sixel, GraphKey::MovesTheBand,
                  GraphPaint::BaselineWholePicture)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GraphKey, sixel_changes_nothing, PictureProtocol::Sixel, GraphKey::ChangesNothing,
                  GraphPaint::Changes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GraphKey, kitty_moves_band, PictureProtocol::Kitty, GraphKey::MovesTheBand, GraphPaint::Changes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GraphKey, kitty_moves_band_baseline_whole_picture, PictureProtocol::Kitty, GraphKey::MovesTheBand,
                  GraphPaint::BaselineWholePicture)
    ->Unit(benchmark::kMicrosecond);

// Key input: a typical burst of terminal bytes through the key parser.
void BM_ParseKeys(benchmark::State& state) {
    std::string bytes;
    for (int i = 0; i < 100; ++i) bytes += "a\x1b[A\x1b[1;5P\x1bOQ\xcf\x80\x1b" "d";
    ohm::KeyParser parser;
    long now = 0;
    for (auto _ : state) {
        parser.feed(bytes, ++now);
        while (parser.hasKey()) benchmark::DoNotOptimize(parser.takeKey());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseKeys);

// The last text of the main menu's first frame.
constexpr std::string_view MENU_END = "Alt-(D)OS Shell";

enum class Start { NoAnswer, Answers, CatOfTheFrame };

// Starts `argv` in a pseudo-terminal of 25 × 80 and reads what it writes
// until the menu's end has come (answering through libvterm with `answer`);
// the seconds that took, and the bytes.
double untilFirstFrame(std::vector<std::string> args, bool answer, std::string& output) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt(vterm_new(25, 80), vterm_free);
    vterm_set_utf8(vt.get(), 1);
    vterm_screen_reset(vterm_obtain_screen(vt.get()), 1);
    output.clear();
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        ::setenv("TERM", "xterm-256color", 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 5000) <= 0) break;
        char buf[8192];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        output.append(buf, static_cast<std::size_t>(n));
        vterm_input_write(vt.get(), buf, static_cast<std::size_t>(n));
        char reply[256];
        for (std::size_t r; (r = vterm_output_read(vt.get(), reply, sizeof reply)) > 0;)
            if (answer) benchmark::DoNotOptimize(::write(master, reply, r));
        if (output.find(MENU_END) != std::string::npos) break;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    return took.count();
}

void BM_StartToFirstFrame(benchmark::State& state, Start how) {
    char dir[] = "/tmp/ohmwise-bench-XXXXXX";
    if (::mkdtemp(dir) == nullptr || ::chdir(dir) != 0) {
        state.SkipWithError("no scratch directory");
        return;
    }
    std::string output;
    std::vector<std::string> args = {OHMWISE_BINARY};
    if (how == Start::CatOfTheFrame) {
        untilFirstFrame(args, false, output);
        std::ofstream(std::string(dir) + "/frame") << output.substr(0, output.find(MENU_END) + MENU_END.size());
        args = {"/bin/cat", std::string(dir) + "/frame"};
    }
    for (auto _ : state) {
        state.SetIterationTime(untilFirstFrame(args, how == Start::Answers, output));
        if (output.find(MENU_END) == std::string::npos) state.SkipWithError("no main menu");
    }
    state.counters["bytes"] = static_cast<double>(output.size());
    std::filesystem::current_path("/tmp");
    std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, no_answer, Start::NoAnswer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, answers, Start::Answers)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, baseline_cat_of_the_frame, Start::CatOfTheFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
