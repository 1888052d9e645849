// A terminal that takes sixel images while libchafa cannot be loaded (a file
// of its name that is no library, found first on LD_LIBRARY_PATH): the Argand
// diagram is given up with a device error on the message line before anything
// of it is drawn, and the complex calculator goes on as before.
#include <gtest/gtest.h>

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
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.send("\x1b[?62;4c");  // the device attributes: sixel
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

}  // namespace
}  // namespace ohm::e2e
