// The key ball's re-spot on clients whose windows differ: every client judges the relayed
// rest state itself and puts the key ball back on its own, so all of them must reach the
// same bits, or the next shot plays out differently on each screen.
#include "support/flow_fixture.h"
#include "table/TableContext.h"
#include "base/Geometry.h"

#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "sim/Ball.h"
#include "sim/Console.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace respottest {

using flowtest::FlowFixture;

namespace {

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{950, 700}, {1920, 1080}};

// One shot that sends the key ball back to its spot.
struct Respot {
    const char* name;
    std::int32_t gameType;
    std::int32_t key;
    std::int32_t contact;  // a legal first contact on the break (8-ball), a wrong one elsewhere
};
const Respot kRespots[] = {
    {"8-ball: the 8 down on the break", 0, 8, 1},
    {"9-ball: the 9 down after a wrong first contact", 1, 9, 3},
    {"6-ball: the 6 down after a wrong first contact", 2, 6, 3},
    {"15-ball: the 15 down after a wrong first contact", 3, 15, 3},
};

// The spot's tries lie on the pixel grid of the start-up table (2400 units over 700 pixels):
// the first at x 225 pixels less 3.5 times the rules' radius of 28, each next one pixel
// toward x = 0.
double spotX(int tries) { return (225 - tries) * (2400.0 / 700.0) - 3.5 * 28; }
const double kSpotY = 210 * (1200.0 / 350.0);
// A ball on the first try is 62 units clear of the key ball after 19 tries of 24/7 units.
constexpr int kTriesPastABallOnTheSpot = 19;

struct Bits {
    std::uint64_t x, y;
    bool operator==(const Bits&) const = default;
};
void PrintTo(const Bits& b, std::ostream* os) {
    *os << std::hexfloat << "(" << std::bit_cast<double>(b.x) << ", " << std::bit_cast<double>(b.y) << ")"
        << std::defaultfloat << " = (" << std::bit_cast<double>(b.x) << ", " << std::bit_cast<double>(b.y) << ")";
}

class FlowRespot : public FlowFixture {
protected:
    // Me in seat 0 against Bob at a table of this game, resized to `size` before joining,
    // the rack racked and settled.
    void gameAt(Size size, std::int32_t gameType) {
        backend().resizeWindow(size.width, size.height);
        frames(2);
        joinAsSeat(0, 1);
        setGameType(gameType);
        startGame(5);
        frames(3);
    }

    // Relays the rest state of the shot: every ball of the game clear of the spot's line,
    // the key ball down, ball 2 on the spot when `blocked`; this client judges it.
    Bits judgeRespot(const Respot& r, bool blocked) {
        Console& c = console();
        for (std::int32_t i = 0; i < c.ball_count; ++i)
            c.ball(i)->Init(300 + 160 * (i % 8), i < 8 ? 250 : 950, 0, i);
        if (blocked) c.ball(2)->Init(spotX(0), kSpotY, 0, 2);
        Ball& key = *c.ball(r.key);
        key.Init(60, 60, 0, r.key, Ball::Flg_BALL_POTTED | Ball::Flg_BALL_POTTED_FIRST, 0, 0.0, 0);
        c.ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 1, r.contact));
        frames();
        EXPECT_TRUE(game().ballsReceiveBuf.empty()) << "the rest state was never judged";
        EXPECT_TRUE(key.m_flags & Ball::Flg_BALL_ACTIVE) << "the key ball stayed down";
        return {std::bit_cast<std::uint64_t>(key.m_P.x), std::bit_cast<std::uint64_t>(key.m_P.y)};
    }
};

}  // namespace

TEST_F(FlowRespot, EveryWindowSizeSpotsTheKeyBallOnTheSameBits) {
    for (const Respot& r : kRespots) {
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (blocked ? ", spot covered" : ", spot free"));
            const int tries = blocked ? kTriesPastABallOnTheSpot : 0;
            const Bits expected{std::bit_cast<std::uint64_t>(spotX(tries)), std::bit_cast<std::uint64_t>(kSpotY)};
            double scaleSeen = 0;
            for (const Size size : kSizes) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
                TearDown();
                SetUp();
                gameAt(size, r.gameType);
                // The two windows really lay the table out at different scales.
                EXPECT_NE(ctx().geometry._scaleFactor, scaleSeen);
                scaleSeen = ctx().geometry._scaleFactor;
                const Bits got = judgeRespot(r, blocked);
                EXPECT_EQ(got, expected);
            }
        }
    }
}

} // namespace respottest
