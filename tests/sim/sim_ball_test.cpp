// One ball's physics: flags and placement, the motion step, cushion contact, ball-to-ball
// contact, pocket capture and the strike.
#include "sim_fixture.h"

#include <cmath>

using namespace simtest;

namespace {

class BallTest : public SimTest {
protected:
    SoundLog sounds;
    HeadlessTable t{&sounds};
    Console& c = t.console;

    BallTest() {
        clearTable(t);
        c.TakeEvents();
        sounds.plays.clear();
        traces.clear();
    }
    Ball& ball(int i) { return *c.ball(i); }
    // The sounds heard so far: the balls report them, and the reader of the events plays them.
    SoundLog& heard(Console& from) {
        PlayEventSounds(from, from.TakeEvents(), sounds);
        return sounds;
    }
    SoundLog& heard() { return heard(c); }
};

double len(const kit::Vector3D& v) { return std::hypot(v.x, v.y); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Flags and placement

TEST_F(BallTest, FlagHelpersArePure) {
    struct Case {
        std::int32_t got, expected;
    } cases[] = {
        {Ball::SetFlag(5, 2), 7},
        {Ball::ClearFlag(7, 2), 5},
        {Ball::ToggleFlag(5, 4), 1},
    };
    for (const auto& k : cases) EXPECT_EQ(k.got, k.expected);
    EXPECT_TRUE(Ball::TestFlag(5, 4));
    EXPECT_FALSE(Ball::TestFlag(5, 2));
}

TEST_F(BallTest, InitPlacesTheBallAtRestWithTheGivenFlags) {
    Ball& b = ball(3);
    b.m_V = CVector(4, 2, 0);
    b.m_W = CVector(1, 1, 0);
    b.m_wSide = 3;
    b.m_InsidePocketStatus = 2;
    b.Init(100, 200, 0, 3, 1, 0, 5.0);
    EXPECT_EQ(b.m_P.x, 105);
    EXPECT_EQ(b.m_P.y, 205);
    EXPECT_EQ(b.m_PSpot.x, 105);
    EXPECT_EQ(b.m_flags, Ball::Flg_BALL_ACTIVE);
    EXPECT_EQ(len(b.m_V) + len(b.m_W) + b.m_wSide, 0);
    EXPECT_EQ(b.m_InsidePocketStatus, 0);
    EXPECT_EQ(b.m_InsidePocketIdx, -1);
    EXPECT_EQ(b.m_hitOtherBall, -1);
    EXPECT_EQ(b.alpha3D, 1.0);
    EXPECT_TRUE(b.bForceDraw);

    // Placed but out of play: its sprite keeps whatever visibility it had.
    b.sprVisible = false;
    b.Init(300, 400, 0, 3, 0);
    EXPECT_EQ(b.m_flags, 0);
    EXPECT_FALSE(b.sprVisible);
    EXPECT_EQ(b.m_P.x, 300);
}

TEST_F(BallTest, PottingTwiceLeavesTheBallPottedAndHidden) {
    Ball& b = place(t, 5, 1000, 600);
    b.PotBall();
    b.RemoveBall();
    EXPECT_EQ(b.m_flags, Ball::Flg_BALL_POTTED);
    EXPECT_FALSE(b.sprVisible);
    EXPECT_FALSE(b.m_b3DBallVisible);
}

TEST_F(BallTest, PicturesFollowTheNumberAndTheSet) {
    struct Case {
        int mode, colour;
        const char* picture;  // "" leaves the picture as it is
    } cases[] = {
        {0, 0, "cueball.png"}, {0, 99, "cueball.png"}, {0, 5, "1ball.png"},  {0, 8, "8ball.png"},
        {0, 12, "3ball.png"},  {1, 1, "1ball.png"},    {1, 6, "6ball.png"},  {1, 9, "9ball.png"},
        {1, 12, ""},           {2, 3, ""},
    };
    for (const auto& k : cases) {
        const std::string expected = *k.picture ? std::string("img/ball_notex/") + k.picture : "";
        EXPECT_EQ(Ball::PictureFor(k.mode, k.colour), expected) << k.mode << "/" << k.colour;
    }
    Ball prediction(&c, 0, 0, 0, 99, 99);
    EXPECT_EQ(prediction.bmpName, "img/ball_notex/cueball.png");
    Ball& twelve = ball(12);
    twelve.ResetBallsNoTex(0);
    twelve.ResetBallsNoTex(1);
    EXPECT_EQ(twelve.bmpName, "img/ball_notex/3ball.png");
}

// ---------------------------------------------------------------------------------------------
// The motion step

TEST_F(BallTest, SpeedIsCappedAtTenAfterTheMove) {
    Ball& b = place(t, 1, 1000, 600);
    b.m_V = CVector(12, 0, 0);
    ASSERT_TRUE(b.Process());
    // Rolling friction first, then the move by 16/11 of the damped velocity, then the cap.
    EXPECT_EQ(b.m_P.x, 1000 + (12 - Ball::BALL_ROLLINGFACTOR) * 1.4545454545454546);
    EXPECT_DOUBLE_EQ(b.m_V.x, 10);
    EXPECT_EQ(b.m_V.y, 0);
}

TEST_F(BallTest, TinySideSpinAlternatesAndDoesNotKeepTheBallMoving) {
    Ball& b = place(t, 1, 1000, 600);
    b.m_wSide = 0.0005;
    double previous = b.m_wSide;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(b.SideSpinFriction());
        EXPECT_LT(b.m_wSide * previous, 0) << "step " << i;
        previous = b.m_wSide;
    }
    c._bMotionLessBalls = false;
    EXPECT_FALSE(b.Process());
    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_MOTIONLESS));
}

TEST_F(BallTest, RestingBallOffTheTableIsTakenOff) {
    Ball& b = place(t, 4, 92, 600);
    c.bNothingPotted = true;
    EXPECT_FALSE(b.ProcessBalls(true));  // test mode only says so
    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE));
    b.Process();
    EXPECT_EQ(b.m_flags, Ball::Flg_BALL_POTTED | Ball::Flg_BALL_POTTED_FIRST | Ball::Flg_BALL_MOTIONLESS);
    EXPECT_FALSE(c.bNothingPotted);
}

TEST_F(BallTest, StillBallInsideASuctionRadiusRestsUnlessCaptured) {
    // On a pocket's lip, too slow for the rest test: at rest there, or the pull, smaller than
    // the rest test's speed, would keep it from ever resting.
    Ball& b = place(t, 2, 1000, 600);
    b.m_bInsidePocketSuction = true;
    EXPECT_FALSE(b.Process());
    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_MOTIONLESS));
    // Captured, it is never at rest.
    Ball& in = place(t, 4, 1000, 800);
    in.m_bInsidePocketSuction = true;
    in.m_InsidePocketStatus = 2;
    EXPECT_TRUE(in.Process());
    EXPECT_FALSE(Ball::TestFlag(in.m_flags, Ball::Flg_BALL_MOTIONLESS));

    Ball& off = *c.ball(3);  // inactive after clearTable
    off.m_V = CVector(3, 0, 0);
    const double x = off.m_P.x;
    EXPECT_FALSE(off.Process());
    EXPECT_EQ(off.m_P.x, x);
}

// ---------------------------------------------------------------------------------------------
// Cushion contact

namespace {

// The velocity after rolling friction, before the move of the step.
kit::Vector3D afterFriction(double vx, double vy) {
    const double l = std::hypot(vx, vy);
    return {vx - vx / l * Ball::BALL_ROLLINGFACTOR, vy - vy / l * Ball::BALL_ROLLINGFACTOR, 0};
}

struct BounceCase {
    const char* name;
    double vx, vy;
    int pocketStatus;
    double keepAlong, keepAcross;  // of the part along the cushion and across it
    double volume;                 // of the cushion click
};

} // namespace

TEST_F(BallTest, CushionBounceKeepsEightTenthsAlongAndSixtyFourHundredthsAcross) {
    const double bottom = 383 * (2400.0 / 700);
    const BounceCase cases[] = {
        // Off the cushion at 6.4: as loud as a cushion click gets.
        {"square on", 0, 10, 0, 0.8, 0.64, 0.4},
        {"glancing", 6, 3, 0, 0.8, 0.64, 0.4},
        {"in a pocket, off a jaw", 6, 3, 2, 0.32000000000000006, 0.32000000000000006 * 0.32000000000000006,
         0.3 * std::hypot(6 * 0.32, 3 * 0.1024) / 5 + 0.1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        sounds.plays.clear();
        Ball& b = place(t, 1, 1200, bottom - 31 - 2);
        b.m_V = CVector(k.vx, k.vy, 0);
        b.m_InsidePocketStatus = k.pocketStatus;
        ASSERT_TRUE(b.Process());
        const kit::Vector3D in = afterFriction(k.vx, k.vy);
        EXPECT_NEAR(b.m_V.x, in.x * k.keepAlong, 1e-12);
        EXPECT_NEAR(b.m_V.y, -in.y * k.keepAcross, 1e-12);
        // Put back a hair on the playing side of the cushion line.
        EXPECT_NEAR(b.m_P.y, bottom - 31 - 0.001, 1e-9);
        ASSERT_EQ(heard().count(BallSfx::CueStrike), 1);
        EXPECT_NEAR(heard().plays.front().volume, k.volume, 1e-4);
    }
}

TEST_F(BallTest, SideSpinTurnsIntoSpeedAlongTheCushion) {
    Ball& b = place(t, 1, 1200, 600);
    b.m_V = CVector(0, -6.4, 0);  // just reflected off a cushion whose normal is (0, -1)
    b.m_wSide = 2;
    CVector normal(0, -1, 0);
    b.ApplySideSpin(normal, 1.1);
    EXPECT_NEAR(b.m_V.x, -1.408, 1e-12);
    EXPECT_EQ(b.m_V.y, -6.4);
    EXPECT_NEAR(b.m_wSide, 0.5199, 5e-5);
}

TEST_F(BallTest, CushionContactsCountForTheRulesByWhenTheyHappen) {
    const double bottom = 383 * (2400.0 / 700);
    Ball& b = place(t, 1, 1200, bottom - 31 - 2);
    c.m_dominoHit1st = -1;
    b.m_V = CVector(0, 8, 0);
    b.Process();
    EXPECT_TRUE(b.m_bHitCushionBeforeBall);
    EXPECT_EQ(b.m_hitCushion, 0);

    place(t, 2, 1400, bottom - 31 - 2).m_V = CVector(0, 8, 0);
    c.m_dominoHit1st = 5;
    c.ball(2)->Process();
    EXPECT_FALSE(c.ball(2)->m_bHitCushionBeforeBall);
    EXPECT_EQ(c.ball(2)->m_hitCushion, 1);
}

// ---------------------------------------------------------------------------------------------
// Ball-to-ball contact

TEST_F(BallTest, BallsTouchBelowSixtyTwoApart) {
    struct Case {
        double gap;
        bool touch;
    } cases[] = {{62, false}, {61.99, true}, {70, false}};
    for (const auto& k : cases) {
        Ball& a = place(t, 1, 1000, 600);
        Ball& b = place(t, 2, 1000 + k.gap, 600);
        EXPECT_EQ(a.OverBall(b), k.touch) << k.gap;
        EXPECT_EQ(a.CollideWithBall(b, false, 2), k.touch) << k.gap;
    }
}

TEST_F(BallTest, HeadOnHitPassesTheSpeedAlongTheLineOfCentres) {
    Ball& cue = place(t, 0, 1000, 600);
    Ball& obj = place(t, 7, 1061, 600);
    cue.m_V = CVector(6, 0, 0);
    c.m_dominoHit1st = -1;
    ASSERT_TRUE(cue.CollideWithBall(obj, false, 7));
    EXPECT_NEAR(obj.m_V.x, 6 * 0.95 * 0.93, 1e-12);  // 5.301
    EXPECT_NEAR(cue.m_V.x, 6 * 0.05 * 0.93, 1e-12);  // 0.279
    EXPECT_EQ(obj.m_V.y, 0);
    // Backed off along the cue ball's path to 61.96 apart, then set 62.2 apart about the
    // midpoint of those positions.
    EXPECT_NEAR(obj.m_P.x - cue.m_P.x, 62.2, 1e-9);
    EXPECT_NEAR((obj.m_P.x + cue.m_P.x) / 2, (999.04 + 1061) / 2, 1e-9);
    EXPECT_TRUE(Ball::TestFlag(cue.m_flags, Ball::Flg_BALL_HITBALL));
    EXPECT_TRUE(Ball::TestFlag(obj.m_flags, Ball::Flg_BALL_HITBALL));
    EXPECT_EQ(cue.m_ghost, 1);
    EXPECT_EQ(obj.m_ghost, 1);
    EXPECT_EQ(c.m_dominoHit1st, 7);
    ASSERT_EQ(heard().count(BallSfx::Ball2Ball), 1);
    EXPECT_EQ(heard().plays.back().volume, 1.3);
    EXPECT_EQ(c.playRateSFX, 20);

    // The reversed pair in the same sub-step finds two ghosts.
    EXPECT_FALSE(obj.CollideWithBall(cue, false, 0));
}

TEST_F(BallTest, BallStruckAgainSoonLosesLess) {
    Ball& cue = place(t, 0, 1000, 600);
    Ball& obj = place(t, 7, 1061, 600);
    cue.m_V = CVector(6, 0, 0);
    obj.m_justHitAnotherBall = 10;
    ASSERT_TRUE(cue.CollideWithBall(obj, false, 7));
    EXPECT_NEAR(obj.m_V.x, 6 * 0.95 * (0.93 + 0.07 * 10 / 180), 1e-12);
}

TEST_F(BallTest, ClicksAreThrottledButContactsAreNot) {
    Ball& a = place(t, 1, 1000, 600);
    Ball& b = place(t, 2, 1050, 600);
    c.playRateSFX = 80;
    ASSERT_TRUE(a.CollideWithBall(b, false, 2));
    EXPECT_EQ(heard().count(BallSfx::Ball2Ball), 0);
    EXPECT_EQ(c.playRateSFX, 80);
    EXPECT_NEAR(b.m_P.x - a.m_P.x, 62.2, 1e-9);
}

TEST_F(BallTest, CoincidentBallsAreSeparatedAlongX) {
    Ball& a = place(t, 1, 1000, 600);
    Ball& b = place(t, 2, 1000, 600);
    ASSERT_TRUE(a.CollideWithBall(b, false, 2));
    EXPECT_NEAR(a.m_P.x - b.m_P.x, 62.2, 1e-9);
    EXPECT_EQ(a.m_P.y, b.m_P.y);
}

TEST_F(BallTest, PredictionBallBecomesTheStruckBall) {
    Ball& obj = place(t, 9, 1090, 630);
    Ball probe(&c, 1040, 600, 0, 0, 99);
    probe.m_V = CVector(6.6, 0, 0);
    ASSERT_TRUE(probe.CollideWithBall(obj, true, 9));
    EXPECT_EQ(probe.m_P.x, obj.m_P.x);
    EXPECT_EQ(probe.m_P.y, obj.m_P.y);
    EXPECT_EQ(probe.m_colour, 9);
    EXPECT_EQ(c.m_TestBallCollideObjColour, 9);
    // Along the line of centres, at 0.95 × 0.93 of the closing speed along it.
    const double speed = len(probe.m_V);
    const double cx = probe.m_V.x / speed, cy = probe.m_V.y / speed;
    EXPECT_GT(cy, 0);  // pushed away from the side it was hit on
    EXPECT_NEAR(speed, 6.6 * cx * 0.95 * 0.93, 1e-9);
    // The struck ball keeps its place and motion, and no sound plays.
    EXPECT_EQ(len(obj.m_V), 0);
    EXPECT_TRUE(heard().plays.empty());
}

// ---------------------------------------------------------------------------------------------
// Pocket capture

namespace {

class PocketTest : public BallTest {
protected:
    const Pocket& pocket(int i) { return c.m_PocketCtrl->m_pocket[static_cast<std::size_t>(i)]; }
};

} // namespace

TEST_F(PocketTest, NothingHappensFarFromThePockets) {
    Ball& b = place(t, 1, 1000, 600);
    b.m_V = CVector(1, 0, 0);
    b.CollideWithPocketsUK(false);
    EXPECT_TRUE(b.bfirst);
    EXPECT_EQ(b.m_V.x, 1);
}

TEST_F(PocketTest, SuctionPullsTowardsTheCentreAndCapturesInsideTheRadius) {
    const Pocket& p = pocket(4);  // bottom middle
    Ball& b = place(t, 1, p.m_pos.x, p.m_pos.y - 60);
    b.CollideWithPocketsUK(false);
    EXPECT_NEAR(b.m_V.y, 0.035 * 0.1, 1e-15);
    EXPECT_EQ(b.m_InsidePocketStatus, 0);

    Ball& in = place(t, 2, p.m_pos.x - 30, p.m_pos.y);
    in.CollideWithPocketsUK(false);
    EXPECT_NEAR(in.m_V.x, 0.035 * 0.05, 1e-15);
    EXPECT_EQ(in.m_InsidePocketStatus, 1);
    EXPECT_EQ(in.m_InsidePocketIdx, 4);
    EXPECT_FALSE(in.Motionless());
}

TEST_F(PocketTest, OnlyTheFirstPocketInOrderPulls) {
    // Move pocket 1 next to pocket 0 before the ball takes its copy.
    Pocket& p1 = c.m_PocketCtrl->m_pocket[1];
    const Pocket& p0 = pocket(0);
    p1.m_pos = CVector(p0.m_pos.x + 40, p0.m_pos.y, 0);
    Ball& b = place(t, 1, p0.m_pos.x + 20, p0.m_pos.y + 50);
    b.CollideWithPocketsUK(false);
    EXPECT_LT(b.m_V.x, 0);  // towards pocket 0 only, not split with pocket 1

    c.m_PocketCtrl->total_pockets = 0;
    Ball& none = place(t, 2, p0.m_pos.x, p0.m_pos.y + 20);
    none.CollideWithPocketsUK(false);
    EXPECT_EQ(none.pockets.size(), 6u);
    EXPECT_EQ(len(none.m_V), 0);
}

TEST_F(PocketTest, CapturedBallFadesForTwoHundredStepsWithTheView) {
    const Pocket& p = pocket(2);
    Ball& b = place(t, 6, p.m_pos.x, p.m_pos.y + 30);
    c.bNothingPotted = true;
    b.CollideWithPocketsUK(false);
    ASSERT_EQ(b.m_InsidePocketStatus, 1);
    int steps = 0;
    while (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) && steps < 1000) {
        ASSERT_TRUE(b.Process());
        b.CollideWithPocketsUK(false);
        ++steps;
    }
    // Still in play (and hittable) while it fades; the 201st fade step removes it.
    EXPECT_EQ(steps, 201);
    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED_FIRST));
    EXPECT_EQ(heard().count(BallSfx::Ball2Pocket), 1);
}

TEST_F(PocketTest, WithoutTheViewACapturedBallLeavesRightAfterItsSound) {
    HeadlessTable flat(&sounds, flatConfig());
    clearTable(flat);
    const Pocket& p = flat.console.m_PocketCtrl->m_pocket[2];
    Ball& b = place(flat, 6, p.m_pos.x, p.m_pos.y + 30);
    b.CollideWithPocketsUK(false);
    ASSERT_EQ(b.m_InsidePocketStatus, 1);
    ASSERT_TRUE(b.Process());
    EXPECT_EQ(heard(flat.console).plays.back().sfx, BallSfx::Ball2Pocket);
    b.CollideWithPocketsUK(false);
    EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED));
}

TEST_F(PocketTest, OnlyTheFirstBallOutCarriesPottedFirst) {
    const Pocket& p = pocket(0);
    Ball& first = place(t, 3, p.m_pos.x, p.m_pos.y + 20);
    Ball& second = place(t, 4, 1000, 92);  // off the table
    c.bNothingPotted = true;
    first.alpha3D = 0;  // removed at its first fade step
    first.CollideWithPocketsUK(false);
    first.Process();
    first.CollideWithPocketsUK(false);
    second.Process();
    EXPECT_TRUE(Ball::TestFlag(first.m_flags, Ball::Flg_BALL_POTTED_FIRST));
    EXPECT_TRUE(Ball::TestFlag(second.m_flags, Ball::Flg_BALL_POTTED));
    EXPECT_FALSE(Ball::TestFlag(second.m_flags, Ball::Flg_BALL_POTTED_FIRST));
}

// ---------------------------------------------------------------------------------------------
// The strike

namespace {

struct StrikeCase {
    const char* name;
    double power, tx, ty, tz, err;
    bool test;
    double vx, vy;          // velocity after the strike
    double wx;              // spin along x
    double wnroll, wSide;
    bool pureRoll;
    double tol = 0;         // 0: equal to within a few units in the last place
};

} // namespace

TEST_F(BallTest, StrikeTurnsPowerAndTipIntoVelocityAndSpin) {
    const StrikeCase cases[] = {
        {"full power, centre", 100, 0, 0, 0, 0, false, 11, 0, 0, 0, 0, false},
        {"half power, follow", 50, 0, 0.65, 0, 0, false, 3.173872448979592, 0, 3.831317456268222, 10, 0, true},
        {"half power, draw", 50, 0, -0.65, 0, 0, false, 3.173872448979592, 0, -3.831317456268222, 0, 0, false},
        {"half power, side", 50, 0.35, 0, 0, 0, false, 4.23375, 0, 0, 0, 2.5041306818181814, false},
        {"preview", 37, 0.5, 0.5, 0.3, 25, true, 6.6, 0, 0, 0, 0, false},
        // s is 3.2 give or take the rounding of 1600 × 0.082.
        {"no power", 0, 0, 0, 0, 0, false, 0.02, 0, 0, 0, 0, false, 1e-15},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Ball& b = place(t, 0, 1000, 600);
        b.Strike(1500, 600, 0, 1000, 600, 0, kit::Vector3D(k.tx, k.ty, k.tz), k.err, k.power, k.test);
        if (k.tol == 0)
            EXPECT_DOUBLE_EQ(b.m_V.x, k.vx);
        else
            EXPECT_NEAR(b.m_V.x, k.vx, k.tol);
        EXPECT_EQ(b.m_V.y, k.vy);
        EXPECT_DOUBLE_EQ(b.m_W.x, k.wx);
        EXPECT_EQ(b.m_wnroll, k.wnroll);
        EXPECT_DOUBLE_EQ(b.m_wSide, k.wSide);
        EXPECT_EQ(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_PUREROLL), k.pureRoll);
        EXPECT_EQ(c.SimStage, k.test ? 0 : 1);
        EXPECT_EQ(c.m_dominoHit1st, -1);
        c.SimStage = 0;
    }
}

TEST_F(BallTest, StrikeSpinWaitsAndErrorTurnsTheShot) {
    Ball& b = place(t, 0, 1000, 600);
    b.Strike(1500, 600, 0, 1000, 600, 0, kit::Vector3D(0, 0.65, 0), 0, 50);
    EXPECT_NEAR(b.m_WDelay, 76.63, 5e-3);

    // 90 degrees with the shortened pi: almost, not exactly, a quarter turn.
    b.Strike(1500, 600, 0, 1000, 600, 0, kit::Vector3D(0, 0, 0), 90, 100);
    EXPECT_NEAR(b.m_V.x / 11, 0, 1e-6);
    EXPECT_NE(b.m_V.x, 0);
    EXPECT_NEAR(b.m_V.y, -11, 1e-9);

    // Aimed at itself: no direction, no motion.
    b.Init(1000, 600, 0, 0);
    b.Strike(1000, 600, 0, 1000, 600, 0, kit::Vector3D(0, 0, 0), 0, 100);
    EXPECT_EQ(len(b.m_V), 0);
    EXPECT_EQ(heard().count(BallSfx::CueStrike), 3);
}
