#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "numbers/number_text.h"
#include "numbers/powers_of_five.h"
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

namespace {

__extension__ typedef unsigned __int128 Wide;

// The double nearest to w x 10^q from one product of w with the 128-bit
// mantissa of 5^q, or of its upper half alone where that settles the bits
// that count (Eisel and Lemire's method): 55 bits of the product give the
// 53 of the double, one to round by and one that the product may lack. It
// fails (false) only where the product's lower bits do not tell the
// rounding, which the caller settles by reading the digits as a text. Zero
// below the double range; for q beyond it the caller has answered.
bool nearestByProduct(std::uint64_t w, int q, double& out) {
    const int lz = std::countl_zero(w);
    w <<= lz;
    const Mantissa128& five = powerOfFive(q);
    Wide product = Wide{w} * five.high;
    constexpr std::uint64_t LOW_NINE = 0x1FF;  // the bits below the 55
    if ((static_cast<std::uint64_t>(product >> 64) & LOW_NINE) == LOW_NINE) {
        product += (Wide{w} * five.low) >> 64;  // the lower half of 5^q to the lowest bits
    }
    const auto high = static_cast<std::uint64_t>(product >> 64);
    const auto low = static_cast<std::uint64_t>(product);
    // Where 5^q fits a word the product is exact; elsewhere a lower part of
    // all ones may have been carried out of.
    if (low == ~0ull && !(q >= -27 && q <= 55)) return false;
    const int upper = static_cast<int>(high >> 63);
    std::uint64_t mantissa = high >> (upper + 64 - 52 - 3);
    // The binary exponent of the result, biased as the double's field: the
    // power of two of 10^q is floor(q log2 10) = floor(q log2 5) + q.
    int power2 = ((q * 217706) >> 16) + 63 + upper - lz + 1023;
    if (power2 <= 0) {
        // A subnormal: shifted down to its place and rounded there (a tie
        // cannot arise this far down).
        if (-power2 + 1 >= 64) {
            out = 0;
            return true;
        }
        mantissa >>= -power2 + 1;
        mantissa += mantissa & 1;
        mantissa >>= 1;
        // Rounding up may make it the smallest normal double.
        power2 = mantissa < (1ull << 52) ? 0 : 1;
        out = std::bit_cast<double>(mantissa | (static_cast<std::uint64_t>(power2) << 52));
        return true;
    }
    // Half-way between two doubles, exactly: only for small q, where the
    // product is exact. Then round to the even one.
    if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << (upper + 64 - 52 - 3)) == high)
        mantissa &= ~1ull;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (2ull << 52)) {
        mantissa = 1ull << 52;
        ++power2;
    }
    mantissa &= ~(1ull << 52);
    if (power2 >= 0x7FF) throw Fault{ERR_OVERFLOW};
    out = std::bit_cast<double>(mantissa | (static_cast<std::uint64_t>(power2) << 52));
    return true;
}

}  // namespace

double decimalToDouble(std::uint64_t mantissa, std::int64_t exponent) {
    if (mantissa == 0) return 0;
    // Both factors exact, so one rounding: the nearest double.
    if (mantissa <= (1ull << 53) && exponent >= -22 && exponent <= 22) {
        const double m = static_cast<double>(mantissa);
        return exponent >= 0 ? m * POWERS_OF_10[exponent] : m / POWERS_OF_10[-exponent];
    }
    // Beyond these, a mantissa below 10^19 gives a value past the double
    // range or below half its smallest subnormal.
    if (exponent > 308) throw Fault{ERR_OVERFLOW};
    if (exponent < -342) return 0;
    double value;
    if (nearestByProduct(mantissa, static_cast<int>(exponent), value)) return value;
    // Digits, "e", the exponent: a text the library reads with one rounding.
    char buf[48];
    char* p = std::to_chars(buf, buf + 24, mantissa).ptr;
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, exponent).ptr;
    const auto result = std::from_chars(buf, p, value);
    if (result.ec == std::errc::result_out_of_range) {
        if (exponent > 0) throw Fault{ERR_OVERFLOW};
        return 0;
    }
    return value;
}

namespace {

// A text being read: the next character and the end.
struct Reader {
    const char* p;
    const char* end;

    bool more() const { return p < end; }
    bool at(char a, char b) const { return p < end && (*p == a || *p == b); }
    void skipBlanks() {
        while (p < end && isBlank(*p)) ++p;
    }
};

// "&H" (hexadecimal), "&O" or a bare "&" (octal), the "&" already taken: the
// digits of the base as a 32-bit integer, 16 bits wide when the upper half
// is zero.
double basedInteger(Reader& r) {
    int base = 8;
    if (r.at('H', 'h')) {
        base = 16;
        ++r.p;
    } else if (r.at('O', 'o')) {
        ++r.p;
    }
    std::uint64_t accumulated = 0;
    for (int digit; r.more() && (digit = digitValue(*r.p, base)) >= 0; ++r.p) {
        accumulated = accumulated * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (accumulated > 0xFFFFFFFFull) throw Fault{ERR_OVERFLOW};
    }
    const auto bits = static_cast<std::uint32_t>(accumulated);
    return (bits >> 16) == 0 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(bits))
                             : static_cast<std::int32_t>(bits);
}

// Digits with at most one point, blanks ignored: the first 18 significant
// digits into the mantissa, the exponent moved for the point and for digits
// past the 18. Stops at the first other character. True when a point came.
bool significand(Reader& r, Mantissa& mantissa, std::int64_t& exponent) {
    bool point = false;
    for (; r.p < r.end; ++r.p) {
        // Past the first significant digit, a run of digits is taken up
        // to eight at a time while the 18 are not reached: the same as
        // one at a time.
        if (mantissa.count != 0 && r.end - r.p >= 8) {
            const DigitRun run = digitRun(r.p);
            if (run.length != 0 && mantissa.count + run.length <= MAX_SIGNIFICANT_DIGITS) {
                mantissa.value = mantissa.value * POWERS_OF_10_WHOLE[run.length] + run.value;
                mantissa.count += run.length;
                if (point) exponent -= run.length;
                r.p += run.length - 1;
                continue;
            }
        }
        const char c = *r.p;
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
    return point;
}

// After the exponent letter: an optional sign and digits, blanks ignored
// (no digits: 0), capped where the value is out of range either way.
std::int64_t writtenExponent(Reader& r) {
    r.skipBlanks();
    bool negative = false;
    if (r.at('+', '-')) {
        negative = *r.p == '-';
        ++r.p;
    }
    std::int64_t written = 0;
    for (;;) {
        r.skipBlanks();
        if (!r.more() || !isDigit(*r.p)) break;
        if (written < EXPONENT_CAP) written = written * 10 + (*r.p - '0');
        ++r.p;
    }
    return negative ? -written : written;
}

// A decimal number: sign, digits, point, exponent. pointOrExponent tells
// whether either was written.
double decimalNumber(Reader& r, bool& pointOrExponent) {
    r.skipBlanks();
    bool negative = false;
    if (r.at('+', '-')) {
        negative = *r.p == '-';
        ++r.p;
    }
    Mantissa mantissa;
    std::int64_t exponent = 0;
    pointOrExponent = significand(r, mantissa, exponent);
    if (r.more() && (*r.p == 'E' || *r.p == 'e' || *r.p == 'D' || *r.p == 'd')) {
        pointOrExponent = true;
        ++r.p;
        exponent += writtenExponent(r);
    }
    if (mantissa.count == 0) return 0;
    const double value = decimalToDouble(mantissa.value, exponent);
    return negative ? -value : value;
}

// The type character right after the number: "%" wants a 16-bit whole
// number, "&" a 32-bit one written without point or exponent.
void checkTypeCharacter(const Reader& r, double value, bool pointOrExponent) {
    if (!r.more()) return;
    if (*r.p == '%') {
        if (value != std::trunc(value) || value < -32768 || value > 32767) throw Fault{ERR_TYPE_MISMATCH};
    } else if (*r.p == '&') {
        if (pointOrExponent || value != std::trunc(value) || value < -2147483648.0 || value > 2147483647.0)
            throw Fault{ERR_TYPE_MISMATCH};
    }
}

}  // namespace

double textToNumber(std::string_view text) {
    Reader r{text.data(), text.data() + text.size()};
    while (r.more() && (*r.p == ' ' || *r.p == '\t' || *r.p == '\n')) ++r.p;
    bool pointOrExponent = false;
    double value;
    if (r.more() && *r.p == '&') {
        ++r.p;
        value = basedInteger(r);
    } else {
        value = decimalNumber(r, pointOrExponent);
    }
    checkTypeCharacter(r, value, pointOrExponent);
    return value;
}

}  // namespace ohm
