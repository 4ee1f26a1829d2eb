// 8-ball: groups, the 8, call pockets, run-outs and practice, judged on every client.
#include "table/TableViewCtrl.h"
#include "support/rules_fixture.h"
#include "support/rules_cases.h"

#include "aim/CCallShots.h"
#include "app/Main.h"
#include "table/CTable.h"
#include "table/Rules8Ball.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace rules8balltest {

using rulestest::RulesFixture;
using rulestest::Sent;
using rulecases::ChatLine;
using rulecases::GameOver;
using rulecases::kAnnFouls;
using rulecases::kScratch;
using rulecases::eight::Shot;
using rulecases::eight::kOpen;
using rulecases::eight::kP1Spots;
using rulecases::eight::kShots;

namespace {

class Rules8 : public RulesFixture {
protected:
    void layOut(const Shot& s) {
        if (!s.isBreak) rules().m_bBreak = false;
        for (int b : s.earlier) pot(b);
        rulesCtrl().MarkPottedBallsRecorded();
        newShot();
        p1Spots(s.groups);
        if (s.called) {
            tableView().drawTable = tableView().MakeTableLayer();
            tableView().drawTable->callShotsCtrl->_bCallShots = true;
            tableView().drawTable->callShotsCtrl->_pocketIdx = *s.called;
        }
        bool first = true;
        for (int b : s.pots) {
            pot(b, 4, first);
            first = false;
        }
        if (s.cushion) cushion(0);
        contact(s.contact);
    }
};

}  // namespace

TEST_F(Rules8, EveryClientReachesTheSameVerdictAndOnlyTheWinnerReports) {
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.name);
        for (int seat : {0, 1, -1}) {
            SCOPED_TRACE("client of seat " + std::to_string(seat));
            const Verdict v = judgeAs(CRulesCtrl::GAME_8BALL, seat, [&] { layOut(s); });
            EXPECT_EQ(v.chat, s.chat);
            EXPECT_EQ(rulesCtrl().GetP1Spots(), s.groupsAfter);
            const bool reporter = s.report && s.report->winnerSeat == seat;
            EXPECT_EQ(v.reports, reporter ? std::vector<GameOver>{*s.report} : std::vector<GameOver>{});
            if (!reporter) {
                EXPECT_EQ(v.turn1P, s.annKeepsTurn);
            }
            // Ball in hand goes to the new shooter's client after a foul, and to no other.
            const bool fouled = std::find(s.chat.begin(), s.chat.end(), kAnnFouls) != s.chat.end();
            const bool shooterIsMe = seat != -1 && (seat == 0) == v.turn1P;
            EXPECT_EQ(v.ballInHand, fouled && !s.report && shooterIsMe);
        }
    }
}

TEST_F(Rules8, AnEightOnTheBreakGoesBackToTheFirstFreeSpotTowardTheHeadCushion) {
    const double spotX = 2400.0 * 225 / 700 - 98;
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "spot covered" : "spot free");
        startRack(CRulesCtrl::GAME_8BALL, 0);
        if (blocked) ball(5).Init(spotX, 720, 0, 5);
        pot(8, 1, true);
        contact(1);
        cushion();
        judge();
        EXPECT_TRUE(onTable(8));
        // One screen pixel (24/7 units) a try; the first place 62 units clear is the 19th.
        EXPECT_NEAR(ball(8).m_P.x, blocked ? spotX - 19 * 24.0 / 7 : spotX, 1e-9);
        EXPECT_DOUBLE_EQ(ball(8).m_P.y, 720);
        EXPECT_TRUE(table().bTurn1P);
    }
}

TEST_F(Rules8, ARunOutHoldsUntilTheShooterMissesOnceTheGroupsAreSet) {
    startRack(CRulesCtrl::GAME_8BALL, 0);
    pot(1, 0, true), contact(1), cushion();
    judge();  // the break: a spot, the table stays open
    pot(2, 0, true), pot(3), contact(2), cushion();
    judge();  // the spots are Ann's
    auto* eight = rulesCtrl().rules8Ball();
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->m_P1Spots, 1);
    EXPECT_EQ(eight->m_runout1P, 1);
    contact(4), cushion();
    judge();  // a miss
    EXPECT_EQ(eight->m_runout1P, 0);
    EXPECT_EQ(eight->m_runout2P, 1);
    EXPECT_FALSE(table().bTurn1P);
}

TEST_F(Rules8, ACallPocketPassesWhenAnyBallDownFoundIt) {
    startRack(CRulesCtrl::GAME_8BALL, 0);
    rules().m_bBreak = false;
    p1Spots(kP1Spots);
    tableView().drawTable = tableView().MakeTableLayer();
    tableView().drawTable->callShotsCtrl->_bCallShots = true;
    tableView().drawTable->callShotsCtrl->_pocketIdx = 3;
    pot(2, 1, true), pot(4, 3), contact(2), cushion();
    judge();
    EXPECT_TRUE(chat().empty());
    EXPECT_TRUE(table().bTurn1P);
}

TEST_F(Rules8, PracticeNeverSetsGroupsNorPostsTheBallInHandLine) {
    startRack(CRulesCtrl::GAME_8BALL, 0, true, /*practice=*/true);
    rules().m_bBreak = false;
    pot(3, 0, true), contact(3), cushion();
    judge();
    EXPECT_EQ(rulesCtrl().GetP1Spots(), kOpen);

    contact(8), cushion();
    judge();  // the 8 first on an open table: a foul, silently
    EXPECT_TRUE(chat().empty());
    EXPECT_TRUE(ballInHand());
    EXPECT_TRUE(table().bTurn1P);

    pot(0, 0, true), contact(4), cushion();
    judge();
    EXPECT_EQ(chat(), std::vector<ChatLine>{kScratch});
    EXPECT_TRUE(traces.contains("respot cueball"));
    EXPECT_TRUE(sent().empty());
}

TEST_F(Rules8, PracticeEndsWhenNoObjectBallIsLeft) {
    startRack(CRulesCtrl::GAME_8BALL, 0, true, /*practice=*/true);
    rules().m_bBreak = false;
    for (int b = 1; b <= 15; ++b) pot(b, 0, b == 1);
    contact(1), cushion();
    judge();
    EXPECT_EQ(sent(), (std::vector<Sent>{{193, {kTable, 0}}}));
}

// The winner's client reports the rack and keeps its turn; the others show the turn passing
// until the server's game over arrives.
TEST_F(Rules8, OnlyTheWinnersClientKeepsTheTurnOfAWonRack) {
    for (int seat : {0, 1, -1}) {
        SCOPED_TRACE("client of seat " + std::to_string(seat));
        startRack(CRulesCtrl::GAME_8BALL, seat);
        rules().m_bBreak = false;
        for (int b = 1; b <= 7; ++b) pot(b);
        rulesCtrl().MarkPottedBallsRecorded();
        newShot();
        p1Spots(kP1Spots);
        pot(8, 4, true), contact(8), cushion();
        judge();
        const bool winner = seat == 0;
        EXPECT_EQ(gameOvers().size(), winner ? 1u : 0u);
        EXPECT_EQ(rulesCtrl().IsTurn1P(), winner);
        EXPECT_EQ(table().bTurn1P, winner);
    }
}

} // namespace rules8balltest
