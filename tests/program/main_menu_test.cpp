// The program from start-up: the main menu, colours and the colour file,
// quitting and the command interpreter.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace ohm::test {
namespace {

using namespace keys;

// Runs the whole program from start-up on scripted keys, then checks the screen, the settings, the
// colour file and the sounds it left behind. A run ends when the program quits or when it asks for
// a key the script no longer has, so the last scripted key decides which screen is examined. A
// message is therefore tested by stopping on it, and the way back from it by a second harness with
// one more key. This hint fills row 25 while the menu waits, so finding it there shows that an
// error report or the quit question has been replaced.
const char* const kHint = "ESC-Exit      Alt F1/F2/F3 - Forgnd/Bkgnd/Save Colors      Alt-(D)OS Shell";

// The menu position whose entry is drawn in swapped colours (0 when none).
int highlighted(const Harness& h) {
    const Settings& s = h.app.settings;
    int found = 0;
    // Entry n stands on row n + 4: entry 6 on row 10 and entry 10 on row 14. Positions 7 to 9
    // would be the blank rows 11 to 13, so they are not looked at.
    for (int position : {1, 2, 3, 4, 5, 6, 10}) {
        const Cell& c = h.console.cell(position + 4, 2);
        // The last match wins. With equal text and background colours every entry would match and
        // the answer would be 10, so this helper tells something only while the two colours
        // differ.
        if (c.fg == s.backgroundColour && c.bg == s.foregroundColour) found = position;
    }
    return found;
}

// Builds the four-byte record: two 16-bit numbers, low byte first, text colour before background.
// colourFile(14, 1) gives 0E 00 01 00, and -1 gives FF FF. The braces make a string of exactly
// four characters, so zero bytes are kept and do not end it.
std::string colourFile(std::int16_t fg, std::int16_t bg) {
    return {static_cast<char>(fg & 0xFF), static_cast<char>(fg >> 8), static_cast<char>(bg & 0xFF),
            static_cast<char>(bg >> 8)};
}

TEST(MainMenu, FirstRunShowsTheMenuInGreyOnBlackAndCreatesAnEmptyColourFile) {
    Harness h;
    // False means the program was still waiting for a key when the script ran out; it did not
    // quit.
    EXPECT_FALSE(h.runProgram());
    EXPECT_ROW(h, 4, "╔═════╡Main Menu╞════╗╔════════════════════╡ Message ╞═════════════════════════╗");
    // Both columns are included, so 2 to 21 is the 20-character inside of the menu box and the
    // expected texts carry their padding.
    EXPECT_EQ(h.text(5, 2, 21), "F1- Scientific Calc ");
    EXPECT_EQ(h.text(6, 2, 21), "F2- Formula Solver  ");
    EXPECT_EQ(h.text(7, 2, 21), "F3- Complex Numbers ");
    EXPECT_EQ(h.text(8, 2, 21), "F4- Binary/Octal/hex");
    EXPECT_EQ(h.text(9, 2, 21), "F5- E12 Calculator  ");
    EXPECT_EQ(h.text(10, 2, 21), "F6- Voltage Divider ");
    EXPECT_EQ(h.text(14, 2, 21), "F10- Program Info   ");
    for (int r = 11; r <= 13; ++r) EXPECT_EQ(h.text(r, 2, 21), std::string(20, ' '));
    EXPECT_ROW(h, 25, kHint);
    EXPECT_EQ(h.app.settings.foregroundColour, 7);
    EXPECT_EQ(h.app.settings.backgroundColour, 0);
    EXPECT_EQ(highlighted(h), 1);
    EXPECT_TRUE(h.fileExists("OHMWISE.CLR"));
    EXPECT_EQ(h.readFile("OHMWISE.CLR"), "");
}

TEST(MainMenu, ColourFileSetsThePairAndTwoZerosMeanTheDefault) {
    struct Case { std::int16_t fg, bg, wantFg, wantBg; };
    // Only the pair 0, 0 is replaced by 7 on 0. A single zero is a real colour, so 0 on 1 stays as
    // it is, and equal colours such as 15 on 15 are accepted too.
    for (const Case c : {Case{0, 0, 7, 0}, Case{0, 1, 0, 1}, Case{14, 0, 14, 0}, Case{0, 5, 0, 5}, Case{15, 15, 15, 15}}) {
        Harness h;
        h.writeFile("OHMWISE.CLR", colourFile(c.fg, c.bg));
        h.runProgram();
        EXPECT_EQ(h.app.settings.foregroundColour, c.wantFg) << c.fg << " on " << c.bg;
        EXPECT_EQ(h.app.settings.backgroundColour, c.wantBg) << c.fg << " on " << c.bg;
        EXPECT_EQ(h.console.cell(20, 20).bg, c.wantBg);
        EXPECT_ROW(h, 25, kHint);
    }
}

TEST(MainMenu, ADamagedColourFileIsReportedAndStartUpGoesOn) {
    struct Case { std::string bytes; std::string message; };
    // One byte is too short for the record and gives error 62, which is shown by its number. The
    // other three are whole records with a colour out of range: 15 is accepted for either colour,
    // while a background of 16, a text colour of 20 and -1 are refused.
    for (const Case& c : {Case{"\x07", "ERROR - # 62.  Press any key..."},
                          Case{colourFile(7, 16), "ERROR - Not Solveable.  Press any key..."},
                          Case{colourFile(20, 3), "ERROR - Not Solveable.  Press any key..."},
                          Case{colourFile(-1, 0), "ERROR - Not Solveable.  Press any key..."}}) {
        Harness shown;
        shown.writeFile("OHMWISE.CLR", c.bytes);
        shown.runProgram();  // stops at the error message's key
        EXPECT_ROW(shown, 25, c.message);

        Harness after;  // after the key start-up goes on, in the default colours
        after.writeFile("OHMWISE.CLR", c.bytes);
        after.press("x");
        after.runProgram();
        EXPECT_ROW(after, 25, kHint);
        EXPECT_EQ(after.app.settings.foregroundColour, 7);
        EXPECT_EQ(after.app.settings.backgroundColour, 0);
        // The one beep belongs to the report; going on in the default colours makes no sound.
        EXPECT_EQ(after.sound.beeps(), 1);
        EXPECT_EQ(after.readFile("OHMWISE.CLR"), c.bytes) << "reading never changes the file";
    }
}

TEST(MainMenu, AHugeColourFileGivesItsPairWithoutBeingReadWhole) {
    // A terabyte of holes after the record: reading it whole could only run
    // out of memory.
    Harness h;
    h.writeFile("OHMWISE.CLR", colourFile(14, 1));
    // Growing the file adds zero bytes after the record, up to 2^40 bytes, without the test having
    // to write them.
    std::filesystem::resize_file(h.path("OHMWISE.CLR"), std::uintmax_t{1} << 40);
    // Alt-F1 takes the text colour from 14 to 15, so the saved record differs from the one that
    // was read and the save can be seen.
    h.press(altF(1), altF(3));
    h.runProgram();
    EXPECT_ROW(h, 25, kHint);
    EXPECT_EQ(h.app.settings.foregroundColour, 15);
    EXPECT_EQ(h.app.settings.backgroundColour, 1);
    // An unchanged length shows that the save neither cut the file short nor built it anew from
    // the record.
    EXPECT_EQ(std::filesystem::file_size(h.path("OHMWISE.CLR")), std::uintmax_t{1} << 40);
    // Fetches only the first four-byte record; readFile would load the whole terabyte.
    EXPECT_EQ(h.disk.readRecord("OHMWISE.CLR", 4, 1), colourFile(15, 1)) << "the save writes the record alone";
}

TEST(MainMenu, HighlightMovesOverTheEntriesAndSkipsTheGap) {
    struct Case { std::vector<Text> keys; int position; };
    // The order is 1 to 6, then 10, then 1 again, so six steps down reach 10 and a seventh wraps
    // round. Space steps down like the Down key. For Alt-F9, code 112 is the letter p, whose
    // capital is 80, the scan code of Down.
    const std::vector<Case> cases = {
        {{}, 1},
        {{DOWN}, 2},
        {{SPACE, SPACE}, 3},
        {{DOWN, DOWN, DOWN, DOWN, DOWN}, 6},
        {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 10},
        {{DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN}, 1},
        {{UP}, 10},
        {{UP, UP}, 6},
        {{altF(9)}, 2},          // upper-cased scan code 112 is Down
        {{DOWN, "q", "7", RIGHT}, 2},  // other keys change nothing
    };
    for (const Case& c : cases) {
        Harness h;
        for (const Text& k : c.keys) h.press(k);
        h.runProgram();
        EXPECT_EQ(highlighted(h), c.position) << c.keys.size() << " keys\n" << h.dump();
    }
}

TEST(MainMenu, TenthEntryOpensTheInformationScreenByF10EnterOrCtrlF7) {
    // Up from the first entry wraps to the tenth, which Enter then opens. Ctrl-F7 has scan code
    // 100, the letter d; its capital is 68, the scan code of F10.
    for (const std::vector<Text>& ks : {std::vector<Text>{F(10)}, {UP, ENTER}, {ctrlF(7)}}) {
        Harness h;
        for (const Text& k : ks) h.press(k);
        h.runProgram();
        EXPECT_EQ(h.text(5, 24, 40), "                 ") << h.dump();
        EXPECT_EQ(h.text(5, 46, 52), "OHMWISE") << h.dump();
        // Row 14 is where the tenth entry stands in the menu, so the empty left box also shows
        // that the entry is blanked while this screen is up.
        EXPECT_ROW(h, 14, "║                    ║║ Hit any key (Real Hard!) to continue...                ║");
    }
}

TEST(MainMenu, EnterOpensTheHighlightedEntryAsItsFunctionKeyDoes) {
    Harness menuAlone;
    menuAlone.runProgram();
    const std::string menuScreen = menuAlone.dump();
    struct Case { int downs; int functionKey; };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 5}, Case{5, 6}, Case{6, 10}}) {
        Harness byKey, byEnter;
        // Both runs move the highlight equally far, so the key that opens the tool is the only
        // difference between their screens.
        for (int i = 0; i < c.downs; ++i) byKey.press(DOWN), byEnter.press(DOWN);
        byKey.press(F(c.functionKey));
        byEnter.press(ENTER);
        byKey.runProgram();
        byEnter.runProgram();
        // Without this check the comparison below would also pass if neither key opened anything.
        EXPECT_NE(byEnter.dump(), menuScreen) << "F" << c.functionKey << " opens a tool";
        EXPECT_EQ(byEnter.dump(), byKey.dump()) << "Enter on the entry of F" << c.functionKey;
    }
}

TEST(MainMenu, AfterAToolTheHighlightStaysAndTheMenuIsWrittenAgain) {
    Harness h;
    h.press(DOWN, DOWN, DOWN, F(4), ENTER);  // the base converter returns at once for now
    h.runProgram();
    EXPECT_EQ(highlighted(h), 4);
    EXPECT_ROW(h, 25, kHint);
}

TEST(MainMenu, InformationScreenReturnsWithTheHighlightWhereItWas) {
    Harness h;
    // F10 opens the tenth entry while the highlight is on the third; opening by function key must
    // not move it.
    h.press(DOWN, DOWN, F(10), "a", ESC, F(2));
    h.runProgram();
    EXPECT_EQ(highlighted(h), 3) << h.dump();
    EXPECT_EQ(h.text(5, 24, 79), std::string(56, ' ')) << "the panel is cleared";
}

TEST(MainMenu, AltF1SixteenTimesBringsTheTextColourBack) {
    Harness h;
    h.press(DOWN, DOWN, altF(1));
    h.runProgram();
    EXPECT_EQ(h.app.settings.foregroundColour, 8);
    EXPECT_EQ(highlighted(h), 1) << "a colour change redraws and starts on the first entry";
    EXPECT_EQ(h.console.cell(20, 5).fg, 8);
    Harness again;
    // The text colour runs through 0 to 15: from 7, eight presses reach 15, the ninth gives 0 and
    // the sixteenth is back at 7.
    for (int i = 0; i < 16; ++i) again.press(altF(1));
    again.runProgram();
    EXPECT_EQ(again.app.settings.foregroundColour, 7);
}

TEST(MainMenu, AltF2CyclesTheBackgroundAndAltF3SavesExactlyFourBytes) {
    Harness h;
    h.press(altF(2), altF(2), altF(1), altF(3));
    h.runProgram();
    EXPECT_EQ(h.app.settings.backgroundColour, 2);
    EXPECT_EQ(h.app.settings.foregroundColour, 8);
    EXPECT_EQ(h.readFile("OHMWISE.CLR"), colourFile(8, 2));
    // The beep comes from the save; the three colour changes are silent.
    EXPECT_EQ(h.sound.beeps(), 1);
    EXPECT_ROW(h, 25, kHint);

    // A longer file keeps everything after the record.
    Harness longer;
    longer.writeFile("OHMWISE.CLR", colourFile(1, 2) + "tail bytes");
    longer.press(altF(1), altF(3));
    longer.runProgram();
    EXPECT_EQ(longer.readFile("OHMWISE.CLR"), colourFile(2, 2) + "tail bytes");

    // Text colour equal to the background: nothing prevents it, and it is saved.
    Harness invisible;
    // Nine steps from 7 pass 15 and end at 0, the same as the background. The saved pair is then
    // two zeros, which the next start-up takes as the default 7 on 0.
    for (int i = 0; i < 9; ++i) invisible.press(altF(1));
    invisible.press(altF(3));
    invisible.runProgram();
    EXPECT_EQ(invisible.readFile("OHMWISE.CLR"), colourFile(0, 0));
}

TEST(MainMenu, SavingOnAWriteProtectedDiskIsReportedAndTheMenuGoesOn) {
    Harness h;
    h.files.writeError = ERR_WRITE_PROTECTED;
    h.press(altF(3));
    h.runProgram();
    EXPECT_ROW(h, 25, "ERROR - Write protected.  Press any key...");
}

TEST(MainMenu, SavingOnAWriteProtectedDiskRestoresTheHint) {
    Harness h;
    h.files.writeError = ERR_WRITE_PROTECTED;
    // The first key only ends the report; Down then shows that the menu is taking keys again.
    h.press(altF(3), "k", DOWN);
    h.runProgram();
    EXPECT_ROW(h, 25, kHint);
    EXPECT_EQ(highlighted(h), 2);
    EXPECT_EQ(h.sound.beeps(), 2) << "the trap's beep and the save's beep";
    EXPECT_EQ(h.readFile("OHMWISE.CLR"), "");
}

TEST(Quit, OnlyEnterQuitsAndTheScreenIsLeftGreyOnBlack) {
    Harness h;
    h.press(altF(2), ESC);
    h.runProgram();
    EXPECT_ROW(h, 25, "Press ENTER to Quit or ESC to continue...");
    Harness declined;
    // Each Esc in the menu asks the question and the key after it answers: Esc, q and Up all
    // decline. Up would have moved the highlight to 1 had the menu also received it.
    declined.press(DOWN, ESC, ESC, ESC, "q", ESC, UP);
    EXPECT_FALSE(declined.runProgram());
    EXPECT_ROW(declined, 25, kHint);
    EXPECT_EQ(highlighted(declined), 2) << "the keys that answer the question do nothing else";

    Harness quits;
    quits.press(altF(2), altF(1), ESC, ENTER);
    EXPECT_TRUE(quits.runProgram());
    EXPECT_EQ(quits.exitStatus, 0);
    // Enter was taken as the answer, so the run ended by quitting and not by running out of keys.
    EXPECT_EQ(quits.keyboard.keysLeft(), 0u);
    for (int r = 1; r <= 25; ++r) EXPECT_ROW(quits, r, "");
    // The colours were 8 on 1 when the program quit, so grey on black here has been set again on
    // the way out.
    EXPECT_EQ(quits.console.cell(10, 10).fg, 7);
    EXPECT_EQ(quits.console.cell(10, 10).bg, 0);
}

TEST(CommandInterpreter, ShowsFreeMemoryThenRedrawsWithTheHighlightKept) {
    Harness h;
    h.system.memory = 654321;
    h.press(DOWN, DOWN, alt('D'));
    h.runProgram();
    EXPECT_EQ(h.system.interpreterRuns, 1);
    // Unlike a colour change, which also redraws the screen, this return keeps the highlight.
    EXPECT_EQ(highlighted(h), 3);
    // The date belongs to the frame at the top of the screen, so its presence shows that more than
    // the menu box was drawn again.
    EXPECT_EQ(h.text(2, 70, 79), "12-24-2026");
    EXPECT_ROW(h, 25, kHint);
}

TEST(CommandInterpreter, WritesTheReturnHintAndTheFreeMemoryLine) {
    Harness h;
    h.system.memory = 654321;
    h.system.failWith = ERR_FILE_NOT_FOUND;  // stops on the error message, before the redraw
    h.press(alt('D'));
    h.runProgram();
    EXPECT_ROW(h, 1, "Enter 'EXIT' to return to OHMWISE");
    EXPECT_ROW(h, 2, "");
    EXPECT_ROW(h, 3, "Free Memory : 654321 bytes");
    EXPECT_ROW(h, 25, "ERROR - File not found.  Press any key...");
}

TEST(CommandInterpreter, AFailureToStartIsReportedAndTheFrameComesBack) {
    Harness h;
    h.system.failWith = ERR_FILE_NOT_FOUND;
    h.press(DOWN, alt('D'), "k");
    h.runProgram();
    // The count covers only interpreters that really started, so a failed start leaves it at 0.
    EXPECT_EQ(h.system.interpreterRuns, 0);
    EXPECT_EQ(highlighted(h), 2);
    EXPECT_ROW(h, 25, kHint);
    // The corner of the menu box is back, although the screen had been given over to the
    // interpreter's lines before the failure.
    EXPECT_EQ(h.text(4, 1, 1), "╔");
}

// tmux inside xterm cannot pass the program's request that Alt send Esc, so
// xterm sends Alt with a letter as the Latin-1 letter 128 above it: "ä" for
// Alt-D, "ã" (which code page 437 lacks) for Alt-C, "ð" for Alt-P. Each key
// loop that has no use for the character reads it as that Alt key; a field
// keeps it as the letter it is.
TEST(MetaCharacters, AreAltKeysInTheKeyLoopsAndLettersInTheFields) {
    Harness h;
    // The letter is 228 in Latin-1, and 228 - 128 = 100 is d. The check runs at this point of the
    // script, before the later keys are read.
    h.press(cp437("ä")).then([&] { EXPECT_EQ(h.system.interpreterRuns, 1); });
    // This letter is 227, which gives 99, c. Having no code in page 437, it must be sent as an
    // untypable character.
    h.press(F(1), keys::untypable(U'\u00E3')).then([&] {
        EXPECT_EQ(h.text(21, 2, 25), "Logic Mode : RPN        ");
    });
    // Esc leaves the calculator so that F2 can open the solver, where 240 - 128 = 112, p, switches
    // the printer on.
    h.press(ESC, F(2), keys::untypable(U'\u00F0')).then([&] { EXPECT_EQ(h.text(15, 55, 67), "╡Printer ON ╞"); });
    // F8: the description keeps "ä" and "é", refuses "ã" as a character code page 437 lacks.
    h.press(F(8)).press(cp437("ä"), keys::untypable(U'\u00E3'), cp437("é"), ENTER).type("META").press(ENTER);
    h.then([&] {
        // The description line holds only the two accepted letters; the empty line after it ends a
        // formula without tokens.
        EXPECT_EQ(h.readFile("META.FRM"), cp437("äé") + "\r\n\r\n");
        // The single tone is for the refused letter.
        EXPECT_EQ(h.sound.tones(), 1);
    });
    h.runProgram();
    // Still one run: the same letter typed into the description did not start the interpreter a
    // second time.
    EXPECT_EQ(h.system.interpreterRuns, 1);
}

}  // namespace
}  // namespace ohm::test
