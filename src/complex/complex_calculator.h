#pragma once
// The complex number calculator: its program-lifetime records and its key loop.
#include <array>
#include <cstdint>

#include "complex/complex_location.h"

namespace ohm {

struct App;

// Everything the complex calculator keeps for the whole run: its two
// locations, all fields 0 at start-up, kept when the calculator is left.
struct ComplexRecords {
    std::array<ComplexLocation, 2> locations{};

    // Location 1 or 2.
    ComplexLocation& location(int k) { return locations[static_cast<std::size_t>(k - 1)]; }
    const ComplexLocation& location(int k) const { return locations[static_cast<std::size_t>(k - 1)]; }
};

// F3 in the main menu; returns on Esc.
void runComplexCalculator(App& app, ComplexRecords& records);

// The two hint rows, the heading and both locations in all four forms.
void drawComplexPanel(App& app, const ComplexRecords& records);

// Asks on panel line 1 which location to work on: 1, 2, or 0 for any other key.
std::int16_t askLocation(App& app);

}  // namespace ohm
