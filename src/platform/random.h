#pragma once
#include <cstdint>

namespace ohm {

// Single-precision random numbers in [0, 1) from a seeded generator.
class Random {
public:
    void seed(std::uint32_t seed);
    float next();

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace ohm
