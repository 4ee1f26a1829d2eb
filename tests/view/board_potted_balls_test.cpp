// The potted-ball boards: their pictures (atlas and flat), the 20-refresh fade, the 8-ball
// group dimming, the target marker of the lowest-ball games, the switch of the rules to the
// board's game, the layout, presses, and a missing picture.
#include "support/TableContextFixture.h"
#include "support/table_view_contexts.h"
#include "TestTable.h"
#include "table/TableViewCtrl.h"
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/Rules8Ball.h"
#include "kit/Assets.h"
#include "kit/Stage.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/SimConfig.h"
#include "table/TableContext.h"
#include "view/Draw15BallStats.h"
#include "view/Draw6BallStats.h"
#include "view/Draw8BallStats.h"
#include "view/Draw9BallStats.h"
#include "view/ViewContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A started client with a registry and a headless play controller whose balls a test puts
// on or takes off the table; boards go straight onto the stage.
class BoardTest : public ShellFixture {
protected:
    // Starts the client before anything reads the table context, since the registry and the rules
    // hang off it. The console is initialised and set up first, and the cue and mouse controller
    // are put on the view before the table is installed, so the installed table is complete. A
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        ShellFixture::SetUp();
        startClient();
        TableContext& t = programTableContext();
        ASSERT_TRUE(t.game);
        // A registry that already exists is kept; one is made only when the context has none,
        // because rules() dereferences it without a check.
        if (!t.tables) t.tables = std::make_shared<CTableCtrl>(t);
        TestTable table;
        console = table.console;
        view = table.view;
        console->Init();
        console->Setup();
        view->cue = std::make_shared<Cue>(view->aimContext);
        view->mouseCtrl = std::make_shared<MouseCtrl>(view->aimContext);
        table.install();
        for (int i = 0; i < Console::kMaxBalls; ++i) setOnTable(i, true);
    }

    // Changes only the active bit and leaves the ball's other flags alone. The colour check guards
    // the numbering that the tests rely on: ball n sits at console index n. A failed assertion
    // leaves only this helper, not the test that called it.
    void setOnTable(int ball, bool on) {
        Ball* b = console->ball(ball);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->m_colour, ball);
        if (on)
            b->m_flags |= Ball::Flg_BALL_ACTIVE;
        else
            b->m_flags &= ~Ball::Flg_BALL_ACTIVE;
    }

    // What the boards are handed: the program's geometry and simulation switches.
    ViewContext& ctx() { return testViewContexts().view; }

    // Adding the board to the stage is what makes it build its pictures, so view3D,
    // graphicsTextures and the scale must be set before this call to affect the build.
    template <class Board> std::shared_ptr<Board> show() {
        auto board = std::make_shared<Board>(ctx(), nullptr);
        stage().addChild(board);
        return board;
    }

    // Valid only while the registry exists. The rules object inside is replaced when the game type
    // changes, so take pointers to it after the refresh that switches the game.
    CRulesCtrl& rules() { return *programTableContext().tables->rulesCtrl; }

    std::shared_ptr<Console> console;
    std::shared_ptr<TableViewCtrl> view;
};

// Every board, driven alike: its refresh, its pictures, and its own game type.
struct AnyBoard {
    const char* name;
    int gameType;
    // Both the expected number of pictures and the highest ball number; ball n is shown by picture
    // n - 1.
    int balls;
    std::shared_ptr<CBallStatsBoard> board;
    // The lambdas capture the test's local board pointers by reference, so an entry must not
    // outlive the test that made it.
    std::function<void()> refresh;
};

TEST_F(BoardTest, PottedBallFadesOutOverTwentyRefreshesAndComesBackWhenRespotted) {
    auto b8 = show<Draw8BallStats>();
    auto b9 = show<Draw9BallStats>();
    auto b6 = show<Draw6BallStats>();
    auto b15 = show<Draw15BallStats>();
    const AnyBoard boards[] = {
        {"8-ball", 0, 15, b8, [&] { b8->UpdateStats(); }},
        {"9-ball", 1, 9, b9, [&] { b9->UpdateStats(); }},
        {"6-ball", 2, 6, b6, [&] { b6->UpdateStats(); }},
        {"15-ball", 3, 15, b15, [&] { b15->UpdateStats(); }},
    };
    // The boards share one console and one rules controller, so each round puts all balls back and
    // lets the first refresh switch the rules to its own game.
    for (const AnyBoard& b : boards) {
        SCOPED_TRACE(b.name);
        for (int i = 0; i < Console::kMaxBalls; ++i) setOnTable(i, true);
        ASSERT_EQ(int(b.board->pottedBalls_bmp.size()), b.balls);
        b.refresh();
        EXPECT_EQ(rules().m_gameType, b.gameType);
        const int last = b.balls;  // the game's own deciding ball fades like the others
        for (int ball : {3, last}) {
            SCOPED_TRACE("ball " + std::to_string(ball));
            auto& pic = *b.board->pottedBalls_bmp[std::size_t(ball - 1)];
            EXPECT_EQ(pic.alpha(), 1);
            setOnTable(ball, false);
            // Each refresh takes off 0.05: 0.95 after the first, 0.5 after the tenth, 0.05 after
            // the nineteenth. The tolerance allows for rounding.
            for (int k = 1; k <= 19; ++k) {
                b.refresh();
                ASSERT_NEAR(pic.alpha(), 1 - 0.05 * k, 1e-9) << "refresh " << k;
            }
            // The end value is compared exactly, so a rounding remainder would fail here. The
            // refresh after it checks that the opacity does not drop below 0.
            b.refresh();
            EXPECT_EQ(pic.alpha(), 0) << "gone at the 20th refresh";
            b.refresh();
            EXPECT_EQ(pic.alpha(), 0);
            setOnTable(ball, true);
            b.refresh();
            EXPECT_EQ(pic.alpha(), 1) << "back at full strength at the next refresh";
        }
    }
}

TEST_F(BoardTest, FirstRefreshShowsOnlyBallsFoundOnTheTable) {
    auto b9 = show<Draw9BallStats>();
    for (const auto& pic : b9->pottedBalls_bmp) EXPECT_EQ(pic->alpha(), 1) << "the kit's default until a refresh";
    ASSERT_TRUE(b9->target_spr);
    EXPECT_EQ(b9->target_spr->x(), b9->pottedBalls_bmp[0]->x());

    // Taken off before any refresh has seen them, these balls must go straight to 0 instead of
    // starting a fade at 0.95.
    setOnTable(1, false);
    setOnTable(2, false);
    b9->UpdateStats();
    EXPECT_EQ(b9->pottedBalls_bmp[0]->alpha(), 0) << "never found on the table: opacity 0";
    EXPECT_EQ(b9->pottedBalls_bmp[1]->alpha(), 0);
    EXPECT_EQ(b9->pottedBalls_bmp[2]->alpha(), 1);

    setOnTable(8, false);
    auto b8 = show<Draw8BallStats>();
    b8->UpdateStats();
    EXPECT_EQ(b8->pottedBalls_bmp[7]->alpha(), 0) << "the 8-ball too";
    EXPECT_EQ(b8->pottedBalls_bmp[8]->alpha(), 1);
}

TEST_F(BoardTest, EightBallBoardDimsTheGroupOfThePlayerNotAtTurn) {
    auto b8 = show<Draw8BallStats>();
    // This refresh switches the rules to game type 0, which the cast below needs. Later refreshes
    // of the same board keep that object, so r8 stays valid through the test.
    b8->UpdateStats();
    auto* r8 = dynamic_cast<Rules8Ball*>(rules().rules.get());
    ASSERT_NE(r8, nullptr);
    setOnTable(2, false);  // a fading spot keeps its own fade under the factor
    b8->UpdateStats();
    struct Case {
        // 1 gives player 1 the spots, 0 gives player 1 the stripes, and -1 dims neither group.
        int p1Spots;
        bool turn1P;
        // Expected factors for pictures 0 to 6 and for pictures 8 to 14; picture 7 belongs to
        // neither group.
        double spot, stripe;
    };
    // With P1Spots 1 and player 2 at turn, the spots belong to the waiting player and drop to 0.3.
    // Ball 2, one refresh into its fade, then shows 0.95 * 0.3 = 0.285.
    for (const Case& c : {Case{-1, true, 1, 1}, Case{-1, false, 1, 1}, Case{1, true, 1, 0.3}, Case{1, false, 0.3, 1},
                          Case{0, true, 0.3, 1}, Case{0, false, 1, 0.3}}) {
        SCOPED_TRACE("P1Spots " + std::to_string(c.p1Spots) + (c.turn1P ? ", player 1" : ", player 2"));
        r8->m_P1Spots = c.p1Spots;
        r8->m_bTurn1P = c.turn1P;
        // Putting ball 2 back for one refresh restarts its fade, so each case measures exactly one
        // step. Without this the fade would run on from case to case.
        setOnTable(2, true);
        b8->UpdateStats();
        setOnTable(2, false);
        b8->UpdateStats();
        EXPECT_NEAR(b8->pottedBalls_bmp[0]->alpha(), c.spot, 1e-12);
        EXPECT_NEAR(b8->pottedBalls_bmp[1]->alpha(), 0.95 * c.spot, 1e-12);
        EXPECT_NEAR(b8->pottedBalls_bmp[6]->alpha(), c.spot, 1e-12);
        EXPECT_NEAR(b8->pottedBalls_bmp[8]->alpha(), c.stripe, 1e-12);
        EXPECT_NEAR(b8->pottedBalls_bmp[14]->alpha(), c.stripe, 1e-12);
        EXPECT_EQ(b8->pottedBalls_bmp[7]->alpha(), 1) << "the 8-ball is never dimmed";
    }

    // An unknown group value leaves the opacities as they were; the 8-ball still follows.
    r8->m_P1Spots = 1;
    // Dims the stripes to 0.3 first, so that the unknown value 7 has a visible dimming to leave
    // untouched.
    r8->m_bTurn1P = true;
    b8->UpdateStats();
    r8->m_P1Spots = 7;
    setOnTable(8, false);
    b8->UpdateStats();
    EXPECT_NEAR(b8->pottedBalls_bmp[8]->alpha(), 0.3, 1e-12);
    EXPECT_NEAR(b8->pottedBalls_bmp[7]->alpha(), 0.95, 1e-12);
}

TEST_F(BoardTest, TargetMarkerFollowsTheLowestBallStillShown) {
    auto b6 = show<Draw6BallStats>();
    auto& marker = *b6->target_spr;
    // Takes a picture index, not a ball number. The marker shares the picture's left edge and sits
    // 4 units, scaled by gameScaleY, below its bottom edge.
    auto expectUnder = [&](int picture) {
        const auto& pic = *b6->pottedBalls_bmp[std::size_t(picture)];
        EXPECT_TRUE(marker.visible());
        EXPECT_DOUBLE_EQ(marker.x(), pic.x());
        EXPECT_DOUBLE_EQ(marker.y(), pic.y() + pic.height() + 4 * ctx().geometry.gameScaleY);
    };
    b6->UpdateStats();
    expectUnder(0);

    setOnTable(1, false);
    b6->UpdateStats();
    expectUnder(0);  // still the just-potted target while it fades
    EXPECT_NEAR(marker.alpha(), 0.95, 1e-12);
    // These 19 refreshes complete the 20 of ball 1's fade. Only when its picture reaches 0 does
    // the marker move to picture 1, taking that picture's full opacity.
    for (int k = 0; k < 19; ++k) b6->UpdateStats();
    expectUnder(1);
    EXPECT_EQ(marker.alpha(), 1);

    for (int ball = 1; ball <= 6; ++ball) setOnTable(ball, false);
    for (int k = 0; k < 20; ++k) b6->UpdateStats();
    EXPECT_FALSE(marker.visible()) << "every ball off and faded";
}

TEST_F(BoardTest, RefreshSwitchesTheRulesToTheBoardsGame) {
    // Starts from another game so that the refresh has a real switch to make.
    rules().SetGameType(0);
    const RulesCommon* before = rules().rules.get();
    auto b15 = show<Draw15BallStats>();
    b15->UpdateStats();
    EXPECT_EQ(rules().m_gameType, 3);
    EXPECT_NE(rules().rules.get(), before);

    // Refreshes repeat, and a new rules object each time would lose state held in it, such as the
    // groups and the turn.
    const RulesCommon* current = rules().rules.get();
    b15->UpdateStats();
    EXPECT_EQ(rules().rules.get(), current) << "the same game keeps its rules object";
}

TEST_F(BoardTest, FlatEightBallBoardShowsBothGroups) {
    ctx().sim.view3D = false;
    auto b8 = show<Draw8BallStats>();
    EXPECT_FALSE(b8->atlasMode);
    ASSERT_EQ(b8->pottedBalls_bmp.size(), 15u);
    const auto spot = kit::Assets::getBitmapData("img/ball_notex/1ball.png");
    const auto eight = kit::Assets::getBitmapData("img/ball_notex/8ball.png");
    const auto stripe = kit::Assets::getBitmapData("img/ball_notex/3ball.png");
    for (std::size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE("picture " + std::to_string(i));
        const auto& pic = *b8->pottedBalls_bmp[i];
        EXPECT_EQ(pic.bitmapData(), i < 7 ? spot : i == 7 ? eight : stripe);
        EXPECT_GT(pic.width(), 0) << "every picture has an image";
        EXPECT_FALSE(pic.smoothing());
        EXPECT_DOUBLE_EQ(pic.scaleX(), 0.33 * ctx().geometry._scaleFactor);
        EXPECT_EQ(pic.parent(), b8.get());
    }
}

TEST_F(BoardTest, AtlasPicturesAreTheAtlasCells) {
    ctx().sim.view3D = true;
    ctx().sim.graphicsTextures = true;
    auto b8 = show<Draw8BallStats>();
    auto b9 = show<Draw9BallStats>();
    EXPECT_TRUE(b8->atlasMode);
    const auto atlas = kit::Assets::getBitmapData("img/poolballs_tex.png");
    ASSERT_TRUE(atlas);
    for (const auto* board : {static_cast<CBallStatsBoard*>(b8.get()), static_cast<CBallStatsBoard*>(b9.get())}) {
        for (std::size_t k = 0; k < board->pottedBalls_bmp.size(); ++k) {
            SCOPED_TRACE("cell " + std::to_string(k));
            const auto& data = *board->pottedBalls_bmp[k]->bitmapData();
            ASSERT_EQ(data.width(), 64);
            ASSERT_EQ(data.height(), 64);
            EXPECT_TRUE(board->pottedBalls_bmp[k]->smoothing());
            // Cell k starts at atlas column 64 * k, so column 5 of cell 2 must match atlas column
            // 133. Three columns of the middle row are sampled.
            for (int p : {5, 32, 50})
                EXPECT_EQ(data.getPixel32(p, 32), atlas->getPixel32(64 * int(k) + p, 32));
        }
        EXPECT_FALSE(board->tex->parent()) << "the atlas is never shown";
    }
}

TEST_F(BoardTest, RowLayoutAndScaleFollowTheTableScaleOnlyOnTheEightBallBoard) {
    ctx().sim.view3D = false;
    ctx().geometry._scaleFactor = 1.2;
    auto b8 = show<Draw8BallStats>();
    auto b9 = show<Draw9BallStats>();
    // This is 27.648, so the marker's width is cut to 27 while the pictures keep the fractional
    // step.
    const double w9 = 64 * 0.36 * 1.2;
    for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(b9->pottedBalls_bmp[i]->x(), w9 * double(i), 1e-9);
    EXPECT_NEAR(b9->target_spr->width(), std::trunc(w9), 1e-9);

    // Changed after both boards were built: the 8-ball board takes the new scale at its refresh,
    // the 9-ball board does not.
    ctx().geometry._scaleFactor = 2;
    b8->UpdateStats();
    b9->UpdateStats();
    // A flat picture 37 pixels wide comes to 24.42 here, so neighbours stand 23.42 apart.
    const double w8 = 37 * 0.33 * 2;
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_DOUBLE_EQ(b8->pottedBalls_bmp[i]->scaleX(), 0.66);
        EXPECT_NEAR(b8->pottedBalls_bmp[i]->x(), (w8 - 1) * double(i), 1e-9) << "one pixel of overlap";
    }
    EXPECT_DOUBLE_EQ(b9->pottedBalls_bmp[0]->scaleX(), 0.36 * 1.2) << "built scale kept";
}

TEST_F(BoardTest, PressOnABoardIsAClickOnTheTableUntilTheShotIsSet) {
    auto b9 = show<Draw9BallStats>();
    auto b8 = show<Draw8BallStats>();
    // Moves the second board down so that the two rows do not lie over each other and each click
    // meets one board.
    b8->setY(300);
    TraceCapture clicks;
    const kit::Rectangle r9 = b9->getBounds(&stage());
    backend().clickAt(r9.x + 3, r9.y + 3);
    step();
    EXPECT_EQ(clicks.count("table click at"), 1);

    const kit::Rectangle r8 = b8->getBounds(&stage());
    backend().clickAt(r8.x + 3, r8.y + 3);
    step();
    EXPECT_EQ(clicks.count("table click at"), 2);

    // The capture keeps counting across clicks, so a refused press shows as a count that stays at
    // 2.
    view->cue->select = 2;
    backend().clickAt(r8.x + 3, r8.y + 3);
    step();
    EXPECT_EQ(clicks.count("table click at"), 2) << "the shot is set";
}

TEST_F(BoardTest, BoardsWithoutTheirPicturesOrATableStillWork) {
    {
        TraceCapture traces;
        kit::Assets::reset();  // the store knows no picture now
        ctx().sim.view3D = true;
        ctx().sim.graphicsTextures = true;
        auto b9 = show<Draw9BallStats>();
        // Switched between the two shows so that the 9-ball board looks for the atlas and the
        // 8-ball board for the flat pictures, covering both kinds of missing image.
        ctx().sim.view3D = false;
        auto b8 = show<Draw8BallStats>();
        EXPECT_TRUE(traces.contains("img/poolballs_tex.png"));
        EXPECT_TRUE(traces.contains("img/ball_notex/3ball.png"));
        ASSERT_EQ(b9->pottedBalls_bmp.size(), 9u);
        ASSERT_EQ(b8->pottedBalls_bmp.size(), 15u);
        EXPECT_EQ(b9->pottedBalls_bmp[0]->bitmapData()->width(), 64) << "an empty cell stands in";
        b9->UpdateStats();
        b8->UpdateStats();
    }

    // No play controller or registry: a refresh only keeps the fade values it has.
    auto b6 = show<Draw6BallStats>();
    // The board is already built, so what follows tests a refresh and a press with pictures
    // present but no balls or rules to read. rules() must not be called after this.
    programTableContext().game->console.reset();
    programTableContext().tables.reset();
    b6->UpdateStats();
    b6->dispatchEvent(kit::MouseEvent(kit::MouseEvent::MOUSE_DOWN, true));

    // A refresh before the board ever reached the stage builds nothing and breaks nothing.
    Draw15BallStats offStage(testViewContexts().view, nullptr);
    // With no pictures built, code that indexes picture n - 1 without regard to the size would run
    // past an empty vector.
    offStage.UpdateStats();
    EXPECT_TRUE(offStage.pottedBalls_bmp.empty());
}

} // namespace
