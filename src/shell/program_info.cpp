/*
 * Shows fixed pages of text in the output panel and waits for a key after each. The texts are
 * tables of panel line and string, written by one helper through showOutputLine. Whichever key is
 * pressed, the next page follows, and the panel is left blank at the end.
 */
#include "shell/program_info.h"

#include <utility>

#include "shell/app.h"
#include "shell/screen.h"

namespace ohm {

namespace {

using PanelLine = std::pair<std::int16_t, const char*>;

// Lines run from 1 to 10 and a text may fill 56 columns; a longer one would run over the panel's
// right wall.
constexpr PanelLine kPage1[] = {
    {1, "                      OHMWISE"},
    {2, "           Electronic Engineer's Calculator"},
    {4, " For the hobbiest, technician, engineer and anyone else"},
    {5, " game enough to use it!"},
    {7, " Written for the bench: every tool answers from the"},
    {8, " keyboard at once, and a slip never costs you your work."},
    {10, " Hit any key (Real Hard!) to continue..."},
};

constexpr PanelLine kPage2[] = {
    {1, " Disclaimer :"},
    {2, " OHMWISE is provided AS-IS with no garantee that it"},
    {3, " work's in any way what so ever, and if it stuff's up"},
    {4, " then it's your fault for using the stupid thing."},
    {5, " So there..."},
    {6, " This is the same as all software disclaimers except"},
    {7, " this one's in english, because I'm a hobbiest not"},
    {8, " a dam' lawyer."},
};

constexpr PanelLine kPage3[] = {
    {1, " Let me know if you have any improvements, suggestions"},
    {2, " or find any bug's. There's bound to be some! - No one"},
    {3, " can escape Murphy's Law..."},
    {6, " Report problems and ideas in the issue tracker of the"},
    {7, " OHMWISE project, where its source code is kept."},
    {8, " Say what you pressed, what you saw and what you"},
    {9, " expected; `ohmwise --version` tells which copy you run."},
    {10, " Thank you for helping to make it better."},
};

template <std::size_t N>
void writePage(App& app, const PanelLine (&page)[N]) {
    // The final 0 blanks just the line being written, so lines a page does not name keep what they
    // showed before.
    for (const auto& [line, text] : page) showOutputLine(app, text, line, 0);
}

}  // namespace

void showProgramInfo(App& app) {
    clearMenuColumn(app);
    showOutputLine(app, "", 1, 1);
    writePage(app, kPage1);
    app.platform.waitKey();
    writePage(app, kPage2);
    app.platform.waitKey();
    showOutputLine(app, "", 1, 1);
    writePage(app, kPage3);
    app.platform.waitKey();
    showOutputLine(app, "", 1, 1);
}

}  // namespace ohm
