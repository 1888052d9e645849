// Build tool: turns Linux console fonts (PSF 1 or 2 with a Unicode table,
// gzip-compressed, as Debian ships them in /usr/share/consolefonts) into the
// bitmap fonts of the graphics screen, in code page 437 order.
//
//     make_bitmap_font OUT.cpp FONT16.psf.gz FONT14.psf.gz FONT8.psf.gz
//
// FONT16 must hold every code page 437 glyph; a glyph missing from the 14-
// or 8-row font is made from its 16-row form.
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

struct Font {
    int height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // rows of the leftmost 8 pixels
    std::map<char32_t, std::size_t> byCharacter;
};

std::string gunzip(const std::string& path) {
    const std::string command = "gzip -dc '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run gzip for " + path);
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) bytes.append(buffer, n);
    if (::pclose(pipe) != 0 || bytes.empty()) throw std::runtime_error("cannot read " + path);
    return bytes;
}

std::uint32_t le32(const std::string& b, std::size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("truncated font");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

Font load(const std::string& path) {
    const std::string b = gunzip(path);
    Font font;
    std::size_t count, bytesPerGlyph, header, rowBytes;
    bool table, version2;
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0x36 && static_cast<unsigned char>(b[1]) == 0x04) {
        const unsigned mode = static_cast<unsigned char>(b[2]);
        font.height = static_cast<unsigned char>(b[3]);
        count = (mode & 1) ? 512 : 256;
        bytesPerGlyph = static_cast<std::size_t>(font.height);
        header = 4;
        rowBytes = 1;
        table = (mode & 2) != 0;
        version2 = false;
    } else if (b.size() >= 32 && le32(b, 0) == 0x864ab572u) {
        header = le32(b, 8);
        table = (le32(b, 12) & 1) != 0;
        count = le32(b, 16);
        bytesPerGlyph = le32(b, 20);
        font.height = static_cast<int>(le32(b, 24));
        rowBytes = (le32(b, 28) + 7) / 8;
        version2 = true;
    } else {
        throw std::runtime_error(path + " is not a PSF font");
    }
    if (header + count * bytesPerGlyph > b.size()) throw std::runtime_error("truncated font " + path);
    for (std::size_t g = 0; g < count; ++g) {
        std::vector<std::uint8_t> rows;
        for (int r = 0; r < font.height; ++r)
            rows.push_back(static_cast<std::uint8_t>(b[header + g * bytesPerGlyph + static_cast<std::size_t>(r) * rowBytes]));
        font.glyphs.push_back(rows);
    }
    if (!table) throw std::runtime_error(path + " has no Unicode table");
    std::size_t p = header + count * bytesPerGlyph, g = 0;
    bool inSequence = false;
    while (p < b.size() && g < count) {
        if (version2) {
            const unsigned char c = static_cast<unsigned char>(b[p]);
            if (c == 0xFF) { ++g; ++p; inSequence = false; continue; }
            if (c == 0xFE) { ++p; inSequence = true; continue; }
            const ohm::text_detail::Decoded d = ohm::text_detail::decodeUtf8(b, p);
            if (d.length == 0) throw std::runtime_error("bad Unicode table in " + path);
            if (!inSequence) font.byCharacter.emplace(d.character, g);
            p += d.length;
        } else {
            if (p + 2 > b.size()) break;
            const unsigned u = static_cast<unsigned char>(b[p]) | static_cast<unsigned>(static_cast<unsigned char>(b[p + 1])) << 8;
            p += 2;
            if (u == 0xFFFF) { ++g; inSequence = false; continue; }
            if (u == 0xFFFE) { inSequence = true; continue; }
            if (!inSequence) font.byCharacter.emplace(static_cast<char32_t>(u), g);
        }
    }
    return font;
}

const std::vector<std::uint8_t>* find(const Font& font, int code) {
    const char32_t c = code == 0 ? U' ' : ohm::text_detail::GLYPHS[static_cast<std::size_t>(code)];
    const auto it = font.byCharacter.find(c);
    return it == font.byCharacter.end() ? nullptr : &font.glyphs[it->second];
}

// A 16-row glyph at `height` rows: 14 drops the outermost rows, 8 merges pairs.
std::vector<std::uint8_t> shrink(const std::vector<std::uint8_t>& tall, int height) {
    std::vector<std::uint8_t> rows;
    if (height == 14) {
        for (int r = 1; r <= 14; ++r) rows.push_back(tall[static_cast<std::size_t>(r)]);
    } else {
        for (int r = 0; r < 8; ++r)
            rows.push_back(static_cast<std::uint8_t>(tall[static_cast<std::size_t>(2 * r)] | tall[static_cast<std::size_t>(2 * r + 1)]));
    }
    return rows;
}

void emit(FILE* out, const char* name, const Font& font, const Font& tall, int height, const std::string& path) {
    if (font.height != height) throw std::runtime_error(path + " is not " + std::to_string(height) + " rows high");
    std::fprintf(out, "// From %s\nconst std::uint8_t %s[256][%d] = {\n", path.c_str(), name, height);
    int made = 0;
    for (int code = 0; code < 256; ++code) {
        std::vector<std::uint8_t> rows;
        if (const auto* own = find(font, code)) {
            rows = *own;
        } else if (const auto* big = find(tall, code)) {
            rows = height == 16 ? *big : shrink(*big, height);
            ++made;
        } else {
            throw std::runtime_error("no glyph for code page 437 character " + std::to_string(code));
        }
        std::fprintf(out, "    {");
        for (int r = 0; r < height; ++r) std::fprintf(out, "%s0x%02X", r ? "," : "", rows[static_cast<std::size_t>(r)]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};  // %d glyphs made from the 16-row font\n\n", made);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.cpp FONT16.psf.gz FONT14.psf.gz FONT8.psf.gz\n", argv[0]);
        return 2;
    }
    try {
        const Font f16 = load(argv[2]), f14 = load(argv[3]), f8 = load(argv[4]);
        const std::string tmp = std::string(argv[1]) + ".tmp";
        FILE* out = std::fopen(tmp.c_str(), "w");
        if (out == nullptr) throw std::runtime_error("cannot write " + tmp);
        std::fprintf(out, "// Made by make_bitmap_font from the console fonts named below; do not edit.\n"
                          "#include \"platform/bitmap_font.h\"\n\nnamespace ohm::font_data {\n\n");
        emit(out, "GLYPHS_8X16", f16, f16, 16, argv[2]);
        emit(out, "GLYPHS_8X14", f14, f16, 14, argv[3]);
        emit(out, "GLYPHS_8X8", f8, f16, 8, argv[4]);
        std::fprintf(out, "}  // namespace ohm::font_data\n");
        if (std::fclose(out) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) throw std::runtime_error("cannot write " + std::string(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_bitmap_font: %s\n", e.what());
        return 1;
    }
    return 0;
}
