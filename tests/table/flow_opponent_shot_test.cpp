// The opponent's shot as this client replays it: the power bar's label dims and its power
// empties for the run of the shot, and the controls tutorial waits afresh when the shot is
// struck and when its rest state arrives.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "aim/CControlsHelper.h"
#include "aim/CPowerBar.h"
#include "app/CCommonCtrl.h"
#include "app/Program.h"
#include "kit/TextField.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class FlowOpponentShot : public FlowFixture {
protected:
    // This client in seat 0; Bob, in seat 1, breaks a game of 8-ball.
    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        closeHelpOnJoin = true;
        joinAsSeat(0, 1);
        startGame(5, false);
        if (HasFatalFailure()) return;
        // The game buttons go when the game begins; the table's own are not built here.
        tableView().bCreatedButtonsDlg = false;
        frames(30);
        sent();
        ASSERT_FALSE(ctx().tables->MyTurn()) << "Bob breaks";
    }
    CPowerBar& bar() const { return *tableView().powerBar; }
    CControlsHelper& tutorial() const { return *tableView().controlsHelper; }
    // Bob's break, relayed by the server, from the rest state the table is at.
    void bobBreaks() {
        const Ball& cue = *console().ball(0);
        const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
        receive(proto::mSG_GAME_STRIKE_RECEIVE,
                strikeFields(TABLE, ctx().tables->GetSimEndIdx(TABLE), qx - 400, qy, qx, qy, 30));
        ASSERT_EQ(console().SimStage, 1) << "the strike was not replayed";
    }
    // Frames until this client's replay of the shot is at rest.
    void untilRest() {
        for (int f = 0; f < 3000 && console().SimStage == 1; ++f) frames();
        ASSERT_NE(console().SimStage, 1) << "the shot did not end";
    }
};

} // namespace

TEST_F(FlowOpponentShot, TheLabelDimsAndThePowerEmptiesForTheRunOfTheShot) {
    bar().powerPercent = 40;  // what the bar last showed on this screen
    frames();
    ASSERT_DOUBLE_EQ(bar().label().alpha(), 0.95);
    bobBreaks();
    EXPECT_DOUBLE_EQ(bar().label().alpha(), 0.3);
    EXPECT_EQ(bar().powerPercent, 0);
    frames(10);
    ASSERT_EQ(console().SimStage, 1);
    EXPECT_DOUBLE_EQ(bar().label().alpha(), 0.3) << "while the balls roll";
}

TEST_F(FlowOpponentShot, TheTutorialWaitsAfreshWhenTheShotIsStruckAndWhenItsRestArrives) {
    const int full = 120;  // no strike of his own yet, no wins
    tutorial().ResetHelpDelay();
    ASSERT_EQ(tutorial().helpDelay, full);
    frames(40);
    ASSERT_LT(tutorial().helpDelay, full) << "the wait runs down while Bob aims";
    bobBreaks();
    EXPECT_EQ(tutorial().helpDelay, full) << "struck";

    untilRest();
    frames(20);
    ASSERT_LT(tutorial().helpDelay, full);
    // The server's rest state of the shot: the turn passes to this client.
    receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 1, ctx().tables->GetSimEndIdx(TABLE)));
    for (int f = 0; f < 10 && !ctx().tables->GetSimEnd(TABLE); ++f) frames();
    ASSERT_TRUE(ctx().tables->GetSimEnd(TABLE));
    EXPECT_GE(tutorial().helpDelay, full - 1) << "come to rest";
}
