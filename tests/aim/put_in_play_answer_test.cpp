// "Put Opponent In Play?" answered Yes hands the shot back to the player who pushed, but the
// table record keeps the answerer on turn until the server's player-turn message says
// otherwise. In that gap the answering client offers no shot, as after a won rack: a press
// and drag on the cue ball, a shot set and the close-up pressed send nothing. Answered No, the
// answerer plays on at once; and once the server has handed the turn over, the shots that come
// back to him play as before.
//
// The hold ends with the server's word on the turn (its turn message, its time-up), with every
// table reset (a rack's or a match's end) and with the next rest state. The question itself
// belongs to the turn it asked about: it closes when that turn runs out or its rack or match
// ends under it (Bob concedes, stands, leaves or drops), and nothing answered afterwards
// reaches the server or holds a later turn, rack or match.
//
// The test is the server: the local player (seat 0, or either seat where the test says so)
// breaks dry, Bob pushes, and the local player is asked.
#include "aim_fixture.h"

#include "proto/GameMessages.h"
#include "table/CNoticeDlg.h"
#include "proto/TableMessages.h"
#include "proto/RoomMessages.h"
#include "ui/CButton.h"
#include "lobby/CRakeItIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace aimtest;

namespace {

constexpr std::int32_t kAnswerer = 0, kPusher = 1;

class PutInPlayAnswer : public AimFixture {
protected:
    PutInPlayAnswer() { gameType = 1; }

    // The server relays the rest state of a shot from seat `shooter`: nothing potted, the cue
    // ball met `contact` first and touched a cushion.
    void relay(std::int32_t shooter, std::int32_t contact, bool push = false) {
        if (push) receive(proto::mSG_GAME_PUSHSHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        console().ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, shooter == 0 ? 1 : 0, ++simEndIdx_, contact));
        frames(2);
    }

    // My dry break, then Bob's push: the question comes to me.
    void askedAfterBobsPush() {
        relay(seat, 1);
        relay(1 - seat, 1, true);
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
        strikes_ = sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND);
        return strikes_.size();
    }

    // The match afresh, the question not yet asked.
    void restart(std::int32_t race = 1) {
        TearDown();
        raceTo = race;
        SetUp();
        simEndIdx_ = 0;
    }

    // The how-to-play pop-up a match's end opens, closed by its cross as the player would.
    void closeThePopUp() {
        if (Program::commonCtrl->rakeitinDlg) closeByCross(*Program::commonCtrl->rakeitinDlg->cross);
        ASSERT_FALSE(Program::commonCtrl->rakeitinDlg);
    }

    void timeUp() {
        receive(proto::mSG_GAME_TIME_UP_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
        frames(2);
    }

    // The game over the server sends when Bob gives the match up: mine, and my break next.
    GameOver bobGone(bool conceded) const {
        GameOver g = overWithBob(kAnswerer, 1, 0, 1);
        g.conceded = conceded ? 1 : 0;
        return g;
    }

    // The break just sent goes round the server and plays out here; its rest state is reported,
    // relayed and judged, and the server's game over gives me the race-to-1 match.
    void playTheBreakAndWin(const std::string& opponent) {
        ASSERT_FALSE(strikes_.empty()) << "no break to play";
        RelayedStrike relayed = strikes_.back().strike;
        relayed.errorFactor = 1;
        receive(proto::mSG_GAME_STRIKE_RECEIVE, fieldsOf(relayed));
        std::vector<proto::RestState> reports;
        for (int i = 0; i < 200 && reports.empty(); ++i) reports = sentOf<proto::RestState>(proto::mSG_GAME_BALLS_SEND);
        ASSERT_EQ(reports.size(), 1u) << "the break's rest state was not reported";
        receive(proto::mSG_GAME_BALLS_RECEIVE, fieldsOf(reports[0]));
        frames(2);
        GameOver won = bobGone(false);
        won.rackIdx = 11;
        won.p2 = {opponent, opponent == BOB ? "Bob" : "Cat"};
        receive(proto::mSG_GAMEOVER_RECEIVE, won.fields());
        frames(2);
        EXPECT_FALSE(ctx().tables->GameStarted(TABLE)) << "the new match did not end";
        EXPECT_TRUE(chatHas("Game Over - Me Wins!|994400"));
    }

    std::int32_t simEndIdx_ = 0;
    std::vector<proto::GameStrikeSend> strikes_;  // those the last strikesTried saw leave
};

// Either seat answers alike: Yes names the pusher's seat to the server and holds the shot
// until the server's turn message; No sends nothing and the answerer plays on.
class PutInPlayAnswerAtSeat : public PutInPlayAnswer, public ::testing::WithParamInterface<std::int32_t> {
protected:
    PutInPlayAnswerAtSeat() { seat = GetParam(); }
    // The table record's turn flag, or a turn message's value, when `s` is to play.
    static std::int32_t turn1P(std::int32_t s) { return s == 0 ? 1 : 0; }
};

TEST_P(PutInPlayAnswerAtSeat, AfterYesNoShotIsOfferedUntilTheServerHandsTheTurnOver) {
    const std::int32_t bob = 1 - seat;
    askedAfterBobsPush();
    sent();
    answer(true);
    const auto turns = sentOf<proto::TableNumber>(proto::mSG_GAME_PLAYERTURN_SEND);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].value, turn1P(bob)) << "Yes hands the shot to Bob's seat";
    EXPECT_EQ(table().bTurn1P, turn1P(seat) == 1) << "the record keeps the turn until the server's word";

    const int phase = cue().select;
    sent();
    pressAndDragTheCueBall();
    std::vector<std::int32_t> ids = sentIds();
    EXPECT_EQ(cue().select, phase) << "the press and drag took the cue ball";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_CUE_SEND), 0) << "a shot was set";
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_STRIKE_SEND), 0) << "a strike left after Yes";
    EXPECT_EQ(strikesTried(), 0u) << "a strike left after Yes";

    // The server hands the turn to Bob; Bob plays a dry shot, and the turn is mine again.
    receive(proto::mSG_GAME_PLAYERTURN_RECEIVE, fieldsOf(proto::TableNumber{TABLE, turn1P(bob)}));
    frames(2);
    EXPECT_EQ(table().bTurn1P, turn1P(bob) == 1);
    EXPECT_EQ(strikesTried(), 0u) << "Bob's shot, not mine";
    relay(bob, 1);
    EXPECT_EQ(strikesTried(), 1u) << "the shot that came back was not offered";
}

TEST_P(PutInPlayAnswerAtSeat, AfterNoTheAnswererPlaysOnAtOnce) {
    askedAfterBobsPush();
    sent();
    answer(false);
    EXPECT_TRUE(sentOf<proto::TableNumber>(proto::mSG_GAME_PLAYERTURN_SEND).empty());
    EXPECT_EQ(strikesTried(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Seat, PutInPlayAnswerAtSeat, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) { return std::to_string(info.param); });

// A server that never takes the answer still runs the shot clock: its time-up settles the
// turn (Bob's, with ball in hand), and the hold goes with it. Bob's own clock then runs out
// too, with no shot between: the table is mine again, and my shot leaves at once.
TEST_F(PutInPlayAnswer, TheServersTimeUpEndsTheHoldLikeItsTurnMessage) {
    askedAfterBobsPush();
    answer(true);
    timeUp();
    EXPECT_FALSE(table().bTurn1P) << "the time-up passes the turn to Bob";
    EXPECT_EQ(strikesTried(), 0u) << "Bob's shot, not mine";
    timeUp();
    ASSERT_TRUE(table().bTurn1P) << "Bob's time-up passes the turn back";
    EXPECT_EQ(strikesTried(), 1u) << "the shot Bob's time-up gave back was held";
}

// The server's turn message ends the hold whatever it says: the turn handed to Bob and then
// back by his time-up with no shot between, or the turn left with the answerer.
TEST_F(PutInPlayAnswer, TheServersTurnMessageEndsTheHoldWhicheverSeatItNames) {
    struct Case {
        const char* name;
        std::int32_t turnTo;  // the seat the turn message names
    };
    for (const Case& c : {Case{"handed to Bob, back by his time-up", kPusher}, Case{"left with me", kAnswerer}}) {
        SCOPED_TRACE(c.name);
        restart();
        askedAfterBobsPush();
        answer(true);
        receive(proto::mSG_GAME_PLAYERTURN_RECEIVE, fieldsOf(proto::TableNumber{TABLE, c.turnTo == kAnswerer ? 1 : 0}));
        frames(2);
        if (c.turnTo == kPusher) {
            EXPECT_EQ(strikesTried(), 0u) << "Bob's shot, not mine";
            timeUp();
        }
        ASSERT_TRUE(table().bTurn1P);
        EXPECT_EQ(strikesTried(), 1u) << "the shot was held after the server's turn message";
    }
}

// A rack or a match that ends before the server's turn message ends the hold with it: the
// next rack's or match's break is mine and leaves at once, with no shot between.
TEST_F(PutInPlayAnswer, ARackOrMatchEndedUnderTheAnswerEndsTheHold) {
    struct Case {
        const char* name;
        std::int32_t raceTo;
    };
    for (const Case& c : {Case{"the server ends the rack; a new rack", 2}, Case{"Bob concedes the match; a new match", 1}}) {
        SCOPED_TRACE(c.name);
        restart(c.raceTo);
        askedAfterBobsPush();
        answer(true);
        GameOver over = bobGone(true);
        if (c.raceTo == 2) {
            over.conceded = 0;
            over.raceTo = 2;
        }
        receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
        frames(2);
        if (c.raceTo == 1) {
            ASSERT_FALSE(ctx().tables->GameStarted(TABLE)) << "the match is over";
            closeThePopUp();
            startGame(6, true);
            frames(2);
        }
        ASSERT_TRUE(ctx().tables->GameStarted(TABLE));
        ASSERT_TRUE(table().bTurn1P) << "I break";
        EXPECT_EQ(strikesTried(), 1u) << "the break was held";
    }
}

// Bob concedes, stands, leaves or drops while the question is open, or the server ends the
// rack under it: it closes with its rack. Where its Yes was, a click sends nothing; the next
// rack's or match's break (against Bob again, or Cat who takes the seat) is not held: it
// leaves at once, and a next match plays to its end.
TEST_F(PutInPlayAnswer, TheQuestionClosesWithItsRackAndTheNextBreakPlays) {
    struct Case {
        const char* name;
        bool rackOnly, stands, exits, drops;
    };
    for (const Case& c : {Case{"the server ends the rack", true, false, false, false},
                          Case{"Bob concedes", false, false, false, false}, Case{"Bob stands", false, true, false, false},
                          Case{"Bob leaves", false, true, true, false}, Case{"Bob drops", false, true, true, true}}) {
        SCOPED_TRACE(c.name);
        restart(c.rackOnly ? 2 : 1);
        askedAfterBobsPush();
        const kit::Rectangle yes = Program::commonCtrl->noticeDlg->_yes_btn->getBounds(&stage());
        GameOver over = bobGone(!c.rackOnly);
        over.raceTo = c.rackOnly ? 2 : 1;
        receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
        if (c.stands) receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{BOB, TABLE, kPusher}));
        if (c.exits) receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{BOB, myUid()}));
        if (c.drops) receive(proto::mSG_USER_LOGOUT, fieldsOf(proto::UserLogout{2, "Bob", BOB}));
        frames(2);
        closeThePopUp();
        EXPECT_FALSE(Program::commonCtrl->noticeDlg) << "the question outlived its rack";
        sent();
        press(yes.x + yes.width / 2, yes.y + yes.height / 2);
        EXPECT_EQ(sentIds(), std::vector<std::int32_t>{}) << "a click where Yes was sent something";

        if (c.rackOnly) {
            ASSERT_TRUE(ctx().tables->GameStarted(TABLE)) << "the match goes on";
            ASSERT_TRUE(table().bTurn1P) << "I break the next rack";
            EXPECT_EQ(strikesTried(), 1u) << "the next rack's break was held";
            continue;
        }
        const std::string opponent = c.stands ? CAT : BOB;
        if (c.stands) {
            receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, kPusher, myUid()));
            frames(2);
            ASSERT_EQ(table().seat2P_uid, CAT);
        }
        startGame(6, true);
        frames(2);
        EXPECT_EQ(strikesTried(), 1u) << "the next match's break was held";
        playTheBreakAndWin(opponent);
    }
}

// The question belongs to the turn it asked about. My clock runs out under it (the server's
// time-up hands Bob the table), I shoot without answering it, or I leave the table: a Yes
// clicked afterwards sends nothing and holds nothing, on Bob's turn or when the table comes
// back to me, by Bob's own time-up or after his shot.
TEST_F(PutInPlayAnswer, AYesAfterTheTurnMovedOnSendsNothing) {
    struct Case {
        const char* name;
        enum { TimeUp, Shoot, Leave } how;
        enum { OnBobsTurn, AfterBobsTimeUp, AfterBobsShot } clicked;
    };
    for (const Case& c : {Case{"my time-up, clicked on Bob's turn", Case::TimeUp, Case::OnBobsTurn},
                          Case{"my time-up, clicked after Bob's time-up", Case::TimeUp, Case::AfterBobsTimeUp},
                          Case{"my time-up, clicked after Bob's shot", Case::TimeUp, Case::AfterBobsShot},
                          Case{"my shot, clicked after Bob's shot", Case::Shoot, Case::AfterBobsShot},
                          Case{"I leave the table", Case::Leave, Case::OnBobsTurn}}) {
        SCOPED_TRACE(c.name);
        restart();
        askedAfterBobsPush();
        const kit::Rectangle yes = Program::commonCtrl->noticeDlg->_yes_btn->getBounds(&stage());
        const auto clickYes = [&] {
            sent();
            press(yes.x + yes.width / 2, yes.y + yes.height / 2);
            return sentIds();
        };
        if (c.how == Case::Leave) {
            GameOver over = overWithBob(kPusher, 0, 1, 1);
            over.conceded = 1;
            receive(proto::mSG_GAMEOVER_RECEIVE, over.fields());
            receive(proto::mSG_TABLE_STAND_RECEIVE, fieldsOf(proto::TableSeat{myUid(), TABLE, kAnswerer}));
            receive(proto::mSG_TABLE_EXIT_RECEIVE, fieldsOf(proto::TableExit{myUid(), BOB}));
            frames(2);
            closeThePopUp();
            EXPECT_FALSE(Program::commonCtrl->noticeDlg) << "the question outlived my leaving";
            EXPECT_EQ(clickYes(), std::vector<std::int32_t>{}) << "a click where Yes was sent something";
            continue;
        }
        if (c.how == Case::Shoot) {
            ASSERT_EQ(strikesTried(), 1u) << "the question kept my shot";
            relay(kAnswerer, 1);  // a dry shot: Bob's table
        } else {
            timeUp();
        }
        ASSERT_FALSE(table().bTurn1P) << "the turn did not pass to Bob";
        if (c.clicked == Case::OnBobsTurn) {
            EXPECT_EQ(clickYes(), std::vector<std::int32_t>{}) << "a click where Yes was sent something";
        }
        if (c.clicked == Case::AfterBobsShot)
            relay(kPusher, -1);  // Bob's shot meets no ball: the table is mine, with ball in hand
        else
            timeUp();
        ASSERT_TRUE(table().bTurn1P) << "the turn did not come back to me";
        EXPECT_EQ(clickYes(), std::vector<std::int32_t>{}) << "a click where Yes was sent something on my next turn";
        EXPECT_EQ(strikesTried(), 1u) << "my shot was held";
    }
}

} // namespace
