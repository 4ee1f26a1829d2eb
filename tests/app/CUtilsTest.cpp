// CUtils: the table itself, which entry an angle reads, and the reduction of any angle.
#include "base/CUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180;

// The entry the table read before the exact reduction: add whole turns while negative. Only
// meaningful for angles of a few turns, which is all it is used with here.
int steppedIndex(double angle, int offset) {
    double d = angle * (180 / kPi);
    while (d < 0) d += 360;
    return static_cast<int>(d + offset) % 360;
}

} // namespace

TEST(CUtilsTest, TableHoldsTheSineOfEachWholeDegree) {
    const CUtils u;
    const auto& t = u.sineLUT();
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[90], 1);
    EXPECT_EQ(t[270], -1);
    EXPECT_EQ(t[30], std::sin((30 * kPi) / 180));
    EXPECT_EQ(t[359], std::sin((359 * kPi) / 180));
}

TEST(CUtilsTest, AnglesReadTheWholeDegreeBelow) {
    const CUtils u;
    const auto& t = u.sineLUT();
    struct Case { const char* what; double angle; int sinIndex; int cosIndex; };
    const Case cases[] = {
        {"zero", 0, 0, 90},
        {"minus a quarter turn", -kPi / 2, 270, 0},
        {"a full turn", 2 * kPi, 0, 90},
        {"just under one degree", 0.9999 * kDegree, 0, 90},
        {"just past 45 degrees", 45.5 * kDegree, 45, 135},
        {"just below zero", -1e-9, 359, 89},
        {"three and a half turns back", -7 * kPi, 180, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(u.sin(c.angle), t[c.sinIndex]);
        EXPECT_EQ(u.cos(c.angle), t[c.cosIndex]);
    }
}

TEST(CUtilsTest, ExactReductionMatchesSteppingByTurnsForOrdinaryAngles) {
    const CUtils u;
    const auto& t = u.sineLUT();
    // Twenty turns either way in steps that land near, on and between whole degrees.
    for (double deg = -7200; deg <= 7200; deg += 0.37) {
        const double angle = deg * kDegree;
        ASSERT_EQ(u.sin(angle), t[steppedIndex(angle, 0)]) << "degrees " << deg;
        ASSERT_EQ(u.cos(angle), t[steppedIndex(angle, 90)]) << "degrees " << deg;
    }
}

TEST(CUtilsTest, AnglesThatAreNotFiniteReadEntryZero) {
    const CUtils u;
    const double inf = std::numeric_limits<double>::infinity();
    for (double angle : {std::numeric_limits<double>::quiet_NaN(), inf, -inf,
                         std::numeric_limits<double>::max()}) {  // max overflows to inf in degrees
        SCOPED_TRACE(angle);
        EXPECT_EQ(u.sin(angle), 0);
        EXPECT_EQ(u.cos(angle), 0);
    }
}

TEST(CUtilsTest, HugeFiniteAnglesStillFindAnEntry) {
    // Adding 360 no longer changes these values, so stepping by turns would never end.
    const CUtils u;
    const auto& t = u.sineLUT();
    for (double angle : {-1e300, -1e20, 1e20, 1e300}) {
        SCOPED_TRACE(angle);
        EXPECT_NE(std::find(t.begin(), t.end(), u.sin(angle)), t.end());
        EXPECT_NE(std::find(t.begin(), t.end(), u.cos(angle)), t.end());
    }
}
