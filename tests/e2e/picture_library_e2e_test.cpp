// The picture libraries cannot be loaded (a file of their name that is no
// library, found first on LD_LIBRARY_PATH). In a terminal that takes sixel
// images without libchafa, every picture is drawn in braille, which needs no
// library, and the message line says why before the first of them, once.
// Without libpng, the command line's pictures are an error naming the library
// and its package, and no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ohmwise_session.h"
#include "support/scratch.h"

namespace ohm::e2e {
namespace {

const std::string F2 = "\x1bOQ", F3 = "\x1bOR", F10 = "\x1b[21~", ESC = "\x1b";
const std::string KEY_ROW = "↓↑←→  PgUp/PgDn  Home/End   ◄─┘Redraw    F- Full    V- show Values";

// Cells of rows `top`..`bottom`, columns 2-80, that show braille dots.
int dottedCells(const PtyTerminal& t, int top, int bottom) {
    int n = 0;
    for (int r = top; r <= bottom; ++r)
        for (int c = 2; c <= 80; ++c) n += t.cell(r, c).chars[0] > 0x2800 && t.cell(r, c).chars[0] <= 0x28FF;
    return n;
}

TEST(WithoutThePictureLibrary, ASixelTerminalGetsEveryPictureInBrailleAndIsToldOnce) {
    const test::TemporaryDirectory libraries;
    std::ofstream{libraries.path() / "libchafa.so.0"};
    const OhmwiseScratch scratch;
    PtyTerminal::Options options = scratch.options();
    options.environment["LD_LIBRARY_PATH"] = libraries.path().string();
    PtyTerminal t(options);
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1b[c") != std::string::npos; }))
        << "the program asks what the terminal can show";
    t.send("\x1b[?62;4c");  // the device attributes: sixel
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    const std::size_t picturesFrom = t.output().size();

    // The results graph: the notice first, then the graph in braille.
    t.send(F2);
    ASSERT_TRUE(t.waitForText("F10- Graph results")) << t.screen();
    t.send("x*x");
    ASSERT_TRUE(t.waitForText("Formula : X*X")) << t.screen();
    t.send(F2);
    ASSERT_NO_FATAL_FAILURE(answerRangePrompts(t, "0", "4", "1", 5s));
    t.send(" ");
    t.pump(200ms);
    t.send(F10);
    ASSERT_TRUE(t.waitUntil([&] {
        return t.row(25) == "Pictures in braille: libchafa0 cannot be loaded.  Press any key...";
    })) << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(25) == KEY_ROW; })) << t.screen();
    EXPECT_GT(dottedCells(t, 1, 23), 60) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("F10- Graph results")) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();

    // The Argand diagram: braille at once, the notice not again.
    t.send(F3 + "r1");
    ASSERT_TRUE(t.waitForText("Real = ")) << t.screen();
    t.send("3\r4\r");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    t.send("a");
    ASSERT_TRUE(t.waitUntil([&] { return t.row(1).find("+j") != std::string::npos; })) << t.screen();
    EXPECT_NE(t.row(25).find("-j"), std::string::npos) << t.screen();
    EXPECT_GT(dottedCells(t, 2, 12), 20) << t.screen();
    EXPECT_EQ(t.output().find("\x1bP", picturesFrom), std::string::npos) << "no sixel image";
    EXPECT_EQ(t.output().find("cannot be loaded", picturesFrom), t.output().rfind("cannot be loaded")) << "told once";
    t.send(" ");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

TEST(WithoutThePictureLibrary, TheCommandLinesPngNamesTheMissingLibraryAndMakesNoFile) {
    const test::TemporaryDirectory folder;
    std::ofstream{folder.path() / "libpng16.so.16"};
    const struct {
        std::string command, err;
    } cases[] = {
        {"argand 3+j4 --png d.png",
         "ohmwise argand: cannot make 'd.png': libpng16.so.16 cannot be loaded (package libpng16-16)\n"},
        {"plot 'X*X' --x -5:5:0.5 --png d.png",
         "ohmwise plot: cannot make 'd.png': libpng16.so.16 cannot be loaded (package libpng16-16)\n"},
    };
    for (const auto& c : cases) {
        const std::string script = "cd \"$1\" && LD_LIBRARY_PATH=\"$1\" exec \"$0\" " + c.command;
        const PipeRun run = runWithPipes({"/bin/sh", "-c", script, OHMWISE_BINARY, folder.path().string()});
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1) << c.command << ": " << run.status;
        EXPECT_EQ(run.err, c.err) << c.command;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "d.png")) << c.command;
    }
}

}  // namespace
}  // namespace ohm::e2e
