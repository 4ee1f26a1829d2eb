// A press on the cue ball where it rests against the cushion the power bar stands on: the
// bar's hit area reaches over that strip of cloth, and with no shot in hand it must let the
// press through to the ball, which starts the aim; from then on the bar takes its own presses.
#include "aim_fixture.h"

#include "table/CTableCtrl.h"
#include "table/CTableSetup.h"
#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "ui/CCheckBox.h"
#include "view/BallSprite.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <string>
#include <typeinfo>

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

} // namespace
