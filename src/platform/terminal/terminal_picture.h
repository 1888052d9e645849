#pragma once
// Shows the graphics canvas on a text terminal: as an image made by libchafa
// where the terminal takes one (kitty graphics, sixel or iTerm2 images) and
// as Unicode braille symbols elsewhere, one dot for each part of a cell with
// a lit pixel, the text written on the canvas then shown as the characters
// themselves. What a terminal can take is found by asking it, never guessed
// from its name.
//
// libchafa is loaded when it is first needed, not at start-up; an image
// fails with LibraryMissing (error 68, a device error) when it cannot be
// loaded.
//
// These functions write into strings and never touch a terminal.
#include <string>
#include <string_view>

#include "platform/canvas.h"

namespace ohm {

enum class PictureProtocol { Symbols, Sixel, Kitty, Iterm2 };

struct PictureTerminal {
    PictureProtocol protocol = PictureProtocol::Symbols;
    int cellWidth = 0, cellHeight = 0;  // pixels of one terminal cell; 0 when it does not say
};

// Whether the terminal's environment (TERM and the variables terminals set
// beside it) names a terminal that takes this kind of image, kitty's or
// iTerm2's; false for the others, and when libchafa, which knows the
// terminals' names, cannot be loaded.
bool environmentOffers(PictureProtocol protocol);

// The questions that find out what the terminal takes: the kitty graphics
// and iTerm2 queries only where the environment names such a terminal (a
// terminal that knows nothing of them might show them), then the primary
// device attributes, which every terminal answers and which ends the replies.
std::string pictureQueries(bool askKitty, bool askIterm2);

struct PictureReplies {
    bool complete = false;  // the device attributes reply has arrived
    bool sixel = false;     // ... and has the parameter 4
    bool kitty = false;     // the kitty graphics query was answered OK
    bool iterm2 = false;    // the iTerm2 cell size query was answered
    std::string other;      // bytes that were no reply (keys typed meanwhile)
};

// Reads the replies out of what the terminal sent.
PictureReplies parsePictureReplies(std::string_view input);

// The best way the replies allow: kitty, then sixel, then iTerm2, else symbols.
PictureProtocol chooseProtocol(const PictureReplies& replies);

// Appends what shows the canvas with its text grid in the middle of a
// terminal of `rows` × `columns` (the whole picture each time); nothing when
// the terminal is smaller than fewestRows() of the grid (the terminal's size
// notice is up then). In one row fewer than the grid has, two neighbouring
// text rows share one row (see sharedSymbolRow; for an image they are above
// its last row, which is text), every other row shown as it is.
void paintPicture(const Canvas& canvas, const PictureTerminal& terminal, int rows, int columns, std::string& out);

// Appends what brings a terminal that shows `shown` (as paintPicture or this
// left it, with the same terminal and size) to show `canvas`: nothing when
// they look alike; otherwise only the cells that changed, as symbols and text,
// or for an image the changed part as smaller images at their cells. The
// whole picture when the mode changed or most of the image did.
void paintPictureChanges(const Canvas& shown, const Canvas& canvas, const PictureTerminal& terminal, int rows,
                         int columns, std::string& out);

// Loads what makes this kind of picture (libchafa for the images) unless it
// is loaded already; LibraryMissing when it cannot be, so that a picture is
// given up before it is begun. paintPicture loads it too.
void loadPictureLibrary(PictureProtocol protocol);

// Appends what takes the picture off the terminal again.
void removePicture(const PictureTerminal& terminal, std::string& out);
// What goes out before the terminal's screen is given back so that no picture
// stays: kitty's images are deleted by their own sequence, whichever screen
// they were drawn on.
std::string pictureRemovalOnLeaving(PictureProtocol protocol);

// The braille dots of a text cell (row and column from 1): one dot for each
// of the cell's 2 × 4 parts, lit when any canvas pixel in that part is, as the
// bits of U+2800 number them (dots 1-3 and 7 down the left, 4-6 and 8 down
// the right).
unsigned brailleDots(const Canvas& canvas, int row, int column);

// Which two text rows share one row of the terminal when the canvas is shown in
// one row fewer than its grid has: `row` and the row below it, the lowest two
// whose texts stand in different columns (the results graph's last value row
// and its column indicator), else the last two, where the lower row's text
// wins. Their dots are those of both rows, each dot standing for two.
int sharedSymbolRow(const Canvas& canvas);

// The canvas as 8-bit RGBA pixels, colour 0 black and the others in the PC
// palette (white in the two-colour modes).
std::string canvasRgba(const Canvas& canvas);

}  // namespace ohm
