// The drive's strike gesture on a whole client at its turn (the aiming tests' fixture, the test
// as the server): when a strike that fails may wait for the turn again. Only the turn's end
// itself, which takes the shot being set with it, lets the drive wait; a strike that failed on
// its own (here a tip the close-up keeps within its reach) fails the run with that reason,
// even when the turn then passes before the failure is read.
#include "aim_fixture.h"

#include "StrikeGesture.h"
#include "StrikeRetry.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

using aimtest::AimFixture;

class StrikeGestureTurn : public AimFixture {
protected:
    // One step of the gesture: its input queued through the backend's road, and, while it goes
    // on, the frame that takes that input.
    StrikeGesture::Status play(StrikeGesture& g) {
        const StrikeGesture::Status s = g.step([this](kit::InputEvent e) { backend().queue(std::move(e)); });
        if (s == StrikeGesture::Status::Working) step();
        return s;
    }
    // Plays `steps` steps that must all go on.
    void playOn(StrikeGesture& g, int steps) {
        for (int i = 0; i < steps; ++i) ASSERT_EQ(play(g), StrikeGesture::Status::Working) << "step " << i << ": " << g.why();
    }
};

// The steps before the tip's check: the press on the ball, the aim, the set press, the power,
// the call, the raise and the pointer on the tip's place.
constexpr int kStepsBeforeTheTip = 7;
// ... and before the power's check: the press on the ball, the aim, the set press, the drag.
constexpr int kStepsBeforeThePower = 4;

TEST_F(StrikeGestureTurn, ATipOutOfReachFailsWithTheTipsReasonWhetherOrNotTheTurnThenGoes) {
    for (const bool turnGoes : {false, true}) {
        SCOPED_TRACE(turnGoes ? "the turn passes before the check" : "the turn stays");
        TearDown();
        SetUp();
        // Far right on the close-up, past the reach of the tip, which the close-up keeps on its rim.
        StrikeGesture g({0, 30, 0.7, 0, 0, -1, false});
        playOn(g, kStepsBeforeTheTip);
        ASSERT_EQ(cue().select, 2) << "the shot is set";
        if (turnGoes) {
            // The table's record hands the turn to Bob while the shot is still set here.
            table().bTurn1P = false;
            ASSERT_FALSE(ctx().tables->MyTurn());
        }
        ASSERT_EQ(play(g), StrikeGesture::Status::Failed);
        EXPECT_NE(g.why().find("the tip is at"), std::string::npos) << g.why();
        EXPECT_FALSE(g.turnWent()) << "the tip, not the turn, stopped the strike: " << g.why();
    }
}

TEST_F(StrikeGestureTurn, ATimeUpWhileTheShotIsSetIsTheTurnsEnd) {
    StrikeGesture g({0, 30, 0, 0, 0, -1, false});
    playOn(g, kStepsBeforeThePower);
    // The server's clock ran out: its time-up passes the turn to Bob and resets the aim.
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, flowtest::fieldsOf(proto::OneNumber{TABLE}));
    step();
    ASSERT_FALSE(ctx().tables->MyTurn());
    ASSERT_EQ(play(g), StrikeGesture::Status::Failed);
    EXPECT_TRUE(g.turnWent()) << g.why();
}

// The drive's own answer: a time-up that comes in while the pointer is on the tip's place takes
// the shot being set with it (and the close-up), the gesture fails at the tip's step for the
// turn's end, and the drive puts the strike back at the front of its verbs, before the next one,
// to wait for the turn again; with the turn back the same verb strikes. A tip out of reach stops
// the run even where the turn then goes: that strike is not put back.
TEST_F(StrikeGestureTurn, TheDrivePutsAStrikeWhoseTurnWentAtTheTipBackToWaitForTheNextTurn) {
    DriveAction strike;
    strike.kind = DriveAction::Kind::Strike;
    strike.line = 7;
    strike.power = 30;
    DriveAction next;
    next.kind = DriveAction::Kind::Quit;
    next.line = 8;
    const auto shotOf = [](const DriveAction& a) {
        return StrikeGesture::Shot{a.angle, a.power, a.spinX, a.spinY, a.raise, a.pocket, false};
    };
    std::deque<DriveAction> waiting{next};
    StrikeGesture g(shotOf(strike));
    playOn(g, kStepsBeforeTheTip);
    ASSERT_EQ(cue().select, 2) << "the shot is set";
    // The player's clock ran out: the server's time-up passes the turn to Bob.
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, flowtest::fieldsOf(proto::OneNumber{TABLE}));
    step();
    ASSERT_FALSE(ctx().tables->MyTurn());
    ASSERT_EQ(play(g), StrikeGesture::Status::Failed);
    EXPECT_NE(g.why().find("close-up"), std::string::npos) << "the tip's step met the turn's end: " << g.why();
    ASSERT_TRUE(waitForTheTurnAgain(g, strike, waiting));
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting.front().line, 7) << "the strike waits first";
    EXPECT_EQ(waiting.back().line, 8) << "the next verb after it";

    // Bob's clock runs out in turn: the turn is the player's again, and the verb put back strikes.
    receive(proto::mSG_GAME_TIME_UP_RECEIVE, flowtest::fieldsOf(proto::OneNumber{TABLE}));
    step();
    ASSERT_TRUE(ctx().tables->MyTurn());
    sent();
    StrikeGesture again(shotOf(waiting.front()));
    StrikeGesture::Status status = StrikeGesture::Status::Working;
    for (int i = 0; i < 40 && status == StrikeGesture::Status::Working; ++i) status = play(again);
    EXPECT_EQ(status, StrikeGesture::Status::Done) << again.why();

    // Far right on the close-up, past the reach of the tip: the strike's own failure, though
    // the turn goes before it is read.
    TearDown();
    SetUp();
    std::deque<DriveAction> untouched{next};
    StrikeGesture outOfReach({0, 30, 0.7, 0, 0, -1, false});
    playOn(outOfReach, kStepsBeforeTheTip);
    table().bTurn1P = false;
    ASSERT_EQ(play(outOfReach), StrikeGesture::Status::Failed);
    EXPECT_FALSE(waitForTheTurnAgain(outOfReach, strike, untouched));
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched.front().line, 8);
}

// A press the client refuses in a turn it still holds is the gesture's own failure: the cue
// stays idle, but the turn is there to play.
TEST_F(StrikeGestureTurn, AFailureInATurnStillHeldIsTheStrikesOwn) {
    StrikeGesture g({0, 30, 0, 0, 0, -1, false});
    ASSERT_EQ(play(g), StrikeGesture::Status::Working);  // the press on the cue ball
    // The aim dropped by the client's own reset, the turn still this player's.
    tableView().mouseCtrl->ResetClick();
    step();
    ASSERT_TRUE(ctx().tables->MyTurn());
    ASSERT_EQ(play(g), StrikeGesture::Status::Failed);
    EXPECT_FALSE(g.turnWent()) << g.why();
}

} // namespace
