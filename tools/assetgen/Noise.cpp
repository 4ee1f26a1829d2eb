/*
 * Hashes integer lattice points to repeatable values, blends them into a smooth surface and stacks
 * finer copies of that surface. No state is kept between calls.
 */
#include "Noise.h"

#include <cmath>

namespace baize::assetgen {

// Unsigned arithmetic lets negative coordinates and overflow wrap predictably. The low 24 bits are
// then scaled to about -1 to 1: 8388607 gives exactly 0.
double latticeNoise(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B185EBCA87ull;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(seed) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<double>(h & 0xFFFFFF) / static_cast<double>(0x7FFFFF) - 1.0;
}

double valueNoise(double x, double y, std::uint32_t seed) {
    // floor, unlike a cast, keeps negative cells right: -0.25 falls in cell -1 at fraction 0.75.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = smoothstep(0, 1, x - fx);
    const double ty = smoothstep(0, 1, y - fy);
    const double a = latticeNoise(ix, iy, seed);
    const double b = latticeNoise(ix + 1, iy, seed);
    const double c = latticeNoise(ix, iy + 1, seed);
    const double d = latticeNoise(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0;
    double amplitude = 0.5;
    double norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 7919u);
        norm += amplitude;
        x *= 2.0;
        y *= 2.0;
        amplitude *= 0.5;
    }
    // Dividing by the summed amplitudes keeps the range independent of the layer count: three
    // octaves divide by 0.875. octaves must be at least 1.
    return sum / norm;
}

}  // namespace baize::assetgen
