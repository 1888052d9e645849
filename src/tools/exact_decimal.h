#pragma once
// Exact sums, differences, products and comparisons of decimals, for the
// standard series: x x 10^e with x in 128 bits, which hold 38 digits, more
// than the series' values, a wanted value and a tolerance ever need together.
#include <utility>

namespace ohm::exact {

__extension__ typedef __int128 Wide;

inline Wide powerOfTen(int n) {
    Wide p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

inline int digitCount(Wide x) {
    int n = 0;
    for (; x > 0; x /= 10) ++n;
    return n;
}

struct Value {
    Wide x;  // at least 0
    int e;
};

// Both at the lower of their exponents, which is returned in `exponent`.
inline std::pair<Wide, Wide> aligned(const Value& a, const Value& b, int& exponent) {
    exponent = a.e < b.e ? a.e : b.e;
    return {a.x * powerOfTen(a.e - exponent), b.x * powerOfTen(b.e - exponent)};
}

inline Value operator+(const Value& a, const Value& b) {
    int e = 0;
    const auto [x, y] = aligned(a, b, e);
    return {x + y, e};
}

// a - b for a at least b.
inline Value operator-(const Value& a, const Value& b) {
    int e = 0;
    const auto [x, y] = aligned(a, b, e);
    return {x - y, e};
}

inline Value operator*(const Value& a, const Value& b) { return {a.x * b.x, a.e + b.e}; }

// -1, 0 or 1. Values of different magnitudes are told apart without
// aligning them; values of one magnitude align inside 128 bits.
inline int compare(const Value& a, const Value& b) {
    if (a.x == 0 || b.x == 0) return (a.x > 0) - (b.x > 0);
    const int ma = digitCount(a.x) + a.e, mb = digitCount(b.x) + b.e;
    if (ma != mb) return ma < mb ? -1 : 1;
    int e = 0;
    const auto [x, y] = aligned(a, b, e);
    return (x > y) - (x < y);
}

}  // namespace ohm::exact
