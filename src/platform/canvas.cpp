/*
 * Holds one graphics mode's screen in two buffers, a byte a pixel and a byte a text cell, sized
 * when a mode is set and emptied for the text screen. Points go through toPixels, which applies
 * the world window if there is one, then through drawSegment, which clips and steps, to plot,
 * which stores the pixel. Text takes its own path: write hands each character to drawGlyph, which
 * paints the cell directly, whatever the viewport. A mode must be set before drawing, and setting
 * one drops the viewport and the window.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/bitmap_font.h"
#include "platform/fault.h"

namespace ohm {

const GraphicsMode GRAPHICS_MODES[4] = {
    {12, 640, 480, 16, 30, 8, 16},
    {9, 640, 350, 16, 25, 8, 14},
    {3, 720, 348, 2, 25, 9, 14},
    {2, 640, 200, 2, 25, 8, 8},
};

const GraphicsMode* findGraphicsMode(int number) {
    for (const GraphicsMode& m : GRAPHICS_MODES)
        if (m.number == number) return &m;
    return nullptr;
}

namespace {

[[noreturn]] void illegal() { throw Fault{ERR_NOT_SOLVEABLE}; }

// Halves go up for negative values too: -0.5 gives 0, where std::round would give -1. A line cut
// at the left edge, -0.5, therefore starts on pixel 0.
double roundPixel(double v) { return std::floor(v + 0.5); }

}  // namespace

void Canvas::setMode(const GraphicsMode& mode) {
    // Only the address is kept, so the mode object must live as long as it is in force; the
    // entries of GRAPHICS_MODES do.
    mode_ = &mode;
    pixels_.assign(static_cast<std::size_t>(mode.width) * static_cast<std::size_t>(mode.height), 0);
    text_.assign(static_cast<std::size_t>(COLUMNS) * static_cast<std::size_t>(mode.textRows), 0);
    viewportSet_ = false;
    windowSet_ = false;
    lastX_ = static_cast<float>(mode.width / 2);
    lastY_ = static_cast<float>(mode.height / 2);
    row_ = column_ = 1;
    ++version_;
}

void Canvas::setTextMode() {
    mode_ = nullptr;
    pixels_.clear();
    text_.clear();
    viewportSet_ = windowSet_ = false;
    row_ = column_ = 1;
    ++version_;
}

void Canvas::requireActive() const {
    if (!mode_) illegal();
}

void Canvas::clearScreen() {
    requireActive();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    std::fill(text_.begin(), text_.end(), std::uint8_t{0});
    row_ = column_ = 1;
    ++version_;
}

void Canvas::clearViewport() {
    requireActive();
    // With a viewport the text cursor stays where it is; without one clearScreen also sends it to
    // (1, 1).
    if (viewportSet_) clearRectangle(vx1_, vy1_, vx2_, vy2_);
    else clearScreen();
}

// Expects ordered corners on the screen, as setViewport stores them; the fill itself checks
// nothing.
void Canvas::clearRectangle(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * mode_->width + x1, x2 - x1 + 1, std::uint8_t{0});
    // Dividing pixel by cell size finds each cell touched, even in part: with cells 8 wide, x from
    // 4 to 12 empties the text columns 0 and 1.
    const int firstRow = y1 / mode_->cellHeight, lastRow = std::min(y2 / mode_->cellHeight, mode_->textRows - 1);
    const int firstColumn = x1 / mode_->cellWidth, lastColumn = std::min(x2 / mode_->cellWidth, COLUMNS - 1);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) text_[static_cast<std::size_t>(r * COLUMNS + c)] = 0;
    ++version_;
}

void Canvas::setViewport(int x1, int y1, int x2, int y2) {
    requireActive();
    const auto onScreen = [&](int x, int y) { return x >= 0 && y >= 0 && x < mode_->width && y < mode_->height; };
    if (!onScreen(x1, y1) || !onScreen(x2, y2)) illegal();
    // Sorted here because plot, clearRectangle and the clipping all take the first corner as the
    // upper left one.
    vx1_ = std::min(x1, x2);
    vx2_ = std::max(x1, x2);
    vy1_ = std::min(y1, y2);
    vy2_ = std::max(y1, y2);
    viewportSet_ = true;
}

void Canvas::liftViewport() { viewportSet_ = false; }

void Canvas::setWindow(float x1, float y1, float x2, float y2) {
    requireActive();
    // An equal pair would make toPixels divide by zero.
    if (x1 == x2 || y1 == y2) illegal();
    wx1_ = std::min(x1, x2);
    wx2_ = std::max(x1, x2);
    wy1_ = std::min(y1, y2);
    wy2_ = std::max(y1, y2);
    windowSet_ = true;
}

void Canvas::liftWindow() { windowSet_ = false; }

// The y axis is turned over, as world values grow upwards and pixel rows downwards. In mode 12
// without a viewport, a window of 0 to 10 both ways puts (5, 0) at pixel (319.5, 479) and y = 10
// at row 0.
Canvas::PixelPoint Canvas::toPixels(float x, float y) const {
    if (!windowSet_) return {x, y};
    const double left = viewportSet_ ? vx1_ : 0, right = viewportSet_ ? vx2_ : mode_->width - 1;
    const double top = viewportSet_ ? vy1_ : 0, bottom = viewportSet_ ? vy2_ : mode_->height - 1;
    return {left + (x - wx1_) * (right - left) / (wx2_ - wx1_), bottom - (y - wy1_) * (bottom - top) / (wy2_ - wy1_)};
}

void Canvas::plot(int x, int y, int colour) {
    const int left = viewportSet_ ? vx1_ : 0, right = viewportSet_ ? vx2_ : mode_->width - 1;
    const int top = viewportSet_ ? vy1_ : 0, bottom = viewportSet_ ? vy2_ : mode_->height - 1;
    // Pixels outside are dropped without an error. This test also keeps the index below inside the
    // buffer.
    if (x < left || x > right || y < top || y > bottom) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(mode_->width) + static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(colour);
}

void Canvas::setPoint(float x, float y) {
    requireActive();
    const PixelPoint p = toPixels(x, y);
    // Tested before the last point is stored, so a call that fails leaves the old one in place.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) throw Fault{ERR_OVERFLOW};
    lastX_ = x;
    lastY_ = y;
    // A segment of no length draws just one pixel, clipped like any line.
    drawSegment(p, p, SOLID);
}

void Canvas::lineTo(float x, float y, std::uint16_t pattern) {
    requireActive();
    // The last point is kept in the caller's coordinates and converted only now, so a window
    // changed since then moves the start of this line.
    const PixelPoint from = toPixels(lastX_, lastY_), to = toPixels(x, y);
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) throw Fault{ERR_OVERFLOW};
    lastX_ = x;
    lastY_ = y;
    drawSegment(from, to, pattern);
}

void Canvas::line(float x1, float y1, float x2, float y2, std::uint16_t pattern) {
    requireActive();
    const PixelPoint from = toPixels(x1, y1), to = toPixels(x2, y2);
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        throw Fault{ERR_OVERFLOW};
    lastX_ = x2;
    lastY_ = y2;
    drawSegment(from, to, pattern);
}

// Clips the segment to the pixels of the viewport (half a pixel around the
// edge pixels' centres) first, so that a point far off the screen costs no
// more than one on it, then steps from pixel to pixel. The pattern keeps the
// phase it would have had from the unclipped start.
void Canvas::drawSegment(PixelPoint from, PixelPoint to, std::uint16_t pattern) {
    const double left = (viewportSet_ ? vx1_ : 0) - 0.5, right = (viewportSet_ ? vx2_ : mode_->width - 1) + 0.5;
    const double top = (viewportSet_ ? vy1_ : 0) - 0.5, bottom = (viewportSet_ ? vy2_ : mode_->height - 1) + 0.5;
    const double dx = to.x - from.x, dy = to.y - from.y;
    // Liang-Barsky, p t <= q for each edge. Each end remembers the edge that
    // cut it, and its point is put on that edge exactly: t alone loses the
    // edge's place when the line is far longer than the screen.
    struct End {
        double t;
        int edge;  // 0 none, 1 a vertical edge at `at`, 2 a horizontal one
        double at;
    };
    End start{0, 0, 0}, end{1, 0, 0};
    const auto clip = [&](double p, double q, int edge, double at) {
        // The segment runs parallel to this edge, or is a single point: it has no crossing to
        // compute, and only the side it lies on counts.
        if (p == 0) return q >= 0;
        const double t = q / p;
        // A negative p means the segment enters across this edge, a positive one that it leaves.
        // The latest entry and the earliest exit bound the visible part; if they cross over,
        // nothing is visible.
        if (p < 0) {
            if (t > end.t) return false;
            if (t > start.t) start = {t, edge, at};
        } else {
            if (t < start.t) return false;
            if (t < end.t) end = {t, edge, at};
        }
        return true;
    };
    if (!clip(-dx, from.x - left, 1, left) || !clip(dx, right - from.x, 1, right) ||
        !clip(-dy, from.y - top, 2, top) || !clip(dy, bottom - from.y, 2, bottom))
        return;
    const auto pointOf = [&](const End& e, PixelPoint unclipped) {
        PixelPoint p = unclipped;
        // From (0, 0) to (1000, 500) in mode 12 the right edge cuts at t = .6395, and the end
        // becomes (639.5, 319.75).
        if (e.edge == 1) p = {e.at, from.y + (e.at - from.x) * (dy / dx)};
        if (e.edge == 2) p = {from.x + (e.at - from.y) * (dx / dy), e.at};
        // Rounding in the slope can push the other coordinate slightly past an edge; the clamp
        // also keeps the conversions to int below in range.
        return PixelPoint{std::clamp(p.x, left, right), std::clamp(p.y, top, bottom)};
    };
    const PixelPoint a = pointOf(start, from), b = pointOf(end, to);
    const bool alongX = std::fabs(dx) >= std::fabs(dy);
    // The stepping moves one pixel along the longer axis each time, so the distance there is the
    // number of pattern bits already used. A line starting at x = -100 and entering at pixel 0
    // skips 100, and 100 mod 16 starts it at bit 4 from the top.
    const double skipped = std::fabs(alongX ? roundPixel(a.x) - roundPixel(from.x) : roundPixel(a.y) - roundPixel(from.y));
    // Reduced as a double first, because the distance to a far-off point may not fit an int.
    int bit = static_cast<int>(std::fmod(skipped, 16.0));

    int x = static_cast<int>(roundPixel(a.x)), y = static_cast<int>(roundPixel(a.y));
    const int x2 = static_cast<int>(roundPixel(b.x)), y2 = static_cast<int>(roundPixel(b.y));
    const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
    const int ax = std::abs(x2 - x), ay = std::abs(y2 - y);
    // Bresenham's error term, good for every direction. From (0, 0) to (4, 2) it starts at 2 and
    // the pixels are (0, 0), (1, 0), (2, 1), (3, 1) and (4, 2).
    int error = ax - ay;
    const int colour = foreground();
    for (;;) {
        if (pattern & (0x8000u >> bit)) plot(x, y, colour);
        bit = (bit + 1) & 15;
        // Tested after plotting and before stepping, so the end pixel is drawn and a single point
        // ends at once.
        if (x == x2 && y == y2) break;
        // Both tests must use the error from before this step; one pass may move in x and y
        // together.
        const int e2 = 2 * error;
        if (e2 > -ay) {
            error -= ay;
            x += sx;
        }
        if (e2 < ax) {
            error += ax;
            y += sy;
        }
    }
    ++version_;
}

void Canvas::locate(int row, int column) {
    requireActive();
    if (row < 1 || row > mode_->textRows || column < 1 || column > COLUMNS) illegal();
    row_ = row;
    column_ = column;
}

void Canvas::write(const Text& text) {
    requireActive();
    for (char ch : text) {
        // Filling the last cell leaves the cursor one row below the grid. Later text is then
        // dropped until locate, a full clear or a mode change moves it back.
        if (row_ > mode_->textRows) break;
        // Through an unsigned byte, since a plain char may be negative for codes from 128 on.
        drawGlyph(row_, column_, static_cast<std::uint8_t>(ch));
        if (++column_ > COLUMNS) {
            column_ = 1;
            ++row_;
        }
    }
    ++version_;
}

// The cell must lie on the grid: pixels are stored here without plot's bounds test.
void Canvas::drawGlyph(int row, int column, std::uint8_t code) {
    const int cw = mode_->cellWidth, ch = mode_->cellHeight;
    const int x0 = (column - 1) * cw, y0 = (row - 1) * ch;
    const auto colour = static_cast<std::uint8_t>(foreground());
    // A ninth pixel column repeats the eighth for the line-drawing characters.
    const bool extend = code >= 0xC0 && code <= 0xDF;
    // The last row of a 348-line screen shows only 12 of its 14 lines.
    const int rows = std::min(ch, mode_->height - y0);
    for (int r = 0; r < rows; ++r) {
        const unsigned bits = glyphRow(ch, code, r);
        std::uint8_t* line = &pixels_[static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(mode_->width) +
                                      static_cast<std::size_t>(x0)];
        for (int x = 0; x < cw; ++x) {
            const bool on = x < 8 ? (bits & (0x80u >> x)) != 0 : extend && (bits & 1u) != 0;
            // Unlit pixels are set to 0 as well, so a new character fully replaces what stood in
            // the cell.
            line[x] = on ? colour : std::uint8_t{0};
        }
    }
    text_[static_cast<std::size_t>((row - 1) * COLUMNS + (column - 1))] = code;
}

// Reading off the screen or in text mode gives 0 instead of raising an error, unlike drawing;
// charAt does the same.
int Canvas::pixel(int x, int y) const {
    if (!mode_ || x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return 0;
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(mode_->width) + static_cast<std::size_t>(x)];
}

std::uint8_t Canvas::charAt(int row, int column) const {
    if (!mode_ || row < 1 || row > mode_->textRows || column < 1 || column > COLUMNS) return 0;
    return text_[static_cast<std::size_t>((row - 1) * COLUMNS + (column - 1))];
}

Text Canvas::textRow(int row) const {
    Text t;
    // The result has 80 characters even for a row off the grid or without a mode, when all are
    // blanks.
    for (int c = 1; c <= COLUMNS; ++c) {
        const std::uint8_t code = charAt(row, c);
        t += static_cast<char>(code == 0 ? ' ' : code);
    }
    return t;
}

long Canvas::litPixels() const {
    return static_cast<long>(std::count_if(pixels_.begin(), pixels_.end(), [](std::uint8_t p) { return p != 0; }));
}

}  // namespace ohm
