#pragma once
// CRandom: the reproducible subtractive generator (a lagged table of 55 numbers) that racks
// the balls. Both players at a table seed it with the server's rack index and must draw the
// very same numbers, so every step is fixed to the bit, including 32-bit wrap-around where
// integers are added or subtracted (done in unsigned arithmetic, where wrapping is defined).
//
// Only InternalSample advances the state; every other draw goes through it, so interleaving
// calls of different kinds consumes one single sequence of raw numbers.
#include <array>
#include <cstdint>

class CRandom {
public:
    explicit CRandom(std::int32_t seed);

    std::int32_t seed() const { return _seed; }

    // The next raw number, normally 0 to 2147483646; exactly what the wrapped arithmetic
    // gives, with no correction.
    std::int32_t InternalSample();
    std::int32_t nextInt() { return InternalSample(); }
    // The next raw number times the double nearest to 1/2147483647.
    double sample();
    double nextNumber() { return sample(); }
    // [0, maxValue); a negative maxValue is refused with a trace line, draws nothing and
    // gives 0.
    std::int32_t nextMax(std::int32_t maxValue);
    // [minValue, maxValue); minValue above maxValue is refused with a trace line, draws
    // nothing and gives 0. A range wider than 2147483647 takes two raw numbers.
    std::int32_t nextMinMax(std::int32_t minValue, std::int32_t maxValue);
    // A double in [0, 1) made of two raw numbers, for ranges a single one cannot cover.
    double getSampleForLargeRange();

    // Writes the low 8 bits of `count` raw numbers, one byte each, through the buffer's
    // single-byte write (which advances its position). Any byte buffer with writeByte(int)
    // will do; a null buffer is refused with a trace line and draws nothing.
    template <class ByteBuffer> void nextBytes(ByteBuffer* buffer, std::int32_t count) {
        if (buffer == nullptr) {
            traceNullBuffer();
            return;
        }
        for (std::int32_t i = 0; i < count; ++i) buffer->writeByte(InternalSample() & 0xFF);
    }

private:
    static void traceNullBuffer();

    std::int32_t _seed;
    std::array<std::int32_t, 56> _seedArray{};  // entries 1..55; entry 0 is never used
    std::int32_t _inext = 0;
    std::int32_t _inextp = 21;
};
