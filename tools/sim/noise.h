#pragma once
// Seeded, stateless pseudo-random numbers: every value is a hash of the seed and of what
// it belongs to (a satellite pass, an epoch), so an epoch's output does not depend on the
// epochs before it and the same options always give the same bytes.
#include <cstdint>

namespace sim {

// The splitmix64 finaliser: a bijection that spreads every input bit over the output.
inline uint64_t mix64(uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

inline uint64_t hashOf(uint64_t seed, uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    return mix64(mix64(mix64(mix64(seed) ^ a) ^ b) ^ c);
}

// Uniform in [0, 1) from the top 53 bits of a hash.
inline double unitOf(uint64_t hash) {
    return static_cast<double>(hash >> 11) * 0x1.0p-53;
}

// Uniform in [low, high).
inline double rangeOf(uint64_t hash, double low, double high) {
    return low + (high - low) * unitOf(hash);
}

}  // namespace sim
