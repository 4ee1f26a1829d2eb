// The aiming state machine and the cue, driven by pointer input through the kit's router on a
// whole client seated at a game: the phases a press, a second press, a right press and the
// wheel give; the cue messages (at once when the shot is set, at most every 90 frames while
// aiming), the cancel and the strike with every field; and the cue's pure rules.
#include "support/table_view_contexts.h"
#include "aim_fixture.h"

#include "aim/CCallShots.h"
#include "table/CTableCtrl.h"
#include "view/DrawTable.h"
#include "kit/InputRouter.h"
#include "kit/Scheduler.h"
#include "aim/DrawAimFineTuner.h"
#include "table/CShotTimer.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <string>
#include <utility>

using namespace aimtest;

namespace {

class Aiming : public AimFixture {
protected:
    // A press on the close-up's centre released well off it, above the cue ball.
    void releaseOffTheCloseUp() {
        const kit::Point c = camCentre();
        backend().move(c.x, c.y);
        backend().press();
        step();
        backend().move(ballAt(0).x, ballAt(0).y - 100);
        backend().release();
        step();
    }
};

// A true angle in the cue's degrees, which are built from pi cut to 3.1415926.
const double kDegrees = std::numbers::pi / 3.1415926;

// -- the phases -------------------------------------------------------------------------------------

struct PhaseCase {
    const char* name;
    std::function<void(Aiming&)> play;
    int phase;
    int ball;
};

// Pointer positions are offsets from the cue ball, in stage pixels; at scale 1 a pixel is
// 3.43 table units, and 1 % of power is 40 units.
class AimingPhases : public Aiming {
public:
    void pressBall(int idx) {
        const kit::Point b = ballAt(idx);
        press(b.x, b.y);
    }
    void pressFromCueBall(double dx, double dy) {
        const kit::Point b = ballAt(0);
        press(b.x + dx, b.y + dy);
    }
};

TEST_F(AimingPhases, EachSequenceOfPointerInputEndsInItsPhase) {
    const std::vector<PhaseCase> cases = {
        {"a press on the cue ball chooses it and aims", [](Aiming& t) { static_cast<AimingPhases&>(t).pressBall(0); }, 1, 0},
        {"a press away from the balls with no ball chosen does nothing",
         [](Aiming& t) { static_cast<AimingPhases&>(t).pressFromCueBall(0, -80); }, 0, -1},
        {"the second press sets the shot", [](Aiming& t) { t.setShot(60, 0); }, 2, 0},
        {"a right press while aiming cancels",
         [](Aiming& t) {
             t.aim(60, 0);
             t.rightPress();
         },
         0, -1},
        {"a right press on a set shot cancels",
         [](Aiming& t) {
             t.setShot(60, 0);
             t.rightPress();
         },
         0, -1},
        {"a press on the cue ball while aiming sets the shot too",
         [](Aiming& t) {
             t.aim(60, 0);
             static_cast<AimingPhases&>(t).pressBall(0);
         },
         2, 0},
        {"the wheel before the shot is set changes nothing",
         [](Aiming& t) {
             t.aim(60, 0);
             t.wheel(1);
         },
         1, 0},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts idle on the cue ball's turn.
        tableView().mouseCtrl->ResetClick();
        step();
        ASSERT_EQ(cue().select, 0);
        c.play(*this);
        EXPECT_EQ(cue().select, c.phase);
        EXPECT_EQ(cue().ball_select, c.ball);
    }
}

TEST_F(Aiming, TheCueLiesOnTheAimPointsSideAndItsDistanceIsThePower) {
    aim(60, 0);
    // The pointer right of the ball puts the aim point left of it: the cue points from there.
    // Degrees come from pi cut to 3.1415926, as on every client.
    EXPECT_NEAR(cue().cueAngle, kDegrees * 180, 1e-9);
    const double units = 60 * ctx().geometry.ScreenToVPTableWidth;
    EXPECT_NEAR(cue().cuePower, units / 40, 1e-9);
    EXPECT_NEAR(bar().powerPercent, cue().cuePower, 1e-12);
    EXPECT_TRUE(cue().visible());
    EXPECT_TRUE(tableView().drawSightLineCueBall->visible());

    move(ballAt(0).x, ballAt(0).y - 30);
    EXPECT_NEAR(cue().cueAngle, kDegrees * 90, 1e-9) << "the pointer above the ball: the cue below it";
}

TEST_F(Aiming, AWheelNotchMovesTheSetShotsPowerOnePercent) {
    setShot(60, 0);
    const double before = bar().powerPercent;
    wheel(3);  // more than a notch counts as one
    EXPECT_NEAR(bar().powerPercent, before + 1, 1e-6);
    wheel(-1);
    EXPECT_NEAR(bar().powerPercent, before, 1e-6);
}

// -- the messages -----------------------------------------------------------------------------------

TEST_F(Aiming, SettingTheShotSendsTheCueAtOnceAndARightPressCancelsIt) {
    setShot(60, 0);
    move(ballAt(0).x + 60, ballAt(0).y - 40);  // the next move of the pointer
    const auto cues = sentOf<proto::CueAim>(proto::mSG_GAME_CUE_SEND);
    ASSERT_EQ(cues.size(), 1u);
    EXPECT_EQ(cues[0].table, TABLE);
    EXPECT_NEAR(cues[0].angle, 180, 1e-4);
    EXPECT_NEAR(cues[0].power, 60 * ctx().geometry.ScreenToVPTableWidth / 40, 1e-4);
    EXPECT_EQ(cues[0].ball, 0);

    rightPress();
    const auto cancels = sentOf<proto::OneNumber>(proto::mSG_GAME_CANCEL_SHOT_SEND);
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(cancels[0].value, TABLE);
}

TEST_F(Aiming, WhileAimingTheCueLeavesAtMostEveryNinetyFrames) {
    // The click that starts the aim sets the cue's timer to 30: the first message leaves 60
    // frames after it, the next 90 frames later. The aim ends with a right press, whose frame
    // steps no timer.
    for (const auto& [frames, messages] : {std::pair{149, 1}, {150, 2}}) {
        SCOPED_TRACE(frames);
        aim(60, 0);  // the click's frame and two moves
        double y = ballAt(0).y;
        for (int frame = 3; frame < frames; ++frame) move(ballAt(0).x + 60, y += 0.01);
        rightPress();
        EXPECT_EQ(countSent(proto::mSG_GAME_CUE_SEND), messages);
    }
}

TEST_F(Aiming, APressAndReleaseOnTheCloseUpStrikesWithEveryField) {
    setShot(60, 0);
    sent();
    const Ball& cueBall = *console().ball(0);
    const double C[2] = {cueBall.m_P.x, cueBall.m_P.y};
    const double S[2] = {(screen()._lMouseX - game().x()) * ctx().geometry.ScreenToVPTableWidth,
                         (screen()._lMouseY - game().y()) * ctx().geometry.ScreenToVPTableHeight};
    const double power = cue().cuePower;
    const int simEndIdx = ctx().tables->GetSimEndIdx(TABLE);
    pressOnTheCloseUp();

    const auto strikes = sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND);
    ASSERT_EQ(strikes.size(), 1u);
    const RelayedStrike& s = strikes[0].strike;
    EXPECT_EQ(strikes[0].uid, myUid());
    EXPECT_EQ(s.tableIdx, TABLE);
    EXPECT_EQ(s.ballIdx, 0);
    EXPECT_EQ(s.simEndIdx, simEndIdx);
    // The aim point mirrored through the cue ball: P = 2C - S.
    EXPECT_FLOAT_EQ(s.P[0], static_cast<float>(2 * C[0] - S[0]));
    EXPECT_FLOAT_EQ(s.P[1], static_cast<float>(2 * C[1] - S[1]));
    EXPECT_FLOAT_EQ(s.Q[0], static_cast<float>(C[0]));
    EXPECT_FLOAT_EQ(s.Q[1], static_cast<float>(C[1]));
    EXPECT_FLOAT_EQ(s.R[0], 0);
    EXPECT_FLOAT_EQ(s.R[1], 0);
    EXPECT_FLOAT_EQ(s.R[2], 0);
    EXPECT_FLOAT_EQ(s.power, static_cast<float>(power));
    EXPECT_FLOAT_EQ(s.aimError, static_cast<float>(console().m_cueError));
    EXPECT_EQ(s.calledPocket, -1);
    EXPECT_EQ(cue().select, 3);
    EXPECT_EQ(cue().ball_select, -1);
    EXPECT_EQ(bar().powerPercent, 0);
}

// The shot clock freezes the moment the strike leaves, so the time the relayed shot takes to
// come back is never counted against the shooter; a press on the close-up released off it
// strikes nothing and leaves the clock running.
TEST_F(Aiming, TheStrikeFreezesTheShotClock) {
    CShotTimer& clock = *ctx().game->shotTimer;
    setShot(60, 0);
    clock.Reset();
    clock.Start();
    releaseOffTheCloseUp();
    ASSERT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 0);
    EXPECT_TRUE(clock.timer_seconds->running()) << "no strike left, yet the clock stopped";

    pressOnTheCloseUp();
    ASSERT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 1);
    EXPECT_FALSE(clock.timer_seconds->running());
    const int frozen = clock.shotTime;
    step(120);
    EXPECT_EQ(clock.shotTime, frozen);
    EXPECT_TRUE(clock.visible()) << "the frozen count stays shown";
}

// The called pocket travels in the strike as the shooter called it with a press on its
// marker, so every client judges the call alike.
TEST_F(Aiming, TheStrikeCarriesThePocketThePlayerCalled) {
    CCallShots& calls = *tableView().drawTable->callShotsCtrl;
    calls.Update(true);
    setShot(60, 0);
    calls.CallPocket(-1);
    const kit::Point marker = calls.MarkerOnStage(0);
    press(marker.x, marker.y);
    ASSERT_EQ(calls._pocketIdx, 0);
    sent();
    pressOnTheCloseUp();

    const auto strikes = sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].strike.calledPocket, 0);
}

// A called pocket is taken wherever the shot was set. Set with the pointer on a pocket, the
// shot puts the aim fine tuner there, over that pocket's marker; the marker shows through it,
// and the player's press on it calls the pocket (it used to grab the tuner, and the shot went
// with no pocket called: "Wrong Pocket").
TEST_F(Aiming, APressOnAMarkerCallsItsPocketUnderTheFineTuner) {
    CCallShots& calls = *tableView().drawTable->callShotsCtrl;
    calls.Update(true);
    step(3);
    for (int pocket = 0; pocket < calls.totalPockets(); ++pocket) {
        SCOPED_TRACE("pocket " + std::to_string(pocket));
        tableView().mouseCtrl->ResetClick();
        step();
        const kit::Point marker = calls.MarkerOnStage(pocket);
        const kit::Point b = ballAt(0);
        setShot(marker.x - b.x, marker.y - b.y);
        ASSERT_EQ(cue().select, 2);
        calls.CallPocket(-1);  // the player is asked: a question mark on every pocket
        step(2);
        const kit::Point at = calls.MarkerOnStage(pocket);
        bool underTheTuner = false;
        for (kit::DisplayObject* o = kit::InputRouter::hitTest(*calls.stage(), at); o; o = o->parent())
            underTheTuner = underTheTuner || o == tableView().drawAimFineTuner.get();
        EXPECT_TRUE(underTheTuner) << "the case this test is for: the tuner lies over the marker";
        press(at.x, at.y);
        EXPECT_EQ(calls._pocketIdx, pocket);
        EXPECT_EQ(cue().select, 2) << "the set shot stays set";
        EXPECT_FALSE(tableView().drawAimFineTuner && tableView().drawAimFineTuner->bFineTunerOn) << "the tuner was not grabbed";
        rightPress();
    }
    // The tuner still takes a press of its own away from the markers.
    tableView().mouseCtrl->ResetClick();
    step();
    setShot(60, 0);
    ASSERT_TRUE(tableView().drawAimFineTuner);
    kit::Sprite& knob = tableView().drawAimFineTuner->knob();
    const kit::Point k = knob.localToGlobal({knob.width() / 2, knob.height() / 2});
    backend().move(k.x, k.y);
    backend().press();
    step();
    EXPECT_TRUE(tableView().drawAimFineTuner->bFineTunerOn);
    backend().release();
    step();
}

// The fine tuner stands where the second press set the shot, by the cue ball it turns the aim
// about. A resize keeps it on that point of the table as the table scales (it used to be put
// twice, the second time on the cloth's left, away from the ball), and a round trip of the
// window's size brings it back to the very place it had.
TEST_F(Aiming, TheFineTunerStaysWhereTheShotWasSetThroughResizes) {
    const int w0 = static_cast<int>(ctx().geometry._screenWidth), h0 = static_cast<int>(ctx().geometry._screenHeight);
    const kit::Point b = ballAt(0);
    const kit::Point pressed{b.x + 60, b.y - 40};
    setShot(pressed.x - b.x, pressed.y - b.y);
    ASSERT_EQ(cue().select, 2);
    ASSERT_TRUE(tableView().drawAimFineTuner);
    const kit::DisplayObject& parent = *tableView().drawAimFineTuner->parent();
    // A point of the table view at a table scale of 1.
    const auto atScaleOne = [this](kit::Point local) {
        const double s = ctx().geometry._scaleFactor;
        return kit::Point{local.x / s, local.y / s};
    };
    const auto tunerCentre = [this, &parent, &atScaleOne] {
        const kit::Rectangle r = tableView().drawAimFineTuner->getBounds(&parent);
        return atScaleOne({r.x + r.width / 2, r.y + r.height / 2});
    };
    const kit::Point set = atScaleOne(parent.globalToLocal(pressed));
    const kit::Rectangle before = tableView().drawAimFineTuner->getBounds(&stage());
    EXPECT_NEAR(tunerCentre().x, set.x, 0.5);
    EXPECT_NEAR(tunerCentre().y, set.y, 0.5);

    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2560, 1440}, std::pair{w0, h0}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        backend().resizeWindow(w, h);
        step();
        ASSERT_EQ(ctx().geometry._screenWidth, w);
        ASSERT_TRUE(tableView().drawAimFineTuner) << "the resize took the tuner away";
        // Within a pixel of the window's scale: the place is kept at the table's.
        const double pixel = 1 / ctx().geometry._scaleFactor;
        EXPECT_NEAR(tunerCentre().x, set.x, pixel);
        EXPECT_NEAR(tunerCentre().y, set.y, pixel);
    }
    const kit::Rectangle back = tableView().drawAimFineTuner->getBounds(&stage());
    EXPECT_NEAR(back.x, before.x, 0.5);
    EXPECT_NEAR(back.y, before.y, 0.5);
    EXPECT_NEAR(back.width, before.width, 0.5);
    EXPECT_NEAR(back.height, before.height, 0.5);
}

// One shot, one strike: once the strike is sent the cue stays in the striking phase with no
// ball addressed until the relayed shot comes back. A second press on the close-up sends
// neither a strike nor a cancel, dims the power label and zeroes the power, and no pointer
// shot that follows can send a second strike from the same rest state.
TEST_F(Aiming, ASecondPressAfterASentStrikeSendsNothing) {
    setShot(60, 0);
    pressOnTheCloseUp();
    ASSERT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 1);

    pressOnTheCloseUp();
    const std::vector<std::int32_t> ids = sentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_STRIKE_SEND), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), proto::mSG_GAME_CANCEL_SHOT_SEND), 0);
    EXPECT_EQ(cue().select, 3);
    EXPECT_EQ(cue().ball_select, -1);
    EXPECT_EQ(bar().powerPercent, 0);
    EXPECT_DOUBLE_EQ(bar().label().alpha(), 0.3);

    // A whole pointer shot after it: a press on the cue ball, one to set the shot, one on the
    // close-up.
    setShot(60, 0);
    pressOnTheCloseUp();
    EXPECT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 0) << "no second strike for the same rest state";
    EXPECT_EQ(cue().select, 3);
}

TEST_F(Aiming, AReleaseOffTheCloseUpStrikesNothing) {
    setShot(60, 0);
    releaseOffTheCloseUp();
    EXPECT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 0);
    EXPECT_EQ(cue().select, 2);
}

TEST_F(Aiming, HelpTextsAccompanyOnlyTheFirstTwoStrikes) {
    MouseCtrl::gHelpCount = 1;
    aim(60, 0);
    EXPECT_TRUE(tableView().CueInfoText->exists(0)) << "Click again to Set Shot";
    tableView().mouseCtrl->ResetClick();
    tableView().CueInfoText->DestroyAll();
    MouseCtrl::gHelpCount = 0;
    aim(60, 0);
    EXPECT_FALSE(tableView().CueInfoText->exists(0));
}

TEST_F(Aiming, APressOnTheCloseUpWithAnObjectBallAddressedStrikesNothingAndAimsAgain) {
    setShot(60, 0);
    cue().ball_select = 5;
    const kit::Point c = camCentre();
    move(c.x, c.y);
    press(c.x, c.y);
    EXPECT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 0);
    EXPECT_EQ(bar().powerPercent, 0);
    // Not left in the striking phase, where no press would do anything.
    EXPECT_EQ(cue().select, 0);
    EXPECT_EQ(cue().ball_select, -1);
}

// -- bad input ---------------------------------------------------------------------------------------

TEST_F(Aiming, APointerOnTheCueBallsCentreKeepsTheAngleAndReadsNoPower) {
    aim(60, 0);
    const double angle = cue().cueAngle;
    const kit::Point b = ballAt(0);
    // The aim point is the pointer mirrored through the ball: on the centre it has no direction.
    move(b.x + 1, b.y);
    move(b.x, b.y);
    EXPECT_EQ(cue().cueAngle, angle);
    EXPECT_TRUE(std::isfinite(cue().cueAngle));
    EXPECT_EQ(cue().cuePower, 0);
    ASSERT_TRUE(tableView().CuePowerText->exists(0));
    EXPECT_EQ(tableView().CuePowerText->field(0)->text(), "0%");
    EXPECT_TRUE(std::isfinite(tableView().drawSightLineCueBall->m_angle));
    EXPECT_TRUE(std::isfinite(console().m_cueError));
}

class OpponentAiming : public Aiming {
protected:
    void SetUp() override {
        Aiming::SetUp();
        // Bob's turn: seat 1 shoots.
        table().bTurn1P = false;
        tableView().mouseCtrl->ResetClick();
    }
    void cueFrom(std::int32_t table, double angle, std::int32_t ball) {
        receive(proto::mSG_GAME_CUE_RECEIVE, fieldsOf(proto::CueAim{table, angle, 50, 0, 0, ball}));
    }
};

TEST_F(OpponentAiming, ARelayedCueTurnsTheCueATenthOfTheWayEachFrame) {
    ASSERT_FALSE(ctx().tables->MyTurn());
    cue().cueAngle = -170;
    cue().cueAngleTarget = -170;
    cueFrom(TABLE, 170, 0);
    EXPECT_EQ(cue().cueAngleTarget, 170);
    EXPECT_EQ(cue().ball_select, 0);
    EXPECT_TRUE(cue().visible());
    step();
    // The short way round: 20 degrees, two of them in the first frame.
    EXPECT_NEAR(cue().cueAngle, 188, 1e-9);
    for (int i = 0; i < 200; ++i) step();
    EXPECT_NEAR(cue().cueAngle, 170, 1e-9);

    receive(proto::mSG_GAME_CANCEL_SHOT_RECEIVE, fieldsOf(proto::OneNumber{TABLE}));
    EXPECT_FALSE(cue().visible()) << "the opponent cancelled";
}

TEST_F(OpponentAiming, CuesAndCancelsThatNameAnotherTableABadBallOrNoNumberAreIgnored) {
    cue().cueAngleTarget = 10;
    cue().ShowCue();
    struct Case {
        const char* name;
        std::int32_t table;
        double angle;
        std::int32_t ball;
        const char* trace;
    };
    const Case cases[] = {
        {"another table", 7, 90, 0, "cue for table 7 ignored"},
        {"a ball out of range", TABLE, 90, 16, "cue on ball 16 ignored"},
        {"a negative ball", TABLE, 90, -1, "cue on ball -1 ignored"},
        {"an angle that is not a number", TABLE, std::nan(""), 0, "not a number"},
        {"an infinite angle", TABLE, INFINITY, 0, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.lines.clear();
        cueFrom(c.table, c.angle, c.ball);
        EXPECT_EQ(cue().cueAngleTarget, 10);
        EXPECT_TRUE(trace.contains(c.trace));
    }
    receive(proto::mSG_GAME_CANCEL_SHOT_RECEIVE, fieldsOf(proto::OneNumber{9}));
    EXPECT_TRUE(cue().visible());
    EXPECT_TRUE(trace.contains("cancel for table 9 ignored"));
}

} // namespace

// -- the cue's pure rules ---------------------------------------------------------------------------

TEST(CueRules, TheShortAngleTurnsTheShorterWay) {
    struct Case {
        double a, b, turn;
    };
    for (const Case c : {Case{0, 90, 90}, Case{0, 270, -90}, Case{0, -270, 90}, Case{190, 170, -20},
                         Case{170, 190, 20}, Case{10, 190, 180}, Case{0, 720, 0}, Case{-170, 170, -20}}) {
        SCOPED_TRACE(std::to_string(c.a) + " to " + std::to_string(c.b));
        EXPECT_NEAR(Cue::GetShortAngle(c.a, c.b), c.turn, 1e-9);
    }
}

TEST(CueRules, EasingCoversATenthOfTheRestAndSnapsUnderAHundredth) {
    Cue cue(testViewContexts().aim);
    cue.cueAngle = 100;
    cue.cueAngleTarget = 120;
    cue.ProcessCueFromServer();
    EXPECT_NEAR(cue.cueAngle, 102, 1e-9);
    cue.cueAngle = 119.95;
    cue.ProcessCueFromServer();
    EXPECT_EQ(cue.cueAngle, 120) << "a step of 0.005 snaps";
}

TEST(CueRules, PowerIsTheAimDistanceOverFortyCappedAtAHundred) {
    struct Case {
        double dx, dy, power;
    };
    for (const Case c : {Case{0, 0, 0}, Case{2000, 0, 50}, Case{0, -4000, 100}, Case{3000, 4000, 100},
                         Case{30, 40, 1.25}}) {
        EXPECT_NEAR(Cue::PowerOf(c.dx, c.dy), c.power, 1e-12) << c.dx << ", " << c.dy;
    }
}

TEST(CueRules, ThePowerLabelHasOneDecimalUnderOnePercent) {
    struct Case {
        double power;
        const char* text;
    };
    for (const Case c : {Case{0, "0%"}, Case{0.46, "0.5%"}, Case{0.04, "0%"}, Case{1, "1%"}, Case{37.4, "37%"},
                         Case{37.5, "38%"}, Case{100, "100%"}}) {
        EXPECT_EQ(Cue::PowerText(c.power), c.text) << c.power;
    }
}

TEST(CueRules, ABallChosenOnlyWhenIdle) {
    Cue cue(testViewContexts().aim);
    for (int phase : {1, 2, 3}) {
        cue.select = phase;
        cue.ball_select = -1;
        EXPECT_FALSE(cue.SetBallSelect(4));
        EXPECT_EQ(cue.ball_select, -1);
    }
    cue.select = 0;
    EXPECT_TRUE(cue.SetBallSelect(4));
    EXPECT_EQ(cue.ball_select, 4);
    EXPECT_EQ(cue.cuePower, 1);
    EXPECT_EQ(cue.cueAngle, 0);
}

TEST(MouseCtrlRules, TheWheelStepsAtLeastOnePercentAndStaysInItsRange) {
    struct Case {
        double power, delta, after;
    };
    const Case cases[] = {
        {99, 1, 100},     {99.5, 1, 99.5},  // above 99 no step up
        {0.5, -1, 0.5},   {1, -1, 0},       // below 1 no step down
        {50, 0, 50},      {50, 0.3, 51},    // a fraction is a whole step
        {50, -0.3, 49},   {50, 2, 52},      // the routing clamps wider deltas before this
        {100, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.power) + " by " + std::to_string(c.delta));
        EXPECT_DOUBLE_EQ(MouseCtrl::WheelPower(c.power, c.delta), c.after);
    }
    for (const auto& [delta, clamped] : {std::pair{3, 1}, {2, 1}, {1, 1}, {0, 0}, {-1, -1}, {-2, -1}, {-3, -1}})
        EXPECT_EQ(CCommonCtrl::WheelClamp(delta), clamped) << delta;
}
