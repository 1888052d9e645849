#include "platform/random.h"

namespace ohm {

void Random::seed(std::uint32_t seed) { state_ = 0x853c49e6748fea9bULL ^ (static_cast<std::uint64_t>(seed) * 0x9E3779B97F4A7C15ULL); }

float Random::next() {
    // splitmix64, then the top 24 bits as a fraction: every value is exact in a single.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / 16777216.0f;
}

}  // namespace ohm
