// Checks what a real terminal showed of the results graph (x*x over 0..4 step
// 1), the same graph after the keys PgUp PgUp Down Home Home Home Left End
// (graph-keys: both indicators moved, the curve as it was) or the Argand
// diagram (3 + j4) against the pixels the program draws for them in memory,
// on a display of 80 × 25 cells:
//
//     picture_check graph|graph-keys|argand image SCREENSHOT.ppm
//     picture_check graph|graph-keys|argand braille PANE.txt
//
// image: a screenshot (binary PPM) of a terminal that shows the picture as an
// image and its own text in pure green. The image's pixels are the neutral
// grey to white ones; their bounding box is laid over that of the canvas's
// lit pixels in the image rows (all text rows but the last), and every lit
// pixel of each must have a lit pixel of the other within one pixel.
// braille: the text of a terminal that takes no images (UTF-8, one line a
// row); every cell must be the canvas's text or braille dots exactly.
// Prints what it found; exits 1 when the two differ.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "support/canvas_cells.h"
#include "support/harness.h"

namespace {

using namespace ohm;

Canvas drawn(const std::string& example) {
    test::Harness h;
    h.display.modes = {9, 3, 2};
    if (example == "graph" || example == "graph-keys") {
        h.press(keys::F(2)).type("x*x").press(keys::F(2)).type("0").press(keys::ENTER).type("4").press(keys::ENTER);
        h.type("1").press(keys::ENTER).whenWaiting([] {}).press(keys::ENTER, keys::F(10));
        if (example == "graph-keys")
            h.press(keys::PGUP, keys::PGUP, keys::DOWN, keys::HOME, keys::HOME, keys::HOME, keys::LEFT, keys::END);
    } else {
        h.press(keys::F(3)).type("r13").press(keys::ENTER).type("4").press(keys::ENTER).type("a");
    }
    Canvas canvas;
    h.whenWaiting([&] { canvas = h.display.canvas(); });
    h.runProgram();
    return canvas;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void add(int x, int y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < 0; }
};

struct Image {
    int width = 0, height = 0;
    std::vector<bool> lit;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && lit[static_cast<std::size_t>(y * width + x)];
    }
};

// A binary PPM, each pixel lit when it is a neutral grey or white bright
// enough to be the image's (the terminal's green text never is).
bool readPpm(const std::string& path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) return false;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in) return false;
    image.lit.resize(rgb.size() / 3);
    for (std::size_t i = 0; i < image.lit.size(); ++i) {
        const int r = rgb[i * 3], g = rgb[i * 3 + 1], b = rgb[i * 3 + 2];
        image.lit[i] = std::min({r, g, b}) >= 64 && std::max({r, g, b}) - std::min({r, g, b}) <= 40;
    }
    return true;
}

bool litNear(const Image& image, double x, double y) {
    for (int py = static_cast<int>(std::floor(y)) - 1; py <= static_cast<int>(std::floor(y)) + 1; ++py)
        for (int px = static_cast<int>(std::floor(x)) - 1; px <= static_cast<int>(std::floor(x)) + 1; ++px)
            if (image.at(px, py)) return true;
    return false;
}

int checkImage(const Canvas& canvas, const std::string& path) {
    Image shot;
    if (!readPpm(path, shot)) {
        std::cerr << path << ": not a binary PPM of 8-bit colours\n";
        return 1;
    }
    Image drawing;
    drawing.width = canvas.width();
    drawing.height = (canvas.textRows() - 1) * canvas.mode().cellHeight;
    drawing.lit.resize(static_cast<std::size_t>(drawing.width * drawing.height));
    Box canvasBox, shotBox;
    long canvasLit = 0, shotLit = 0;
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x)
            if (canvas.pixel(x, y) != 0) {
                drawing.lit[static_cast<std::size_t>(y * drawing.width + x)] = true;
                canvasBox.add(x, y);
                ++canvasLit;
            }
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y)) shotBox.add(x, y), ++shotLit;
    if (shotBox.empty()) {
        std::cout << "no image pixels in the screenshot\n";
        return 1;
    }
    const double sx = (shotBox.x1 - shotBox.x0 + 1.0) / (canvasBox.x1 - canvasBox.x0 + 1.0);
    const double sy = (shotBox.y1 - shotBox.y0 + 1.0) / (canvasBox.y1 - canvasBox.y0 + 1.0);
    long canvasShown = 0, shotDrawn = 0;
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x)
            if (drawing.at(x, y))
                canvasShown += litNear(shot, shotBox.x0 + (x - canvasBox.x0 + 0.5) * sx, shotBox.y0 + (y - canvasBox.y0 + 0.5) * sy);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y))
                shotDrawn += litNear(drawing, canvasBox.x0 + (x - shotBox.x0 + 0.5) / sx, canvasBox.y0 + (y - shotBox.y0 + 0.5) / sy);
    std::printf("canvas: %ld lit pixels in (%d,%d)-(%d,%d); screenshot: %ld image pixels in (%d,%d)-(%d,%d), "
                "%.3f x %.3f screen pixels a canvas pixel\n",
                canvasLit, canvasBox.x0, canvasBox.y0, canvasBox.x1, canvasBox.y1, shotLit, shotBox.x0, shotBox.y0,
                shotBox.x1, shotBox.y1, sx, sy);
    std::printf("canvas pixels shown: %ld of %ld (%.2f%%); screenshot pixels drawn: %ld of %ld (%.2f%%)\n",
                canvasShown, canvasLit, 100.0 * static_cast<double>(canvasShown) / static_cast<double>(canvasLit),
                shotDrawn, shotLit, 100.0 * static_cast<double>(shotDrawn) / static_cast<double>(shotLit));
    return canvasShown == canvasLit && shotDrawn == shotLit ? 0 : 1;
}

int checkBraille(const Canvas& canvas, const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int unlike = 0, dotted = 0;
    for (int row = 1; row <= canvas.textRows(); ++row) {
        const std::string shown = row <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row - 1)] : "";
        std::string expected;
        for (int column = 1; column <= Canvas::COLUMNS; ++column) {
            const char32_t c = test::canvasCell(canvas, row, column);
            appendUtf8(expected, c);
            dotted += c > 0x2800 && c <= 0x28FF;
        }
        expected.erase(expected.find_last_not_of(' ') + 1);
        std::string trimmed = shown;
        trimmed.erase(trimmed.find_last_not_of(' ') + 1);
        if (trimmed != expected) {
            ++unlike;
            std::cout << "row " << row << " shows   " << trimmed << "\nrow " << row << " canvas  " << expected << "\n";
        }
    }
    std::printf("%d rows, %d cells with braille dots in the canvas; %d rows differ\n", canvas.textRows(), dotted, unlike);
    return unlike == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || (args[0] != "graph" && args[0] != "graph-keys" && args[0] != "argand") ||
        (args[1] != "image" && args[1] != "braille")) {
        std::cerr << "usage: picture_check graph|graph-keys|argand image SCREENSHOT.ppm | braille PANE.txt\n";
        return 2;
    }
    const Canvas canvas = drawn(args[0]);
    if (!canvas.active()) {
        std::cerr << "the example drew no graphics screen\n";
        return 1;
    }
    return args[1] == "image" ? checkImage(canvas, args[2]) : checkBraille(canvas, args[2]);
}
