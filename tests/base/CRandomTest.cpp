// CRandom: the raw sequences of known seeds, the derived draws, the refused arguments and
// the single shared sequence behind every kind of draw.
#include "base/CRandom.h"

#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Takes the generator by reference, so the caller's own sequence moves on by n draws.
std::vector<std::int32_t> firstInts(CRandom& r, int n) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.nextInt());
    return out;
}

// The raw numbers of seed 0, which the tests below count draws against.
const std::vector<std::int32_t> kSeedZero = {1559595546, 1755192844, 1649316166, 1198642031, 442452829};

// A byte buffer with the single-byte write that nextBytes relies on.
struct ByteSink {
    std::vector<std::uint8_t> bytes;
    // The cast keeps the value modulo 256: 1559595546 is stored as 26.
    void writeByte(int value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
};

} // namespace

TEST(CRandomTest, KnownSeedsGiveKnownSequences) {
    struct Case { std::int32_t seed; std::vector<std::int32_t> first; };
    const Case cases[] = {
        {0, kSeedZero},
        {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
        {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
        {-1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},  // only |seed| counts
        {kIntMax, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
        // |−2^31| is taken as a double; overflowing it would seed like 0 or fail outright.
        {kIntMin, {534011718, 237820880, 1002897804, 1657007234, 1412011072}},
    };
    // Five draws are compared because near seeds can agree at first. The largest seed matches seed
    // 0 in four of the five numbers and differs only in the third, by 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        CRandom r(c.seed);
        // The seed is reported as given, sign included, although -1 and 1 produce the same
        // numbers.
        EXPECT_EQ(r.seed(), c.seed);
        EXPECT_EQ(firstInts(r, 5), c.first);
    }
}

TEST(CRandomTest, TwoGeneratorsWithOneSeedStayInStep) {
    CRandom a(123456), b(123456);
    // Stops at the first mismatch, since the draws after it would tell nothing new.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.InternalSample(), b.InternalSample()) << "draw " << i;
}

TEST(CRandomTest, RealsAreRawNumbersTimesTheInverseModulus) {
    CRandom r(0);
    EXPECT_EQ(r.nextNumber(), 0.7262432699679598);
    // sample and nextNumber are interleaved to show that they scale the same way and share one
    // sequence. The first value is 1559595546 / 2147483647, about 0.726.
    EXPECT_EQ(r.sample(), 0.8173253595909687);
    EXPECT_EQ(r.nextNumber(), 0.7680226893946634);
}

TEST(CRandomTest, BoundedDrawsTruncateTheScaledSample) {
    CRandom r(0);
    std::vector<std::int32_t> tens;
    // The first sample, about 0.726, scales to 7.26 and is cut to 7.
    for (int i = 0; i < 5; ++i) tens.push_back(r.nextMax(10));
    EXPECT_EQ(tens, (std::vector<std::int32_t>{7, 8, 7, 5, 2}));

    CRandom m(42);
    std::vector<std::int32_t> around;
    // The scaled sample is cut before the minimum is added. The second draw is about 0.141, giving
    // 1.41, then 1, then -4. Adding first would give -3.59, which cuts to -3.
    for (int i = 0; i < 5; ++i) around.push_back(m.nextMinMax(-5, 5));
    EXPECT_EQ(around, (std::vector<std::int32_t>{1, -4, -4, 0, -4}));
}

TEST(CRandomTest, EmptyRangesReturnTheirBoundAndStillDraw) {
    CRandom r(0);
    EXPECT_EQ(r.nextMax(0), 0);
    // Getting the second number proves that the empty range used up the first. Skipping that draw
    // would shift every later result of a seeded run.
    EXPECT_EQ(r.nextInt(), kSeedZero[1]);

    CRandom m(0);
    EXPECT_EQ(m.nextMinMax(5, 5), 5);
    EXPECT_EQ(m.nextInt(), kSeedZero[1]);
}

TEST(CRandomTest, TheFullRangeTakesTwoDrawsAndStaysInside) {
    CRandom r(0);
    EXPECT_EQ(r.getSampleForLargeRange(), 0.1368783648150589);  // second draw even: first negated
    EXPECT_EQ(r.nextInt(), kSeedZero[2]);

    CRandom f(0);
    // The width of this range, 4294967295, does not fit in 32 bits. The sample above times that
    // width is about 587888100.3, cut to 587888100, and adding the minimum gives the expected
    // value.
    EXPECT_EQ(f.nextMinMax(kIntMin, kIntMax), -1559595548);
    EXPECT_EQ(f.nextInt(), kSeedZero[2]);

    CRandom many(7);
    for (int i = 0; i < 2000; ++i) {
        const double u = many.getSampleForLargeRange();
        ASSERT_GE(u, 0.0);
        // The upper bound must stay exclusive, or a scaled draw could land on the range's maximum.
        ASSERT_LT(u, 1.0);
    }
}

TEST(CRandomTest, RefusedArgumentsAreTracedAndDrawNothing) {
    TraceCapture trace;
    CRandom r(0);
    EXPECT_EQ(r.nextMax(-1), 0);
    EXPECT_TRUE(trace.contains("Argument \"maxValue\" must be positive."));
    EXPECT_EQ(r.nextMinMax(3, 2), 0);
    EXPECT_TRUE(trace.contains("Argument \"minValue\" must be less than or equal to \"maxValue\"."));
    // The cast gives the null pointer a type, from which the buffer's type is deduced.
    r.nextBytes(static_cast<ByteSink*>(nullptr), 4);
    EXPECT_TRUE(trace.contains("Argument \"buffer\" cannot be null."));
    EXPECT_EQ(trace.lines.size(), 3u);
    // Still the first number of the seed, so none of the refused calls advanced the sequence.
    EXPECT_EQ(r.nextInt(), kSeedZero[0]);
}

TEST(CRandomTest, NextBytesWritesTheLowByteOfEachDraw) {
    CRandom r(0);
    ByteSink sink;
    r.nextBytes(&sink, 4);
    EXPECT_EQ(sink.bytes, (std::vector<std::uint8_t>{26, 12, 70, 111}));
    // Zero and negative counts write nothing and draw nothing. The four bytes used four draws, so
    // the next number is the fifth.
    r.nextBytes(&sink, 0);
    r.nextBytes(&sink, -3);
    EXPECT_EQ(sink.bytes.size(), 4u);
    EXPECT_EQ(r.nextInt(), kSeedZero[4]);
}

TEST(CRandomTest, EveryKindOfDrawConsumesOneSequence) {
    CRandom r(0);
    EXPECT_EQ(r.nextInt(), kSeedZero[0]);
    // Written as a multiplication by the inverse, like the tested code's result, because the
    // comparison is exact and a division could round differently.
    EXPECT_EQ(r.nextNumber(), kSeedZero[1] * (1.0 / 2147483647.0));
    EXPECT_EQ(r.nextMax(1000), static_cast<std::int32_t>(1000 * (kSeedZero[2] * (1.0 / 2147483647.0))));
    EXPECT_EQ(r.InternalSample(), kSeedZero[3]);
    EXPECT_EQ(r.nextInt(), kSeedZero[4]);
}
