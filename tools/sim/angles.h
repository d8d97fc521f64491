#pragma once
// Degrees and radians for the simulated drive and sky, with the exact value of pi.
#include <numbers>

namespace sim {

inline double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

inline double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace sim
