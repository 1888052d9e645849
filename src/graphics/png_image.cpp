#include "graphics/png_image.h"

#include <png.h>

#include <stdexcept>
#include <vector>

#include "platform/fault.h"

namespace ohm {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

[[noreturn]] void failed(png_structp, png_const_charp message) { throw std::runtime_error(message); }

}  // namespace

std::string canvasPng(const Canvas& canvas) {
    if (!canvas.active()) throw Fault{ERR_NOT_SOLVEABLE};
    const int width = canvas.width(), height = canvas.height();
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, nullptr);
    if (!png) throw Fault{ERR_OUT_OF_MEMORY};
    png_infop info = png_create_info_struct(png);
    try {
        if (!info) throw std::runtime_error("no memory");
        png_set_write_fn(png, &out, appendBytes, flushNothing);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>((width + 7) / 8));
        for (int y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), png_byte{0});
            for (int x = 0; x < width; ++x)
                if (canvas.pixel(x, y) != 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } catch (const std::exception&) {
        png_destroy_write_struct(&png, &info);
        throw Fault{ERR_OUT_OF_MEMORY};
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace ohm
