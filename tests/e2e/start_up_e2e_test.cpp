// The start in a terminal that is slow to say what it is: the main menu comes
// at once, the device attributes question right after it, and the answer,
// whenever it comes and in however many pieces, decides the pictures and is
// never typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ohmwise_session.h"

namespace ohm::e2e {
namespace {

const std::string F3 = "\x1bOR", ESC = "\x1b", DEVICE_ATTRIBUTES = "\x1b[c";

TEST(StartUpInATerminal, TheMenuComesFirstAndALateSplitAnswerStillCountsAndIsNoKeys) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    // Nothing answers the question: the whole menu comes all the same, and
    // the question follows it.
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find(DEVICE_ATTRIBUTES) != std::string::npos; }));
    EXPECT_GT(t.output().find(DEVICE_ATTRIBUTES), t.output().find("Alt-(D)OS Shell"));
    // A key typed before the answer is read.
    t.send(F3);
    ASSERT_TRUE(t.waitForText("ESC - Exit")) << t.screen();
    t.pump(300ms);  // longer than the answer is awaited
    const std::vector<std::string> before = rowsWithoutClock(t);

    // The answer (sixel), late and in two pieces far apart: nothing typed.
    t.send("\x1b[?62;");
    t.pump(100ms);
    t.send("4c");
    t.pump(300ms);
    EXPECT_EQ(rowsWithoutClock(t), before);

    // The program did not settle for symbols: the Argand diagram is a sixel image.
    t.send("r1");
    ASSERT_TRUE(t.waitForText("Real = ")) << t.screen();
    t.send("3\r");
    ASSERT_TRUE(t.waitForText("Imaginary = ")) << t.screen();
    t.send("4\r");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    const std::size_t diagramFrom = t.output().size();
    t.send("a");
    ASSERT_TRUE(t.waitUntil([&] { return t.output().find("\x1bP", diagramFrom) != std::string::npos; }))
        << t.screen();
    t.send(" ");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
    t.send(ESC);
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t));
}

// A picture asked for before any answer waits for the rest of the answer's
// time, and the keys typed meanwhile still count; with no answer it is symbols.
TEST(StartUpInATerminal, APictureBeforeTheAnswerWaitsForItsTimeThenShowsSymbols) {
    const OhmwiseScratch scratch;
    PtyTerminal t(scratch.options());
    ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << t.screen();
    t.send(F3 + "r13\r4\ra");  // all at once, as the answer is still awaited
    ASSERT_TRUE(t.waitUntil([&] { return t.row(1).find("+j") != std::string::npos; })) << t.screen();
    EXPECT_EQ(t.output().find("\x1bP"), std::string::npos);
    t.send(" ");
    ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << t.screen();
}

// A report typed or pasted before the program asks looks like an answer but
// is none: only what comes after the question answers it. The Argand diagram
// (the first picture) is then drawn as the real answer says: a sixel image
// after a sixel terminal's answer, symbols after none.
TEST(StartUpInATerminal, AReportThatCameBeforeTheQuestionIsNoAnswer) {
    struct Case {
        const char* name;
        std::string typedBefore, answer;
        bool sixel;
    } cases[] = {
        {"a sixel report, then no answer", "\x1b[?62;4;22c", "", false},
        {"a plain report, then a sixel answer", "\x1b[?1;2c", "\x1b[?62;4;22c", true},
    };
    for (const Case& c : cases) {
        const OhmwiseScratch scratch;
        PtyTerminal t(scratch.options());
        t.send(c.typedBefore);  // waits in the terminal's input before the program has asked
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << c.name << "\n" << t.screen();
        ASSERT_TRUE(t.waitUntil([&] { return t.output().find(DEVICE_ATTRIBUTES) != std::string::npos; })) << c.name;
        t.send(c.answer);
        t.pump(300ms);  // longer than the answer is awaited
        EXPECT_TRUE(t.row(25).find("ESC-Exit") != std::string::npos) << c.name << ": the reports were typed\n" << t.screen();
        t.send(F3 + "r13\r4\r");
        ASSERT_TRUE(t.waitForText("│ Polar 5 ▐_ 53.1301")) << c.name << "\n" << t.screen();
        const std::size_t diagramFrom = t.output().size();
        t.send("a");
        ASSERT_TRUE(t.waitUntil([&] { return t.output().size() > diagramFrom + 500; })) << c.name << "\n" << t.screen();
        t.pump(200ms);
        EXPECT_EQ(t.output().find("\x1bP", diagramFrom) != std::string::npos, c.sixel) << c.name;
        t.send(" " + ESC);
        ASSERT_TRUE(t.waitForText("Alt-(D)OS Shell")) << c.name << "\n" << t.screen();
        ASSERT_NO_FATAL_FAILURE(quitFromMainMenu(t)) << c.name;
    }
}

}  // namespace
}  // namespace ohm::e2e
