// The rest-state check both ends apply: it must pass every rest the simulation itself
// reaches (a refusal there would stall an honest game) and refuse what no table can hold.
#include "sim/Ball.h"
#include "sim/HeadlessTable.h"
#include "sim/ObstacleCourse.h"
#include "sim/RestRecord.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(RestCheck, EveryRestTheTableReachesPasses) {
    struct Shot {
        float px, py, side, height, power;
    };
    const Shot shots[] = {{695, 710, 0, 0, 100}, {700, 700, 0.4f, 0.3f, 85}, {2300, 150, -0.3f, -0.5f, 100},
                          {20, 20, 0, 0, 100}};
    for (std::int32_t gameType = 0; gameType <= 3; ++gameType)
        for (std::int32_t seed : {0, 17, 512})
            for (const Shot& s : shots) {
                HeadlessTable table;
                table.Rack(gameType, seed);
                RelayedStrike strike;
                strike.P[0] = s.px;
                strike.P[1] = s.py;
                strike.Q[0] = 1961;
                strike.Q[1] = 617;
                strike.R[0] = s.side;
                strike.R[1] = s.height;
                strike.aimError = 0.1f;
                strike.power = s.power;
                strike.errorFactor = 1.0f;
                ASSERT_TRUE(table.Strike(strike));
                const int frames = table.RunToRest();
                ASSERT_GT(frames, 0) << "the balls rolled and came to rest";
                for (int i = 0; i < table.console.ball_count; ++i) {
                    const Ball* b = table.console.ball(i);
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(restcheck::BallProblem(b->m_flags, b->m_P.x, b->m_P.y), "")
                        << "game type " << gameType << ", seed " << seed << ", ball " << i;
                }
            }
}

TEST(RestCheck, BallsInPlayOffTheTableAndPositionsAtNoPlaceAreRefused) {
    const auto e = ObstacleCourse::BoundaryExtent();
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const std::int32_t active = Ball::Flg_BALL_ACTIVE, potted = Ball::Flg_BALL_POTTED;
    struct Case {
        const char* what;
        std::int32_t flags;
        double x, y;
        bool refused;
    };
    const Case cases[] = {
        {"in play, middle of the cloth", active, 1200, 600, false},
        {"in play, on the extent's corners", active, e.minX, e.maxY, false},
        {"in play, just left of the extent", active, e.minX - 0.001, 600, true},
        {"in play, just below the extent", active, 1200, e.maxY + 0.001, true},
        {"in play, far away", active, 1e30, -1e30, true},
        {"in play, not a number", active, nan, 600, true},
        {"potted, anywhere finite", potted, -1e30, 1e30, false},
        {"potted, at infinity", potted, inf, 0, true},
    };
    for (const Case& c : cases) EXPECT_EQ(!restcheck::BallProblem(c.flags, c.x, c.y).empty(), c.refused) << c.what;
    // The extent is the table's: the cloth's 700 x 350 start-up layout lies inside it.
    EXPECT_LT(e.minX, 31 * 2400.0 / 700);
    EXPECT_GT(e.maxX, 729 * 2400.0 / 700);
    EXPECT_LT(e.minY, 34 * 2400.0 / 700);
    EXPECT_GT(e.maxY, 381 * 2400.0 / 700);
}

} // namespace
