// The judgement beyond single shots: the run-out bookkeeping over a visit, the re-spot
// places, a newcomer's records, practice and the reported value.
#include "judgement_fixture.h"

#include "sim/Console.h"

#include <cmath>

using namespace judgementtest;
using namespace rulecases;

namespace {
class Judgement : public JudgementFixture {};
}  // namespace

TEST_F(Judgement, An8BallRunOutHoldsUntilTheShooterMissesOnceTheGroupsAreSet) {
    startRack(rules::kEightBall);
    pot(1, 0, true), contact(1), cushion();
    judge();  // the break: a spot, the table stays open
    EXPECT_EQ(state.p1Spots, -1);
    pot(2, 0, true), pot(3), contact(2), cushion();
    judge();  // the spots are seat 0's
    EXPECT_EQ(state.p1Spots, 1);
    EXPECT_EQ(state.runout1P, 1);
    contact(4), cushion();
    const rules::Verdict miss = judge();
    EXPECT_TRUE(miss.turnPasses);
    EXPECT_EQ(state.runout1P, 0);
    EXPECT_EQ(state.runout2P, 1);
    EXPECT_FALSE(state.turn1P);
}

TEST_F(Judgement, An8BallWinnerKeepsTheRunOutHeHeldBeforeTheWinningShot) {
    startRack(rules::kEightBall);
    pot(8, 0, true), contact(1), cushion();
    judge();  // the 8 on the break comes back, and must still decide the rack
    ASSERT_TRUE(onTable(8));
    state.p1Spots = 1;
    for (int b = 1; b <= 7; ++b) pot(b);
    rules::MarkPottedBallsRecorded(state, table.console);
    newShot();
    pot(8, 2, true), contact(8), cushion();
    const rules::Verdict v = judge();
    ASSERT_EQ(v.winnerSeat, 0);
    EXPECT_TRUE(v.runout);
    // The shot's bookkeeping still ends the visit, as every client has always shown it.
    EXPECT_EQ(state.runout1P, 0);
}

TEST_F(Judgement, ACallPocketPassesWhenAnyBallDownFoundIt) {
    startRack(rules::kEightBall);
    state.breakShot = false;
    state.p1Spots = 1;
    facts.callShots = true;
    facts.calledPocket = 3;
    pot(2, 1, true), pot(4, 3), contact(2), cushion();
    const rules::Verdict v = judge();
    EXPECT_TRUE(v.lines.empty());
    EXPECT_TRUE(state.turn1P);
}

TEST_F(Judgement, A9BallRunOutSurvivesADryBreakUntilABallHasGoneDown) {
    startRack(rules::kNineBall);
    contact(1), cushion(1);
    const rules::Verdict dry = judge();
    EXPECT_EQ(dry.question, rules::Verdict::kPlayPushShot);
    EXPECT_EQ(state.runout, 1);
    EXPECT_FALSE(state.turn1P);
    pot(1, 0, true), contact(1);
    judge();  // seat 1 pots the 1 and plays on
    EXPECT_EQ(state.runout, 1);
    EXPECT_EQ(state.nextBall, 2);
    EXPECT_EQ(state.ReportedValue(), 2);
    contact(2), cushion(2);
    judge();  // and misses
    EXPECT_EQ(state.runout, 0);
    EXPECT_TRUE(state.turn1P);
}

TEST_F(Judgement, RotationRunOuts) {
    // 6-ball: only a break that wins counts.
    startRack(rules::kSixBall);
    pot(1, 0, true), pot(2), contact(1);
    judge();
    state.nextBall = 3;
    pot(3, 0, true), pot(4), pot(5), pot(6), contact(3);
    rules::Verdict v = judge();
    ASSERT_EQ(v.winnerSeat, 0);
    EXPECT_FALSE(v.runout);

    // 15-ball: a dry break leaves the opponent a run-out ...
    startRack(rules::kFifteenBall);
    contact(1), cushion();
    judge();
    EXPECT_EQ(state.runout, 1);
    EXPECT_FALSE(state.turn1P);
    potAll(range(1, 15));
    contact(1);
    v = judge();
    ASSERT_EQ(v.winnerSeat, 1);
    EXPECT_TRUE(v.runout);

    // ... but a breaker who pots and then misses loses it, one ball down being enough.
    startRack(rules::kFifteenBall);
    pot(3, 0, true), contact(1);
    judge();
    EXPECT_EQ(state.runout, 1);
    contact(1), cushion();
    judge();
    EXPECT_EQ(state.runout, 0);
    EXPECT_FALSE(state.turn1P);
}

TEST_F(Judgement, TheNextBallIsTheLowestStillUnrecordedAndTheKeyBallIsNeverRecorded) {
    startRack(rules::kSixBall);
    state.breakShot = false;
    pot(2, 0, true), contact(1), cushion();
    judge();
    EXPECT_EQ(state.nextBall, 1);
    EXPECT_EQ(state.potted[2], 2);
    pot(1, 0, true), pot(3), pot(4), pot(5), contact(1);
    judge();
    EXPECT_EQ(state.nextBall, 6);
    EXPECT_EQ(state.potted[6], -1);
}

TEST_F(Judgement, AScratchedCueBallGoesToTheFirstFreePlaceDownTheSpotLine) {
    for (const cueball::Case& c : cueball::kCases) {
        SCOPED_TRACE(c.name);
        startRack(rules::kNineBall);
        for (std::size_t k = 0; k < c.blockersY.size(); ++k) {
            const int b = static_cast<int>(k) + 2;
            ball(b).Init(1961, c.blockersY[k], 0, b);
        }
        pot(0, 0, true), contact(1), cushion(1);
        const rules::Verdict v = judge();
        EXPECT_TRUE(v.cueBallRespotted);
        EXPECT_TRUE(onTable(0));
        EXPECT_DOUBLE_EQ(ball(0).m_P.x, 1961);
        EXPECT_DOUBLE_EQ(ball(0).m_P.y, c.expectedY);
        EXPECT_EQ(v.cueBallTries, static_cast<int>(c.expectedY - 617) + 1);
    }
}

TEST_F(Judgement, AKeyBallGoesBackToTheFirstFreeSpotTowardTheHeadCushion) {
    struct Case {
        const char* name;
        int game;
        bool isBreak;
        int key;
        int contact;
    };
    // The 8 on an open break, the 9, 6 and 15 potted on a foul.
    const Case cases[] = {{"8-ball break", rules::kEightBall, true, 8, 1},
                          {"9-ball", rules::kNineBall, false, 9, 3},
                          {"6-ball", rules::kSixBall, false, 6, 3},
                          {"15-ball", rules::kFifteenBall, false, 15, 3}};
    const double step = 24.0 / 7;  // one start-up pixel a try
    for (const Case& c : cases) {
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (blocked ? ", spot covered" : ", spot free"));
            startRack(c.game);
            state.breakShot = c.isBreak;
            if (blocked) ball(5).Init(kKeySpotX, 720, 0, 5);
            pot(c.key, 1, true), contact(c.contact), cushion();
            const rules::Verdict v = judge();
            EXPECT_TRUE(v.keyBallRespotted);
            EXPECT_TRUE(onTable(c.key));
            // The first place 62 units clear of ball 5 is the 19th.
            const int tries = blocked ? static_cast<int>(std::ceil(62 / step - 1e-9)) : 0;
            EXPECT_NEAR(ball(c.key).m_P.x, kKeySpotX - tries * step, 1e-9);
            EXPECT_DOUBLE_EQ(ball(c.key).m_P.y, 720);
        }
    }
}

// A newcomer builds fresh rules; the balls already down must count as earlier pots, or he
// takes them for pots of the next shot and keeps a turn the other clients pass.
TEST_F(Judgement, ANewcomerJudgesTheNextShotAsTheOthersDo) {
    for (bool joinedLate : {false, true}) {
        SCOPED_TRACE(joinedLate ? "joined mid-rack" : "watched every shot");
        startRack(rules::kNineBall);
        pot(1, 0, true), pot(2), contact(1);
        if (joinedLate) {
            state = rules::NewRack(rules::kNineBall, true);
            rules::MarkPottedBallsRecorded(state, table.console);
        } else {
            judge();
        }
        newShot();
        state.nextBall = 3;
        contact(3), cushion();
        const rules::Verdict v = judge();
        EXPECT_FALSE(state.turn1P);
        EXPECT_TRUE(v.lines.empty());
        EXPECT_EQ(state.nextBall, 3);
    }
}

TEST_F(Judgement, AShotJudgedBeforeAnyRackStartsTheRecordsEmpty) {
    startRack(rules::kFifteenBall);
    state = rules::RackState{};
    state.game = rules::kFifteenBall;
    state.nextBall = 1;
    pot(1, 0, true), contact(1);
    const rules::Verdict v = judge();
    EXPECT_TRUE(state.turn1P);
    EXPECT_FALSE(v.fouled);
    ASSERT_EQ(state.potted.size(), 16u);
    EXPECT_EQ(state.potted[1], 1);
}

TEST_F(Judgement, PracticeNeverChangesTheTurnAndEndsWhenNoObjectBallIsLeft) {
    struct Case {
        int game;
        bool allDown;
    };
    const Case cases[] = {{rules::kEightBall, true}, {rules::kEightBall, false}, {rules::kNineBall, true},
                          {rules::kNineBall, false}, {rules::kSixBall, true},    {rules::kFifteenBall, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.game) + (c.allDown ? ", all down" : ", one left"));
        startRack(c.game, true, /*practice=*/true);
        state.breakShot = false;
        potAll(range(1, rules::LastBall(c.game) - (c.allDown ? 0 : 1)));
        contact(1), cushion();
        const rules::Verdict v = judge();
        EXPECT_EQ(v.practiceCleared, c.allDown);
        EXPECT_FALSE(v.winnerSeat);
        EXPECT_FALSE(v.turnPasses);
        EXPECT_TRUE(state.turn1P);
    }
}

TEST_F(Judgement, EightBallPracticeSetsNoGroupsAndFoulsWithoutALine) {
    startRack(rules::kEightBall, true, /*practice=*/true);
    state.breakShot = false;
    pot(3, 0, true), contact(3), cushion();
    judge();
    EXPECT_EQ(state.p1Spots, -1);

    contact(8), cushion();
    rules::Verdict v = judge();  // the 8 first on an open table
    EXPECT_TRUE(v.fouled);
    EXPECT_TRUE(v.lines.empty());
    EXPECT_TRUE(state.inHand);
    EXPECT_TRUE(state.turn1P);

    pot(0, 0, true), contact(4), cushion();
    v = judge();
    EXPECT_EQ(shown(v.lines), std::vector<ChatLine>{kScratch});
    EXPECT_EQ(v.cueBallTries, 1);
}

TEST_F(Judgement, TheValueARestReportCarries) {
    rules::RackState s = rules::NewRack(rules::kEightBall, true);
    EXPECT_EQ(s.ReportedValue(), -1);
    s.p1Spots = 0;
    EXPECT_EQ(s.ReportedValue(), 0);
    for (int game : {rules::kNineBall, rules::kSixBall, rules::kFifteenBall}) {
        s = rules::NewRack(game, false);
        EXPECT_EQ(s.ReportedValue(), 1);
        EXPECT_FALSE(s.turn1P);
        EXPECT_EQ(s.potted.size(), static_cast<std::size_t>(rules::KeyBall(game) + 1));
    }
}
