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

// The significant digits read so far: up to 18 of them, as characters and
// as their value.
struct Mantissa {
    char digits[MAX_SIGNIFICANT_DIGITS];
    int count = 0;
    std::uint64_t value = 0;
};

// mantissa x 10^exponent, rounded to the nearest double; the mantissa is not 0.
double scaled(const Mantissa& mantissa, std::int64_t exponent) {
    // Both factors exact, so one rounding: the nearest double.
    if (mantissa.value <= (1ull << 53) && exponent >= -22 && exponent <= 22) {
        const double m = static_cast<double>(mantissa.value);
        return exponent >= 0 ? m * POWERS_OF_10[exponent] : m / POWERS_OF_10[-exponent];
    }
    if (exponent > 400) throw Fault{ERR_OVERFLOW};
    if (exponent < -400) return 0;
    // digits, "e", the exponent: a text the library reads with one rounding.
    char buf[MAX_SIGNIFICANT_DIGITS + 8];
    std::memcpy(buf, mantissa.digits, static_cast<std::size_t>(mantissa.count));
    char* p = buf + mantissa.count;
    *p++ = 'e';
    if (exponent < 0) *p++ = '-';
    unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    if (magnitude >= 10) *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    double value = 0;
    const auto result = std::from_chars(buf, p, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (exponent > 0) throw Fault{ERR_OVERFLOW};
        return 0;
    }
    return value;
}

}  // namespace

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
            const char c = *p;
            const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
            if (digit < 10) {
                if (mantissa.count < MAX_SIGNIFICANT_DIGITS) {
                    if (mantissa.count != 0 || digit != 0) {
                        mantissa.digits[mantissa.count++] = c;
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
            value = scaled(mantissa, exponent);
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
