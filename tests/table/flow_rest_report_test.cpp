// The table screen acts on what its play controller's steps hand back: a relayed strike stops
// the shot clock as it is replayed, and the seated player's client reports the rest once per
// shot, with the table's rest-state count raised and the balls as they came to rest.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "kit/Timer.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace flowtest;

namespace {

class FlowRestReport : public FlowFixture {
protected:
    // This client in seat 0 breaks a game of 8-ball; the rack has settled.
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        joinAsSeat(0, 1);
        startGame(5, true);
        if (HasFatalFailure()) return;
        frames(30);
        sent();
    }
};

} // namespace

TEST_F(FlowRestReport, TheSeatedPlayersClientReportsTheShotsRestOnce) {
    const std::int32_t before = ctx().tables->GetSimEndIdx(TABLE);
    const Ball& cue = *console().ball(0);
    const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
    ASSERT_TRUE(game().shotTimer && game().shotTimer->timer_seconds);
    ASSERT_TRUE(game().shotTimer->timer_seconds->running()) << "the breaker's clock runs";
    receive(proto::mSG_GAME_STRIKE_RECEIVE, strikeFields(TABLE, before, qx - 400, qy, qx, qy, 30));
    ASSERT_EQ(console().SimStage, 1) << "the strike was not replayed";
    // The strike stops the shot clock as it is replayed, before any frame step.
    EXPECT_FALSE(game().shotTimer->timer_seconds->running());

    bool rested = false;
    for (int f = 0; f < 3000 && !rested; ++f) {
        frames();
        rested = console().SimStage != 1;
    }
    ASSERT_TRUE(rested) << "the shot did not end";
    // The report carries the balls as they came to rest; the frames after it settle nothing
    // a report would carry, and report nothing more.
    std::vector<proto::RestState::BallRecord> atRest;
    for (std::int32_t i = 0; i < console().ball_count; ++i)
        atRest.push_back({i, 0, 0, 0, -1, console().ball(i)->m_P.x, console().ball(i)->m_P.y});
    frames(10);

    const auto reports = sentOf<proto::RestState>(proto::mSG_GAME_BALLS_SEND);
    ASSERT_EQ(reports.size(), 1u);
    const proto::RestState& r = reports[0];
    EXPECT_EQ(r.simEndIdx, before + 1);
    EXPECT_EQ(ctx().tables->GetSimEndIdx(TABLE), before + 1);
    EXPECT_EQ(r.target, "all");
    EXPECT_EQ(r.rules, 1);
    ASSERT_EQ(r.balls.size(), atRest.size());
    for (std::size_t i = 0; i < atRest.size(); ++i) {
        // Single precision on the wire.
        EXPECT_EQ(r.balls[i].x, static_cast<double>(static_cast<float>(atRest[i].x))) << i;
        EXPECT_EQ(r.balls[i].y, static_cast<double>(static_cast<float>(atRest[i].y))) << i;
    }
}
