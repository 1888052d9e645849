/*
 * Encodes a canvas as a one-bit greyscale PNG in a string. The encoder's functions are looked up
 * at run time into one table, which canvasPng and the write callback both use. canvasPng passes
 * one packed row at a time, the callback appends the encoded bytes to the string, and an encoder
 * error returns as an exception that becomes a Fault once the encoder's state is freed.
 */
#include "graphics/png_image.h"

#include <png.h>

#include <stdexcept>
#include <vector>

#include "platform/fault.h"
#include "platform/shared_library.h"

namespace ohm {

namespace {

// The functions of libpng that the PNG writer uses. The library is loaded
// when the first PNG is made, not at start-up, and stays for the whole run.
struct PngCalls {
    decltype(&::png_create_write_struct) create_write_struct;
    decltype(&::png_create_info_struct) create_info_struct;
    decltype(&::png_destroy_write_struct) destroy_write_struct;
    decltype(&::png_set_write_fn) set_write_fn;
    decltype(&::png_get_io_ptr) get_io_ptr;
    decltype(&::png_set_IHDR) set_IHDR;
    decltype(&::png_write_info) write_info;
    decltype(&::png_write_row) write_row;
    decltype(&::png_write_end) write_end;
};

// Error 68 when the library or one of its functions cannot be had; tried
// again at the next PNG.
const PngCalls& libpng() {
    // A throw while the table is being filled leaves the static uninitialised, so the next call
    // loads again; once filled, it is not rebuilt.
    static const PngCalls calls = [] {
        const SharedLibrary lib("libpng16.so.16", "libpng16-16");
        PngCalls c{};
        lib.bind(c.create_write_struct, "png_create_write_struct");
        lib.bind(c.create_info_struct, "png_create_info_struct");
        lib.bind(c.destroy_write_struct, "png_destroy_write_struct");
        lib.bind(c.set_write_fn, "png_set_write_fn");
        lib.bind(c.get_io_ptr, "png_get_io_ptr");
        lib.bind(c.set_IHDR, "png_set_IHDR");
        lib.bind(c.write_info, "png_write_info");
        lib.bind(c.write_row, "png_write_row");
        lib.bind(c.write_end, "png_write_end");
        return c;
    }();
    return calls;
}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(libpng().get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Needed because libpng replaces a null flush function with its own, which would take the string's
// address for a FILE.
void flushNothing(png_structp) {}

// An error handler of libpng must not return; the throw leaves the encoder and ends in canvasPng's
// catch.
[[noreturn]] void failed(png_structp, png_const_charp message) { throw std::runtime_error(message); }

}  // namespace

std::string canvasPng(const Canvas& canvas, int rows) {
    if (!canvas.active()) throw Fault{ERR_NOT_SOLVEABLE};
    const PngCalls& c = libpng();
    const int width = canvas.width(), height = rows > 0 ? rows : canvas.height();
    std::string out;
    png_structp png = c.create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, nullptr);
    if (!png) throw Fault{ERR_OUT_OF_MEMORY};
    png_infop info = c.create_info_struct(png);
    try {
        // Thrown inside the try so that the catch also frees the write struct.
        if (!info) throw std::runtime_error("no memory");
        c.set_write_fn(png, &out, appendBytes, flushNothing);
        c.set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
                   PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        c.write_info(png, info);
        std::vector<png_byte> row(static_cast<std::size_t>((width + 7) / 8));
        for (int y = 0; y < height; ++y) {
            // Pixels are only ORed in below, so the bits of the row before must go first.
            std::fill(row.begin(), row.end(), png_byte{0});
            // The division rounds down, which keeps the last row on the canvas: for 644 rows from
            // 200, y = 643 gives 128600 / 644 = 199.
            const int source = static_cast<int>(static_cast<long>(y) * canvas.height() / height);
            for (int x = 0; x < width; ++x)
                if (canvas.pixel(x, source) != 0) row[static_cast<std::size_t>(x / 8)] |= static_cast<png_byte>(0x80 >> (x % 8));
            c.write_row(png, row.data());
        }
        c.write_end(png, nullptr);
    } catch (const std::exception&) {
        c.destroy_write_struct(&png, &info);
        throw Fault{ERR_OUT_OF_MEMORY};
    }
    c.destroy_write_struct(&png, &info);
    return out;
}

}  // namespace ohm
