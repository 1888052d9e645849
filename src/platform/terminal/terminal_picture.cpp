#include "platform/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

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
// when it is cut short; `terminator` is the final byte of a CSI reply, or 0
// for a string ended by ST (ESC \) or BEL.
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
    decltype(&::g_string_free) string_free;
};

// Error 68 when the library or one of its functions cannot be had; tried
// again at the next picture.
const ChafaCalls& chafa() {
    static const ChafaCalls calls = [] {
        const SharedLibrary lib("libchafa.so.0");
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
        lib.bind(c.string_free, "g_string_free");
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

unsigned brailleDots(const Canvas& canvas, int row, int column) {
    // The bit of each dot, by its column and row within the cell.
    constexpr unsigned DOT[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    const GraphicsMode& m = canvas.mode();
    const int left = (column - 1) * m.cellWidth, top = (row - 1) * m.cellHeight;
    unsigned dots = 0;
    for (int u = 0; u < 2; ++u) {
        for (int v = 0; v < 4; ++v) {
            bool lit = false;
            for (int y = top + v * m.cellHeight / 4; y < top + (v + 1) * m.cellHeight / 4 && !lit; ++y)
                for (int x = left + u * m.cellWidth / 2; x < left + (u + 1) * m.cellWidth / 2 && !lit; ++x)
                    lit = canvas.pixel(x, y) != 0;
            if (lit) dots |= DOT[u][v];
        }
    }
    return dots;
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
    c.canvas_config_set_canvas_mode(config.get(), CHAFA_CANVAS_MODE_TRUECOLOR);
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

// Text rows first..last of the canvas as braille symbols, with the text
// written on the canvas as its characters, from terminal row `top` + first.
// Every cell goes out in white on black, as the picture is drawn, and lit
// dots are raised dots: a cell that is all lit is the eight-dot symbol.
void paintSymbolRows(const Canvas& canvas, int first, int last, int top, int left, std::string& out) {
    for (int row = first; row <= last; ++row) {
        appendCursorMove(out, top + row, left + 1);
        out += "\x1b[0;97;40m";
        for (int column = 1; column <= Canvas::COLUMNS; ++column) {
            const std::uint8_t code = canvas.charAt(row, column);
            const unsigned dots = code != 0 ? 0 : brailleDots(canvas, row, column);
            if (code != 0) {
                appendUtf8(out, cp437ToUnicode(code));
            } else if (dots != 0) {
                appendUtf8(out, static_cast<char32_t>(0x2800 + dots));
            } else {
                out += ' ';
            }
        }
        out += "\x1b[0m";
    }
}

}  // namespace

void paintPicture(const Canvas& canvas, const PictureTerminal& terminal, int rows, int columns, std::string& out) {
    if (!canvas.active()) return;
    // The library first, so that a picture that cannot be made adds nothing.
    const ChafaCalls* c = terminal.protocol == PictureProtocol::Symbols ? nullptr : &chafa();
    const int gridRows = canvas.textRows();
    out += "\x1b[0m";
    if (rows < gridRows || columns < Canvas::COLUMNS) {
        out += "\x1b[2J\x1b[1;1H";
        if (rows > 0) out += ScreenPainter::tooSmallMessage(gridRows, Canvas::COLUMNS, rows, columns);
        return;
    }
    const int top = (rows - gridRows) / 2, left = (columns - Canvas::COLUMNS) / 2;
    if (terminal.protocol == PictureProtocol::Symbols) {
        paintSymbolRows(canvas, 1, gridRows, top, left, out);
        return;
    }

    // The image covers every text row but the last: after an image the
    // terminal puts the cursor on the row below it, which would scroll the
    // screen were the image to reach the bottom. The last row (the key row or
    // a label) goes out as symbols and text.
    const int imageRows = gridRows - 1;
    const int cw = terminal.cellWidth > 0 ? terminal.cellWidth : 10, ch = terminal.cellHeight > 0 ? terminal.cellHeight : 20;
    Owned<ChafaCanvasConfig> config = pictureConfig(*c, terminal.protocol);
    if (terminal.protocol == PictureProtocol::Sixel) {
        // Sixels come in bands six pixels high: a whole number of bands that
        // fits the rows, so that no band reaches into the last row.
        c->canvas_config_set_cell_geometry(config.get(), cw, 6);
        c->canvas_config_set_geometry(config.get(), Canvas::COLUMNS, imageRows * ch / 6);
    } else {
        c->canvas_config_set_cell_geometry(config.get(), cw, ch);
        c->canvas_config_set_geometry(config.get(), Canvas::COLUMNS, imageRows);
    }
    Owned<ChafaCanvas> picture(c->canvas_new(config.get()));
    const std::string rgba = canvasRgba(canvas);
    c->canvas_draw_all_pixels(picture.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED,
                              reinterpret_cast<const guint8*>(rgba.data()), canvas.width(),
                              std::min(canvas.height(), imageRows * canvas.mode().cellHeight), canvas.width() * 4);
    if (terminal.protocol == PictureProtocol::Kitty) out += KITTY_DELETE_ALL;
    appendCursorMove(out, top + 1, left + 1);
    out += printed(*c, picture.get());
    paintSymbolRows(canvas, gridRows, gridRows, top, left, out);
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
