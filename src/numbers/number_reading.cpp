#include <fast_float/fast_float.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "numbers/number_text.h"
#include "platform/fault.h"

namespace ohm {

namespace {

constexpr int MAX_SIGNIFICANT_DIGITS = 18;
// Exponents are collected up to this size; anything larger is out of the
// double range either way.
constexpr std::int64_t EXPONENT_CAP = 1000000000000000;

constexpr double POWERS_OF_10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c, int base) {
    int v;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else {
        return -1;
    }
    return v < base ? v : -1;
}

constexpr std::uint64_t POWERS_OF_10_WHOLE[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits that eight characters begin with: how many (0 to 8) and their value.
struct DigitRun {
    int length;
    std::uint64_t value;
};

DigitRun digitRun(const char* d) {
    std::uint64_t v;
    std::memcpy(&v, d, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    // Every byte as its digit value; a byte of 10 or more is no digit. A
    // carry out of such a byte can only mark a later byte, never an earlier.
    const std::uint64_t x = v ^ 0x3030303030303030ull;
    const std::uint64_t notDigit = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
    const int length = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
    if (length == 0) return {0, 0};
    // The run's digits moved to the end, behind zeros, then combined in pairs,
    // fours and eights.
    std::uint64_t y = x << (8 * (8 - length));
    y = y * 10 + (y >> 8);
    y = (((y & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
         (((y >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
        32;
    return {length, y};
}

// The value of the significant digits read so far, up to 18 of them.
struct Mantissa {
    int count = 0;
    std::uint64_t value = 0;
};

}  // namespace

double decimalToDouble(std::uint64_t mantissa, std::int64_t exponent) {
    if (mantissa == 0) return 0;
    // Both factors exact, so one rounding: the nearest double.
    if (mantissa <= (1ull << 53) && exponent >= -22 && exponent <= 22) {
        const double m = static_cast<double>(mantissa);
        return exponent >= 0 ? m * POWERS_OF_10[exponent] : m / POWERS_OF_10[-exponent];
    }
    if (exponent > 400) throw Fault{ERR_OVERFLOW};
    if (exponent < -400) return 0;
    // The product with a 128-bit power of five settles all but the closest
    // cases at once.
    using Binary = fast_float::binary_format<double>;
    const fast_float::adjusted_mantissa am = fast_float::compute_float<Binary>(exponent, mantissa);
    if (am.power2 >= 0) {
        if (am.power2 >= Binary::infinite_power()) throw Fault{ERR_OVERFLOW};
        return std::bit_cast<double>(am.mantissa | (static_cast<std::uint64_t>(am.power2) << 52));
    }
    // Digits, "e", the exponent: a text the library reads with one rounding.
    char buf[48];
    char* p = std::to_chars(buf, buf + 24, mantissa).ptr;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, exponent).ptr;
    double value = 0;
    const auto result = std::from_chars(buf, p, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (exponent > 0) throw Fault{ERR_OVERFLOW};
        return 0;
    }
    return value;
}

double textToNumber(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;

    double value = 0;
    bool pointOrExponent = false;
    if (p < end && *p == '&') {
        ++p;
        int base = 8;
        if (p < end && (*p == 'H' || *p == 'h')) {
            base = 16;
            ++p;
        } else if (p < end && (*p == 'O' || *p == 'o')) {
            ++p;
        }
        std::uint64_t accumulated = 0;
        for (int digit; p < end && (digit = digitValue(*p, base)) >= 0; ++p) {
            accumulated = accumulated * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
            if (accumulated > 0xFFFFFFFFull) throw Fault{ERR_OVERFLOW};
        }
        const auto bits = static_cast<std::uint32_t>(accumulated);
        value = (bits >> 16) == 0 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))
                                  : static_cast<std::int32_t>(bits);
    } else {
        auto skipBlanks = [&] {
            while (p < end && isBlank(*p)) ++p;
        };
        skipBlanks();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        Mantissa mantissa;
        std::int64_t exponent = 0;
        bool point = false;
        for (; p < end; ++p) {
            // Past the first significant digit, a run of digits is taken up
            // to eight at a time while the 18 are not reached: the same as
            // one at a time.
            if (mantissa.count != 0 && end - p >= 8) {
                const DigitRun run = digitRun(p);
                if (run.length != 0 && mantissa.count + run.length <= MAX_SIGNIFICANT_DIGITS) {
                    mantissa.value = mantissa.value * POWERS_OF_10_WHOLE[run.length] + run.value;
                    mantissa.count += run.length;
                    if (point) exponent -= run.length;
                    p += run.length - 1;
                    continue;
                }
            }
            const char c = *p;
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            if (digit < 10) {
                if (mantissa.count < MAX_SIGNIFICANT_DIGITS) {
                    if (mantissa.count != 0 || digit != 0) {
                        ++mantissa.count;
                        mantissa.value = mantissa.value * 10 + digit;
                    }
                    if (point) --exponent;
                } else if (!point) {
                    ++exponent;
                }
            } else if (c == '.' && !point) {
                point = true;
            } else if (!isBlank(c)) {
                break;
            }
        }
        pointOrExponent = point;
        if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
            pointOrExponent = true;
            ++p;
            skipBlanks();
            bool negativeExponent = false;
            if (p < end && (*p == '+' || *p == '-')) {
                negativeExponent = *p == '-';
                ++p;
            }
            std::int64_t written = 0;
            for (;;) {
                skipBlanks();
                if (p == end || !isDigit(*p)) break;
                if (written < EXPONENT_CAP) written = written * 10 + (*p - '0');
                ++p;
            }
            exponent += negativeExponent ? -written : written;
        }
        if (mantissa.count != 0) {
            value = decimalToDouble(mantissa.value, exponent);
            if (negative) value = -value;
        }
    }

    if (p < end) {
        if (*p == '%') {
            if (value != std::trunc(value) || value < -32768 || value > 32767) throw Fault{ERR_TYPE_MISMATCH};
        } else if (*p == '&') {
            if (pointOrExponent || value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0)
                throw Fault{ERR_TYPE_MISMATCH};
        }
    }
    return value;
}

}  // namespace ohm
