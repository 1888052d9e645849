/*
 * Draws on a canvas, encodes it as PNG, decodes that again and compares it with the canvas pixel
 * by pixel. The image must be one-bit grey with lit pixels non-zero, and a canvas still in text
 * mode must be refused with a Fault.
 */
#include "graphics/png_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/fault.h"
#include "support/png_reading.h"

namespace ohm {
namespace {

TEST(PngImage, PixelsAreTheCanvasPixelForPixel) {
    for (int modeNumber : {12, 2, 3}) {
        Canvas canvas;
        canvas.setMode(*findGraphicsMode(modeNumber));
        canvas.line(0, 0, static_cast<float>(canvas.width() - 1), static_cast<float>(canvas.height() - 1));
        // Pixel 7 is the lowest bit of a row's first byte, so a reversed bit order would show.
        canvas.setPoint(7, 0);
        canvas.locate(2, 3);
        canvas.write("Hi");
        const test::DecodedPng d = test::decodePng(canvasPng(canvas));
        ASSERT_EQ(d.width, static_cast<png_uint_32>(canvas.width())) << modeNumber;
        ASSERT_EQ(d.height, static_cast<png_uint_32>(canvas.height())) << modeNumber;
        EXPECT_EQ(d.bitDepth, 1);
        EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
        long mismatches = 0, lit = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const bool on = d.pixels[static_cast<std::size_t>(y) * d.width + static_cast<std::size_t>(x)] != 0;
                lit += on;
                mismatches += on != (canvas.pixel(x, y) != 0);
            }
        // Mismatches are counted, so a bad image gives one failure instead of thousands.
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
