/*
 * Checks how a double is narrowed to a 16-bit integer, a 32-bit integer or a single. Values in
 * range must round to the nearest, and values outside it must raise an overflow fault. The tests
 * probe both sides of each limit, because rounding decides whether a value just past the limit
 * still fits.
 */
#include "numbers/number_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/fault.h"
#include "support/scratch.h"

namespace ohm {
namespace {

using test::faultOf;

struct RoundCase {
    double value;
    long expected;
};

TEST(StoreInteger, RoundsToNearestHalvesToEven) {
    const RoundCase cases[] = {
        {2.5, 2},         {3.5, 4},         {-2.5, -2},     {-3.5, -4},    {0.5, 0},      {-0.5, 0},
        {1.5, 2},         {2.4999999, 2},   {2.5000001, 3}, {-1.7, -2},    {0.0, 0},      {32767.0, 32767},
        {32767.49, 32767}, {-32768.5, -32768}, {-32768.0, -32768}, {12345.5, 12346},
    };
    // One table serves both functions, so every value in it must round into the 16-bit range.
    for (const auto& c : cases) {
        EXPECT_EQ(storeInteger(c.value), c.expected) << c.value;
        EXPECT_EQ(storeLong(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(storeLong(2147483647.4), 2147483647);
    // Halfway between -2147483648 and -2147483649; the even neighbour is the one still in range.
    EXPECT_EQ(storeLong(-2147483648.5), -2147483648);
    EXPECT_EQ(storeLong(4194304.5), 4194304);
}

TEST(StoreInteger, OutOfRangeAndNonFiniteRaiseOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The range applies to the rounded result: 32767.5 goes to the even 32768 and faults, while
    // -32768.5 above goes to -32768 and fits.
    for (double v : {32767.5, 32768.0, -32768.51, -32769.0, 1e300, inf, -inf, nan}) {
        EXPECT_EQ(faultOf([&] { storeInteger(v); }), ERR_OVERFLOW) << v;
    }
    for (double v : {2147483647.5, 2147483648.0, -2147483648.51, -1e10, inf, nan}) {
        EXPECT_EQ(faultOf([&] { storeLong(v); }), ERR_OVERFLOW) << v;
    }
}

TEST(StoreSingle, RoundsAndRaisesOverflowBeyondTheSingleRange) {
    EXPECT_EQ(storeSingle(0.1), 0.1f);
    EXPECT_EQ(storeSingle(-3.4e38), -3.4e38f);
    EXPECT_EQ(storeSingle(static_cast<double>(FLT_MAX)), FLT_MAX);
    // Just below halfway to 2^128 still rounds to the largest single.
    EXPECT_EQ(storeSingle(std::nextafter(0x1.ffffffp+127, 0.0)), FLT_MAX);
    // Too small a value is no fault: it becomes zero, or the smallest denormal when that is
    // nearer.
    EXPECT_EQ(storeSingle(1e-50), 0.0f);
    EXPECT_EQ(storeSingle(1e-45), std::numeric_limits<float>::denorm_min());
    const double inf = std::numeric_limits<double>::infinity();
    // The first value is exactly halfway between FLT_MAX and 2^128, so it counts as beyond the
    // range.
    for (double v : {0x1.ffffffp+127, 3.5e38, -3.5e38, 1e300, inf, -inf, std::nan("")}) {
        EXPECT_EQ(faultOf([&] { storeSingle(v); }), ERR_OVERFLOW) << v;
    }
}

}  // namespace
}  // namespace ohm
