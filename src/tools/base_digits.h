#pragma once
// The digit work behind the base converter: the 32-bit pattern of a number as
// binary digits, octal and hexadecimal digits as their binary groups, and the
// value of a binary text. Pure: no screen, no keys.
#include <cstdint>

#include "platform/text.h"

namespace ohm {

// The 32 binary digits of the number's two's-complement pattern, leading
// zeros kept: -1 gives 32 ones, as its octal and hexadecimal forms show it.
Text binaryDigits(std::int32_t number);

struct BinaryGroups {
    Text binary;       // the groups of the digits that belong, in order
    int refused = 0;   // characters that are no digit of the base
};

// Octal (3 bits a digit) or hexadecimal (4 bits) digits as binary groups,
// leading zeros kept; a character that is not a digit adds nothing.
// Hexadecimal letters are read in either case.
BinaryGroups octalGroups(const Text& typed);
BinaryGroups hexGroups(const Text& typed);

// The value of a binary text read from its right end: each "1" sets its bit,
// any other character counts as 0. The 32 low bits are the number's
// two's-complement pattern (32 ones are -1); a "1" farther left than that is
// a value no 32-bit number holds and raises error 6.
std::int32_t binaryValue(const Text& binary);

}  // namespace ohm
