// The boards inside a real table layer: the layer shows the board of the table's game, and
// after a rest state its 20 ms ticks refresh it so a potted ball fades out over 20 ticks; past
// those refreshes the board still follows the balls until it shows them as they are, so a
// resize, which refreshes it once, changes nothing it shows.
#include "app/Main.h"
#include "dt_fixture.h"

#include "kit/HeadlessBackend.h"

#include "sim/Ball.h"
#include "view/Draw15BallStats.h"
#include "view/Draw6BallStats.h"
#include "view/Draw8BallStats.h"
#include "view/Draw9BallStats.h"

#include <gtest/gtest.h>

namespace {

class BoardTableLayerTest : public DrawTableFixture {
protected:
    void SetUp() override {
        DrawTableFixture::SetUp();
        Main::CreateGameShell();  // the table screen on stage, as at a table
        ASSERT_TRUE(dt->stage());
    }
    kit::DisplayObject* shown() const {
        return dt->drawBallStats->numChildren() == 1 ? dt->drawBallStats->getChildAt(0).get() : nullptr;
    }
};

TEST_F(BoardTableLayerTest, LayerShowsTheBoardOfTheGameAndBuildsItOnFirstShow) {
    EXPECT_EQ(shown(), dt->draw8BallStats.get()) << "8-ball until told otherwise";
    EXPECT_EQ(dt->draw8BallStats->pottedBalls_bmp.size(), 15u);
    EXPECT_TRUE(dt->draw9BallStats->pottedBalls_bmp.empty()) << "a board builds when it first reaches the stage";

    struct Case {
        int type;
        CBallStatsBoard* board;
        std::size_t pictures;
    };
    for (const Case& c : {Case{1, dt->draw9BallStats.get(), 9}, Case{2, dt->draw6BallStats.get(), 6},
                          Case{3, dt->draw15BallStats.get(), 15}, Case{0, dt->draw8BallStats.get(), 15}}) {
        SCOPED_TRACE("game type " + std::to_string(c.type));
        dt->SetDrawBallStats(c.type);
        EXPECT_EQ(shown(), c.board);
        EXPECT_EQ(c.board->pottedBalls_bmp.size(), c.pictures);
    }
    dt->SetDrawBallStats(9);
    EXPECT_EQ(dt->drawBallStats->numChildren(), 0) << "an unknown game shows no board";
    dt->UpdateDrawBallStats();  // and refreshes nothing
}

TEST_F(BoardTableLayerTest, PottedBallFadesOverTwentyTicksAfterTheRestState) {
    atTable(0);
    dt->SetDrawBallStats(1);
    for (int i = 1; i <= 9; ++i) console->ball(i)->m_flags |= Ball::Flg_BALL_ACTIVE;
    dt->UpdateStatsTimerReset();
    ticks(1);
    auto& nine = *dt->draw9BallStats;
    ASSERT_EQ(nine.pottedBalls_bmp[4]->alpha(), 1);

    console->ball(5)->m_flags &= ~Ball::Flg_BALL_ACTIVE;
    dt->UpdateStatsTimerReset();
    ticks(10);
    EXPECT_NEAR(nine.pottedBalls_bmp[4]->alpha(), 0.5, 1e-9);
    ticks(10);
    EXPECT_EQ(nine.pottedBalls_bmp[4]->alpha(), 0);
    EXPECT_EQ(nine.pottedBalls_bmp[3]->alpha(), 1);
}

// A ball that leaves the table, or comes back, when the refreshes after the last rest state
// are spent or nearly so (the rack's last ball goes on the winner's own rest state, which no
// relayed rest state follows) is still faded out, or shown again, in the ticks that follow.
TEST_F(BoardTableLayerTest, TheBoardFollowsABallThatLeavesOrComesBackAfterItsRefreshes) {
    atTable(0);
    struct Board {
        int type, ball;  // the board's game type, and the ball that goes (its picture is ball - 1)
        CBallStatsBoard* board;
    };
    struct When {
        const char* what;
        int ticksLeft;  // the refreshes still to run when the ball goes
    };
    const Board boards[] = {{0, 8, dt->draw8BallStats.get()}, {1, 9, dt->draw9BallStats.get()},
                            {2, 6, dt->draw6BallStats.get()}, {3, 15, dt->draw15BallStats.get()}};
    const When whens[] = {{"the refreshes spent", 0}, {"19 refreshes to go", 19}, {"one to go", 1}};
    for (const Board& b : boards)
        for (const When& w : whens) {
            SCOPED_TRACE("game type " + std::to_string(b.type) + ", " + w.what);
            dt->SetDrawBallStats(b.type);
            for (int i = 1; i <= 15; ++i) console->ball(i)->m_flags |= Ball::Flg_BALL_ACTIVE;
            dt->UpdateStatsTimerReset();
            ticks(DrawTable::STATS_REFRESH_TICKS - w.ticksLeft);
            kit::Bitmap& picture = *b.board->pottedBalls_bmp[std::size_t(b.ball - 1)];
            ASSERT_EQ(picture.alpha(), 1);

            console->ball(b.ball)->m_flags &= ~Ball::Flg_BALL_ACTIVE;
            ticks(30);
            EXPECT_EQ(picture.alpha(), 0) << "the ball gone from the table still shows";

            console->ball(b.ball)->m_flags |= Ball::Flg_BALL_ACTIVE;
            ticks(1);
            EXPECT_EQ(picture.alpha(), 1) << "the ball back on the table does not show";
        }
}

// Once the board shows the balls as they are, a resize round trip shows them alike.
TEST_F(BoardTableLayerTest, AResizeChangesNothingTheBoardShows) {
    atTable(0);
    dt->SetDrawBallStats(1);
    for (int i = 1; i <= 9; ++i) console->ball(i)->m_flags |= Ball::Flg_BALL_ACTIVE;
    dt->UpdateStatsTimerReset();
    ticks(DrawTable::STATS_REFRESH_TICKS - 19);
    console->ball(9)->m_flags &= ~Ball::Flg_BALL_ACTIVE;
    step(60);  // the layer's timer at its own pace, as the program runs it
    const auto alphas = [this] {
        std::vector<double> out;
        for (const auto& picture : dt->draw9BallStats->pottedBalls_bmp) out.push_back(picture->alpha());
        return out;
    };
    const std::vector<double> before = alphas();
    EXPECT_EQ(before.back(), 0);
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{950, 700}}) {
        backend().resizeWindow(w, h);
        step(2);
    }
    EXPECT_EQ(alphas(), before);
}

} // namespace
