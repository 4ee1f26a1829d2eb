// A press on the cue ball where it rests against the cushion the power bar stands on: the
// bar's hit area reaches over that strip of cloth, and with no shot in hand it must let the
// press through to the ball, which starts the aim; from then on the bar takes its own presses.
// Whether the ball takes such a press is asked of every press there, during a shot too, and
// the asking never touches the ball: the shot rolls on as it would with no press at all.
#include "aim_fixture.h"

#include "table/CTableCtrl.h"
#include "table/CTableSetup.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "ui/CCheckBox.h"
#include "view/BallSprite.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

using namespace aimtest;

namespace {

class CueBallByTheBar : public AimFixture {
protected:
    void resizeTo(int w, int h) {
        backend().resizeWindow(w, h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, w);
    }
    bool onTheCueBall(kit::Point p) {
        const kit::DisplayObject* ball = tableView().sprite(*console().ball(0)).spr.get();
        for (const kit::DisplayObject* o = kit::InputRouter::hitTest(stage(), p); o; o = o->parent())
            if (o == ball) return true;
        return false;
    }
    // A press and release at the centre of a widget, as a player would put the pointer there.
    void pressOn(const kit::DisplayObject& o) {
        const kit::Rectangle r = o.getBounds(&stage());
        press(r.x + r.width / 2, r.y + r.height / 2);
    }
    // The player moves the power bar to the table's left through the set-up dialog.
    void barToTheLeft() {
        pressOn(*tableView().drawTable->options_spr->getChildAt(0));
        ASSERT_TRUE(game().tableSetupDlg) << "the set-up dialog opened";
        pressOn(*game().tableSetupDlg->powerbarLeft->checkbox);
        pressOn(*game().tableSetupDlg->cross);
        ASSERT_TRUE(bar().onLeft());
    }
};

// Where the cue ball lay when a soak's seat could not start its aim: against the right-hand
// cushion by the top pocket, its centre just inside the bar's hit area; and its mirror by the
// left cushion with the bar moved there.
TEST_F(CueBallByTheBar, APressOnTheCueBallUnderTheBarsHitAreaStartsTheAim) {
    struct Case {
        const char* name;
        int width, height;
        bool barLeft;
        double x, y;  // table units
    };
    const Case cases[] = {
        {"right cushion by the top pocket", 950, 700, false, 2498.4, 153.6},
        {"right cushion by the top pocket, large window", 1920, 1080, false, 2498.4, 153.6},
        {"right cushion halfway down", 950, 700, false, 2498.4, 700},
        {"left cushion by the top pocket, bar on the left", 950, 700, true, 107.4, 153.6},
        {"left cushion by the top pocket, bar on the left, large window", 1920, 1080, true, 107.4, 153.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.barLeft && !bar().onLeft()) barToTheLeft();
        ASSERT_FALSE(HasFatalFailure());
        resizeTo(c.width, c.height);
        tableView().mouseCtrl->ResetClick();
        putCueBall(c.x, c.y);
        ASSERT_EQ(cue().select, 0);
        const kit::Point b = ballAt(0);
        const kit::Rectangle hit = bar().hitArea().getBounds(&stage());
        ASSERT_TRUE(b.x > hit.x && b.x < hit.x + hit.width && b.y > hit.y && b.y < hit.y + hit.height)
            << "the ball's centre lies on the bar's hit area";

        EXPECT_TRUE(onTheCueBall(b)) << "the press meets " << pathAt(b);
        press(b.x, b.y);
        EXPECT_EQ(cue().select, 1) << "the aim started";
        EXPECT_EQ(cue().ball_select, 0);

        // Aiming away from the cushion and setting the shot gives the bar back its press: one
        // on the same point sets the power that height reads and leaves the shot set.
        move(b.x + (c.barLeft ? 61 : -61), b.y + 40);
        move(b.x + (c.barLeft ? 60 : -60), b.y + 40);
        press(b.x + (c.barLeft ? 60 : -60), b.y + 40);
        ASSERT_EQ(cue().select, 2) << "the shot is set";
        ASSERT_LT(bar().powerPercent, 50);
        press(b.x, b.y);
        EXPECT_EQ(cue().select, 2);
        const double power = CPowerBar::PowerAt(b.y - bar().StageYForPower(100), bar().barHeight());
        EXPECT_NEAR(bar().powerPercent, std::max(power, 0.1), 1e-9) << "the press went to the bar";
        rightPress();
    }
}

// Every bit of a ball that the step reads or writes.
std::vector<std::uint64_t> bitsOf(const Ball& b) {
    std::vector<std::uint64_t> out;
    const auto real = [&](double v) { out.push_back(std::bit_cast<std::uint64_t>(v)); };
    const auto vec = [&](const CVector& v) { real(v.x), real(v.y), real(v.z); };
    for (std::int64_t i : {std::int64_t{b.m_flags}, std::int64_t{b.m_ghost}, std::int64_t{b.m_InsidePocketStatus},
                           std::int64_t{b.m_InsidePocketIdx}, std::int64_t{b.m_bInsidePocketSuction},
                           std::int64_t{b.m_FadeOut}, std::int64_t{b.m_justHitAnotherBall},
                           std::int64_t{b.m_justHitCushion}, std::int64_t{b.m_cyc}, std::int64_t{b.m_hitOtherBall},
                           std::int64_t{b.m_hitCushion}, std::int64_t{b.m_bHitCushionBeforeBall}, std::int64_t{b.cc}})
        out.push_back(static_cast<std::uint64_t>(i));
    for (const CVector* v : {&b.m_P, &b.m_V, &b.m_POld, &b.m_VOld, &b.m_W}) vec(*v);
    for (double v : {b.m_WDelay, b.m_wnroll, b.m_wSide, b.select_counter}) real(v);
    return out;
}

// In the flat view, the local player's shot rolls the cue ball slowly to the right-hand cushion
// by the top pocket, under the power bar's hit area. The server's time-up arrives as it starts
// (its clock ran out as the strike left), so the aim is idle and the turn Bob's while the ball
// still rolls. The local player presses the bar where it lies over the ball every frame (or,
// for the comparison, only moves the pointer there). Asking whether the ball takes such a press
// leaves it as it was; the cue ball after each frame and every ball at rest are the same to the
// bit either way.
TEST_F(CueBallByTheBar, APressOverTheRollingCueBallLeavesTheShotAsItWas) {
    struct Run {
        std::vector<std::vector<std::uint64_t>> cueBall;  // after each frame of the shot
        std::vector<std::vector<std::uint64_t>> atRest;   // every ball
        int pressesOnTheMovingBall = 0;
    };
    const auto play = [&](bool pressing) {
        Run run;
        TearDown();
        SetUp();
        // The flat view: the cue ball's own picture, which takes the pointer, rolls with it.
        ctx().sim.view3D = false;
        tableView().Enable3D(false);
        putCueBall(2380, 153.6);
        receive(proto::mSG_GAME_STRIKE_RECEIVE, strikeFields(TABLE, table().SimEndIdx, 2800, 153.6f, 2380, 153.6f, 6));
        step(2);
        // The server's clock ran out as the strike left: its time-up passes the turn to Bob and
        // resets the aim while the shot still rolls here.
        receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        step();
        EXPECT_FALSE(ctx().tables->MyTurn()) << "the time-up passes the turn to Bob";
        EXPECT_EQ(cue().select, 0) << "the time-up resets the aim";
        EXPECT_TRUE(console().bActiveSim) << "the shot still rolls";
        for (int frame = 0; frame < 600 && (frame < 2 || console().bActiveSim); ++frame) {
            // The pointer on the ball where the bar's hit area lies over it, if it does.
            const kit::Point b = ballAt(0);
            const kit::Rectangle hit = bar().hitArea().getBounds(&stage());
            const double r = Ball::BALL_RADIUS * ctx().geometry.VPToScreenTableWidth * 0.8;
            const kit::Point p{std::max(b.x, hit.x + 1), b.y};
            const bool underTheBar = p.x < b.x + r && p.x < hit.x + hit.width && p.y > hit.y && p.y < hit.y + hit.height;
            backend().move(p.x, p.y);
            if (pressing && underTheBar) {
                const Ball& c = *console().ball(0);
                if (c.m_V.x != 0 || c.m_V.y != 0) ++run.pressesOnTheMovingBall;
                // What the router asks of the ball's picture for a press there, then the press.
                const std::vector<std::uint64_t> before = bitsOf(c);
                EXPECT_FALSE(tableView().BallTakesPressOver(c, bar().hitArea())) << "the shot has not ended";
                EXPECT_EQ(bitsOf(c), before) << "asking whether the ball takes the press changed it, frame " << frame;
                backend().press();
                backend().release();
            }
            step();
            run.cueBall.push_back(bitsOf(*console().ball(0)));
        }
        for (int i = 0; i < console().ball_count; ++i) run.atRest.push_back(bitsOf(*console().ball(i)));
        return run;
    };
    const Run alone = play(false);
    const Run pressed = play(true);
    ASSERT_GE(pressed.pressesOnTheMovingBall, 3) << "the cue ball never rolled under the bar";
    ASSERT_EQ(pressed.cueBall.size(), alone.cueBall.size()) << "the shot took another number of frames";
    for (std::size_t f = 0; f < alone.cueBall.size(); ++f)
        ASSERT_EQ(pressed.cueBall[f], alone.cueBall[f]) << "the cue ball differs after frame " << f;
    EXPECT_EQ(pressed.atRest, alone.atRest) << "the rest state differs";
}

} // namespace
