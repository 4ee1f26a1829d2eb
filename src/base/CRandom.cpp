#include "CRandom.h"

#include "FloatUtil.h"
#include "kit/Trace.h"

#include <cmath>

namespace {

constexpr std::int32_t kModulus = 2147483647;
constexpr std::int32_t kSeedConstant = 161803398;
// The division is correctly rounded, so this is the double nearest to 1/2147483647.
constexpr double kInverseModulus = 1.0 / 2147483647.0;

// Two's-complement wrap-around without signed overflow: unsigned arithmetic wraps by
// definition, and since C++20 the conversion back to int32 keeps the bit pattern.
std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
// One subtraction made non-negative by one addition of the modulus, and nothing more: a
// difference of exactly -2^31 comes out as -1, and that is part of the sequence.
std::int32_t subtractModulus(std::int32_t a, std::int32_t b) {
    std::int32_t r = wrapSub(a, b);
    if (r < 0) r = wrapAdd(r, kModulus);
    return r;
}

} // namespace

CRandom::CRandom(std::int32_t seed) : _seed(seed) {
    // |seed| as a double, so that -2^31 is taken as 2^31 instead of overflowing.
    std::int32_t mj = FloatUtil::truncToInt32(kSeedConstant - std::fabs(static_cast<double>(seed)));
    _seedArray[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = subtractModulus(mj, mk);
        mj = _seedArray[ii];
    }
    for (int k = 0; k < 4; ++k) {
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = subtractModulus(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
        }
    }
    _inext = 0;
    _inextp = 21;
}

std::int32_t CRandom::InternalSample() {
    std::int32_t a = _inext + 1;
    if (a >= 56) a = 1;
    std::int32_t b = _inextp + 1;
    if (b >= 56) b = 1;
    const std::int32_t r = subtractModulus(_seedArray[a], _seedArray[b]);
    _seedArray[a] = r;
    _inext = a;
    _inextp = b;
    return r;
}

double CRandom::sample() { return InternalSample() * kInverseModulus; }

std::int32_t CRandom::nextMax(std::int32_t maxValue) {
    if (maxValue < 0) {
        KIT_TRACE("CRandom", "nextMax", "Argument \"maxValue\" must be positive.");
        return 0;
    }
    const double u = InternalSample() * kInverseModulus;
    return FloatUtil::truncToInt32(maxValue * u);
}

std::int32_t CRandom::nextMinMax(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        KIT_TRACE("CRandom", "nextMinMax",
                  "Argument \"minValue\" must be less than or equal to \"maxValue\".");
        return 0;
    }
    // Up to 4294967295, so it is formed in 64 bits.
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    const double u = range <= kModulus ? InternalSample() * kInverseModulus : getSampleForLargeRange();
    // u·range truncates within ±2^32, which 64 bits hold; the sum then lies in the int32
    // range for every sample below 1, and wraps rather than overflows should it not.
    const auto offset = static_cast<std::int64_t>(u * static_cast<double>(range));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(minValue + offset));
}

double CRandom::getSampleForLargeRange() {
    // Negated as a double: the raw number may in principle be -2^31, whose int negation
    // would overflow.
    double r = InternalSample();
    const std::int32_t s = InternalSample();
    if ((s & 1) == 0) r = -r;
    return (r + 2147483646.0) / 4294967293.0;
}

void CRandom::traceNullBuffer() {
    KIT_TRACE("CRandom", "nextBytes", "Argument \"buffer\" cannot be null.");
}
