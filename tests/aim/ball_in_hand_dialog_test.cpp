// Ball in hand with the table's set-up dialog open beside the cue ball. A press on the dialog,
// left or right, is the dialog's: the table under it neither cancels the aim nor picks the cue
// ball up. So after the aim is started on the cue ball, right clicks on the dialog and on the
// cloth and left clicks on the cloth leave the cue ball where it lies and send no placement:
// the right click on the cloth only cancels the aim. With the cue idle, the table's own ball in
// hand still works beside the open dialog: a right click on the cloth puts the cue ball there
// and reports it once.
//
// The test is the server: the local player (seat 0) breaks dry and Bob fouls, which gives the
// local player ball in hand anywhere on the cloth. Through the router, at 950x700 and 1920x1080.
#include "aim_fixture.h"

#include "table/CTableSetup.h"
#include "view/DrawTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace aimtest;

namespace {

struct BallInHandWindow {
    int width, height;
};

class BallInHandBesideADialog : public AimFixture, public ::testing::WithParamInterface<BallInHandWindow> {
protected:
    BallInHandBesideADialog() {
        gameType = 1;
        stageWidth = GetParam().width;
        stageHeight = GetParam().height;
    }

    // My dry break, then Bob's shot that meets no ball: my ball in hand.
    void ballInHandAfterBobsFoul() {
        console().ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, 1, 1));
        frames(2);
        console().ball(0)->m_hitCushion = 0;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, 2, -1));
        frames(2);
    }

    void rightClickAt(kit::Point p) {
        move(p.x, p.y);
        rightPress();
    }

    bool onTheDialog(kit::Point p) { return pathAt(p).find("tableSetupDlg") != std::string::npos; }
    // The pointer meets the table layer itself there: no ball, no widget, no dialog.
    bool onTheCloth(kit::Point p) { return pathAt(p).rfind("drawTable <", 0) == 0; }

    // A point of the cloth well inside the region where the cue ball may be put, clear of the
    // dialog, the balls and the points already taken; scanned from the fractions of the table
    // picture given, along its width.
    kit::Point clothPoint(double fx, double fy, const std::vector<kit::Point>& taken = {}) {
        const kit::Rectangle cloth = tableView().drawTable->table_spr->getBounds(&stage());
        for (double x = fx; x <= 0.8; x += 0.025) {
            const kit::Point p{cloth.x + cloth.width * x, cloth.y + cloth.height * fy};
            const bool apart = std::all_of(taken.begin(), taken.end(), [&](kit::Point q) {
                return std::hypot(p.x - q.x, p.y - q.y) > cloth.width * 0.08;
            });
            if (apart && onTheCloth(p)) return p;
        }
        ADD_FAILURE() << "no free cloth along " << fy;
        return {cloth.x + cloth.width * fx, cloth.y + cloth.height * fy};
    }
};

TEST_P(BallInHandBesideADialog, APressOnTheDialogNeverReachesTheCueBall) {
    ballInHandAfterBobsFoul();
    ASSERT_TRUE(console().bBallInHand) << "Bob's foul gave no ball in hand";
    ASSERT_TRUE(ctx().tables->MyTurn());
    ASSERT_FALSE(ctx().tables->rulesCtrl->IsBreak());

    const kit::Rectangle gear = tableView().drawTable->options_spr->getChildAt(0)->getBounds(&stage());
    press(gear.x + gear.width / 2, gear.y + gear.height / 2);
    ASSERT_TRUE(game().tableSetupDlg && game().tableSetupDlg->visible()) << "the set-up dialog did not open";
    const kit::Rectangle dlg = game().tableSetupDlg->getBounds(&stage());

    // The cue ball beside the dialog, on the cloth.
    const kit::Point right = clothPoint(0.2, 0.5);
    ASSERT_FALSE(onTheDialog(right)) << pathAt(right);
    putCueBall((right.x - game().x()) * ctx().geometry.ScreenToVPTableWidth,
               (right.y - game().y()) * ctx().geometry.ScreenToVPTableHeight);
    ASSERT_TRUE(console().bBallInHand);
    const kit::Point ball = ballAt(0);
    ASSERT_NE(pathAt(ball).find("ball_spr"), std::string::npos) << pathAt(ball);

    // The dialog's own points within the region where the cue ball may be put, and the cloth's.
    const kit::Point onDialog{dlg.x + dlg.width * 0.2, dlg.y + dlg.height * 0.55};
    ASSERT_TRUE(onTheDialog(onDialog)) << pathAt(onDialog);
    const kit::Point cloth1 = clothPoint(0.2, 0.75, {ball}), cloth2 = clothPoint(0.2, 0.3, {ball, cloth1});
    ASSERT_FALSE(HasFailure());

    press(ball.x, ball.y);
    ASSERT_EQ(cue().select, 1) << "the press on the cue ball started no aim";
    const CVector lies = console().ball(0)->m_P;
    sent();

    rightClickAt(onDialog);
    EXPECT_EQ(cue().select, 1) << "a right click on the dialog cancelled the aim under it";
    rightClickAt(cloth1);
    EXPECT_EQ(cue().select, 0) << "a right click on the cloth cancels the aim";
    press(cloth1.x, cloth1.y);
    press(cloth2.x, cloth2.y);
    rightClickAt(onDialog);
    press(onDialog.x, onDialog.y);

    const Ball& cueBall = *console().ball(0);
    EXPECT_EQ(cueBall.m_P.x, lies.x);
    EXPECT_EQ(cueBall.m_P.y, lies.y);
    EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 0) << "a placement left";
    EXPECT_TRUE(game().tableSetupDlg->visible());

    // The cue idle, the cloth's own right click is ball in hand as ever, dialog open or not.
    ASSERT_EQ(cue().select, 0);
    rightClickAt(cloth2);
    EXPECT_NEAR(ballAt(0).x, cloth2.x, 2) << "the right click on the cloth did not put the cue ball there";
    EXPECT_NEAR(ballAt(0).y, cloth2.y, 2);
    EXPECT_EQ(countSent(proto::mSG_GAME_CUEBALL_SEND), 1);
}

INSTANTIATE_TEST_SUITE_P(At, BallInHandBesideADialog, ::testing::Values(BallInHandWindow{950, 700}, BallInHandWindow{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
