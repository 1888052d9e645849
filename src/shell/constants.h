#pragma once
// The two constants the angle functions and π read, as the shared settings
// hold them; the computing cores take them by value instead of the settings.
namespace ohm {

struct Constants {
    double PI = 0;
    double DEGREES_TO_RADIANS = 0;
};

}  // namespace ohm
