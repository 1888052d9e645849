// The main frame and the screen helpers.
#include <gtest/gtest.h>

#include "shell/screen.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace ohm::test {
namespace {

// Takes a string rather than a character because the box-drawing characters are several bytes long
// in UTF-8. A count of zero or less gives the empty string.
std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(MainFrame, DrawsTheBoxesTitleAndDate) {
    Harness h;
    // The numbers are printed in the order given, padded with zeros to two digits, so the date is
    // always ten characters and fills columns 70 to 79.
    h.clock.setDate({3, 7, 2026});
    h.run([](App& app) {
        app.settings.foregroundColour = 14;
        app.settings.backgroundColour = 1;
        drawMainFrame(app);
    });
    // The widths add up to 1+10+1+56+1+10+1 = 80 columns, which puts the dividers in columns 12
    // and 69. The checks of rows 2 and 3 rely on those columns.
    EXPECT_ROW(h, 1, "┌" + times("─", 10) + "┬" + times("─", 56) + "┬" + times("─", 10) + "┐");
    EXPECT_EQ(h.text(2, 1, 1), "│");
    EXPECT_EQ(h.text(2, 2, 12), "          │") << "clock cell blank until the first tick";
    EXPECT_EQ(h.text(2, 69, 80), "│03-07-2026│");
    EXPECT_NE(h.text(2, 14, 68).find("OHMWISE"), std::string::npos);
    EXPECT_NE(h.text(2, 14, 68).find("Version 1.4"), std::string::npos);
    // Joins single cells from columns 1, 12, 69 and 80, so one comparison covers every corner and
    // junction of the title box's bottom edge.
    EXPECT_EQ(h.text(3, 1, 1) + h.text(3, 12, 12) + h.text(3, 69, 69) + h.text(3, 80, 80), "└┴┴┘");
    // The gap of nine blanks between ╡ and ╞ is part of the menu box's top edge: 1+5+1+9+1+4+1 =
    // 22 columns. The output panel's box starts right beside it in column 23.
    EXPECT_EQ(h.text(4, 1, 22), "╔═════╡         ╞════╗");
    EXPECT_EQ(h.text(4, 23, 24) + h.text(4, 79, 80), "╔══╗");
    for (int r = 5; r <= 14; ++r)
        EXPECT_EQ(h.text(r, 1, 1) + h.text(r, 22, 23) + h.text(r, 80, 80), "║║║║") << h.dump();
    EXPECT_EQ(h.text(15, 1, 2) + h.text(15, 21, 24) + h.text(15, 79, 80), "╚══╝╚══╝");
    for (int r = 16; r <= 25; ++r) EXPECT_ROW(h, r, "");
    // The cell is blank, so this shows that the colours of the settings reach the empty part of
    // the screen and not only the drawn characters.
    EXPECT_EQ(h.console.cell(20, 40).fg, 14);
    EXPECT_EQ(h.console.cell(20, 40).bg, 1);
}

TEST(MainFrame, TitleFitsBetweenTheDividers) {
    const Text title = titleText();
    // The dividers leave 56 cells, columns 13 to 68. A title of 55 still leaves one of them blank.
    EXPECT_LE(title.size(), 55u);
    EXPECT_NE(title.find("OHMWISE"), Text::npos);
    EXPECT_NE(title.find("Version 1.4"), Text::npos);
}

TEST(ShowMessage, BlanksTheLineAndLeavesTheCursorAfterTheText) {
    Harness h;
    h.run([](App& app) {
        // Longer than the second message on purpose: without the blanking, its tail would still
        // show after "short".
        showMessage(app, "a long message that fills much of the line .........................");
        showMessage(app, "short");
    });
    EXPECT_ROW(h, 25, "short");
    EXPECT_EQ(h.console.cursorRow(), 25);
    EXPECT_EQ(h.console.cursorColumn(), 6);
    h.run([](App& app) { showMessage(app, ""); });
    EXPECT_ROW(h, 25, "");
    EXPECT_EQ(h.console.cursorColumn(), 1);
}

TEST(OutputPanel, WritesOneLineOrClearsTheWholePanelFirst) {
    Harness h;
    h.run([](App& app) {
        drawMainFrame(app);
        for (std::int16_t line = 1; line <= 10; ++line) showOutputLine(app, "line " + std::to_string(line), line, 0);
        showOutputLine(app, "again", 3, 0);
    });
    EXPECT_EQ(h.text(6, 23, 30), "║line 2 ");
    EXPECT_EQ(h.text(7, 24, 30), "again  ");
    EXPECT_EQ(h.text(14, 24, 30), "line 10");
    EXPECT_EQ(h.console.cursorRow(), 7);
    EXPECT_EQ(h.console.cursorColumn(), 29);
    // The screen keeps what the first run drew. The last argument, 1 instead of 0, is what empties
    // the panel here, its first and last rows included.
    h.run([](App& app) { showOutputLine(app, "fresh", 2, 1); });
    EXPECT_EQ(h.text(5, 24, 79), std::string(56, ' '));
    EXPECT_EQ(h.text(6, 23, 29), "║fresh ");
    EXPECT_EQ(h.text(14, 24, 79), std::string(56, ' '));
    EXPECT_EQ(h.text(14, 80, 80), "║") << "the frame stays";
}

// Each case's keys end with Enter or Esc, which close the field. The story is both the failure
// message and the source of the test's name.
struct FieldCase {
    const char* story;
    std::vector<Text> keys;
    int maximum;
    std::string returned;
    std::string shown;  // columns 10-15 of row 25 afterwards
    int tones;
};

class ReadField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ReadField, ReturnsWhatWasTyped) {
    const FieldCase& c = GetParam();
    Harness h;
    for (const Text& k : c.keys) h.press(k);
    // A value no case expects, so that the empty text after Esc is known to come from readField.
    Text result = "(none)";
    h.run([&](App& app) {
        app.platform.console.locate(25, 10);
        result = readField(app, static_cast<std::int16_t>(c.maximum));
    });
    EXPECT_EQ(toUtf8(result), c.returned) << c.story;
    EXPECT_EQ(h.text(25, 10, 15), c.shown) << c.story;
    EXPECT_EQ(h.sound.tones(), c.tones) << c.story;
    for (const SoundEvent& e : h.sound.events) {
        EXPECT_EQ(e.hertz, 1000) << c.story;
        EXPECT_EQ(e.ticks, 0.5) << c.story;
    }
}

// The two Esc cases differ in room. With a maximum of 5, Esc is taken and its code page 437
// character ← replaces the block. With a maximum of 2 the field is already full, so the tone
// sounds and the block stays, yet the field still ends and returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadField,
    ::testing::Values(
        FieldCase{"a full field sounds the tone and drops the key", {"1", "2", "3", keys::ENTER}, 2, "12", "12    ", 1},
        FieldCase{"backspace on an empty field keeps it empty", {keys::BACKSPACE, keys::BACKSPACE, "7", keys::ENTER}, 3, "7", "7     ", 0},
        FieldCase{"backspace removes the last key", {"4", "5", keys::BACKSPACE, "6", keys::ENTER}, 5, "46", "46    ", 0},
        FieldCase{"Esc returns nothing and leaves the field shown", {"4", "7", keys::ESC}, 5, "", "47←   ", 0},
        FieldCase{"Esc in a full field still returns nothing", {"4", "7", keys::ESC}, 2, "", "47█   ", 1},
        FieldCase{"an extended key counts as one position", {keys::F(1), "5", keys::ENTER}, 5, " ;", " 5    ", 0},
        FieldCase{"accented letters are one position each", {cp437("é"), cp437("Ü"), keys::ENTER}, 2, "éÜ", "éÜ    ", 0},
        FieldCase{"a character code page 437 lacks sounds the tone and is dropped",
                  {"a", keys::UNTYPABLE, "b", keys::ENTER}, 5, "ab", "ab    ", 1},
        FieldCase{"the mouse's clicks and wheel are no keys, not even in a full field",
                  {"4", keys::click(25, 10), keys::wheelUp(), "2", keys::wheelDown(), keys::ENTER}, 2, "42", "42    ", 0}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return caseName(param.param.story); });

TEST(ReadField, ShowsTheBlockWhereTheNextKeyGoes) {
    Harness h;
    // No Enter follows, so the script runs out while the field is still waiting, and the screen is
    // left as it looks between two keys.
    h.press("8");
    h.run([](App& app) {
        app.platform.console.locate(25, 30);
        readField(app, 4);
    });
    EXPECT_EQ(h.text(25, 30, 32), "8█ ");
    EXPECT_EQ(h.console.cursorColumn(), 31);
}

TEST(ReadValueField, ReadsValuesAsPrintedOnPartsAndRefusesEveryOtherText) {
    struct Case {
        std::string typed;  // then Enter
        double value;
        int refusals;  // each sounds the field's tone; the field is read again
    };
    // A letter can stand where the decimal point would and scale the number: 4k7 is 4.7 times
    // 1000, and R47 is 0.47. Case matters, since 1M is a million and 1m a thousandth.
    const Case table[] = {
        {"4k7", 4700, 0},     {"2R2", 2.2, 0},      {"4u7", 4.7e-6, 0}, {"1M5", 1.5e6, 0},  {"100n", 1e-7, 0},
        {"10k", 1e4, 0},      {"1M", 1e6, 0},       {"1m", 1e-3, 0},    {"R47", .47, 0},    {"4.7E3", 4700, 0},
        {" 47 ", 47, 0},      {"-2k2", -2200, 0},   {".5", .5, 0},
    };
    for (const Case& c : table) {
        Harness h;
        h.type(c.typed).press(keys::ENTER);
        FieldValue field;
        h.run([&](App& app) {
            app.platform.console.locate(25, 10);
            field = readValueField(app, 12);
        });
        EXPECT_DOUBLE_EQ(field.value(), c.value) << c.typed;
        EXPECT_EQ(h.sound.tones(), 0) << c.typed;
    }
    // Refused, each with the tone, the field cleared and read again where it stood.
    for (const std::string bad : {"4,7", "12abc", "4k7k", "k", "1..2", "&H10", "4 7"}) {
        Harness h;
        // This step sits in the script between the refused text and "33", so it sees the field
        // just after it was cleared. The 13 columns are the block and twelve blanks, the field's
        // maximum being 12.
        h.type(bad).press(keys::ENTER).then([&] {
            EXPECT_EQ(h.text(25, 10, 22), "█            ") << bad;
            EXPECT_EQ(h.sound.tones(), 1) << bad;
        });
        h.type("33").press(keys::ENTER);
        FieldValue field;
        h.run([&](App& app) {
            app.platform.console.locate(25, 10);
            field = readValueField(app, 12);
        });
        // Exactly "33" shows that nothing of the refused text is carried into the second reading.
        EXPECT_EQ(field.typed, "33") << bad;
        EXPECT_EQ(field.value(), 33) << bad;
    }
    // Esc and an empty field give the empty text; a value beyond the range is error 6.
    for (const Text& last : {keys::ESC, keys::ENTER}) {
        Harness h;
        // The two backspaces remove both typed characters, so Enter meets an emptied field and not
        // the valid value 4k.
        h.type("4k").press(keys::BACKSPACE, keys::BACKSPACE, last);
        // Starts with a text, so an empty one afterwards must have been set by the call.
        FieldValue field{"(none)", {}};
        h.run([&](App& app) { field = readValueField(app, 12); });
        EXPECT_EQ(field.typed, "");
        EXPECT_EQ(field.value(), 0);
    }
    Harness h;
    h.type("1E400").press(keys::ENTER);
    FieldValue field;
    h.run([&](App& app) { field = readValueField(app, 12); });
    // 1E400 is beyond the largest double, about 1.8E308. The reading is outside this check, so the
    // field has to accept the text and the fault has to come from value().
    EXPECT_THROW(field.value(), Fault);
}

}  // namespace
}  // namespace ohm::test
