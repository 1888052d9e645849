#pragma once
// A graphics screen as a PNG image: one bit a pixel, white where the canvas
// has a pixel lit (in any colour), black elsewhere, the canvas's size.
#include <string>

#include "platform/canvas.h"

namespace ohm {

// The bytes of the PNG file; the canvas must be in a graphics mode. Made by
// libpng, loaded at the first PNG: LibraryMissing (error 68) when it cannot be.
std::string canvasPng(const Canvas& canvas);

}  // namespace ohm
