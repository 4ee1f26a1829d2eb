/*
 * Checks that sums and differences of cent amounts stop at the limits of the 32-bit range, with
 * each row of one table feeding both operations.
 */
#include "base/Cents.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    // The operands are 64-bit. In the row 0 and INT_MIN, the difference is 2147483648, one past
    // the maximum, so INT_MAX is expected.
    std::int64_t a, b;
    std::int32_t sum, difference;
};

TEST(Cents, SumsStayWithinTheRangeInsteadOfWrapping) {
    const Case cases[] = {
        {100, 25, 125, 75},
        {INT_MAX, 1, INT_MAX, INT_MAX - 1},
        {INT_MAX - 10, 40000, INT_MAX, INT_MAX - 40010},
        {INT_MAX, INT_MAX, INT_MAX, 0},
        {INT_MIN, -1, INT_MIN, INT_MIN + 1},
        {INT_MIN, 1, INT_MIN + 1, INT_MIN},
        {0, INT_MIN, INT_MIN, INT_MAX},
        {-5, 5, 0, -10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cents::Add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(cents::Sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

} // namespace
