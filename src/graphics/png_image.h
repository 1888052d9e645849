#pragma once
// A graphics screen as a PNG image: one bit a pixel, white where the canvas
// has a pixel lit (in any colour), black elsewhere, the canvas's size.
#include <string>

#include "platform/canvas.h"

namespace ohm {

// The bytes of the PNG file; the canvas must be in a graphics mode. Made by
// libpng, loaded at the first PNG: LibraryMissing (error 68) when it cannot be.
// With a `height` (above 0) the image has that many rows, the canvas's rows
// stretched over them (row y shows canvas row y x canvas height / height):
// for a mode whose pixels are not square, the picture as a screen shows it.
std::string canvasPng(const Canvas& canvas, int height = 0);

}  // namespace ohm
