// Random singles: in [0, 1), and the same sequence for the same seed.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random.h"

namespace ohm {
namespace {

std::vector<float> draw(std::uint32_t seed, int count) {
    Random r;
    r.seed(seed);
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(r.next());
    return out;
}

TEST(Random, SinglesInTheUnitIntervalRepeatableBySeed) {
    const std::vector<float> a = draw(37800, 10000);
    double sum = 0;
    for (float v : a) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        sum += v;
    }
    // The mean of 10000 even draws strays by about 0.003, so 0.02 leaves ample room.
    EXPECT_NEAR(sum / static_cast<double>(a.size()), 0.5, 0.02);
    // Singles can repeat by chance, so up to 99 duplicates pass.
    EXPECT_GT(std::set<float>(a.begin(), a.end()).size(), 9900u);
    // Each draw builds its own generator, so equality here depends on the seed alone, not on
    // earlier draws.
    EXPECT_EQ(draw(37800, 50), std::vector<float>(a.begin(), a.begin() + 50));
    EXPECT_NE(draw(37801, 50), std::vector<float>(a.begin(), a.begin() + 50));
}

}  // namespace
}  // namespace ohm
