// Relayed strikes come from the network: one that no client could have sent, that names a
// ball out of play or another rest state, or that arrives while the balls still move, is
// ignored with a trace line and leaves the table exactly as it was. And no strike a client
// can send drives a ball off the table.
#include "sim_fixture.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace simtest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadStrike {
    const char* name;
    std::function<void(RelayedStrike&)> spoil;
    const char* trace;
};

// The centre lies inside the table boundary (cushion noses, jaws and pocket backs).
bool onTable(const Console& c, double x, double y) {
    bool inside = false;
    for (const auto& l : c.m_ObstacleCourse->obstacleLine) {
        const double x1 = l.m_start.x, y1 = l.m_start.y, x2 = l.m_end.x, y2 = l.m_end.y;
        if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * (x2 - x1) / (y2 - y1)) inside = !inside;
    }
    return inside;
}

class BadInputTest : public SimTest {
protected:
    HeadlessTable t;
    BadInputTest() {
        t.Rack(1, 3);  // 9-ball: ten balls in play
        t.host.simEndIdx = 4;
        traces.clear();
    }
    RelayedStrike good() const {
        RelayedStrike s = strikeAt(t, 1961, 617, 695, 710, 80, 0.1f, 0.2f, 0.3f);
        s.aimError = 0.1f;
        s.errorFactor = 1.2f;
        return s;
    }
};

} // namespace

TEST_F(BadInputTest, ImpossibleStrikesAreIgnoredWithATraceLine) {
    const BadStrike cases[] = {
        {"aim point not a number", [](RelayedStrike& s) { s.P[0] = kNaN; }, "out of range or not a number"},
        {"cue ball position infinite", [](RelayedStrike& s) { s.Q[1] = -kInf; }, "out of range or not a number"},
        {"aim point far off the table", [](RelayedStrike& s) { s.P[1] = 3e30f; }, "out of range or not a number"},
        {"raise not a number", [](RelayedStrike& s) { s.R[2] = kNaN; }, "out of range or not a number"},
        {"tip beyond the ball", [](RelayedStrike& s) { s.R[0] = 40; }, "out of range or not a number"},
        {"power not a number", [](RelayedStrike& s) { s.power = kNaN; }, "out of range or not a number"},
        {"power above 100", [](RelayedStrike& s) { s.power = 1e9f; }, "out of range or not a number"},
        {"negative power", [](RelayedStrike& s) { s.power = -5; }, "out of range or not a number"},
        {"error factor infinite", [](RelayedStrike& s) { s.errorFactor = kInf; }, "out of range or not a number"},
        {"aim error not a number", [](RelayedStrike& s) { s.aimError = kNaN; }, "out of range or not a number"},
        {"error of many turns", [](RelayedStrike& s) { s.aimError = 3e5f; }, "out of range or not a number"},
        {"ball index negative", [](RelayedStrike& s) { s.ballIdx = -1; }, "ball index -1"},
        {"ball index out of this game", [](RelayedStrike& s) { s.ballIdx = 12; }, "ball index 12"},
        {"ball index past the list", [](RelayedStrike& s) { s.ballIdx = 1 << 30; }, "ball index"},
        {"table index out of range", [](RelayedStrike& s) { s.tableIdx = 50; }, "table index 50"},
        {"another rest state", [](RelayedStrike& s) { s.simEndIdx = 3; }, "simulation index 3, table at 4"},
    };
    const std::uint64_t before = t.RestHash();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        traces.clear();
        RelayedStrike s = good();
        k.spoil(s);
        EXPECT_FALSE(t.Strike(s));
        EXPECT_TRUE(traced(k.trace));
        EXPECT_EQ(t.console.SimStage, 0);
        EXPECT_EQ(t.RestHash(), before);
        EXPECT_EQ(t.console.ball(0)->m_V.x, 0);
    }
    // The same strike, unspoilt, is taken.
    EXPECT_TRUE(t.Strike(good()));
    EXPECT_EQ(t.console.SimStage, 1);
}

TEST_F(BadInputTest, NoSimulationIndexCheckWithoutATable) {
    RelayedStrike s = good();
    s.tableIdx = -1;
    s.simEndIdx = 99;
    EXPECT_TRUE(t.Strike(s));
}

TEST_F(BadInputTest, StrikeWhileBallsMoveIsIgnored) {
    ASSERT_TRUE(t.Strike(good()));
    t.console.ProcessEnterFrame();
    ASSERT_TRUE(t.console.bActiveSim);
    const double vx = t.console.ball(0)->m_V.x;
    RelayedStrike again = good();
    again.P[0] = 1961;
    again.P[1] = 100;
    EXPECT_FALSE(t.Strike(again));
    EXPECT_TRUE(traced("balls still moving"));
    EXPECT_EQ(t.console.ball(0)->m_V.x, vx);
}

TEST_F(BadInputTest, StrongestStrikesKeepEveryBallOnTheTable) {
    // Full power with the tip at its limits, in every direction, from near a corner: every
    // ball ends in play on the table or potted, never somewhere else, and the shot ends.
    ASSERT_TRUE(onTable(t.console, 1200, 600));
    ASSERT_TRUE(onTable(t.console, 1299, 40));    // in the top middle pocket's mouth
    ASSERT_FALSE(onTable(t.console, 1200, 1430));  // beyond the bottom middle pocket's back
    ASSERT_FALSE(onTable(t.console, 50, 600));     // behind the left cushion
    const float tips[][3] = {{0, 0, 0}, {1, 1, 1}, {-1, -1, 0}, {1, -1, 1}, {-0.6f, 0.6f, 0.8f}};
    int shots = 0;
    for (const auto& tip : tips) {
        for (int a = 0; a < 360; a += 45) {
            HeadlessTable table;
            table.Rack(0, a);
            place(table, 0, 160, 160);
            const float px = 160 + 1000 * static_cast<float>(std::cos(a * 3.14159265 / 180));
            const float py = 160 + 1000 * static_cast<float>(std::sin(a * 3.14159265 / 180));
            RelayedStrike s = strikeAt(table, 160, 160, px, py, 100, tip[0], tip[1], tip[2]);
            s.aimError = 359;
            s.errorFactor = 1;
            ASSERT_TRUE(table.Strike(s));
            ASSERT_GT(table.RunToRest(), 0) << "the shot must end";
            for (int i = 0; i < table.console.ball_count; ++i) {
                const Ball& b = *table.console.ball(i);
                if (!Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) {
                    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED));
                    continue;
                }
                EXPECT_TRUE(onTable(table.console, b.m_P.x, b.m_P.y)) << "ball " << i << " at " << b.m_P.x << ", " << b.m_P.y;
            }
            ++shots;
        }
    }
    EXPECT_EQ(shots, 40);
}
