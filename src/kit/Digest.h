#pragma once
// Digest: a 64-bit summary of a sequence of values, for telling "the same as last frame"
// from "changed" without keeping every value. Two different states give the same digest
// with a negligible chance.
#include <cstdint>
#include <cstring>

namespace kit {

struct Digest {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void add(std::uint64_t v) {
        v *= 0x9E3779B97F4A7C15ull;
        v ^= v >> 29;
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 32;
    }
    void add(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        add(bits);
    }
    void add(const void* p) { add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
};

} // namespace kit
