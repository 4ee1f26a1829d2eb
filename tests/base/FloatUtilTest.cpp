// FloatUtil: rounding to decimal places, and the saturating conversion behind it.
#include "base/FloatUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FloatUtilTest, FixedFloatRoundsHalvesUpOnTheDoubleProduct) {
    struct Case { double value; int precision; double expected; };
    // Halves are decided after scaling: -0.125 becomes -12.5 and goes up to -12, while 1250 at
    // precision -2 becomes 12.5 and goes up to 13, hence 1300.
    const Case cases[] = {
        {2.345, 2, 2.35},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.12},   // halves go toward +infinity
        {1.005, 2, 1.0},      // 1.005 · 100 is just below 100.5
        {7.0, 0, 7.0},
        {2.5, 0, 3.0},
        {-2.5, 0, -2.0},
        {1234.0, -2, 1200.0}, // a negative precision works in hundreds
        {1250.0, -2, 1300.0},
        {0.0001, 3, 0.0},
        {123.456789, 4, 123.4568},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.precision);
        EXPECT_EQ(FloatUtil::fixedFloat(c.value, c.precision), c.expected);
    }
    EXPECT_EQ(FloatUtil::fixedFloat(3.14159), 3.14);  // precision 2 by default
}

TEST(FloatUtilTest, FixedFloatSaturatesOutsideThe32BitRange) {
    // The limit applies to the scaled value, so with two decimals results stop at 21474836.47, far
    // below the 32-bit maximum itself.
    EXPECT_EQ(FloatUtil::fixedFloat(1e10), 2147483647 / 100.0);
    EXPECT_EQ(FloatUtil::fixedFloat(-1e10), -2147483648 / 100.0);
    EXPECT_EQ(FloatUtil::fixedFloat(std::numeric_limits<double>::infinity(), 0), 2147483647.0);
    EXPECT_EQ(FloatUtil::fixedFloat(std::numeric_limits<double>::quiet_NaN()), 0.0);
    // A precision so large that 10^p is infinite: nothing undefined, just zero.
    EXPECT_EQ(FloatUtil::fixedFloat(1.5, 400), 0.0);
}

TEST(FloatUtilTest, TruncToInt32TruncatesTowardZeroAndSaturates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double value; std::int32_t expected; };
    // The rows sit on both sides of each limit: 2147483647.9 still truncates into range, while
    // 2147483648.0 is the first to saturate. The minimum is written as -2147483647 - 1 because the
    // literal 2147483648 does not fit in a 32-bit int.
    const Case cases[] = {
        {2.9, 2}, {-2.9, -2}, {-0.5, 0},
        {2147483647.9, 2147483647}, {2147483648.0, 2147483647}, {1e300, 2147483647}, {inf, 2147483647},
        {-2147483648.9, -2147483647 - 1}, {-2147483649.0, -2147483647 - 1}, {-inf, -2147483647 - 1},
        {nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FloatUtil::truncToInt32(c.value), c.expected);
    }
}
