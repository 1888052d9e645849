#pragma once
// Storing a real into a narrower kind. Into an integer the value is rounded
// to the nearest integer, halves to the even neighbour (2.5 gives 2, 3.5
// gives 4, -2.5 gives -2). A value outside the target's range, or one that is
// not finite, raises error 6; into a single a value too small for it rounds
// towards 0 as usual.
#include <cstdint>

namespace ohm {

std::int16_t storeInteger(double value);
std::int32_t storeLong(double value);
float storeSingle(double value);

}  // namespace ohm
