#include "numbers/number_text.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "numbers/powers_of_five.h"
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
[[gnu::always_inline]] inline void putEightDigits(std::uint32_t n, char* d) {
    const std::uint32_t high = n / 10000, low = n % 10000;
    std::memcpy(d, &DIGIT_PAIRS[2 * (high / 100)], 2);
    std::memcpy(d + 2, &DIGIT_PAIRS[2 * (high % 100)], 2);
    std::memcpy(d + 4, &DIGIT_PAIRS[2 * (low / 100)], 2);
    std::memcpy(d + 6, &DIGIT_PAIRS[2 * (low % 100)], 2);
}

// The sixteen digits of n (below 10^16).
[[gnu::always_inline]] inline void putSixteenDigits(std::uint64_t n, char* d) {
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

__extension__ typedef unsigned __int128 Wide;

// The value scaled to a whole part of `places` digits (16 for a double, 7
// for a single) by one product with a 128-bit power of five. The value is
// m x 2^e; scaled by 10^q it is m x 5^q x 2^(e+q), and with 5^q taken as a
// 128-bit mantissa (within one unit of its last place, exact up to 5^55) the
// product gives the scaled value's whole part and 64 bits of its fraction to
// within a few units of the last of them. Half the value's unit in the last
// place scales to 2^(e-1) x 10^q, which the upper half of the same mantissa
// gives to 62 bits. Fails for the few values whose scale it cannot settle
// (then the general routes below answer). Inlined, so that its results stay
// in registers.
struct Scaled {
    std::uint64_t whole;     // 10^(places - 1) <= whole < 10^places
    std::uint64_t fraction;  // in 2^-64 units
    int point;               // value = (whole + fraction) x 10^(point - places)
    Wide halfUnit;           // half the unit in the last place, in 2^-64 units
    bool exact;              // 5^q, and so the product, exact: whole and fraction are the true ones, cut off
};

// The whole part and 64 bits of fraction of m x 2^e (m with its top bit
// set) scaled to `Places` digits by 10^q, and the top half of 5^q's mantissa.
struct Product {
    std::uint64_t whole;
    std::uint64_t fraction;
    std::uint64_t high;
    int q;
    int drop;  // the scaled value is the product's top 128 bits x 2^-drop
};

template <int Places>
[[gnu::always_inline]] inline bool productScale(std::uint64_t m, int e, Product& out) {
    constexpr std::uint64_t TOP = Places == 16 ? TEN_TO_16 : 10000000;
    constexpr std::uint64_t BOTTOM = TOP / 10;
    // 10^k <= value for k = floor(log10 2^(e+63)), and value < 10^(k+2).
    int k = ((e + 63) * 315653) >> 20;
    for (int tries = 0; tries < 2; ++tries) {
        const int q = Places - 1 - k;
        if (q < SMALLEST_POWER_OF_FIVE || q > LARGEST_POWER_OF_FIVE) return false;
        const auto [high, low] = powerOfFive(q);
        // 5^q = (high:low) x 2^fiveExponent
        const int fiveExponent = powerOfFiveExponent(q);
        // The product's top 128 bits, top:middle (the lowest 64 are left
        // out), added up in words: a sum of 128-bit values would go through
        // memory.
        const Wide byHigh = Wide{m} * high;
        const auto byLow = static_cast<std::uint64_t>((Wide{m} * low) >> 64);
        const std::uint64_t middle = static_cast<std::uint64_t>(byHigh) + byLow;
        const std::uint64_t top = static_cast<std::uint64_t>(byHigh >> 64) + (middle < byLow);
        // scaled value = top:middle x 2^(64 + fiveExponent + e + q)
        const int drop = -(64 + fiveExponent + e + q);
        if (drop <= 64 || drop >= 128) return false;
        const std::uint64_t whole = top >> (drop - 64);
        if (whole >= TOP) {
            ++k;
            continue;
        }
        if (whole < BOTTOM) return false;
        out = {whole, (top << (128 - drop)) | (middle >> (drop - 64)), high, q, drop};
        return true;
    }
    return false;
}

// The value scaled to `Places` digits before the point; `UnitBits` more
// bits in the unit in the last place than the double's (29 for a single).
template <int Places, int UnitBits>
[[gnu::always_inline]] inline bool scaleByProduct(double value, Scaled& out) {
    auto [m, e] = binaryParts(value);
    const int unitExponent = e + UnitBits;  // the unit in the last place
    const int shift = std::countl_zero(m);
    Product p;
    if (!productScale<Places>(m << shift, e - shift, p)) return false;
    out.whole = p.whole;
    out.fraction = p.fraction;
    out.point = Places - p.q;
    out.exact = p.q >= 0 && p.q <= 55;
    // 2^(unitExponent - 1) x high x 2^(fiveExponent + 64) x 2^q x 2^64
    const int unitShift = unitExponent + powerOfFiveExponent(p.q) + p.q + 127;
    if (unitShift < -63 || unitShift > 40) return false;
    const std::uint64_t below = unitShift >= 0 ? p.high << unitShift : p.high >> -unitShift;
    const std::uint64_t above = unitShift > 0 ? p.high >> (64 - unitShift) : 0;
    out.halfUnit = (Wide{above} << 64) | below;
    return true;
}

// The 16-digit half-up rounding of a scaled value; fails when the fraction
// lies too close to one half to tell (ties among those).
[[gnu::always_inline]] inline bool roundScaled(const Scaled& s, SixteenDigits& out) {
    constexpr std::uint64_t HALF = 1ull << 63;
    if (s.fraction - (HALF - 2) <= 4) return false;
    std::uint64_t rounded = s.whole + (s.fraction >> 63);
    out.point = s.point;
    if (rounded == TEN_TO_16) {
        rounded = TEN_TO_15;
        ++out.point;
    }
    out.whole = rounded;
    return true;
}

// The digits of a text from its scaled value s: the shortest decimal that
// reads back as the value, if one of its places does, else the nearest
// whole number, the half-up rounding. A decimal reads back as the value
// when it lies within half a unit in the last place of it (`above`; `below`,
// a quarter of a unit below a power of two, where the unit below is half the
// unit above). Half a unit is below 1.2 scaled units, so reach holds at most
// three whole numbers, and at most one of those ends in 0: that one is the
// shortest, else the nearest of them. Fails when an end of reach lies within
// `edge` (in 2^-64 units) of a whole number, or s within `nearlyEqual` of the
// middle between two: then the general routes answer (not `sure`). The
// usual outcomes are chosen without branches, as nothing predicts them.
// `nearest` is the rounding whatever was chosen: what a text with no digits
// in reach reads back from, ready before the choice.
struct Near {
    bool sure;             // false: the general routes answer
    bool itself;           // some whole number in reach
    std::uint64_t chosen;  // the text's digits
    std::uint64_t nearest;
};

[[gnu::always_inline]] inline Near digitsNear(Wide scaled, Wide above, Wide below, std::uint64_t edge,
                                              std::uint64_t nearlyEqual) {
    constexpr std::uint64_t HALF = 1ull << 63;
    const Wide lo = scaled - below, hi = scaled + above;
    const auto loFraction = static_cast<std::uint64_t>(lo), hiFraction = static_cast<std::uint64_t>(hi);
    const auto fraction = static_cast<std::uint64_t>(scaled);
    Near r{};
    if (loFraction + edge < 2 * edge || hiFraction + edge < 2 * edge || fraction - (HALF - nearlyEqual) < 2 * nearlyEqual)
        return r;
    const auto first = static_cast<std::uint64_t>(lo >> 64) + 1, last = static_cast<std::uint64_t>(hi >> 64);
    r.nearest = static_cast<std::uint64_t>(scaled >> 64) + (fraction >= HALF);
    const std::uint64_t tenth = last - last % 10;
    r.sure = true;
    r.itself = first <= last;
    r.chosen = r.itself && tenth >= first ? tenth : r.nearest;
    // Below a power of two the nearest may lie out of reach below it.
    if (r.itself && r.chosen < first) r.chosen = first;
    return r;
}

// A chosen multiple of the grid as digits scaled to 16 places.
SixteenDigits candidateDigits(std::uint64_t chosen, std::uint64_t grid, int point) {
    const std::uint64_t whole = chosen * grid;
    if (whole == TEN_TO_16) return {TEN_TO_15, point + 1};  // a carry to the next power of ten
    if (whole < TEN_TO_15) return {whole * 10, point - 1};
    return {whole, point};
}

// The library's shortest form of a value that reads back as it: its digits
// scaled to 16 places, and how many there are.
template <typename Real>
int shortestByLibrary(Real value, SixteenDigits& out) {
    char buf[48];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
    // d[.ddd]e[+-]XX, at most 17 digits
    std::uint64_t whole = static_cast<std::uint64_t>(buf[0] - '0');
    int digits = 1;
    const char* p = buf + 1;
    if (*p == '.') {
        for (++p; *p != 'e'; ++p) {
            whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
            ++digits;
        }
    }
    const bool negative = p[1] == '-';
    int exponent = 0;
    for (p += 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
    for (int i = digits; i < 16; ++i) whole *= 10;
    out.whole = whole;
    out.point = (negative ? -exponent : exponent) + 1;
    return digits;
}

// Whether digits scaled to 16 places read back as the value.
bool readsBackAs(const SixteenDigits& digits, double value) {
    try {
        return decimalToDouble(digits.whole, digits.point - 16) == value;
    } catch (const Fault&) {
        return false;
    }
}

bool readsBackAs(const SixteenDigits& digits, float value) {
    try {
        const double wide = decimalToDouble(digits.whole, digits.point - 16);
        return wide <= FLT_MAX && static_cast<float>(wide) == value;
    } catch (const Fault&) {
        return false;
    }
}

// The text's digits by the library's shortest form, for the values the
// quick search leaves open: the shortest when it has at most `places` digits
// and reads back as the value, except that of two such of `places` digits
// the rounding `rounded` is taken (of two equally near, the rounding takes
// the one above); otherwise the rounding. (A single's shortest form can fail
// to read back when the double it reads as lies on the midpoint of two
// singles.)
template <typename Real, typename Rounding>
SixteenDigits digitsByLibrary(Real value, int places, Rounding rounding, bool& itself) {
    SixteenDigits shortest;
    const int count = shortestByLibrary(value, shortest);
    itself = true;
    if (count < places && readsBackAs(shortest, value)) return shortest;
    const SixteenDigits rounded = rounding();
    if (count <= places && readsBackAs(rounded, value)) return rounded;
    if (count == places && readsBackAs(shortest, value)) return shortest;
    itself = false;
    return rounded;
}

// The digits of a positive finite double's text: the shortest decimal that
// reads back as it when that has at most 16 digits (`itself`), otherwise its
// 16-digit half-up rounding, which `rounded` is given in either case when it
// is known without more work (else the digits themselves).
template <bool WantRounded>
[[gnu::always_inline]] inline SixteenDigits doubleDigits(double value, bool& itself, SixteenDigits& rounded) {
    Scaled s;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (((bits >> 52) & 0x7FF) != 0 && scaleByProduct<16, 0>(value, s)) {
        // Below a power of two above the smallest normal double the unit
        // in the last place is half the unit above.
        const bool narrow = (bits & ((1ull << 52) - 1)) == 0 && ((bits >> 52) & 0x7FF) > 1;
        const Wide scaled = (Wide{s.whole} << 64) | s.fraction;
        // An exact product tells an exact tie (which rounds up) from a near one.
        const Near near = digitsNear(scaled, s.halfUnit, narrow ? s.halfUnit / 2 : s.halfUnit, 1ull << 12,
                                     s.exact ? 0 : 1ull << 12);
        if (near.sure) {
            itself = near.itself;
            if constexpr (WantRounded) rounded = candidateDigits(near.nearest, 1, s.point);
            return candidateDigits(near.chosen, 1, s.point);
        }
    }
    rounded = digitsByLibrary(value, 16, [&] { return digitsInGeneral(value); }, itself);
    return rounded;
}

[[gnu::always_inline]] inline SixteenDigits doubleDigits(double value, bool& itself) {
    SixteenDigits rounded;
    return doubleDigits<false>(value, itself, rounded);
}

SixteenDigits digitsOf(double value) {
    Scaled s;
    SixteenDigits out;
    if (scaleByProduct<16, 0>(value, s) && roundScaled(s, out)) return out;
    return digitsInGeneral(value);
}

// Seven digits by the rule for a text that no shorter decimal holds: from
// the eighth of the sixteen alone.
SixteenDigits sevenOfSixteen(SixteenDigits digits) {
    std::uint64_t seven = digits.whole / 1000000000;
    if (digits.whole / 100000000 % 10 >= 5 && ++seven == 10000000) {
        seven = 1000000;
        ++digits.point;
    }
    return {seven * 1000000000, digits.point};
}

// The digits of a positive finite single's text, scaled to 16 places: the
// shortest decimal that reads back as the same single when that has at most
// 7 digits, otherwise seven digits from its 16-digit rounding.
SixteenDigits singleDigits(float value) {
    const double wide = value;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    Scaled s;
    if (((bits >> 23) & 0xFF) != 0 && scaleByProduct<7, 29>(wide, s)) {
        const bool narrow = (bits & ((1u << 23) - 1)) == 0 && ((bits >> 23) & 0xFF) > 1;
        const Wide scaled = (Wide{s.whole} << 64) | s.fraction;
        // A decimal within 2E-9 of an end of reach may read as a double on
        // the midpoint of two singles; the rule for seven digits rounds to
        // 16 first, which may move s by 5E-10.
        const Near near = digitsNear(scaled, s.halfUnit, narrow ? s.halfUnit / 2 : s.halfUnit, 1ull << 36, 1ull << 35);
        if (near.sure) return candidateDigits(near.chosen, 1000000000, s.point);
    }
    bool itself;
    return digitsByLibrary(value, 7, [&] { return sevenOfSixteen(digitsOf(wide)); }, itself);
}

// The eight digits of n (below 10^8) as characters in one word, the first
// in its lowest byte: n split into halves of four digits, each half into
// two of two and each of those into two of one, every split made on all
// parts of the word at once (a multiplication by a reciprocal in each lane).
[[gnu::always_inline]] inline std::uint64_t eightDigitCharacters(std::uint64_t n) {
    const std::uint64_t fours = (n / 10000) | ((n % 10000) << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & ((0x7Full << 32) | 0x7F);
    const std::uint64_t twos = ((fours - 100 * hundreds) << 16) + hundreds;
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
    return (tens + ((twos - 10 * tens) << 8)) | 0x3030303030303030ull;
}

typedef std::uint64_t TwoWords __attribute__((vector_size(16)));

// Stores 16 characters, the first in the lowest byte of w, in one store, so
// that a read of them does not wait for the stores of their parts.
[[gnu::always_inline]] inline void storeSixteen(char* p, Wide w) {
    auto first = static_cast<std::uint64_t>(w), second = static_cast<std::uint64_t>(w >> 64);
    if constexpr (std::endian::native == std::endian::big) {
        first = __builtin_bswap64(first);
        second = __builtin_bswap64(second);
    }
    const TwoWords v = {first, second};
    std::memcpy(p, &v, 16);
}

// Puts together in `t` (room for 48 characters) the text of a number's
// digits, scaled to 16 places, with point position `point` for a kind that
// holds `Limit` digits; the result is its length. The digits stay in
// registers and go out in stores of 16 characters, shifted into place.
template <int Limit, char Letter>
[[gnu::always_inline]] inline std::size_t composeReal(bool negative, std::uint64_t whole, int point, char* t) {
    const std::uint64_t first = eightDigitCharacters(whole / 100000000);
    const std::uint64_t second = eightDigitCharacters(whole % 100000000);
    const Wide digits = Wide{first} | (Wide{second} << 64);
    // The digit count without trailing zeros (the first digit is never 0).
    constexpr std::uint64_t ZEROS = 0x3030303030303030ull;
    const int n = (second ^ ZEROS) != 0 ? 16 - std::countl_zero(second ^ ZEROS) / 8
                                        : 8 - std::countl_zero(first ^ ZEROS) / 8;
    t[0] = negative ? '-' : ' ';
    if (point <= Limit && n - point <= Limit) {
        if (point <= 0) {
            // ".", -point zeros (at most 15), then the digits over the rest
            t[1] = '.';
            storeSixteen(t + 2, (Wide{ZEROS} << 64) | ZEROS);
            storeSixteen(t + 2 - point, digits);
            return static_cast<std::size_t>(2 - point + n);
        }
        if (point < n) {
            storeSixteen(t + 1, digits);
            storeSixteen(t + 2 + point, digits >> (8 * point));
            t[1 + point] = '.';
            return static_cast<std::size_t>(2 + n);
        }
        // the digits and then zeros, which `digits` holds past its digits
        storeSixteen(t + 1, digits);
        return static_cast<std::size_t>(1 + point);
    }
    t[1] = static_cast<char>(first & 0xFF);
    std::size_t p = 2;
    if (n > 1) {
        t[2] = '.';
        storeSixteen(t + 3, digits >> 8);
        p = static_cast<std::size_t>(2 + n);
    }
    t[p++] = Letter;
    int exponent = point - 1;
    t[p++] = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    if (exponent >= 100) {
        t[p++] = static_cast<char>('0' + exponent / 100);
        exponent %= 100;
    }
    t[p++] = static_cast<char>('0' + exponent / 10);
    t[p++] = static_cast<char>('0' + exponent % 10);
    return p;
}

// The count of the sixteen digits d[0..16) without trailing zeros (the first
// is never 0), eight at a time from the last.
[[gnu::always_inline]] inline int withoutTrailingZeros(const char* d) {
    std::uint64_t first, second;
    std::memcpy(&first, d, 8);
    std::memcpy(&second, d + 8, 8);
    if constexpr (std::endian::native == std::endian::big) {
        first = __builtin_bswap64(first);
        second = __builtin_bswap64(second);
    }
    // The last digit of each eight in the top byte; a "0" becomes 0.
    first ^= 0x3030303030303030ull;
    second ^= 0x3030303030303030ull;
    if (second != 0) return 16 - std::countl_zero(second) / 8;
    return 8 - std::countl_zero(first) / 8;
}

// Writes the text of a number's digits, scaled to 16 places, with point
// position `point` for a kind that holds `Limit` digits into `out`, which
// has room for `Room` characters. The text is made by copies of fixed size,
// ahead of the digits they need: in `out` itself when it has room for all of
// them (DOUBLE_TEXT_ROOM), else in a buffer copied out whole. (Made this
// way, the text comes sooner than by composeReal, whose stores of 16
// characters a copy of the buffer would wait for; a Text made from
// composeReal's buffer does not.)
template <int Limit, char Letter, std::size_t Room>
[[gnu::always_inline]] inline std::size_t formatReal(bool negative, std::uint64_t whole, int point, char* out) {
    char d[32];  // the sixteen digits, then zeros
    putSixteenDigits(whole, d);
    std::memset(d + 16, '0', 16);
    // Most texts hold all sixteen digits, told by the last alone.
    const int n = d[15] != '0' ? 16 : withoutTrailingZeros(d);
    const bool plain = point <= Limit && n - point <= Limit;
    // The copies of 16 reach at most 33 characters in.
    char buffer[64];
    char* const t = Room >= 34 ? out : buffer;
    t[0] = negative ? '-' : ' ';
    std::size_t length;
    if (plain) {
        if (point <= 0) {
            // "." then -point zeros and the digits (at most 16 of both)
            t[1] = '.';
            std::memset(t + 2, '0', 16);
            std::memcpy(t + 2 - point, d, 16);
            length = static_cast<std::size_t>(2 - point + n);
        } else if (point < n) {
            std::memcpy(t + 1, d, 16);
            t[1 + point] = '.';
            std::memcpy(t + 2 + point, d + point, 16);
            length = static_cast<std::size_t>(2 + n);
        } else {
            // the digits and then zeros, which d holds past its digits
            std::memcpy(t + 1, d, 16);
            length = static_cast<std::size_t>(1 + point);
        }
    } else {
        t[1] = d[0];
        std::size_t p = 2;
        if (n > 1) {
            t[2] = '.';
            std::memcpy(t + 3, d + 1, 16);
            p = static_cast<std::size_t>(2 + n);
        }
        t[p++] = Letter;
        int exponent = point - 1;
        t[p++] = exponent < 0 ? '-' : '+';
        if (exponent < 0) exponent = -exponent;
        // Two digits or three, written without a branch that nothing predicts:
        // a third digit first, then the last two over it or after it.
        const int hundreds = exponent / 100, rest = exponent % 100;
        t[p] = static_cast<char>('0' + hundreds);
        p += hundreds != 0;
        std::memcpy(t + p, &DIGIT_PAIRS[static_cast<std::size_t>(2 * rest)], 2);
        length = p + 2;
    }
    if (t == buffer) std::memcpy(out, buffer, Room);
    return length;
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

// The rounding of a value the quick check leaves open, and whether the
// text is the value's own; out of line, so that the quick check keeps its
// registers.
[[gnu::noinline]] SixteenDigits roundingInGeneral(double magnitude, bool& itself, SixteenDigits& rounded) {
    return doubleDigits<true>(magnitude, itself, rounded);
}

// The 16-digit half-up rounding of a positive normal double whose
// significand is not a power of two, and whether it lies well inside the
// value's reach (`itself`: half a unit in the last place either side).
// Fails for a tie, or a fraction too close to one half to tell.
[[gnu::always_inline]] inline bool roundingByProduct(double value, SixteenDigits& out, bool& itself) {
    auto [m, e] = binaryParts(value);
    const int shift = std::countl_zero(m);
    Product p;
    if (!productScale<16>(m << shift, e - shift, p)) return false;
    constexpr std::uint64_t HALF = 1ull << 63;
    if (p.fraction - (HALF - 2) <= 4) return false;
    // The distance to the rounding and half the value's unit (2^(e - 1) x
    // 10^q), both in 2^-64 scaled units, the half unit cut off at 2^64 (a
    // whole scaled unit, which holds any rounding).
    const std::uint64_t distance = p.fraction >> 63 ? 0 - p.fraction : p.fraction;
    const int unitShift = shift - p.drop + 63;
    const std::uint64_t halfUnit = unitShift >= 0 ? ~0ull : -unitShift >= 64 ? 0 : p.high >> -unitShift;
    itself = distance + (1u << 12) < halfUnit;
    std::uint64_t rounded = p.whole + (p.fraction >> 63);
    out.point = 16 - p.q;
    if (rounded == TEN_TO_16) {
        rounded = TEN_TO_15;
        ++out.point;
    }
    out.whole = rounded;
    return true;
}

RoundedDouble roundDouble(double value) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) return {{0, 0}, false, true, 0};
    const double magnitude = std::fabs(value);
    SixteenDigits rounded;
    bool itself = false;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    // Away from a power of two the value's reach is even on both sides, so
    // some 16-digit decimal reads back as the value exactly when the nearest
    // does: then the text is the value's own, and which digits it shows is
    // settled when it is made. A rounding just outside reach is read back
    // below, which tells the same; a tie, a value next to a power of two or
    // one the product cannot scale goes the general way.
    if ((bits & ((1ull << 52) - 1)) != 0 && (bits >> 52) != 0 && roundingByProduct(magnitude, rounded, itself)) {
        if (itself) return {TEXT_OF_THE_VALUE, value < 0, true, value};
    } else {
        const SixteenDigits digits = roundingInGeneral(magnitude, itself, rounded);
        if (itself) return {digits, value < 0, true, value};
    }
    // The text holds these 16 digits (less trailing zeros) and this point, so
    // it reads back as the double nearest to them: the value itself when
    // they lie in its reach after all.
    try {
        const double back = decimalToDouble(rounded.whole, rounded.point - 16);
        if (back == magnitude) return {TEXT_OF_THE_VALUE, value < 0, true, value};
        return {rounded, value < 0, true, value < 0 ? -back : back};
    } catch (const Fault&) {
        return {rounded, value < 0, false, 0};
    }
}

SixteenDigits textDigits(double value) {
    bool itself;
    return doubleDigits(std::fabs(value), itself);
}

std::size_t roundedToChars(const RoundedDouble& rounded, char* out) {
    if (rounded.digits.whole == TEXT_OF_THE_VALUE.whole && rounded.digits.point == TEXT_OF_THE_VALUE.point)
        return doubleToChars(rounded.value, out);
    if (rounded.digits.whole == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    return formatReal<16, 'D', DOUBLE_TEXT_ROOM>(rounded.negative, rounded.digits.whole, rounded.digits.point, out);
}

std::size_t doubleToChars(double value, char* out) {
    // Zero and the non-finite values in one test: twice the bits, less one,
    // lie at or above twice those of infinity, less one, for them alone.
    const std::uint64_t twice = std::bit_cast<std::uint64_t>(value) << 1;
    if (twice - 1 >= (0x7FFull << 53) - 1) [[unlikely]] {
        if (twice != 0) throw Fault{ERR_OVERFLOW};
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    bool itself;
    const SixteenDigits digits = doubleDigits(std::fabs(value), itself);
    return formatReal<16, 'D', DOUBLE_TEXT_ROOM>(value < 0, digits.whole, digits.point, out);
}

std::size_t singleToChars(float value, char* out) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) {
        out[0] = ' ';
        out[1] = '0';
        return 2;
    }
    const SixteenDigits digits = singleDigits(std::fabs(value));
    return formatReal<7, 'E', MAX_SINGLE_TEXT>(value < 0, digits.whole, digits.point, out);
}

Text doubleToText(double value) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) return " 0";
    bool itself;
    const SixteenDigits digits = doubleDigits(std::fabs(value), itself);
    char t[48];
    return Text(t, composeReal<16, 'D'>(value < 0, digits.whole, digits.point, t));
}

Text singleToText(float value) {
    if (!std::isfinite(value)) throw Fault{ERR_OVERFLOW};
    if (value == 0) return " 0";
    const SixteenDigits digits = singleDigits(std::fabs(value));
    char t[48];
    return Text(t, composeReal<7, 'E'>(value < 0, digits.whole, digits.point, t));
}

Text longToHexText(std::int32_t value) { return patternText(value, 4); }

Text longToOctalText(std::int32_t value) { return patternText(value, 3); }

}  // namespace ohm
