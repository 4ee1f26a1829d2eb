// The rules controller: the rules object it holds, its answers away from a table, the
// messages it forwards, and the mechanics the four games share.
#include "table/TableViewCtrl.h"
#include "support/rules_fixture.h"
#include "support/rules_cases.h"
#include "table/TableContext.h"

#include "aim/Cue.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/Rules8Ball.h"
#include "table/Rules9Ball.h"
#include "table/RulesCommon.h"
#include "kit/Timer.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"

using namespace rulestest;

namespace {
class RulesCtrl : public RulesFixture {};
const ChatLine kPush = "Push Shot called|442200";
}  // namespace

// SetGameType replaces the rules object for types 0 to 3. Any other number leaves both the object
// and m_gameType alone, so after the loop they stay at type 3.
TEST_F(RulesCtrl, EachGameTypeGetsItsOwnFreshRulesAndOtherTypesChangeNothing) {
    startRack(CRulesCtrl::GAME_8BALL, 0);
    for (int type : {0, 1, 2, 3}) {
        rulesCtrl().SetGameType(type);
        EXPECT_EQ(rulesCtrl().m_gameType, type);
        EXPECT_EQ(rulesCtrl().RulesType(), type);
        EXPECT_FALSE(rules().m_bBreak) << "a fresh object has no rack yet";
    }
    // Taken after the loop, so it is the type 3 object; the same address later proves that no new
    // one was made.
    RulesCommon* before = rulesCtrl().rules.get();
    for (int bad : {-1, 4, 170}) {
        rulesCtrl().SetGameType(bad);
        EXPECT_EQ(rulesCtrl().rules.get(), before);
        EXPECT_EQ(rulesCtrl().m_gameType, 3);
    }
    EXPECT_TRUE(traces.contains("no game of type 4"));
}

TEST_F(RulesCtrl, AwayFromATableTheAnswersAreNeutralAndMessagesDoNothing) {
    startRack(CRulesCtrl::GAME_9BALL, 0);
    // Break and turn are set to the opposite of the neutral answers, so the two trues below cannot
    // come from the rules object.
    rules().m_bBreak = false;
    rules().m_bTurn1P = false;
    // An index of -1 means the client sits at no table. The rack and rules still exist, which
    // shows that the index alone decides.
    Program::commonCtrl->myTableIdx = -1;
    EXPECT_TRUE(rulesCtrl().IsBreak());
    EXPECT_TRUE(rulesCtrl().IsTurn1P());
    EXPECT_FALSE(rulesCtrl().IsTargetLegal(1));
    rulesCtrl().SimEndShotTimeExpired();
    rulesCtrl().UpdatePushShot(true);
    rulesCtrl().UpdateTurn(true);
    EXPECT_TRUE(chat().empty());
    // UpdateTurn(true) would have made this true had it gone through.
    EXPECT_FALSE(rules().m_bTurn1P);
    EXPECT_FALSE(rulesCtrl().rules9Ball()->m_pushShot);
    EXPECT_TRUE(table().bTurn1P);
}

TEST_F(RulesCtrl, APushShotIsAnnouncedAtEveryGameButRecordedOnlyIn9Ball) {
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE("game " + std::to_string(type));
        startRack(type, 0);
        rulesCtrl().UpdatePushShot(true);
        EXPECT_EQ(chat(), std::vector<ChatLine>{kPush});
        auto* nine = rulesCtrl().rules9Ball();
        // The pointer is tested before the flag is read, so a game that has no 9-ball object
        // simply counts as not recorded.
        EXPECT_EQ(nine != nullptr && nine->m_pushShot, type == CRulesCtrl::GAME_9BALL);
    }
}

// Asked straight after startRack, with no contact or judgement, so each answer rests on the
// opening state of that game.
TEST_F(RulesCtrl, LegalTargetsForTheAiming) {
    for (const rulecases::targets::Case& c : rulecases::targets::kCases) {
        SCOPED_TRACE(c.name);
        startRack(c.game, 0, true, c.practice);
        EXPECT_EQ(rulesCtrl().IsTargetLegal(c.ball), c.legal);
    }
}

TEST_F(RulesCtrl, TheShotClockFoulPassesTheTurnInAGameOnly) {
    for (const rulecases::shotclock::Case& c : rulecases::shotclock::kCases) {
        SCOPED_TRACE(c.name);
        startRack(CRulesCtrl::GAME_6BALL, c.localSeat, c.turn1P, c.practice, c.names);
        // The expiry is called directly, with no waiting for the timer to run down.
        ctx().game->shotTimer->shotTime = 0;
        rulesCtrl().SimEndShotTimeExpired();
        EXPECT_EQ(chat(), std::vector<ChatLine>{c.line});
        EXPECT_EQ(table().bTurn1P, c.turnAfter);
        EXPECT_EQ(rules().m_bTurn1P, c.turnAfter);
        EXPECT_EQ(ballInHand(), c.ballInHand);
        // A foul on the clock is not a played shot, so whoever shoots next still has the break to
        // make.
        EXPECT_TRUE(rules().m_bBreak) << "the break is still to come";
        EXPECT_EQ(ctx().game->shotTimer->shotTime, 50);
        EXPECT_TRUE(ctx().game->shotTimer->timer_seconds->running());
    }
}

TEST_F(RulesCtrl, AFoulNamesTheShooterOrHisSeat) {
    for (bool names : {true, false}) {
        startRack(CRulesCtrl::GAME_9BALL, 0, /*turn1P=*/false, false, names);
        // Contact with the 2 while the 1 is still on the table is the foul; the cushion is
        // supplied so that no other fault plays a part. With turn1P false the shooter is seat 1,
        // Bob, or "Player 2" when no names are known.
        contact(2), cushion();
        judge();
        EXPECT_EQ(chat(), std::vector<ChatLine>{names ? "Bob has fouled! - Ball In Hand|994400"
                                                      : "Player 2 has fouled! - Ball In Hand|994400"});
        EXPECT_TRUE(table().bTurn1P);
    }
}

TEST_F(RulesCtrl, ThePlayerToShootNextHasHisAimingReset) {
    for (int seat : {0, 1}) {
        startRack(CRulesCtrl::GAME_9BALL, seat);
        rules().m_bBreak = false;
        // Cleared after the rack is set up, so a "Reset Click" found below can only come from the
        // judgement.
        traces.lines.clear();
        contact(1), cushion();
        judge();  // a miss: seat 1 shoots next
        EXPECT_EQ(traces.contains("Reset Click"), seat == 1) << "seat " << seat;
    }
}

TEST_F(RulesCtrl, AShotJudgedBeforeAnyRackIsSafe) {
    startRack(CRulesCtrl::GAME_15BALL, 0);
    // Setting a type always builds a new object, even when the number is unchanged, so the rack
    // that startRack made is gone. A shot judged in that state leaves a trace and does not touch
    // the turn.
    rulesCtrl().SetGameType(CRulesCtrl::GAME_15BALL);  // the same type still drops the rack
    EXPECT_TRUE(rules().m_PottedBalls.empty());
    nextBall(1);
    pot(1, 0, true), contact(1);
    judge();
    EXPECT_TRUE(traces.contains("judged before any rack"));
    EXPECT_TRUE(table().bTurn1P);
}

// A player who joins mid-rack makes fresh rules; the host's positions message (no judgement)
// shows him the balls already down. Without recording them he would take them for pots of
// the next shot and keep a turn the other clients pass.
TEST_F(RulesCtrl, AMidRackJoinerJudgesTheNextShotAsTheOthersDo) {
    // Both rounds must end alike. The watcher gets to the second shot through a judgement, the
    // late joiner through messages only.
    for (bool joinedLate : {false, true}) {
        SCOPED_TRACE(joinedLate ? "joined mid-rack" : "watched every shot");
        startRack(CRulesCtrl::GAME_9BALL, -1);
        pot(1, 0, true), pot(2), contact(1);
        if (joinedLate) {
            // The order matters: new rules hold no rack, so ReRack comes next, and only then can
            // the balls already down, 1 and 2, be marked as old. UpdateTurn last gives seat 0 the
            // turn that the watcher's judgement left him.
            rulesCtrl().SetGameType(CRulesCtrl::GAME_9BALL);
            rulesCtrl().ReRack(true);
            rulesCtrl().MarkPottedBallsRecorded();
            rulesCtrl().UpdateTurn(true);
        } else {
            judge();
        }
        newShot();
        nextBall(3);
        contact(3), cushion();
        judge();
        // The 3 is hit first and nothing drops, so the turn passes without a foul line and the 3
        // stays next. Had the 1 and 2 counted as new pots, seat 0 would have kept the turn.
        EXPECT_FALSE(table().bTurn1P);
        EXPECT_TRUE(chat().empty());
        EXPECT_EQ(rules().m_NextBall, 3);
    }
}

TEST_F(RulesCtrl, TheBallsMessageCannotSetGroupsThatDoNotExist) {
    startRack(CRulesCtrl::GAME_8BALL, 0);
    // A valid value goes in first, so that the 7 has something to spoil if it were accepted.
    p1Spots(1);
    p1Spots(7);
    EXPECT_EQ(rulesCtrl().GetP1Spots(), 1);
    EXPECT_TRUE(traces.contains("groups value 7 ignored"));
}

TEST_F(RulesCtrl, ARackShowsTheBreakersCue) {
    startRack(CRulesCtrl::GAME_15BALL, 0);
    auto& users = *ctx().users();
    // The two cue numbers differ, so the cue shown tells whose it is.
    users.users[0].cueIdx = 4;
    users.users[1].idx = 1;
    users.users[1].uid = "2002";
    users.users[1].cueIdx = 9;
    // The argument says whether player 1 breaks: false shows seat 1's cue, 9, and true brings back
    // seat 0's, 4. Racking both ways shows that the cue is chosen anew at each rack.
    rulesCtrl().ReRack(false);
    EXPECT_EQ(tableView().cue->m_cueidx, 9);
    rulesCtrl().ReRack(true);
    EXPECT_EQ(tableView().cue->m_cueidx, 4);
}
