#include "platform/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "platform/fault.h"
#include "platform/shared_library.h"
#include "platform/terminal/screen_painter.h"
#include "platform/text.h"

extern char** environ;

namespace ohm {
namespace {

constexpr std::string_view KITTY_QUERY = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view ITERM2_QUERY = "\x1b]1337;ReportCellSize\x07";
constexpr std::string_view DEVICE_ATTRIBUTES_QUERY = "\x1b[c";
constexpr std::string_view KITTY_DELETE_ALL = "\x1b_Ga=d\x1b\\";

// The PC palette, 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> PALETTE = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::uint32_t rgbOf(const Canvas& canvas, int colour) {
    if (colour == 0) return 0;
    return canvas.mode().colours == 2 ? 0xFFFFFF : PALETTE[static_cast<std::size_t>(colour & 15)];
}

// Where a reply that starts at `at` ends (one past its last byte), or npos
// when it is cut short: a CSI reply at its final byte, a string reply
// (`stringReply`) at the ST (ESC \) or BEL that ends it.
std::size_t replyEnd(std::string_view s, std::size_t at, bool stringReply) {
    if (stringReply) {
        for (std::size_t i = at + 2; i < s.size(); ++i) {
            if (s[i] == '\x07') return i + 1;
            if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '\\') return i + 2;
        }
        return std::string_view::npos;
    }
    for (std::size_t i = at + 2; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x40 && c <= 0x7E) return i + 1;
    }
    return std::string_view::npos;
}

// The functions of libchafa that the pictures use, and glib's g_string_free
// for what it prints, found through libchafa, which needs glib. The library is
// loaded when the first picture is made (or the environment is first looked
// at), not at start-up, and stays for the whole run.
struct ChafaCalls {
    decltype(&::chafa_canvas_config_new) canvas_config_new;
    decltype(&::chafa_canvas_config_unref) canvas_config_unref;
    decltype(&::chafa_canvas_config_set_pixel_mode) canvas_config_set_pixel_mode;
    decltype(&::chafa_canvas_config_set_canvas_mode) canvas_config_set_canvas_mode;
    decltype(&::chafa_canvas_config_set_bg_color) canvas_config_set_bg_color;
    decltype(&::chafa_canvas_config_set_fg_color) canvas_config_set_fg_color;
    decltype(&::chafa_canvas_config_set_dither_mode) canvas_config_set_dither_mode;
    decltype(&::chafa_canvas_config_set_preprocessing_enabled) canvas_config_set_preprocessing_enabled;
    decltype(&::chafa_canvas_config_set_cell_geometry) canvas_config_set_cell_geometry;
    decltype(&::chafa_canvas_config_set_geometry) canvas_config_set_geometry;
    decltype(&::chafa_canvas_new) canvas_new;
    decltype(&::chafa_canvas_unref) canvas_unref;
    decltype(&::chafa_canvas_draw_all_pixels) canvas_draw_all_pixels;
    decltype(&::chafa_canvas_print) canvas_print;
    decltype(&::chafa_term_db_get_default) term_db_get_default;
    decltype(&::chafa_term_db_get_fallback_info) term_db_get_fallback_info;
    decltype(&::chafa_term_db_detect) term_db_detect;
    decltype(&::chafa_term_info_have_seq) term_info_have_seq;
    decltype(&::chafa_set_n_threads) set_n_threads;
    decltype(&::g_string_free) string_free;
};

// Error 68 when the library or one of its functions cannot be had; tried
// again at the next picture.
const ChafaCalls& chafa() {
    static const ChafaCalls calls = [] {
        const SharedLibrary lib("libchafa.so.0", "libchafa0");
        ChafaCalls c{};
        lib.bind(c.canvas_config_new, "chafa_canvas_config_new");
        lib.bind(c.canvas_config_unref, "chafa_canvas_config_unref");
        lib.bind(c.canvas_config_set_pixel_mode, "chafa_canvas_config_set_pixel_mode");
        lib.bind(c.canvas_config_set_canvas_mode, "chafa_canvas_config_set_canvas_mode");
        lib.bind(c.canvas_config_set_bg_color, "chafa_canvas_config_set_bg_color");
        lib.bind(c.canvas_config_set_fg_color, "chafa_canvas_config_set_fg_color");
        lib.bind(c.canvas_config_set_dither_mode, "chafa_canvas_config_set_dither_mode");
        lib.bind(c.canvas_config_set_preprocessing_enabled, "chafa_canvas_config_set_preprocessing_enabled");
        lib.bind(c.canvas_config_set_cell_geometry, "chafa_canvas_config_set_cell_geometry");
        lib.bind(c.canvas_config_set_geometry, "chafa_canvas_config_set_geometry");
        lib.bind(c.canvas_new, "chafa_canvas_new");
        lib.bind(c.canvas_unref, "chafa_canvas_unref");
        lib.bind(c.canvas_draw_all_pixels, "chafa_canvas_draw_all_pixels");
        lib.bind(c.canvas_print, "chafa_canvas_print");
        lib.bind(c.term_db_get_default, "chafa_term_db_get_default");
        lib.bind(c.term_db_get_fallback_info, "chafa_term_db_get_fallback_info");
        lib.bind(c.term_db_detect, "chafa_term_db_detect");
        lib.bind(c.term_info_have_seq, "chafa_term_info_have_seq");
        lib.bind(c.set_n_threads, "chafa_set_n_threads");
        lib.bind(c.string_free, "g_string_free");
        // The pictures are small and in two colours: threads started for
        // each would cost more than they save.
        c.set_n_threads(1);
        return c;
    }();
    return calls;
}

struct ChafaDeleter {
    void operator()(ChafaCanvas* c) const { chafa().canvas_unref(c); }
    void operator()(ChafaCanvasConfig* c) const { chafa().canvas_config_unref(c); }
};
template <class T>
using Owned = std::unique_ptr<T, ChafaDeleter>;

ChafaPixelMode pixelModeOf(PictureProtocol p) {
    switch (p) {
        case PictureProtocol::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
        case PictureProtocol::Kitty: return CHAFA_PIXEL_MODE_KITTY;
        case PictureProtocol::Iterm2: return CHAFA_PIXEL_MODE_ITERM2;
        case PictureProtocol::Symbols: break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

}  // namespace

std::string pictureQueries(bool askKitty, bool askIterm2) {
    std::string q;
    if (askKitty) q += KITTY_QUERY;
    if (askIterm2) q += ITERM2_QUERY;
    q += DEVICE_ATTRIBUTES_QUERY;
    return q;
}

PictureReplies parsePictureReplies(std::string_view s) {
    PictureReplies r;
    std::size_t i = 0;
    while (i < s.size()) {
        const bool csi = s.substr(i).starts_with("\x1b[?");
        const bool apc = s.substr(i).starts_with("\x1b_G");
        const bool osc = s.substr(i).starts_with("\x1b]1337;ReportCellSize=");
        if (!csi && !apc && !osc) {
            r.other += s[i++];
            continue;
        }
        const std::size_t end = replyEnd(s, i, !csi);
        if (end == std::string_view::npos) break;  // cut short: not a reply yet
        const std::string_view reply = s.substr(i, end - i);
        if (csi && reply.back() == 'c') {
            r.complete = true;
            // Parameters between "ESC [ ?" and "c", separated by ';'.
            std::string_view params = reply.substr(3, reply.size() - 4);
            while (!params.empty()) {
                const std::size_t semi = params.find(';');
                if (params.substr(0, semi) == "4") r.sixel = true;
                if (semi == std::string_view::npos) break;
                params.remove_prefix(semi + 1);
            }
        } else if (apc) {
            if (reply.find(";OK") != std::string_view::npos) r.kitty = true;
        } else if (osc) {
            r.iterm2 = true;
        } else {
            r.other += reply;  // some other report: not ours
        }
        i = end;
    }
    return r;
}

PictureProtocol chooseProtocol(const PictureReplies& replies) {
    if (replies.kitty) return PictureProtocol::Kitty;
    if (replies.sixel) return PictureProtocol::Sixel;
    if (replies.iterm2) return PictureProtocol::Iterm2;
    return PictureProtocol::Symbols;
}

namespace {

// The braille dots of text column `column` over the pixel rows from `top`,
// `height` of them: one dot for each of its 2 × 4 parts with a lit pixel.
unsigned brailleDotsOver(const Canvas& canvas, int top, int height, int column) {
    // The bit of each dot, by its column and row within the cell.
    constexpr unsigned DOT[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    const GraphicsMode& m = canvas.mode();
    const int left = (column - 1) * m.cellWidth;
    unsigned dots = 0;
    for (int u = 0; u < 2; ++u) {
        for (int v = 0; v < 4; ++v) {
            bool lit = false;
            for (int y = top + v * height / 4; y < top + (v + 1) * height / 4 && !lit; ++y)
                for (int x = left + u * m.cellWidth / 2; x < left + (u + 1) * m.cellWidth / 2 && !lit; ++x)
                    lit = canvas.pixel(x, y) != 0;
            if (lit) dots |= DOT[u][v];
        }
    }
    return dots;
}

}  // namespace

unsigned brailleDots(const Canvas& canvas, int row, int column) {
    const int cellHeight = canvas.mode().cellHeight;
    return brailleDotsOver(canvas, (row - 1) * cellHeight, cellHeight, column);
}

int sharedSymbolRow(const Canvas& canvas) {
    const int rows = canvas.textRows();
    for (int row = rows - 1; row >= 1; --row) {
        bool apart = true;
        for (int column = 1; column <= Canvas::COLUMNS && apart; ++column)
            apart = canvas.charAt(row, column) == 0 || canvas.charAt(row + 1, column) == 0;
        if (apart) return row;
    }
    return rows - 1;
}

std::string canvasRgba(const Canvas& canvas) {
    const int width = canvas.width(), height = canvas.height();
    std::string rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, '\0');
    std::size_t p = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = rgbOf(canvas, canvas.pixel(x, y));
            rgba[p++] = static_cast<char>(rgb >> 16);
            rgba[p++] = static_cast<char>(rgb >> 8);
            rgba[p++] = static_cast<char>(rgb);
            rgba[p++] = static_cast<char>(0xFF);
        }
    }
    return rgba;
}

namespace {

Owned<ChafaCanvasConfig> pictureConfig(const ChafaCalls& c, PictureProtocol protocol) {
    Owned<ChafaCanvasConfig> config(c.canvas_config_new());
    c.canvas_config_set_pixel_mode(config.get(), pixelModeOf(protocol));
    c.canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_FGBG);
    c.canvas_config_set_bg_color(config.get(), 0x000000);
    c.canvas_config_set_fg_color(config.get(), 0xFFFFFF);
    c.canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    c.canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    return config;
}

// Every sequence chafa knows, kitty's, sixel's and iTerm2's among them. Made
// once for the whole run: this libchafa does not free a term info when its
// last reference goes, so one made per picture would be lost each time.
ChafaTermInfo* fallbackTermInfo(const ChafaCalls& c) {
    static ChafaTermInfo* const info = c.term_db_get_fallback_info(c.term_db_get_default());
    return info;
}

std::string printed(const ChafaCalls& c, ChafaCanvas* picture) {
    GString* text = c.canvas_print(picture, fallbackTermInfo(c));
    std::string bytes(text->str, text->len);
    c.string_free(text, TRUE);
    return bytes;
}

// How the canvas's text rows lie on the terminal's: one to one, or, in one
// row fewer than the grid has, rows `shared` and `shared` + 1 on one row.
struct RowMap {
    int shared = 0;  // 0: one to one
    int rows = 0;    // the terminal rows the grid takes
    // The first canvas row on terminal row `row` (of the grid, from 1), and how many.
    int firstRow(int row) const { return shared == 0 || row <= shared ? row : row + 1; }
    int count(int row) const { return row == shared ? 2 : 1; }
    int terminalRow(int canvasRow) const { return shared == 0 || canvasRow <= shared ? canvasRow : canvasRow - 1; }
    friend bool operator==(const RowMap&, const RowMap&) = default;
};

// The rows of `canvas` on a terminal of `rows` rows. An image's last row is
// the canvas's last, as symbols and text, so the rows an image shares are
// above it.
RowMap rowMapFor(const Canvas& canvas, const PictureTerminal& terminal, int rows) {
    const int gridRows = canvas.textRows();
    if (rows >= gridRows) return RowMap{0, gridRows};
    int shared = sharedSymbolRow(canvas);
    if (terminal.protocol != PictureProtocol::Symbols) shared = std::min(shared, gridRows - 2);
    return RowMap{shared, gridRows - 1};
}

// One cell of terminal row `row` as a braille symbol, or as the text written
// there (the lower row's, where two rows share it and both have text).
void appendSymbolCell(const Canvas& canvas, const RowMap& map, int row, int column, std::string& out) {
    const int first = map.firstRow(row), count = map.count(row);
    std::uint8_t code = canvas.charAt(first + count - 1, column);
    if (code == 0 && count > 1) code = canvas.charAt(first, column);
    const int cellHeight = canvas.mode().cellHeight;
    if (code != 0) {
        appendUtf8(out, cp437ToUnicode(code));
    } else if (const unsigned dots = brailleDotsOver(canvas, (first - 1) * cellHeight, count * cellHeight, column);
               dots != 0) {
        appendUtf8(out, static_cast<char32_t>(0x2800 + dots));
    } else {
        out += ' ';
    }
}

constexpr std::string_view SYMBOL_COLOURS = "\x1b[0;97;40m";

// Rows first..last of the grid on the terminal as braille symbols, with the
// text written on the canvas as its characters, from terminal row `top` +
// first. Every cell goes out in white on black, as the picture is drawn, and
// lit dots are raised dots: a cell that is all lit is the eight-dot symbol.
void paintSymbolRows(const Canvas& canvas, const RowMap& map, int first, int last, int top, int left,
                     std::string& out) {
    for (int row = first; row <= last; ++row) {
        appendCursorMove(out, top + row, left + 1);
        out += SYMBOL_COLOURS;
        for (int column = 1; column <= Canvas::COLUMNS; ++column) appendSymbolCell(canvas, map, row, column, out);
        out += "\x1b[0m";
    }
}

// Which text cells look different on two canvases of one mode: their
// characters differ, or any of their pixels. Indexed (row - 1) * 80 +
// column - 1.
std::vector<bool> changedCells(const Canvas& before, const Canvas& after) {
    const GraphicsMode& m = after.mode();
    std::vector<bool> changed(static_cast<std::size_t>(m.textRows * Canvas::COLUMNS), false);
    const auto cell = [&](int row, int column) {  // from 0
        return changed[static_cast<std::size_t>(row * Canvas::COLUMNS + column)];
    };
    const std::size_t width = static_cast<std::size_t>(m.width), cellWidth = static_cast<std::size_t>(m.cellWidth);
    for (int y = 0; y < m.height && y / m.cellHeight < m.textRows; ++y) {
        const std::uint8_t *a = before.pixelRow(y), *b = after.pixelRow(y);
        if (std::memcmp(a, b, width) == 0) continue;
        for (int column = 0; column < Canvas::COLUMNS; ++column) {
            const std::size_t x = static_cast<std::size_t>(column) * cellWidth;
            if (!cell(y / m.cellHeight, column) && std::memcmp(a + x, b + x, cellWidth) != 0)
                cell(y / m.cellHeight, column) = true;
        }
    }
    for (int row = 1; row <= m.textRows; ++row)
        for (int column = 1; column <= Canvas::COLUMNS; ++column)
            if (before.charAt(row, column) != after.charAt(row, column)) cell(row - 1, column - 1) = true;
    return changed;
}

bool changedAt(const std::vector<bool>& changed, int row, int column) {
    return changed[static_cast<std::size_t>((row - 1) * Canvas::COLUMNS + column - 1)];
}

// The changed cells of the canvas as the terminal's rows show them.
std::vector<bool> onTerminalRows(const std::vector<bool>& changed, const RowMap& map) {
    if (map.shared == 0) return changed;
    std::vector<bool> shown(static_cast<std::size_t>(map.rows * Canvas::COLUMNS), false);
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (changed[i]) {
            const int row = static_cast<int>(i) / Canvas::COLUMNS + 1;
            shown[static_cast<std::size_t>(map.terminalRow(row) - 1) * Canvas::COLUMNS + i % Canvas::COLUMNS] = true;
        }
    return shown;
}

// The runs of changed cells in a text row, as first and last column: a gap
// of up to `gap` unchanged cells joins two runs, as sending them costs less
// than starting again.
std::vector<std::pair<int, int>> changedRuns(const std::vector<bool>& changed, int row, int gap) {
    std::vector<std::pair<int, int>> runs;
    for (int column = 1; column <= Canvas::COLUMNS; ++column) {
        if (!changedAt(changed, row, column)) continue;
        if (!runs.empty() && column - runs.back().second <= gap + 1) runs.back().second = column;
        else runs.emplace_back(column, column);
    }
    return runs;
}

// The changed cells of terminal rows first..last of the grid as symbols and
// text; nothing when none changed.
void paintChangedSymbols(const Canvas& canvas, const RowMap& map, const std::vector<bool>& changed, int first,
                         int last, int top, int left, std::string& out) {
    bool any = false;
    for (int row = first; row <= last; ++row) {
        for (const auto& [from, to] : changedRuns(changed, row, 2)) {
            if (!any) out += SYMBOL_COLOURS;
            any = true;
            appendCursorMove(out, top + row, left + from);
            for (int column = from; column <= to; ++column) appendSymbolCell(canvas, map, row, column, out);
        }
    }
    if (any) out += "\x1b[0m";
}

// A rectangle of text cells, rows and columns from 1, corners inclusive.
struct CellBox {
    int top, bottom, left, right;
    int height() const { return bottom - top + 1; }
    int area() const { return height() * (right - left + 1); }
    bool overlaps(const CellBox& o) const {
        return top <= o.bottom && o.top <= bottom && left <= o.right && o.left <= right;
    }
};

int cellWidthOf(const PictureTerminal& terminal) { return terminal.cellWidth > 0 ? terminal.cellWidth : 10; }
int cellHeightOf(const PictureTerminal& terminal) { return terminal.cellHeight > 0 ? terminal.cellHeight : 20; }

// How many text rows an image must span, or a multiple of them, so that it
// ends exactly at a row's lower edge: sixels come in bands six pixels high.
int rowMultiple(const PictureTerminal& terminal) {
    return terminal.protocol == PictureProtocol::Sixel ? 6 / std::gcd(cellHeightOf(terminal), 6) : 1;
}

// Grows a box to a whole multiple of `multiple` rows within rows 1..rows,
// downwards first; false when the rows are too few.
bool growToMultiple(CellBox& box, int multiple, int rows) {
    const int want = (box.height() + multiple - 1) / multiple * multiple;
    if (want > rows) return false;
    box.bottom = std::min(rows, box.top + want - 1);
    box.top = box.bottom - want + 1;
    return true;
}

// The boxes that cover the changed cells of the image rows 1..rows, each a
// whole multiple of `multiple` rows, none overlapping another; none when
// nothing changed there, and nullopt when the image is better sent whole.
std::optional<std::vector<CellBox>> changedBoxes(const std::vector<bool>& changed, int rows, int multiple) {
    std::vector<CellBox> boxes;
    for (int row = 1; row <= rows; ++row) {
        for (const std::pair<int, int>& run : changedRuns(changed, row, 3)) {
            // Plain names: a lambda may not capture a structured binding in C++20 under clang.
            const int from = run.first, to = run.second;
            const auto above = std::find_if(boxes.begin(), boxes.end(), [&](const CellBox& b) {
                return b.bottom == row - 1 && b.left == from && b.right == to;
            });
            if (above != boxes.end()) above->bottom = row;
            else boxes.push_back(CellBox{row, row, from, to});
        }
    }
    for (CellBox& b : boxes)
        if (!growToMultiple(b, multiple, rows)) return std::nullopt;
    // Grown boxes may overlap: each pair that does becomes the box around both.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                if (!boxes[i].overlaps(boxes[j])) continue;
                CellBox& a = boxes[i];
                const CellBox b = boxes[j];
                a = CellBox{std::min(a.top, b.top), std::max(a.bottom, b.bottom), std::min(a.left, b.left),
                            std::max(a.right, b.right)};
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                if (!growToMultiple(a, multiple, rows)) return std::nullopt;
                merged = true;
            }
        }
    }
    int area = 0;
    for (const CellBox& b : boxes) area += b.area();
    if (2 * area > rows * Canvas::COLUMNS) return std::nullopt;  // most of it: the whole image costs no more
    return boxes;
}

// The image covers every row of the grid but the last: after an image the
// terminal puts the cursor on the row below it, which would scroll the screen
// were the image to reach the bottom. The last row (the key row or a label)
// goes out as symbols and text.
int imageRowsOf(const RowMap& map) { return map.rows - 1; }

// The pixels of a box of text cells as the terminal's, `cw` × `ch` to a cell,
// in 8-bit RGBA: a terminal pixel is white where it covers any lit canvas
// pixel, so that no line gets lost or blurred on the way, else black. The
// pictures are drawn in the mode's foreground colour alone, which white
// shows; two colours keep the images small.
std::string boxRgba(const Canvas& canvas, const RowMap& map, const CellBox& box, int cw, int ch) {
    const GraphicsMode& m = canvas.mode();
    // The canvas pixels [first, last) under the terminal's pixel i of a cell
    // line, cells being `cells` terminal pixels and `from` canvas ones.
    const auto span = [](int i, int cells, int from, int& first, int& last) {
        const int cell = i / cells, within = i % cells;
        first = cell * from + within * from / cells;
        last = std::max(first + 1, cell * from + (within + 1) * from / cells);
    };
    const int x0 = (box.left - 1) * cw, width = (box.right - box.left + 1) * cw;
    const int y0 = (box.top - 1) * ch, height = box.height() * ch;
    std::vector<int> xFirst(static_cast<std::size_t>(width)), xLast(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        span(x0 + x, cw, m.cellWidth, xFirst[static_cast<std::size_t>(x)], xLast[static_cast<std::size_t>(x)]);
    std::string rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, '\0');
    std::size_t p = 0;
    for (int y = 0; y < height; ++y) {
        // The canvas rows of the terminal row (one, or two that share it).
        const int termRow = (y0 + y) / ch + 1, within = (y0 + y) % ch;
        const int from = map.count(termRow) * m.cellHeight, base = (map.firstRow(termRow) - 1) * m.cellHeight;
        const int yFirst = base + within * from / ch;
        int yLast = std::max(yFirst + 1, base + (within + 1) * from / ch);
        yLast = std::min(yLast, m.height);
        for (int x = 0; x < width; ++x, p += 4) {
            bool lit = false;
            for (int v = yFirst; v < yLast && !lit; ++v) {
                const std::uint8_t* row = canvas.pixelRow(v);
                for (int u = xFirst[static_cast<std::size_t>(x)]; u < xLast[static_cast<std::size_t>(x)] && !lit; ++u)
                    lit = row[u] != 0;
            }
            const char level = lit ? static_cast<char>(0xFF) : '\0';
            rgba[p] = rgba[p + 1] = rgba[p + 2] = level;
            rgba[p + 3] = static_cast<char>(0xFF);
        }
    }
    return rgba;
}

// Each box of the canvas as an image at its cells, on a terminal whose grid
// starts below row `top` and right of column `left`.
void paintImageBoxes(const ChafaCalls& c, const Canvas& canvas, const PictureTerminal& terminal, const RowMap& map,
                     const std::vector<CellBox>& boxes, int top, int left, std::string& out) {
    const int cw = cellWidthOf(terminal), ch = cellHeightOf(terminal);
    for (const CellBox& box : boxes) {
        const int columns = box.right - box.left + 1;
        Owned<ChafaCanvasConfig> config = pictureConfig(c, terminal.protocol);
        if (terminal.protocol == PictureProtocol::Sixel) {
            // Whole bands: the box spans a multiple of rows that makes them.
            c.canvas_config_set_cell_geometry(config.get(), cw, 6);
            c.canvas_config_set_geometry(config.get(), columns, box.height() * ch / 6);
        } else {
            c.canvas_config_set_cell_geometry(config.get(), cw, ch);
            c.canvas_config_set_geometry(config.get(), columns, box.height());
        }
        Owned<ChafaCanvas> picture(c.canvas_new(config.get()));
        const std::string rgba = boxRgba(canvas, map, box, cw, ch);
        c.canvas_draw_all_pixels(picture.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                                 reinterpret_cast<const guint8*>(rgba.data()), columns * cw, box.height() * ch,
                                 columns * cw * 4);
        appendCursorMove(out, top + box.top, left + box.left);
        out += printed(c, picture.get());
    }
}

// The boxes of the whole image: all its rows, or, where sixel bands cannot
// end at the last of them, the most rows they can and then the last rows.
std::vector<CellBox> wholeImage(const RowMap& map, const PictureTerminal& terminal) {
    const int rows = imageRowsOf(map), multiple = rowMultiple(terminal);
    const int most = rows / multiple * multiple;
    std::vector<CellBox> boxes{CellBox{1, most, 1, Canvas::COLUMNS}};
    if (most < rows) boxes.push_back(CellBox{rows - multiple + 1, rows, 1, Canvas::COLUMNS});
    return boxes;
}

bool fits(const Canvas& canvas, int rows, int columns) {
    return rows >= fewestRows(canvas.textRows()) && columns >= Canvas::COLUMNS;
}

}  // namespace

void paintPicture(const Canvas& canvas, const PictureTerminal& terminal, int rows, int columns, std::string& out) {
    if (!canvas.active()) return;
    // The library first, so that a picture that cannot be made adds nothing.
    const ChafaCalls* c = terminal.protocol == PictureProtocol::Symbols ? nullptr : &chafa();
    if (!fits(canvas, rows, columns)) return;  // the terminal's size notice is up
    out += "\x1b[0m";
    const RowMap map = rowMapFor(canvas, terminal, rows);
    const int top = (rows - map.rows) / 2, left = (columns - Canvas::COLUMNS) / 2;
    if (terminal.protocol == PictureProtocol::Symbols) {
        paintSymbolRows(canvas, map, 1, map.rows, top, left, out);
        return;
    }
    if (terminal.protocol == PictureProtocol::Kitty) out += KITTY_DELETE_ALL;
    paintImageBoxes(*c, canvas, terminal, map, wholeImage(map, terminal), top, left, out);
    paintSymbolRows(canvas, map, map.rows, map.rows, top, left, out);
}

void paintPictureChanges(const Canvas& shown, const Canvas& canvas, const PictureTerminal& terminal, int rows,
                         int columns, std::string& out) {
    if (!canvas.active()) return;
    if (!shown.active() || &shown.mode() != &canvas.mode()) {
        paintPicture(canvas, terminal, rows, columns, out);
        return;
    }
    if (!fits(canvas, rows, columns)) return;  // the size notice stands
    const RowMap map = rowMapFor(canvas, terminal, rows);
    if (rowMapFor(shown, terminal, rows) != map) {  // rows that shared one no longer do
        paintPicture(canvas, terminal, rows, columns, out);
        return;
    }
    const std::vector<bool> changed = onTerminalRows(changedCells(shown, canvas), map);
    const int top = (rows - map.rows) / 2, left = (columns - Canvas::COLUMNS) / 2;
    if (terminal.protocol == PictureProtocol::Symbols) {
        paintChangedSymbols(canvas, map, changed, 1, map.rows, top, left, out);
        return;
    }
    const ChafaCalls& c = chafa();
    const std::optional<std::vector<CellBox>> boxes = changedBoxes(changed, imageRowsOf(map), rowMultiple(terminal));
    if (!boxes) {
        paintPicture(canvas, terminal, rows, columns, out);
        return;
    }
    paintImageBoxes(c, canvas, terminal, map, *boxes, top, left, out);
    paintChangedSymbols(canvas, map, changed, map.rows, map.rows, top, left, out);
}

void loadPictureLibrary(PictureProtocol protocol) {
    if (protocol != PictureProtocol::Symbols) chafa();
}

bool environmentOffers(PictureProtocol protocol) {
    if (protocol != PictureProtocol::Kitty && protocol != PictureProtocol::Iterm2) return false;
    try {
        const ChafaCalls& c = chafa();
        // The environment is read once: this libchafa does not free a term
        // info when its last reference goes.
        static ChafaTermInfo* const info = c.term_db_detect(c.term_db_get_default(), environ);
        return info != nullptr && c.term_info_have_seq(info, protocol == PictureProtocol::Kitty
                                                                 ? CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1
                                                                 : CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE);
    } catch (const Fault&) {
        return false;
    }
}

std::string pictureRemovalOnLeaving(PictureProtocol protocol) {
    return protocol == PictureProtocol::Kitty ? std::string(KITTY_DELETE_ALL) : std::string();
}

void removePicture(const PictureTerminal& terminal, std::string& out) {
    if (terminal.protocol == PictureProtocol::Kitty) out += KITTY_DELETE_ALL;
    out += "\x1b[0m\x1b[2J";
}

}  // namespace ohm
