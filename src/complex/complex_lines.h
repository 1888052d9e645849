#pragma once
// The four rows the complex calculator shows for a location (polar,
// rectangular, trigonometric, exponential), as texts, every number a single
// written as writeNumber writes it.
#include <array>

#include "complex/complex_location.h"
#include "platform/text.h"

namespace ohm {

// `k` is the location's digit, '1' or '2', shown in the rectangular row.
std::array<Text, 4> locationLines(const ComplexLocation& z, char k);
// The rectangular form as other programs read it: "3 + j4", "0.5 - j2".
Text rectangularText(const ComplexLocation& z);

}  // namespace ohm
