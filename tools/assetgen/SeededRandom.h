// Deterministic pseudo-random numbers (SplitMix64). Every picture and sound seeds its own
// generator from a fixed number or its name, so output never depends on run order or threads.
#pragma once

#include <cstdint>
#include <string_view>

namespace baize::assetgen {

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}
    explicit SeededRandom(std::string_view name) : state_(hashName(name)) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // Symmetric in [-1, 1).
    double signedUnit() { return uniform() * 2.0 - 1.0; }

    static std::uint64_t hashName(std::string_view name) {
        std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
        for (unsigned char c : name) {
            h ^= c;
            h *= 0x100000001B3ull;
        }
        return h;
    }

private:
    std::uint64_t state_;
};

}  // namespace baize::assetgen
