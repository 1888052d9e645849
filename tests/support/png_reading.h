#pragma once
// PNG files read back with libpng's own reader, for checking the pictures the
// program writes against the canvas they came from. The program loads libpng
// only when it makes a PNG, and so does the reader.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/shared_library.h"

namespace ohm::test {

struct DecodedPng {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;  // as the header says
    std::vector<png_byte> pixels;      // one byte a pixel, row by row (0 or 255)
};

struct PngReaderCalls {
    decltype(&::png_image_begin_read_from_memory) begin_read_from_memory;
    decltype(&::png_image_finish_read) finish_read;
};

inline const PngReaderCalls& pngReader() {
    static const PngReaderCalls calls = [] {
        const SharedLibrary lib("libpng16.so.16", "libpng16-16");
        PngReaderCalls c{};
        lib.bind(c.begin_read_from_memory, "png_image_begin_read_from_memory");
        lib.bind(c.finish_read, "png_image_finish_read");
        return c;
    }();
    return calls;
}

inline DecodedPng decodePng(const std::string& bytes) {
    const PngReaderCalls& png = pngReader();
    DecodedPng d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png.begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_GRAY;
    d.width = image.width;
    d.height = image.height;
    d.pixels.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png.finish_read(&image, nullptr, d.pixels.data(), 0, nullptr));
    // The header's depth and colour type, from the IHDR chunk.
    if (bytes.size() > 25) {
        d.bitDepth = static_cast<unsigned char>(bytes[24]);
        d.colourType = static_cast<unsigned char>(bytes[25]);
    }
    return d;
}

// The pixels of a canvas as such a PNG holds them: 255 where a pixel is lit.
inline std::vector<png_byte> canvasPixels(const Canvas& canvas) {
    std::vector<png_byte> pixels;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) pixels.push_back(canvas.pixel(x, y) != 0 ? 255 : 0);
    return pixels;
}

}  // namespace ohm::test
