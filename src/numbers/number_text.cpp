#include "numbers/number_text.h"

#include <fast_float/fast_float.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/fault.h"

namespace ohm {

namespace {

constexpr std::uint64_t POWERS_OF_5[25] = {
    1ull, 5ull, 25ull, 125ull, 625ull, 3125ull, 15625ull, 78125ull, 390625ull, 1953125ull,
    9765625ull, 48828125ull, 244140625ull, 1220703125ull, 6103515625ull, 30517578125ull,
    152587890625ull, 762939453125ull, 3814697265625ull, 19073486328125ull, 95367431640625ull,
    476837158203125ull, 2384185791015625ull, 11920928955078125ull, 59604644775390625ull};

constexpr std::uint64_t TEN_TO_15 = 1000000000000000ull;
constexpr std::uint64_t TEN_TO_16 = 10000000000000000ull;
constexpr std::uint64_t TEN_TO_17 = 100000000000000000ull;

// "00" to "99", two characters each.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The eight digits of n (below 10^8), leading zeros included.
void putEightDigits(std::uint32_t n, char* d) {
    const std::uint32_t high = n / 10000, low = n % 10000;
    std::memcpy(d, &DIGIT_PAIRS[2 * (high / 100)], 2);
    std::memcpy(d + 2, &DIGIT_PAIRS[2 * (high % 100)], 2);
    std::memcpy(d + 4, &DIGIT_PAIRS[2 * (low / 100)], 2);
    std::memcpy(d + 6, &DIGIT_PAIRS[2 * (low % 100)], 2);
}

// The sixteen digits of n (below 10^16).
void putSixteenDigits(std::uint64_t n, char* d) {
    putEightDigits(static_cast<std::uint32_t>(n / 100000000), d);
    putEightDigits(static_cast<std::uint32_t>(n % 100000000), d + 8);
}

// The value of eight decimal digit characters, all at once.
std::uint64_t eightDigits(const char* d) {
    std::uint64_t v;
    std::memcpy(&v, d, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    v -= 0x3030303030303030ull;
    v = v * 10 + (v >> 8);  // pairs of digits in every other byte
    return (((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}

// The value exactly halfway between two 16-digit numbers, if it is one.
// Only such a tie needs more than correct rounding to nearest: the library
// formatter settles it towards the even digit, we always round it up.
//
// A tie has exactly 17 significant digits ending in 5. That needs a binary
// fraction: value = m * 2^-k with m odd and k >= 1, whose exact expansion is
// the digits of m * 5^k followed by the point shifted k places; 17 digits
// allow k <= 24. So a tie is recognised by integer arithmetic alone.
bool roundTieUp(double value, SixteenDigits& out) {
    auto [m, e] = binaryParts(value);
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    const int k = -(e + zeros);
    if (k < 1 || k > 24) return false;
    if (m > (TEN_TO_17 - 1) / POWERS_OF_5[k]) return false;
    const std::uint64_t exact = m * POWERS_OF_5[k];
    if (exact < TEN_TO_16 || exact >= TEN_TO_17) return false;
    std::uint64_t rounded = exact / 10 + 1;
    out.point = 17 - k;
    if (rounded == TEN_TO_16) {
        rounded = TEN_TO_15;
        ++out.point;
    }
    out.whole = rounded;
    return true;
}

// The rounding from the library's correctly rounded 15-digit scientific
// form, for values that are not ties.
SixteenDigits digitsInGeneral(double value) {
    SixteenDigits out;
    if (roundTieUp(value, out)) return out;
    // Not a tie: rounding to nearest is the same as rounding half-up.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 15).ptr;
    // d.ddddddddddddddde+XX
    char d[16];
    d[0] = buf[0];
    std::memcpy(d + 1, buf + 2, 15);
    int exponent = 0;
    for (const char* p = buf + 19; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    if (buf[18] == '-') exponent = -exponent;
    out.point = exponent + 1;
    out.whole = eightDigits(d) * 100000000ull + eightDigits(d + 8);
    return out;
}

// The rounding from one product with a 128-bit power of five. The value is
// m x 2^e; scaled by 10^q into [10^15, 10^16) it is m x 5^q x 2^(e+q), and
// with 5^q taken as a 128-bit mantissa (the table of fast_float, within one
// unit of its last place) the product gives the scaled value's whole part
// and 64 bits of its fraction to within one unit of the last of them. The
// rounding then follows from the fraction's first bit unless the fraction
// lies within that error of one half (ties among them): then it fails.
// `itself` tells whether the rounded decimal lies clearly within half a unit
// in the last place of the value, so that it reads back as the value itself.
// Inlined, so that its results stay in registers: the caller reading `out`
// back from memory as one piece cannot take it from the two stores that
// wrote it, and waits.
[[gnu::always_inline]] inline bool sixteenDigitsByProduct(double value, SixteenDigits& out, bool& itself) {
    using Powers = fast_float::powers;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    auto [m, e] = binaryParts(value);
    const int shift = std::countl_zero(m);
    m <<= shift;
    e -= shift;  // m now has its top bit set
    // 10^k <= value for k = floor(log10 2^(e+63)), and value < 10^(k+2).
    int k = ((e + 63) * 315653) >> 20;
    for (int tries = 0; tries < 2; ++tries) {
        const int q = 15 - k;
        if (q < Powers::smallest_power_of_five || q > Powers::largest_power_of_five) return false;
        const auto index = static_cast<std::size_t>(2 * (q - Powers::smallest_power_of_five));
        const std::uint64_t high = Powers::power_of_five_128[index];
        const std::uint64_t low = Powers::power_of_five_128[index + 1];
        // 5^q = (high:low) x 2^(floor(q log2 5) - 127).
        const int fiveExponent = ((q * 217706) >> 16) - q - 127;
        // The product's top 128 bits, top:middle (the lowest 64 are left out).
        const fast_float::value128 byHigh = fast_float::full_multiplication(m, high);
        const std::uint64_t middle = byHigh.low + fast_float::full_multiplication(m, low).high;
        const std::uint64_t top = byHigh.high + (middle < byHigh.low);
        // scaled value = top:middle x 2^(64 + fiveExponent + e + q)
        const int drop = -(64 + fiveExponent + e + q);
        if (drop <= 64 || drop >= 128) return false;
        const std::uint64_t whole = top >> (drop - 64);
        if (whole >= TEN_TO_16) {
            ++k;
            continue;
        }
        if (whole < TEN_TO_15) return false;
        const std::uint64_t fraction = (top << (128 - drop)) | (middle >> (drop - 64));
        constexpr std::uint64_t HALF = 1ull << 63;
        if (fraction - (HALF - 2) <= 4) return false;  // too close to one half to tell
        std::uint64_t rounded = whole + (fraction >> 63);
        // The distance to the rounded decimal, and half the value's unit in
        // the last place (2^(e + shift) x 10^q), both in 2^-64 of the
        // scaled unit. Next to a power of two the unit below is half the
        // unit above: left out.
        const std::uint64_t distance = fraction >> 63 ? 0 - fraction : fraction;
        const int unitShift = shift - drop + 63;
        const std::uint64_t halfUnit = unitShift >= 0 ? ~0ull : -unitShift >= 64 ? 0 : high >> -unitShift;
        itself = (bits & ((1ull << 52) - 1)) != 0 && distance + 4 < halfUnit;
        out.point = 16 - q;
        if (rounded == TEN_TO_16) {
            rounded = TEN_TO_15;
            ++out.point;
        }
        out.whole = rounded;
        return true;
    }
    return false;
}

SixteenDigits digitsOf(double value) {
    SixteenDigits out;
    bool itself = false;
    if (sixteenDigitsByProduct(value, out, itself)) return out;
    return digitsInGeneral(value);
}

// Writes the text of digits d[0..n) (no trailing zeros) with point position
// `point` for a kind that holds `limit` digits.
std::size_t formatReal(bool negative, const char* d, int n, int point, int limit, char letter, char* out) {
    char* p = out;
    *p++ = negative ? '-' : ' ';
    if (point <= limit && n - point <= limit) {
        if (point <= 0) {
            *p++ = '.';
            std::memset(p, '0', static_cast<std::size_t>(-point));
            p += -point;
            std::memcpy(p, d, static_cast<std::size_t>(n));
            p += n;
        } else if (point < n) {
            std::memcpy(p, d, static_cast<std::size_t>(point));
            p += point;
            *p++ = '.';
            std::memcpy(p, d + point, static_cast<std::size_t>(n - point));
            p += n - point;
        } else {
            std::memcpy(p, d, static_cast<std::size_t>(n));
            p += n;
            std::memset(p, '0', static_cast<std::size_t>(point - n));
            p += point - n;
        }
    } else {
        *p++ = d[0];
        if (n > 1) {
            *p++ = '.';
            std::memcpy(p, d + 1, static_cast<std::size_t>(n - 1));
            p += n - 1;
        }
        *p++ = letter;
        int exponent = point - 1;
        *p++ = exponent < 0 ? '-' : '+';
        if (exponent < 0) exponent = -exponent;
        if (exponent >= 100) {
            *p++ = static_cast<char>('0' + exponent / 100);
            exponent %= 100;
        }
        *p++ = static_cast<char>('0' + exponent / 10);
        *p++ = static_cast<char>('0' + exponent % 10);
    }
    return static_cast<std::size_t>(p - out);
}

int withoutTrailingZeros(const char* d, int n) {
    while (n > 1 && d[n - 1] == '0') --n;
    return n;
}

Text integerText(std::int64_t value) {
    char buf[16];
    char* p = buf + sizeof buf;
    std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    *--p = value < 0 ? '-' : ' ';
    return Text(p, buf + sizeof buf);
}

Text patternText(std::int32_t value, unsigned shift) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::uint32_t pattern = static_cast<std::uint32_t>(value);
    const std::uint32_t mask = (1u << shift) - 1;
    char buf[16];
    char* p = buf + sizeof buf;
    do {
        *--p = DIGITS[pattern & mask];
        pattern >>= shift;
    } while (pattern != 0);
    return Text(p, buf + sizeof buf);
}

}  // namespace

SixteenDigits sixteenDigits(double value) { return digitsOf(value); }

SixteenDigits sixteenDigitsInGeneral(double value) { return digitsInGeneral(value); }

Text integerToText(std::int16_t value) { return integerText(value); }

Text longToText(std::int32_t value) { return integerText(value); }

RoundedDouble roundDouble(double value) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) return {{0, 0}, false, true, 0};
    SixteenDigits digits;
    bool itself = false;
    if (!sixteenDigitsByProduct(std::fabs(value), digits, itself)) digits = digitsInGeneral(std::fabs(value));
    // The text holds these 16 digits (less trailing zeros) and this point, so
    // it reads back as the double nearest to them.
    if (itself) return {digits, value < 0, true, value};
    try {
        const double magnitude = decimalToDouble(digits.whole, digits.point - 16);
        return {digits, value < 0, true, value < 0 ? -magnitude : magnitude};
    } catch (const Fault&) {
        return {digits, value < 0, false, 0};
    }
}

std::size_t roundedToChars(const RoundedDouble& rounded, char* out) {
    if (rounded.digits.whole == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    char d[16];
    putSixteenDigits(rounded.digits.whole, d);
    return formatReal(rounded.negative, d, withoutTrailingZeros(d, 16), rounded.digits.point, 16, 'D', out);
}

std::size_t doubleToChars(double value, char* out) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    const SixteenDigits digits = digitsOf(std::fabs(value));
    char d[16];
    putSixteenDigits(digits.whole, d);
    return formatReal(value < 0, d, withoutTrailingZeros(d, 16), digits.point, 16, 'D', out);
}

std::size_t singleToChars(float value, char* out) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    SixteenDigits digits = digitsOf(std::fabs(static_cast<double>(value)));
    // Seven digits, from the eighth digit of the sixteen alone.
    std::uint64_t seven = digits.whole / 1000000000;
    if (digits.whole / 100000000 % 10 >= 5 && ++seven == 10000000) {
        seven = 1000000;
        ++digits.point;
    }
    char d[16];
    putSixteenDigits(seven * 1000000000, d);
    return formatReal(value < 0, d, withoutTrailingZeros(d, 7), digits.point, 7, 'E', out);
}

Text doubleToText(double value) {
    char buf[MAX_DOUBLE_TEXT];
    return Text(buf, doubleToChars(value, buf));
}

Text singleToText(float value) {
    char buf[MAX_SINGLE_TEXT];
    return Text(buf, singleToChars(value, buf));
}

Text longToHexText(std::int32_t value) { return patternText(value, 4); }

Text longToOctalText(std::int32_t value) { return patternText(value, 3); }

}  // namespace ohm
