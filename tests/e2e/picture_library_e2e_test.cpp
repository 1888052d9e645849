// The picture libraries cannot be loaded (a file of their name that is no
// library, found first on LD_LIBRARY_PATH). In a terminal that takes sixel
// images without libchafa, the Argand diagram is given up with a device error
// on the message line before anything of it is drawn, and the complex
// calculator goes on as before. Without libpng, the command line's pictures
// are a device error and no file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ohmwise_session.h"
#include "support/scratch.h"

namespace ohm::e2e {
namespace {

const std::string F3 = "\x1bOR", ESC = "\x1b";

TEST(WithoutThePictureLibrary, TheSixelDiagramIsADeviceErrorAndTheCalculatorGoesOn) {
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
    t.send(F3 + "r1");
    ASSERT_TRUE(t.waitForText("Real = ")) << t.screen();
    t.send("3\r4\r");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    const std::size_t diagramFrom = t.output().size();
    t.send("a");
    ASSERT_TRUE(t.waitForText("Device error")) << t.screen();
    EXPECT_EQ(t.output().find("\x1bP", diagramFrom), std::string::npos);
    t.send(" ");
    ASSERT_TRUE(t.waitUntil([&] { return !t.shows("Device error"); })) << t.screen();
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

TEST(WithoutThePictureLibrary, TheCommandLinesPngIsADeviceErrorAndNoFile) {
    const test::TemporaryDirectory folder;
    std::ofstream{folder.path() / "libpng16.so.16"};
    const struct {
        std::string command, err;
    } cases[] = {
        {"argand 3+j4 --png d.png", "ohmwise argand: cannot make 'd.png': Device error\n"},
        {"plot 'X*X' --x -5:5:0.5 --png d.png", "ohmwise plot: cannot make 'd.png': Device error\n"},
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
