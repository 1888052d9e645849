// The program information screen: three pages, three keys.
#include <gtest/gtest.h>

#include "shell/program_info.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

// The output panel, lines 1-10, trailing blanks removed.
std::vector<std::string> panel(const Harness& h) {
    // Index i is screen row 5 + i, so p[0] is row 5 and p[9] is row 14.
    std::vector<std::string> lines;
    for (int r = 5; r <= 14; ++r) {
        std::string t = h.text(r, 24, 79);
        // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
        // string is erased and the line becomes empty.
        t.erase(t.find_last_not_of(' ') + 1);
        lines.push_back(t);
    }
    return lines;
}

// Each harness starts afresh with one more key than the one before. When the keys run out the run
// ends at the next key wait, which leaves the wanted page on the screen: no key for page 1, one
// for page 2, two for page 3.
TEST(ProgramInfo, PagesTurnOnAnyKey) {
    Harness page1;
    page1.run([](App& app) { showProgramInfo(app); });
    std::vector<std::string> p = panel(page1);
    EXPECT_EQ(p[0], "                      OHMWISE");
    EXPECT_EQ(p[1], "           Electronic Engineer's Calculator");
    EXPECT_EQ(p[2], "");
    EXPECT_EQ(p[3], " For the hobbiest, technician, engineer and anyone else");
    EXPECT_EQ(p[4], " game enough to use it!");
    EXPECT_FALSE(p[6].empty());
    EXPECT_EQ(p[8], "");
    EXPECT_EQ(p[9], " Hit any key (Real Hard!) to continue...");

    Harness page2;
    page2.press(keys::ESC);
    page2.run([](App& app) { showProgramInfo(app); });
    p = panel(page2);
    EXPECT_EQ(p[0], " Disclaimer :");
    EXPECT_EQ(p[1], " OHMWISE is provided AS-IS with no garantee that it");
    EXPECT_EQ(p[2], " work's in any way what so ever, and if it stuff's up");
    EXPECT_EQ(p[3], " then it's your fault for using the stupid thing.");
    EXPECT_EQ(p[4], " So there...");
    EXPECT_EQ(p[5], " This is the same as all software disclaimers except");
    EXPECT_EQ(p[6], " this one's in english, because I'm a hobbiest not");
    EXPECT_EQ(p[7], " a dam' lawyer.");
    EXPECT_EQ(p[8], "");
    EXPECT_EQ(p[9], " Hit any key (Real Hard!) to continue...") << "page 1's prompt stays";

    Harness page3;
    page3.press(keys::F(1), "x");
    page3.run([](App& app) { showProgramInfo(app); });
    p = panel(page3);
    EXPECT_EQ(p[0], " Let me know if you have any improvements, suggestions");
    EXPECT_EQ(p[1], " or find any bug's. There's bound to be some! - No one");
    EXPECT_EQ(p[2], " can escape Murphy's Law...");
    EXPECT_EQ(p[3], "");
    EXPECT_EQ(p[4], "");
    // These five lines are checked only for their shape: not empty and starting with a blank.
    for (std::size_t line = 5; line <= 9; ++line) {
        ASSERT_FALSE(p[line].empty()) << line + 1;
        EXPECT_EQ(p[line][0], ' ') << line + 1;
    }

    Harness done;
    // Three keys are exactly enough: run gives true because the screen returns by itself, no key
    // is left over, and the panel is blank afterwards.
    done.press("a", "b", "c");
    EXPECT_TRUE(done.run([](App& app) { showProgramInfo(app); }));
    EXPECT_EQ(done.keyboard.keysLeft(), 0u);
    for (const std::string& line : panel(done)) EXPECT_EQ(line, "");
}

TEST(ProgramInfo, EveryLineFitsThePanel) {
    // No frame is drawn here, so column 80 stays blank unless a line of more than 56 characters
    // runs into it.
    Harness h;
    h.press("a", "b");
    h.run([](App& app) { showProgramInfo(app); });
    // Writing past column 79 would overwrite the frame at column 80.
    for (int r = 5; r <= 14; ++r) EXPECT_EQ(h.text(r, 80, 80), " ");
}

}  // namespace
}  // namespace ohm::test

