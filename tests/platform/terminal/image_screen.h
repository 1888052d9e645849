#pragma once
// The pixels a terminal that takes sixel or kitty images would show after a
// run of output: each image is decoded and laid at the cell the cursor was
// moved to before it (only moves to a row and column place images here).
// Enough of both formats for what the picture painter sends: sixel's colour
// definitions in RGB percent, colour selection, repeats, "$" and "-"; kitty's
// 32-bit RGBA pixels in chunks of base64, shown at their own size.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ohm::test {

class ImageScreen {
public:
    ImageScreen(int rows, int columns, int cellWidth, int cellHeight)
        : cw_(cellWidth), ch_(cellHeight), width_(columns * cellWidth), height_(rows * cellHeight),
          grey_(static_cast<std::size_t>(width_ * height_), -1) {}

    // Takes what was sent; returns how many images it held.
    int write(std::string_view out) {
        int images = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] != '\x1b' || i + 1 >= out.size()) continue;
            if (out[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E)) ++end;
                if (end < out.size() && out[end] == 'H') {
                    const std::string params(out.substr(i + 2, end - i - 2));
                    const std::size_t semi = params.find(';');
                    row_ = std::stoi(params.substr(0, semi));
                    column_ = semi == std::string::npos ? 1 : std::stoi(params.substr(semi + 1));
                }
                i = end;
            } else if (out[i + 1] == 'P') {
                const std::size_t end = out.find("\x1b\\", i);
                sixel(out.substr(i + 2, end - i - 2));
                ++images;
                i = end + 1;
            } else if (out[i + 1] == '_') {
                std::string data;
                int w = 0, h = 0;
                for (bool more = true; more;) {
                    const std::size_t end = out.find("\x1b\\", i);
                    const std::string_view body = out.substr(i + 3, end - i - 3);  // after ESC _ G
                    const std::size_t semi = body.find(';');
                    const std::string_view keys = body.substr(0, semi);
                    more = keys.find("m=1") != std::string_view::npos;
                    if (const std::size_t s = keys.find("s="); s != std::string_view::npos) w = std::stoi(std::string(keys.substr(s + 2)));
                    if (const std::size_t v = keys.find("v="); v != std::string_view::npos) h = std::stoi(std::string(keys.substr(v + 2)));
                    if (semi != std::string_view::npos) appendBase64(body.substr(semi + 1), data);
                    i = end + 1;
                    if (more && !out.substr(i + 1).starts_with("\x1b_G")) break;
                    if (more) ++i;
                }
                kitty(data, w, h);
                ++images;
            }
        }
        return images;
    }

    // The grey level (0-255) shown at a pixel; -1 where no image was drawn.
    int at(int x, int y) const { return grey_[static_cast<std::size_t>(y * width_ + x)]; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The lowest pixel row any image reached, -1 when none.
    int lowestDrawn() const { return lowest_; }

private:
    void put(int x, int y, int grey) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        grey_[static_cast<std::size_t>(y * width_ + x)] = grey;
        lowest_ = std::max(lowest_, y);
    }

    void sixel(std::string_view s) {
        const int x0 = (column_ - 1) * cw_, y0 = (row_ - 1) * ch_;
        std::size_t i = s.find('q') + 1;
        std::vector<int> colours(256, 0);
        int colour = 0, x = 0, band = 0;
        const auto number = [&] {
            int n = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
            return n;
        };
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"') {  // raster attributes
                ++i;
                for (int k = 0; k < 4; ++k) {
                    number();
                    if (i < s.size() && s[i] == ';') ++i;
                }
            } else if (c == '#') {
                ++i;
                colour = number();
                if (i < s.size() && s[i] == ';') {
                    ++i;
                    number();  // 2: RGB
                    ++i;
                    const int r = number();
                    ++i;
                    number();
                    ++i;
                    number();
                    colours[static_cast<std::size_t>(colour)] = r * 255 / 100;
                }
            } else if (c == '$') {
                x = 0, ++i;
            } else if (c == '-') {
                x = 0, ++band, ++i;
            } else if (c == '!') {
                ++i;
                const int n = number();
                const int bits = s[i++] - '?';
                for (int k = 0; k < n; ++k, ++x) paintSixel(x0 + x, y0 + band * 6, bits, colours[static_cast<std::size_t>(colour)]);
            } else if (c >= '?' && c <= '~') {
                paintSixel(x0 + x++, y0 + band * 6, c - '?', colours[static_cast<std::size_t>(colour)]);
                ++i;
            } else {
                ++i;
            }
        }
    }
    void paintSixel(int x, int y, int bits, int grey) {
        for (int b = 0; b < 6; ++b)
            if (bits & (1 << b)) put(x, y + b, grey);
    }

    // Each chunk is base64 of its own, padded at its end.
    static void appendBase64(std::string_view chunk, std::string& bytes) {
        unsigned acc = 0;
        int n = 0;
        for (char c : chunk) {
            const int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                          : c >= 'a' && c <= 'z' ? c - 'a' + 26
                          : c >= '0' && c <= '9' ? c - '0' + 52
                          : c == '+'             ? 62
                          : c == '/'             ? 63
                                                 : -1;
            if (v < 0) break;
            acc = (acc << 6) | static_cast<unsigned>(v);
            if ((n += 6) >= 8) bytes += static_cast<char>((acc >> (n -= 8)) & 0xFF);
        }
    }

    void kitty(const std::string& bytes, int w, int h) {
        const int x0 = (column_ - 1) * cw_, y0 = (row_ - 1) * ch_;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t p = static_cast<std::size_t>((y * w + x) * 4);
                if (p < bytes.size()) put(x0 + x, y0 + y, static_cast<unsigned char>(bytes[p]));
            }
    }

    int cw_, ch_, width_, height_;
    std::vector<int> grey_;
    int row_ = 1, column_ = 1;
    int lowest_ = -1;
};

}  // namespace ohm::test
