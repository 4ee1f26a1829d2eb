// Joining a table and the start of a game: the Start presses recorded for every table, the
// game started on the second press with the server's rack and breaker, the shot clock
// running and ball in hand for the breaker only.
#include "table/TableViewCtrl.h"
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTableCtrl.h"
#include "kit/TextField.h"
#include "sim/Console.h"
#include "sim/HeadlessHost.h"
#include "app/CCommonCtrl.h"
#include "table/CTableSetup.h"
#include "ui/FontEngine.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class FlowStart : public FlowFixture {
protected:
    // The status line's current text, "" when none.
    std::string subText() const {
        auto* e = dynamic_cast<FontEngine*>(tableView().TableInfoTextSub.get());
        const kit::TextField* f = e ? e->field(0) : nullptr;
        return f ? f->text() : "";
    }
    std::string infoText() const {
        auto* e = dynamic_cast<FontEngine*>(tableView().TableInfoText.get());
        const kit::TextField* f = e ? e->field(0) : nullptr;
        return f ? f->text() : "";
    }
};

TEST_F(FlowStart, TheSecondPressStartsTheGameForTheBreaker) {
    struct Case {
        std::int32_t mySeat;
        bool seat0Breaks;
        bool ballInHand;
    };
    const Case cases[] = {{0, true, true}, {0, false, false}, {1, false, true}, {1, true, false}, {-1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seat " + std::to_string(c.mySeat) + (c.seat0Breaks ? ", seat 0 breaks" : ", seat 1 breaks"));
        TearDown();
        SetUp();
        if (c.mySeat == -1) {
            receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 0, CAT));
            joinAsSeat(-1, 1);
        } else {
            joinAsSeat(c.mySeat, 1 - c.mySeat);
        }
        ASSERT_FALSE(game().shotTimer->visible());
        startGame(17, c.seat0Breaks);
        EXPECT_EQ(console().rack, rackOf(17, 0));
        EXPECT_EQ(table().bTurn1P, c.seat0Breaks);
        EXPECT_EQ(console().bBallInHand, c.ballInHand);
        EXPECT_TRUE(game().shotTimer->visible());
        EXPECT_TRUE(game().shotTimer->timer_seconds && game().shotTimer->timer_seconds->running());
        EXPECT_EQ(game().shotTimer->shotTime, game().shotTimer->SHOT_TIME);
        EXPECT_EQ(table().practice, 0);
        EXPECT_EQ(console().SimStage, 0);
        EXPECT_EQ(infoText(), "Game Starting");
    }
}

TEST_F(FlowStart, OnePressIsShownAndRecordedButStartsNothing) {
    joinAsSeat(0, 1);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 4));
    frames();
    EXPECT_TRUE(table().bPressedStart[1]);
    EXPECT_FALSE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(subText(), "Bob has just clicked Start");
    EXPECT_EQ(infoText(), "Click 'Start' to begin game");

    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 1, 4));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 0, 4));
    frames();
    // The second press started the game; the withdrawal behind it waits for the game's end.
    EXPECT_TRUE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(game().pressedStartReceiveBuf.MessageCount(), 1u);
}

TEST_F(FlowStart, AWithdrawalIsWordedAndRedrawsTheText) {
    joinAsSeat(0, 1);
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 1, 4));
    frames();
    EXPECT_EQ(infoText(), "Waiting for Bob to Click 'Start'");
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 0, 4));
    frames();
    EXPECT_FALSE(table().bPressedStart[0]);
    EXPECT_EQ(subText(), "Me has just clicked cancelled Start");
    EXPECT_EQ(infoText(), "Click 'Start' to begin game");
}

TEST_F(FlowStart, APressAtAnotherTableOnlyChangesItsRecord) {
    joinAsSeat(0, 1);
    const std::string before = subText();
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(9, 0, 1, 1, 4));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(9, 1, 1, 1, 4));
    frames();
    EXPECT_TRUE(ctx().tables->GameStarted(9));
    EXPECT_FALSE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(subText(), before);
    EXPECT_FALSE(game().shotTimer->visible());
}

TEST_F(FlowStart, TheSetupDialogClosesWhenTheGameStarts) {
    joinAsSeat(0, 1);
    game().OnTableSetupPressed();
    ASSERT_TRUE(game().bAddedSetupDlg);
    EXPECT_TRUE(game().tableSetupDlg->visible());
    EXPECT_FALSE(game().tableSetupDlg->bActive) << "Bob hosts, so the controls are his";
    startGame();
    EXPECT_FALSE(game().bAddedSetupDlg);
    EXPECT_FALSE(game().tableSetupDlg->visible());
}

TEST_F(FlowStart, StartAndStandButtonsSendOnlyForASeatedPlayer) {
    joinAsSeat(-1, 1);
    sent();
    game().OnTableStartPressed();
    game().standButton->dispatchEvent(kit::MouseEvent(kit::MouseEvent::CLICK));
    EXPECT_TRUE(sentIds().empty());

    receive(proto::mSG_TABLE_SIT_RECEIVE, fieldsOf(proto::TableSeat{myUid(), TABLE, 0}));
    frames();
    ASSERT_EQ(me().seatIdx, 0);
    sent();
    game().OnTableStartPressed();
    game().standButton->dispatchEvent(kit::MouseEvent(kit::MouseEvent::CLICK));
    EXPECT_EQ(sentIds(), (std::vector<std::int32_t>{proto::mSG_PRESSED_START_SEND, proto::mSG_TABLE_STAND_SEND}));
}

TEST_F(FlowStart, JoiningShowsTheTableAndLeavingReturnsToTheLobby) {
    joinAsSeat(0, 1);
    EXPECT_TRUE(game().visible());
    EXPECT_FALSE(Program::commonCtrl->chatInLobby);
    EXPECT_TRUE(chatHas("Click 'Setup' (top-left) to play 9-Ball, 6-Ball & 15-Ball|009933"));
    EXPECT_EQ(infoText(), "Click 'Start' to begin game");

    receive(proto::mSG_GAME_BALLS_RECEIVE, cut(ballsFields(TABLE, 1, 1), 4));  // held: cut short
    // The server stands a seated player up before his exit.
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{myUid(), TABLE, 0}));
    receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
    frames();
    EXPECT_EQ(game().myTableIdx, -1);
    EXPECT_EQ(Program::commonCtrl->myTableIdx, -1);
    EXPECT_EQ(me().tableIdx, -1);
    EXPECT_FALSE(game().visible());
    EXPECT_TRUE(Program::commonCtrl->chatInLobby);
    EXPECT_TRUE(game().ballsReceiveBuf.empty());
    EXPECT_EQ(table().seat1P_uid, std::nullopt);
    EXPECT_EQ(table().seat2P_uid, BOB);

    // The hints come once a run: the history was emptied when the player left the table and
    // went to it again, and nothing posted them a second time.
    const auto hints = [&] {
        int n = 0;
        for (const auto& l : chat()) n += l == "Click 'Setup' (top-left) to play 9-Ball, 6-Ball & 15-Ball|009933";
        return n;
    };
    joinAsSeat(-1);
    EXPECT_EQ(hints(), 0);
}

TEST_F(FlowStart, AStandResetsTheMatchAtOnce) {
    joinAsSeat(0, 1);
    startGame();
    receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, 1}));
    EXPECT_EQ(table().seat2P_uid, std::nullopt);
    EXPECT_FALSE(ctx().tables->GameStarted(TABLE));
    EXPECT_EQ(table().seat1P_uid, myUid()) << "only the seat holding the id is cleared";
}

} // namespace

// The server relays the second press and the breaker's strike back to back; both can reach
// the client within one frame. The press is held for the frame step, the strike is replayed
// once the new rack's balls have settled, as they had on the breaker's client: the held press
// must be in force first, or the rack lands on top of the break.
TEST_F(FlowStart, ABreakArrivingWithTheSecondPressIsPlayedOnTheNewRack) {
    joinAsSeat(1, 0);
    HeadlessHost host;
    Console rack(&host);
    rack.Init();
    rack.Setup();
    rack.ReRack(true, 17, 0);
    const float qx = static_cast<float>(rack.balls[0]->m_P.x), qy = static_cast<float>(rack.balls[0]->m_P.y);

    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 0, 1, 1, 17));
    receive(proto::mSG_PRESSED_START_RECEIVE, pressFields(TABLE, 1, 1, 1, 17));
    receive(proto::mSG_GAME_STRIKE_RECEIVE, strikeFields(TABLE, 0, qx + 500, qy, qx, qy, 60));
    EXPECT_TRUE(ctx().tables->GameStarted(TABLE));
    // The settling takes at most 20 sub-steps, nine a frame.
    for (int i = 0; i < 4 && console().SimStage != 1; ++i) step();
    EXPECT_EQ(console().SimStage, 1);
    step(3);
    EXPECT_EQ(console().rack, rackOf(17, 0));
    EXPECT_GT(console().balls[0]->m_P.x, qx + 1) << "the break was undone by the rack";
}
