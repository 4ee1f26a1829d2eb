// The shared controller's pointer routing at a table and in the lobby, and ball in hand by
// pointer: which handler a press, release, right press or wheel reaches by screen, turn, cue
// phase and control type; the release that ends every drag; and the cue ball picked up,
// dragged and put down (refused on a ball, held back from the rails, kept right of the break
// line on the break).
#include "app/Main.h"
#include "app/Program.h"
#include "aim_widget_fixture.h"

#include "app/Areas.h"
#include "aim/CPowerBar.h"
#include "aim/DrawMiniCam.h"
#include "table/TableViewCtrl.h"
#include "lobby/playerList/CPlayerList.h"
#include "money/CShop.h"
#include "proto/MessageIds.h"
#include "view/BallSprite.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Routing : public AimWidgetFixture {
protected:
    void SetUp() override {
        AimWidgetFixture::SetUp();
        openTable();
        connectProtocol();
    }
    CCommonCtrl& common() { return *Program::commonCtrl; }
    // A point of the stage off the table, where no widget of the table screen listens: a press
    // there reaches only the stage's routing.
    kit::Point offTable() { return {ctx().geometry._screenWidth - 3.0, ctx().geometry._screenHeight - 3.0}; }
    Ball& cueBall() { return *console->ball(0); }
    BallSprite& cueSprite() { return view->sprite(cueBall()); }
    // A point of the cloth with no ball under it, a little below the cue ball.
    kit::Point emptyCloth() {
        const kit::Point c = cueBallOnStage();
        return {c.x, c.y + 60 * ctx().geometry._scaleFactor};
    }
    void giveBallInHand() {
        dt->ToggleBallInHand(true, false);
        ASSERT_TRUE(console->bBallInHand);
        ASSERT_EQ(cue().select, 0);
    }
    // The placing area's bounds on the stage, as the controller computes them.
    struct Area {
        double left, top, right, bottom, breakLine;
    };
    Area area() {
        const double s = ctx().geometry._scaleFactor, gx = ctx().game->x(), gy = ctx().game->y();
        const double tx = dt->table_spr->x(), ty = dt->table_spr->y();
        Area a{};
        a.left = gx + tx + 32 * s;
        a.top = gy + ty + 42 * s;
        a.right = a.left + dt->_tableWidth - 65 * s;
        a.bottom = a.top + dt->_tableHeight - 77 * s;
        a.breakLine = a.left + tx + 520 * s;
        return a;
    }
    void rightPressAt(kit::Point p) {
        backend().move(p.x, p.y);
        backend().press(kit::MouseButton::Right);
        step();
    }
    void rightRelease() {
        backend().release(kit::MouseButton::Right);
        step();
    }
    int sent(std::int32_t id) {
        int n = 0;
        for (std::int32_t i : sentIds()) n += i == id;
        return n;
    }
};

// -- the routing table ------------------------------------------------------------------------

TEST_F(Routing, EachPressReachesTheHandlerItsScreenTurnPhaseAndControlAllow) {
    struct Case {
        const char* what;
        bool lobby, myTurn;
        int control, phase;
        kit::MouseButton button;
        const char* reached;  // the trace of the handler that acts; empty: none of them
        int phaseAfter;
    };
    using B = kit::MouseButton;
    const int PC = DisplayOptions::CONTROL_TYPE_PC, MOBILE = DisplayOptions::CONTROL_TYPE_MOBILE;
    const Case cases[] = {
        {"lobby, left", true, true, PC, 3, B::Left, "", 3},
        {"lobby, right", true, true, PC, 1, B::Right, "", 1},
        {"not my turn, left", false, false, PC, 1, B::Left, "", 1},
        {"not my turn, right", false, false, PC, 2, B::Right, "", 2},
        {"pointer, idle, left: ball in hand", false, true, PC, 0, B::Left, "ball in hand ballinhand", 0},
        {"pointer, aiming, left: the aiming's click sets the shot", false, true, PC, 1, B::Left, "Mouse Up: 1", 2},
        {"touch, aiming, left: ball in hand", false, true, MOBILE, 1, B::Left, "ball in hand ballinhand", 1},
        {"touch, idle, left: nothing", false, true, MOBILE, 0, B::Left, "", 0},
        {"idle, right: picks up", false, true, PC, 0, B::Right, "ball in hand ballinhand", 0},
        {"aiming, right: cancels", false, true, PC, 1, B::Right, "Reset Click", 0},
        {"shot set, right: cancels", false, true, PC, 2, B::Right, "Reset Click", 0},
        {"striking, right: nothing", false, true, PC, 3, B::Right, "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common().myTableIdx = c.lobby ? -1 : kTable;
        table().bTurn1P = c.myTurn;
        rules().m_bTurn1P = c.myTurn;
        useControls(c.control);
        common().cueBallGrab = false;
        cue().select = c.phase;
        cue().ball_select = c.phase == 0 ? -1 : 0;
        TraceCapture trace;
        backend().move(emptyCloth().x, emptyCloth().y);
        backend().press(c.button);
        step();
        EXPECT_EQ(c.button == B::Left ? common().mouseDown() : common().rightMouseDown(), true);
        for (const char* handler : {"ball in hand ballinhand", "Mouse Up: ", "Reset Click"}) {
            const bool expected = std::string(c.reached).rfind(handler, 0) == 0 && *c.reached;
            EXPECT_EQ(trace.contains(handler), expected) << handler;
        }
        EXPECT_EQ(cue().select, c.phaseAfter) << "the phase after the press (the table's own listeners act too)";
        if (c.button == B::Right) {
            EXPECT_EQ(common().cueBallGrab, !c.lobby && c.myTurn && c.phase == 0);
        }
        backend().release(c.button);
        step();
        EXPECT_FALSE(c.button == B::Left ? common().mouseDown() : common().rightMouseDown());
    }
}

TEST_F(Routing, APressAwayFromThePlayerListShrinksItAndAPressOutsideTheShopClosesIt) {
    auto shop = std::make_shared<CShop>(*Main::areas->money);
    ctx().game->shopDlg = shop;
    for (bool myTurn : {true, false}) {
        SCOPED_TRACE(myTurn);
        table().bTurn1P = myTurn;
        rules().m_bTurn1P = myTurn;
        common().playerListTab->setVisible(true);
        shop->Show(true);
        pressAt(offTable());
        release();
        EXPECT_FALSE(common().playerListTab->visible()) << "the table's player list went back to its small size";
        EXPECT_FALSE(shop->bShow);
    }
    // Over the player list the panel keeps its size.
    common().playerListTab->setVisible(true);
    common().playerList->bOnMouseOver = true;
    pressAt(offTable());
    release();
    common().playerList->bOnMouseOver = false;
    EXPECT_TRUE(common().playerListTab->visible());
    // In the lobby the press can only close the shop.
    common().myTableIdx = -1;
    shop->Show(true);
    pressAt(offTable());
    release();
    EXPECT_FALSE(shop->bShow);
    EXPECT_TRUE(common().playerListTab->visible());
}

TEST_F(Routing, TheReleaseEndsEveryDragWhereverItFalls) {
    giveBallInHand();
    cueBall().g_CubBallGrab = true;  // held, as after a pick-up
    view->powerBar->g_mouseDown = true;
    backend().move(5, 5);
    backend().press();
    step();
    backend().release();
    step();
    EXPECT_FALSE(cueBall().g_CubBallGrab) << "the cue ball is let go";
    EXPECT_FALSE(view->powerBar->g_mouseDown) << "the power bar's drag ends";
}

TEST_F(Routing, TheWheelCountsOneNotchAtMost) {
    const std::pair<int, int> cases[] = {{3, 1}, {2, 1}, {1, 1}, {0, 0}, {-1, -1}, {-2, -1}, {-3, -1}, {-120, -1}};
    for (const auto& [delta, step] : cases) EXPECT_EQ(CCommonCtrl::WheelClamp(delta), step) << delta;
}

// -- ball in hand by pointer ------------------------------------------------------------------

TEST_F(Routing, TheCueBallIsPickedUpDraggedAndPutDownAtTheNarrowedPointerPlace) {
    giveBallInHand();
    rules().m_bBreak = false;
    const Area a = area();
    const kit::Point pick{(a.left + a.right) / 2, (a.top + a.bottom) / 2 + 40};  // clear of the rack
    rightPressAt(pick);
    ASSERT_TRUE(common().cueBallGrab);
    ASSERT_TRUE(cueBall().g_CubBallGrab) << "the cue ball follows the pointer";
    // The new place is the pointer relative to the game controller, not to the table picture.
    EXPECT_DOUBLE_EQ(cueBall().m_P.x, console->S2Vx(static_cast<int>(pick.x - ctx().game->x())));
    EXPECT_DOUBLE_EQ(cueBall().m_P.y, console->S2Vy(static_cast<int>(pick.y - ctx().game->y())));

    const kit::Point drop{pick.x + 37.3, pick.y - 21.7};
    moveTo({(pick.x + drop.x) / 2, (pick.y + drop.y) / 2});
    moveTo(drop);
    rightRelease();
    EXPECT_FALSE(cueBall().g_CubBallGrab);
    EXPECT_EQ(sent(proto::mSG_GAME_CUEBALL_SEND), 1);
    // The placer keeps exactly the single-precision place the message carries.
    EXPECT_EQ(cueBall().m_P.x, static_cast<double>(static_cast<float>(cueBall().m_P.x)));
    EXPECT_EQ(cueBall().m_P.y, static_cast<double>(static_cast<float>(cueBall().m_P.y)));
    const kit::Point on = cueBallOnStage();
    EXPECT_NEAR(on.x, drop.x, 1.5);
    EXPECT_NEAR(on.y, drop.y, 1.5);
    savePicture("ball_in_hand_placed_950x700");
}

TEST_F(Routing, APlaceOnABallIsRefusedWithItsTextAndTheCueBallGoesBack) {
    giveBallInHand();
    rules().m_bBreak = false;
    const Area a = area();
    const kit::Point pick{(a.left + a.right) / 2, (a.top + a.bottom) / 2 + 40};  // clear of the rack
    const CVector before = cueBall().m_P;  // where it lay before it was picked up
    rightPressAt(pick);
    const Ball& target = *console->ball(1);
    const kit::Point onBall{ctx().game->x() + target.m_P.x * ctx().geometry.VPToScreenTableWidth,
                            ctx().game->y() + target.m_P.y * ctx().geometry.VPToScreenTableHeight};
    moveTo(onBall);
    rightRelease();
    EXPECT_EQ(sent(proto::mSG_GAME_CUEBALL_SEND), 0) << "nothing sent";
    ASSERT_TRUE(view->TableInfoTextSub && view->TableInfoTextSub->field(0));
    EXPECT_EQ(view->TableInfoTextSub->field(0)->text(), BallSprite::kPlacementRefused);
    EXPECT_NEAR(cueBall().m_P.x, before.x, 2 * ctx().geometry.ScreenToVPTableWidth);
    EXPECT_NEAR(cueBall().m_P.y, before.y, 2 * ctx().geometry.ScreenToVPTableHeight);
    savePicture("ball_in_hand_refused_950x700");
}

TEST_F(Routing, OnTheBreakOnlyRightOfTheBreakLineAndEveryBoundIsInclusive) {
    giveBallInHand();
    rules().m_bBreak = true;
    const Area a = area();
    const double midY = (a.top + a.bottom) / 2;
    const CVector start = cueBall().m_P;
    rightPressAt({a.breakLine - 1, midY});
    EXPECT_FALSE(cueBall().g_CubBallGrab) << "left of the break line: ignored";
    EXPECT_EQ(cueBall().m_P.x, start.x);
    rightRelease();

    rightPressAt({a.breakLine, midY});
    EXPECT_TRUE(cueBall().g_CubBallGrab) << "exactly on the line: taken";
    rightRelease();

    rules().m_bBreak = false;
    for (const kit::Point p : {kit::Point{a.left, midY}, kit::Point{a.right, midY}, kit::Point{a.left + 80, a.top},
                               kit::Point{a.left + 80, a.bottom}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        rightPressAt(p);
        EXPECT_TRUE(cueBall().g_CubBallGrab);
        rightRelease();
    }
    rightPressAt({a.right + 1, midY});
    EXPECT_FALSE(cueBall().g_CubBallGrab) << "past the right bound";
    rightRelease();
}

TEST_F(Routing, APlaceTowardARailIsHeldOnTheDragRegion) {
    giveBallInHand();
    rules().m_bBreak = false;
    const Area a = area();
    // The pick-up area's top-left corner lies on the rails, outside the region the cue ball
    // is dragged in.
    rightPressAt({a.left, a.top});
    ASSERT_TRUE(cueBall().g_CubBallGrab);
    rightRelease();
    const kit::Rectangle r = cueSprite().CueBallDragRegion();
    const double ballX = cueSprite().spr->x(), ballY = cueSprite().spr->y();
    EXPECT_GE(ballX, r.x - 1e-9);
    EXPECT_GE(ballY, r.y - 1e-9);
    EXPECT_LE(ballX, r.x + r.width + 1e-9);
    EXPECT_LE(ballY, r.y + r.height + 1e-9);
    // The place the message carried is where the ball lies.
    EXPECT_NEAR(console->V2Sx(cueBall().m_P.x), ballX + cueSprite().bmp->width() / 2, 1.0);
    EXPECT_EQ(sent(proto::mSG_GAME_CUEBALL_SEND), 1);
}

// -- the frame-rate counter at a table -------------------------------------------------------

TEST_F(Routing, ShowingTheFrameRateLeavesTheTableOnTheScreen) {
    kit::Sprite* table = view->display();
    ASSERT_NE(table, nullptr);
    kit::DisplayObjectContainer* on = table->parent();
    ASSERT_NE(on, nullptr);
    common().ShowFPS(true);
    step();
    EXPECT_EQ(table->parent(), on);
    EXPECT_TRUE(table->isOnStage());
    common().ShowFPS(false);
    step();
    EXPECT_EQ(table->parent(), on);
}

// -- bad input --------------------------------------------------------------------------------

TEST_F(Routing, NoTableOrAnUnknownTableRoutesNothingAndBreaksNothing) {
    for (int idx : {-1, 49, 12345}) {
        SCOPED_TRACE(idx);
        common().myTableIdx = idx;
        cue().select = 1;
        TraceCapture trace;
        pressAt(emptyCloth());
        release();
        rightPressAt(emptyCloth());
        rightRelease();
        backend().wheel(3);
        step();
        common().ProcessBallInHand();
        EXPECT_FALSE(trace.contains("Mouse Up: 1"));
        EXPECT_FALSE(trace.contains("ball in hand 1"));
    }
}

// -- the table screen with the shared widgets ----------------------------------------------------

class TableScreenPicture : public AimWidgetFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TableScreenPicture, TheSharedWidgetsLieOverTheTableScreen) {
    const auto [w, h] = GetParam();
    openTable(w, h);
    Program::commonCtrl->setVisible(true);
    step(3);
    const kit::Rectangle list = Program::commonCtrl->playerList->getBounds(app().stage().get());
    EXPECT_LE(list.x + list.width, w + 1.0) << "the player list stays on the screen";
    savePicture("table_screen_shared_widgets_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableScreenPicture,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
