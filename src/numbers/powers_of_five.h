#pragma once
// Powers of five as 128-bit mantissas, made when the program is compiled:
// for SMALLEST_POWER_OF_FIVE <= q <= LARGEST_POWER_OF_FIVE, entry q holds the
// top 128 bits of 5^q, so that 5^q = (high:low) x 2^(powerOfFiveExponent(q)).
// Above 1 the bits are cut off (exact up to 5^55), below 1 rounded up: every
// entry lies within one unit of its last place of the power, towards 1.
//
// The range spans every scale a double's digits need: 10^-342 times the
// largest double and 10^340 times the smallest one lie within 10^±17 of 1.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ohm {

inline constexpr int SMALLEST_POWER_OF_FIVE = -342;
inline constexpr int LARGEST_POWER_OF_FIVE = 340;

struct Mantissa128 {
    std::uint64_t high;  // top bit set
    std::uint64_t low;
};

// floor(q log2 5) - 127: the power of two of entry q's lowest bit.
constexpr int powerOfFiveExponent(int q) { return ((q * 217706) >> 16) - q - 127; }

namespace powers_detail {

__extension__ typedef unsigned __int128 Wide;

// A whole number of up to 17 x 64 bits, lowest word first, enough for 5^340
// (790 bits) and for 2^1087.
struct Big {
    static constexpr std::size_t WORDS = 17;
    std::array<std::uint64_t, WORDS> w{};

    constexpr int bitLength() const {
        for (std::size_t i = WORDS; i-- > 0;)
            if (w[i] != 0) return static_cast<int>(64 * i) + 64 - std::countl_zero(w[i]);
        return 0;
    }
    // The 64 bits from bit `from` up; bits below 0 read as zeros.
    constexpr std::uint64_t bitsFrom(int from) const {
        if (from <= -64) return 0;
        if (from < 0) return w[0] << -from;
        const auto word = static_cast<std::size_t>(from / 64);
        const int offset = from % 64;
        std::uint64_t bits = w[word] >> offset;
        if (offset != 0 && word + 1 < WORDS) bits |= w[word + 1] << (64 - offset);
        return bits;
    }
    // The 128 bits from the top one down; zeros past the lowest.
    constexpr Mantissa128 top() const {
        const int length = bitLength();
        return {bitsFrom(length - 64), bitsFrom(length - 128)};
    }
    constexpr void timesFive() {
        Wide carry = 0;
        for (auto& word : w) {
            const Wide t = static_cast<Wide>(word) * 5 + carry;
            word = static_cast<std::uint64_t>(t);
            carry = t >> 64;
        }
    }
    constexpr void overFive() {
        Wide remainder = 0;
        for (std::size_t i = WORDS; i-- > 0;) {
            const Wide t = (remainder << 64) | w[i];
            w[i] = static_cast<std::uint64_t>(t / 5);
            remainder = t % 5;
        }
    }
};

constexpr std::size_t COUNT = static_cast<std::size_t>(LARGEST_POWER_OF_FIVE - SMALLEST_POWER_OF_FIVE + 1);

constexpr std::array<Mantissa128, COUNT> makeTable() {
    std::array<Mantissa128, COUNT> table{};
    Big power;  // 5^q
    power.w[0] = 1;
    for (int q = 0; q <= LARGEST_POWER_OF_FIVE; ++q) {
        table[static_cast<std::size_t>(q - SMALLEST_POWER_OF_FIVE)] = power.top();
        power.timesFive();
    }
    // floor(2^1087 / 5^n): never exact, at least 293 bits long for n <= 342.
    Big reciprocal;
    reciprocal.w[16] = 1ull << 63;
    for (int n = 1; n <= -SMALLEST_POWER_OF_FIVE; ++n) {
        reciprocal.overFive();
        Mantissa128 m = reciprocal.top();
        if (++m.low == 0) ++m.high;  // rounded up; never all ones
        table[static_cast<std::size_t>(-n - SMALLEST_POWER_OF_FIVE)] = m;
    }
    return table;
}

// Whether the exponent formula gives floor(q log2 5) for every entry.
constexpr bool exponentsHold() {
    Big power;
    power.w[0] = 1;
    for (int q = 0; q <= LARGEST_POWER_OF_FIVE; ++q) {
        if (powerOfFiveExponent(q) + 127 != power.bitLength() - 1) return false;
        power.timesFive();
    }
    Big reciprocal;
    reciprocal.w[16] = 1ull << 63;
    for (int n = 1; n <= -SMALLEST_POWER_OF_FIVE; ++n) {
        reciprocal.overFive();
        // 2^1087 / 5^n has bitLength bits above the point: floor(-n log2 5) = bitLength - 1088.
        if (powerOfFiveExponent(-n) + 127 != reciprocal.bitLength() - 1088) return false;
    }
    return true;
}

}  // namespace powers_detail

inline constexpr std::array<Mantissa128, powers_detail::COUNT> POWERS_OF_FIVE_128 = powers_detail::makeTable();
static_assert(powers_detail::exponentsHold());

// Entry q of the table.
constexpr const Mantissa128& powerOfFive(int q) {
    return POWERS_OF_FIVE_128[static_cast<std::size_t>(q - SMALLEST_POWER_OF_FIVE)];
}

}  // namespace ohm
