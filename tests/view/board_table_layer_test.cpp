// The boards inside a real table layer: the layer shows the board of the table's game, and
// after a rest state its 20 ms ticks refresh it so a potted ball fades out over 20 ticks.
#include "app/Main.h"
#include "dt_fixture.h"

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

} // namespace
