// A relayed cue-ball placement moves the cue ball only when this client's own rules say the
// player to shoot holds ball in hand (the break, a foul, a run-out clock); any other is a
// placement nobody may make, skipped with a trace line, whatever the server relays.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "table/CTableCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/RulesCommon.h"
#include "sim/Ball.h"
#include "sim/Console.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class FlowBallInHand : public FlowFixture {
protected:
    // The placement as the server relays it; true when the cue ball went there.
    bool placed(float x, float y) {
        receive(proto::mSG_GAME_CUEBALL_RECEIVE, cueBallFields(TABLE, x, y));
        frames();
        const Ball& cue = *console().balls[0];
        return static_cast<float>(cue.m_P.x) == x && static_cast<float>(cue.m_P.y) == y;
    }
    // A shot of seat `shooter` comes to rest where the balls now lie, first hitting `contact`
    // (-1: nothing), judged by the rules.
    void rest(int shooter, std::int32_t simEndIdx, std::int32_t contact) {
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, shooter == 0 ? 1 : 0, simEndIdx, contact));
        frames();
    }
    RulesCommon& rules() const { return *ctx().tables->rulesCtrl->rules; }
};

TEST_F(FlowBallInHand, APlacementIsAppliedOnlyWhileThePlayerToShootHoldsBallInHand) {
    nineBallGame();  // the local player breaks
    EXPECT_TRUE(placed(1950, 600)) << "the breaker places the cue ball for the break";

    // A clean miss: the 1 hit first and sent to a cushion. The turn passes, with no ball in hand.
    console().balls[1]->m_hitCushion = 1;
    rest(0, 1, 1);
    ASSERT_FALSE(rules().m_bFouled);
    ASSERT_FALSE(table().bTurn1P) << "Bob to shoot";
    trace.lines.clear();
    EXPECT_FALSE(placed(500, 600)) << "Bob did not foul: a placement of his is forged";
    EXPECT_TRUE(trace.contains("no ball in hand for the player to shoot; cue ball skipped"));

    // Bob's shot hits nothing: a foul, and the local player's ball in hand.
    console().balls[1]->m_hitCushion = 0;
    rest(1, 2, -1);
    ASSERT_TRUE(rules().m_bFouled);
    EXPECT_TRUE(placed(1520, 310)) << "after a foul the incoming player places";
}

TEST_F(FlowBallInHand, ARunOutClockGivesTheIncomingPlayerBallInHand) {
    nineBallGame();
    console().balls[1]->m_hitCushion = 1;
    rest(0, 1, 1);
    ASSERT_FALSE(placed(500, 600));
    // Bob's clock runs out: the turn comes back with ball in hand.
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
    frames();
    EXPECT_TRUE(placed(1500, 300));
}

// A place the rules refuse (off the region, outside the break area on the break, on a ball)
// is skipped by the receiving client too, even from the player who holds ball in hand.
TEST_F(FlowBallInHand, APlaceTheRulesRefuseIsSkipped) {
    nineBallGame();
    const Ball& one = *console().balls[1];
    struct Case {
        float x, y;
        const char* why;
    };
    for (const Case& c : {Case{1000, 600, "outside the break area on the break"},
                          Case{2400, 0, "outside the break area on the break"}}) {
        trace.lines.clear();
        EXPECT_FALSE(placed(c.x, c.y)) << c.why;
        EXPECT_TRUE(trace.contains(std::string("cue ball place refused by the rules (") + c.why)) << c.why;
    }
    console().balls[1]->m_hitCushion = 0;
    rest(0, 1, -1);
    ASSERT_TRUE(rules().m_bFouled);
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
    frames();
    for (const Case& c : {Case{static_cast<float>(one.m_P.x) + 20, static_cast<float>(one.m_P.y), "on ball 1"},
                          Case{0, 0, "outside the cue ball's region"},
                          Case{600, 1285.5f, "outside the cue ball's region"}}) {
        trace.lines.clear();
        EXPECT_FALSE(placed(c.x, c.y)) << c.why;
        EXPECT_TRUE(trace.contains(std::string("cue ball place refused by the rules (") + c.why)) << c.why;
    }
    EXPECT_TRUE(placed(1500, 300)) << "the holder may place again";
}

} // namespace
