#pragma once
// Numbers from outside (a receiver's fields, a hand-edited registry) brought into the
// ranges the drawings work in, before any arithmetic on them: a picture never overflows,
// whatever it was sent.
#include <cmath>

// An angle within one turn either way, (-360, 360) degrees. The remainder is exact, so an
// angle already inside keeps its value and one outside keeps its sine and cosine; an
// angle that is no number at all counts as 0.
inline double boundedDegrees(double degrees) {
    return std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
}
