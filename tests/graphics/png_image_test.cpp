#include "graphics/png_image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/fault.h"

namespace ohm {
namespace {

struct Decoded {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<std::vector<png_byte>> rows;  // one byte a pixel after expansion
};

// Decodes with libpng's reader, expanding the bits to one byte a pixel.
Decoded decode(const std::string& bytes) {
    Decoded d;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    d.width = image.width;
    d.height = image.height;
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr));
    for (png_uint_32 y = 0; y < d.height; ++y)
        d.rows.emplace_back(buffer.begin() + y * d.width, buffer.begin() + (y + 1) * d.width);
    // The header's own depth and type, read from the IHDR chunk.
    d.bitDepth = static_cast<unsigned char>(bytes[24]);
    d.colourType = static_cast<unsigned char>(bytes[25]);
    return d;
}

TEST(PngImage, PixelsAreTheCanvasPixelForPixel) {
    for (int modeNumber : {12, 2, 3}) {
        Canvas canvas;
        canvas.setMode(*findGraphicsMode(modeNumber));
        canvas.line(0, 0, static_cast<float>(canvas.width() - 1), static_cast<float>(canvas.height() - 1));
        canvas.setPoint(7, 0);
        canvas.locate(2, 3);
        canvas.write("Hi");
        const Decoded d = decode(canvasPng(canvas));
        ASSERT_EQ(d.width, static_cast<png_uint_32>(canvas.width())) << modeNumber;
        ASSERT_EQ(d.height, static_cast<png_uint_32>(canvas.height())) << modeNumber;
        EXPECT_EQ(d.bitDepth, 1);
        EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
        long mismatches = 0, lit = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const bool on = d.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 0;
                lit += on;
                mismatches += on != (canvas.pixel(x, y) != 0);
            }
        EXPECT_EQ(mismatches, 0) << modeNumber;
        EXPECT_EQ(lit, canvas.litPixels()) << modeNumber;
        EXPECT_GT(lit, canvas.height());
    }
}

TEST(PngImage, TextScreenHasNoImage) {
    Canvas canvas;
    EXPECT_THROW(canvasPng(canvas), Fault);
}

}  // namespace
}  // namespace ohm
