// "Put Opponent In Play?" answered Yes hands the shot back to the player who pushed, but the
// table record keeps the answerer on turn until the server's player-turn message says
// otherwise. In that gap the answering client offers no shot, as after a won rack: a press
// and drag on the cue ball, a shot set and the close-up pressed send nothing. Answered No, the
// answerer plays on at once; and once the server has handed the turn over, the shots that come
// back to him play as before.
//
// The test is the server: the local player (seat 0) breaks dry, Bob (seat 1) pushes, and the
// local player is asked.
#include "aim_fixture.h"

#include "proto/GameMessages.h"
#include "table/CNoticeDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace aimtest;

namespace {

constexpr std::int32_t kAnswerer = 0, kPusher = 1;

class PutInPlayAnswer : public AimFixture {
protected:
    PutInPlayAnswer() { gameType = 1; }

    // The server relays a shot's rest state: nothing potted, the cue ball met `contact` first
    // and touched a cushion.
    void relay(std::int32_t shooter, std::int32_t contact, bool push = false) {
        if (push) receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        console().ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, shooter == kAnswerer ? 1 : 0, ++simEndIdx_, contact));
        frames(2);
    }

    // My dry break, then Bob's push: the question comes to me.
    void askedAfterBobsPush() {
        relay(kAnswerer, 1);
        relay(kPusher, 1, true);
        ASSERT_TRUE(Program::commonCtrl->noticeDlg) << "the question was not asked";
        ASSERT_EQ(Program::commonCtrl->noticeDlg->text(), "Put Opponent In Play?");
    }

    // A click on a button of the question, through the router.
    void answer(bool yes) {
        CNoticeDlg& dlg = *Program::commonCtrl->noticeDlg;
        const kit::Rectangle r = (yes ? dlg._yes_btn : dlg._no_btn)->getBounds(&stage());
        press(r.x + r.width / 2, r.y + r.height / 2);
        ASSERT_FALSE(Program::commonCtrl->noticeDlg) << "the answer did not close the question";
    }

    // The pointer pressed on the cue ball and dragged away from it, then released.
    void pressAndDragTheCueBall() {
        const kit::Point b = ballAt(0);
        move(b.x, b.y);
        backend().press();
        step();
        for (int i = 1; i <= 6; ++i) move(b.x + 12 * i, b.y + 4 * i);
        backend().release();
        step();
    }

    // Every way the pointer starts a shot, in turn; how many strikes left the client.
    std::size_t strikesTried() {
        sent();
        pressAndDragTheCueBall();
        tableView().mouseCtrl->ResetClick();
        step();
        setShot(60, 0);
        pressOnTheCloseUp();
        return sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND).size();
    }

    std::int32_t simEndIdx_ = 0;
};

TEST_F(PutInPlayAnswer, AfterYesNoShotIsOfferedUntilTheServerHandsTheTurnOver) {
    askedAfterBobsPush();
    sent();
    answer(true);
    const auto turns = sentOf<proto::TableNumber>(proto::mSG_GAME_PLAYERTURN_SEND);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].value, 0) << "Yes hands the shot to seat 1";
    EXPECT_TRUE(table().bTurn1P) << "the record keeps the turn until the server's word";

    const int phase = cue().select;
    sent();
    pressAndDragTheCueBall();
    std::vector<std::int32_t> ids = sentIds();
    EXPECT_EQ(cue().select, phase) << "the press and drag took the cue ball";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_CUE_SEND), 0) << "a shot was set";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_STRIKE_SEND), 0) << "a strike left after Yes";
    EXPECT_EQ(strikesTried(), 0u) << "a strike left after Yes";

    // The server hands the turn to Bob; Bob plays a dry shot, and the turn is mine again.
    receive(proto::mSG_GAME_PLAYERTURN_RECEIVE, fieldsOf(proto::TableNumber{TABLE, 0}));
    frames(2);
    EXPECT_FALSE(table().bTurn1P);
    EXPECT_EQ(strikesTried(), 0u) << "Bob's shot, not mine";
    relay(kPusher, 1);
    EXPECT_EQ(strikesTried(), 1u) << "the shot that came back was not offered";
}

TEST_F(PutInPlayAnswer, AfterNoTheAnswererPlaysOnAtOnce) {
    askedAfterBobsPush();
    sent();
    answer(false);
    EXPECT_TRUE(sentOf<proto::TableNumber>(proto::mSG_GAME_PLAYERTURN_SEND).empty());
    EXPECT_EQ(strikesTried(), 1u);
}

// A server that never takes the answer still runs the shot clock: its time-up settles the
// turn, and the hold goes with it.
TEST_F(PutInPlayAnswer, TheServersTimeUpEndsTheHoldLikeItsTurnMessage) {
    askedAfterBobsPush();
    answer(true);
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
    frames(2);
    EXPECT_FALSE(table().bTurn1P) << "the time-up passes the turn to Bob";
    relay(kPusher, 1);
    EXPECT_EQ(strikesTried(), 1u);
}

} // namespace
