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

namespace {

// What no shot may leave: a ball off the cloth outside every pocket's mouth, at rest there or
// taken off there other than by a pocket. The server's copy and the soak look for it.
TEST(RestCheck, StraysAreBallsLeftOffTheClothOutsideThePocketsMouths) {
    HeadlessTable table;
    Console& c = table.console;
    for (int i = 0; i < Console::kMaxBalls; ++i) c.ball(i)->Init(1200, 600, 0, i, 0);
    const auto at = [&](int i, double x, double y, std::int32_t flags = Ball::Flg_BALL_ACTIVE) -> Ball& {
        Ball& b = *c.ball(i);
        b.Init(x, y, 0, i, flags);
        return b;
    };
    at(0, 1300, 700);                     // on the cloth
    at(1, 95, 600);                       // at rest behind the left cushion line
    at(2, 1300, 95);                      // in the top middle pocket's mouth, on its lip
    at(3, 50, 600, Ball::Flg_BALL_POTTED);  // taken off behind the left cushion
    at(4, 1230, 60, Ball::Flg_BALL_POTTED);  // taken off behind the top middle pocket's jaw
    at(5, 1300, 60, Ball::Flg_BALL_POTTED);  // taken off in the top middle pocket's mouth, at rest
    at(6, 12254, 12850, Ball::Flg_BALL_POTTED).m_InsidePocketStatus = 2;  // a pocket took it
    at(7, 50, 700, Ball::Flg_BALL_POTTED);  // potted before the shot
    const std::uint32_t inPlay = 0x7f;     // balls 0 to 6 were in play at the strike
    const std::vector<std::string> strays = restcheck::Strays(c, inPlay);
    ASSERT_EQ(strays.size(), 3u);
    EXPECT_EQ(strays[0], "ball 1 at rest off the cloth at (95.000, 600.000), outside every pocket's mouth");
    EXPECT_EQ(strays[1], "ball 3 taken off off the cloth at (50.000, 600.000), outside every pocket's mouth");
    EXPECT_NE(strays[2].find("ball 4 taken off"), std::string::npos) << strays[2];
    EXPECT_EQ(restcheck::InPlay(c), 0x7u);
}

} // namespace
