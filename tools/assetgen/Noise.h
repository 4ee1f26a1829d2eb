// Stateless, seeded noise for textures: the same (x, y, seed) always gives the same value, so
// pictures can be computed per pixel in any order and on any thread.
#pragma once

#include <cstdint>

namespace baize::assetgen {

// Per-lattice-point value in [-1, 1].
double latticeNoise(std::int64_t x, std::int64_t y, std::uint32_t seed);

// Smooth value noise in [-1, 1], one feature per unit.
double valueNoise(double x, double y, std::uint32_t seed);

// Sum of `octaves` value-noise layers, each twice as fine and half as strong; about [-1, 1].
double fractalNoise(double x, double y, std::uint32_t seed, int octaves);

constexpr double smoothstep(double edge0, double edge1, double x) {
    double t = (x - edge0) / (edge1 - edge0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

}  // namespace baize::assetgen
