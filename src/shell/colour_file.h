#pragma once
// The colour file "OHMWISE.CLR": one 4-byte record, the foreground and the
// background colour as signed 16-bit little-endian numbers.
#include <cstdint>

#include "platform/text.h"

namespace ohm {

struct App;

inline const Text COLOUR_FILE = "OHMWISE.CLR";
inline constexpr int COLOUR_RECORD_LENGTH = 4;

struct ColourPair {
    std::int16_t foreground = 0;
    std::int16_t background = 0;
};

// Reads record 1 (creating an empty file when there is none). Raises a Fault
// when the file cannot be read, holds less than a whole record, or holds
// colours the screen cannot show.
ColourPair readColourFile(App& app);
// Writes record 1; later bytes of the file stay as they are.
void writeColourFile(App& app, ColourPair colours);

}  // namespace ohm
