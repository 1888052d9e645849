/*
 * Works on bits in an unsigned pattern and casts to or from the signed number only at the edges.
 * Octal and hexadecimal input share one routine, which differs only in its digit set and group
 * width.
 */
#include "tools/base_digits.h"

#include <string_view>

#include "platform/fault.h"
#include "platform/text.h"

namespace ohm {

namespace {

constexpr int BITS = 32;

BinaryGroups groups(const Text& typed, std::string_view digits, int width) {
    BinaryGroups result;
    for (char c : typed) {
        // A digit's position in `digits` is its value, so the set must ascend: 'a' is raised to
        // 'A', found at 10 and written 1010.
        const std::size_t value = digits.find(upperCased(c));
        if (value == std::string_view::npos) {
            ++result.refused;
            continue;
        }
        for (int bit = width - 1; bit >= 0; --bit) result.binary += (value >> bit) & 1 ? '1' : '0';
    }
    return result;
}

}  // namespace

Text binaryDigits(std::int32_t number) {
    const std::uint32_t pattern = static_cast<std::uint32_t>(number);
    Text digits;
    for (int bit = BITS - 1; bit >= 0; --bit) digits += (pattern >> bit) & 1u ? '1' : '0';
    return digits;
}

BinaryGroups octalGroups(const Text& typed) { return groups(typed, "01234567", 3); }

BinaryGroups hexGroups(const Text& typed) { return groups(typed, "0123456789ABCDEF", 4); }

std::int32_t binaryValue(const Text& binary) {
    std::uint32_t pattern = 0;
    std::size_t place = 0;
    for (auto at = binary.rbegin(); at != binary.rend(); ++at, ++place) {
        if (*at != '1') continue;
        // Comes after the '1' test, so zeros beyond place 31 pass, and before the shift, which is
        // undefined from 32 on.
        if (place >= BITS) throw Fault{ERR_OVERFLOW};
        pattern |= std::uint32_t{1} << place;
    }
    return static_cast<std::int32_t>(pattern);
}

}  // namespace ohm
