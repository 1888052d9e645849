#pragma once
// The graphics screen: the pixels of one graphics mode held in memory, with
// the text written on it, a clipping viewport, a world window and a last
// point, as the drawing operations of the results graph and the Argand
// diagram need them. The display shows it; tests read its pixels back.
//
// Pixel coordinates count from 0, x to the right and y downwards; text rows
// and columns count from 1 on the mode's text grid of 80 columns.
#include <cstdint>
#include <vector>

#include "platform/text.h"

namespace ohm {

struct GraphicsMode {
    int number;                 // how a mode is asked for: 12, 9, 3, 2
    int width, height;          // pixels
    int colours;                // 16 or 2
    int textRows;               // the text grid is 80 columns by textRows
    int cellWidth, cellHeight;  // pixels of one text cell
};

// The graphics modes, best first: 12 (640×480, 16 colours, 80×30 cells of
// 8×16), 9 (640×350, 16 colours, 8×14), 3 (720×348, two colours, 9×14) and
// 2 (640×200, two colours, 8×8).
extern const GraphicsMode GRAPHICS_MODES[4];
// The mode numbered `number`; null when there is none.
const GraphicsMode* findGraphicsMode(int number);

class Canvas {
public:
    static constexpr int COLUMNS = 80;
    // The line pattern of a solid line.
    static constexpr std::uint16_t SOLID = 0xFFFF;

    // Takes the mode's geometry with every pixel 0 and no text, no viewport,
    // no world window, the text cursor at (1, 1) and the last point at the
    // middle of the screen.
    void setMode(const GraphicsMode& mode);
    // The text screen: no pixels. Every drawing operation then raises error 5.
    void setTextMode();
    bool active() const { return mode_ != nullptr; }
    // The mode in force; only while active().
    const GraphicsMode& mode() const { return *mode_; }
    int width() const { return mode_ ? mode_->width : 0; }
    int height() const { return mode_ ? mode_->height : 0; }
    int textRows() const { return mode_ ? mode_->textRows : 0; }
    // The mode's default foreground colour: 15 with 16 colours, 1 with two.
    int foreground() const { return mode_ ? mode_->colours - 1 : 0; }

    // Clears every pixel and all text; the viewport stays.
    void clearScreen();
    // Clears the pixels of the viewport (the whole screen when none is set);
    // text in a cell that loses any pixel is gone.
    void clearViewport();
    // The viewport: a rectangle of pixels, corners inclusive and in any
    // order, to which drawing is clipped and which clearViewport() clears.
    // A corner off the screen raises error 5.
    void setViewport(int x1, int y1, int x2, int y2);
    void liftViewport();
    // The world window: x1..x2 across the viewport from left to right and
    // y1..y2 up the viewport from bottom to top, the smaller value of each
    // pair at the left and at the bottom. An equal pair raises error 5.
    // Without a window, points are screen pixels.
    void setWindow(float x1, float y1, float x2, float y2);
    void liftWindow();

    // Sets the pixel at a point in the foreground colour; the point becomes
    // the last point.
    void setPoint(float x, float y);
    // A line from the last point to (x, y), which becomes the last point.
    // Bit 15 of the pattern goes to the first pixel, then bit 14 and so on,
    // the pattern repeating every 16 pixels; a set bit draws the pixel in the
    // foreground colour, a clear bit leaves it as it is.
    void lineTo(float x, float y, std::uint16_t pattern = SOLID);
    void line(float x1, float y1, float x2, float y2, std::uint16_t pattern = SOLID);

    // Text on the mode's grid, in the foreground colour on colour 0, from the
    // cursor on; past column 80 it goes on at column 1 of the next row, and
    // nothing is written below the last row. A position off the grid raises
    // error 5.
    void locate(int row, int column);
    void write(const Text& text);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

    // Read-back. The colour of a pixel (0 off the screen); the character
    // written in a cell (0 where no text stands); a row's characters with a
    // blank for every cell without text.
    int pixel(int x, int y) const;
    // The colours of pixel row y (0 <= y < height()), width() of them.
    const std::uint8_t* pixelRow(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width());
    }
    std::uint8_t charAt(int row, int column) const;
    Text textRow(int row) const;
    // How many pixels of the screen are not 0.
    long litPixels() const;
    // The last point, as it was given.
    float lastX() const { return lastX_; }
    float lastY() const { return lastY_; }

    // Grows with every change.
    std::uint64_t version() const { return version_; }

private:
    struct PixelPoint {
        double x, y;
    };
    void requireActive() const;
    PixelPoint toPixels(float x, float y) const;
    void plot(int x, int y, int colour);
    void drawSegment(PixelPoint from, PixelPoint to, std::uint16_t pattern);
    void clearRectangle(int x1, int y1, int x2, int y2);
    void drawGlyph(int row, int column, std::uint8_t code);

    const GraphicsMode* mode_ = nullptr;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> text_;  // one byte a text cell; 0 where none
    bool viewportSet_ = false;
    int vx1_ = 0, vy1_ = 0, vx2_ = 0, vy2_ = 0;
    bool windowSet_ = false;
    double wx1_ = 0, wy1_ = 0, wx2_ = 0, wy2_ = 0;
    float lastX_ = 0, lastY_ = 0;
    int row_ = 1, column_ = 1;
    std::uint64_t version_ = 0;
};

}  // namespace ohm
