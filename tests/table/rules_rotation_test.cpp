// 6-ball and 15-ball: the lowest ball first, the key ball wins on a legal shot, its re-spot,
// and the run-out rules that differ between the two.
#include "support/rules_fixture.h"
#include "support/rules_cases.h"

#include "base/Geometry.h"
#include "table/TableContext.h"
#include "table/CTable.h"
#include "table/Rules15Ball.h"
#include "table/Rules6Ball.h"
#include "sim/Ball.h"
#include "sim/Console.h"

#include <algorithm>
#include <cmath>
#include <optional>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace rulesrotationtest {

using rulestest::RulesFixture;
using rulestest::Sent;
using rulecases::ChatLine;
using rulecases::GameOver;
using rulecases::kAnnFouls;
using rulecases::kScratch;
using rulecases::kKeySpotX;
using rulecases::rotation::FIFTEEN;
using rulecases::rotation::SIX;
using rulecases::rotation::Shot;
using rulecases::rotation::kShots;

namespace {

class RulesRotation : public RulesFixture {
protected:
    void layOut(const Shot& s) {
        if (!s.isBreak) rules().m_bBreak = false;
        nextBall(s.next);
        bool first = true;
        for (int b : s.pots) {
            pot(b, 0, first);
            first = false;
        }
        if (s.cushion) cushion(0);
        contact(s.contact);
    }
    int& runout() const {
        if (auto* r = rulesCtrl().rules15Ball()) return r->m_runout;
        return rulesCtrl().rules6Ball()->m_runout;
    }
};

}  // namespace

TEST_F(RulesRotation, EveryClientReachesTheSameVerdictAndOnlyTheWinnerReports) {
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.name);
        const int key = s.game == SIX ? 6 : 15;
        for (int seat : {0, 1, -1}) {
            SCOPED_TRACE("client of seat " + std::to_string(seat));
            const Verdict v = judgeAs(s.game, seat, [&] { layOut(s); });
            EXPECT_EQ(v.chat, s.chat);
            const bool reporter = s.report && s.report->winnerSeat == seat;
            EXPECT_EQ(v.reports, reporter ? std::vector<GameOver>{*s.report} : std::vector<GameOver>{});
            if (!reporter) {
                EXPECT_EQ(v.turn1P, s.annKeepsTurn);
            }
            const bool fouled = std::find(s.chat.begin(), s.chat.end(), kAnnFouls) != s.chat.end();
            EXPECT_EQ(v.ballInHand, fouled && seat != -1 && (seat == 0) == v.turn1P);
            if (s.keyBack) {
                EXPECT_TRUE(onTable(key));
                EXPECT_NEAR(ball(key).m_P.x, kKeySpotX, 1e-9);
                EXPECT_DOUBLE_EQ(ball(key).m_P.y, 720);
                // Only the key ball moved.
                for (int b = 1; b < key; ++b) EXPECT_DOUBLE_EQ(ball(b).m_P.x, HomeX(b)) << "ball " << b;
            }
        }
    }
}

TEST_F(RulesRotation, TheNextBallIsTheLowestStillUnrecorded) {
    startRack(SIX, 0);
    rules().m_bBreak = false;
    pot(2, 0, true), contact(1), cushion();
    judge();
    EXPECT_EQ(rules().m_NextBall, 1);
    EXPECT_TRUE(table().bTurn1P);
    pot(1, 0, true), pot(3), pot(4), pot(5), contact(1);
    judge();
    // The 6 is never recorded, so it is the one left.
    EXPECT_EQ(rules().m_NextBall, 6);
}

TEST_F(RulesRotation, A6BallRackWonAfterItsFirstShotIsNoRunOut) {
    startRack(SIX, 0);
    pot(1, 0, true), pot(2), contact(1);
    judge();  // the break keeps the turn
    nextBall(3);
    pot(3, 0, true), pot(4), pot(5), pot(6), contact(3);
    judge();
    EXPECT_EQ(gameOvers(), (std::vector<GameOver>{{kTable, 0, 0, 0}}));
}

TEST_F(RulesRotation, A15BallDryBreakLeavesTheOpponentARunOut) {
    startRack(FIFTEEN, 1);
    contact(1), cushion();
    judge();  // dry break by seat 0
    EXPECT_EQ(runout(), 1);
    EXPECT_FALSE(table().bTurn1P);
    for (int b = 1; b <= 15; ++b) pot(b, 0, b == 1);
    contact(1);
    judge();
    EXPECT_EQ(gameOvers(), (std::vector<GameOver>{{kTable, 1, 0, 1}}));
}

TEST_F(RulesRotation, A15BallBreakerWhoPotsThenMissesLosesTheRunOut) {
    startRack(FIFTEEN, 0);
    pot(3, 0, true), pot(7), contact(1);
    judge();
    EXPECT_EQ(runout(), 1);
    EXPECT_TRUE(table().bTurn1P);
    contact(1), cushion();
    judge();
    EXPECT_EQ(runout(), 0);
    EXPECT_FALSE(table().bTurn1P);
}

TEST_F(RulesRotation, TheKeyBallRespotStepsOneStartUpPixelAtAnyTableScale) {
    struct Case {
        int game;
        double scale;
        double step;  // table units per try
    };
    // Clients at other window sizes must find the same place, so the table scale counts
    // for nothing.
    const Case cases[] = {{SIX, 1, 24.0 / 7}, {SIX, 2, 24.0 / 7}, {FIFTEEN, 1, 24.0 / 7}, {FIFTEEN, 2, 24.0 / 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE("game " + std::to_string(c.game) + " at scale " + std::to_string(c.scale));
        startRack(c.game, 0);
        Geometry& g = ctx().geometry;
        g._scaleFactor = c.scale;
        g.ScreenToVPTableWidth = 2400 / (700 * c.scale);
        g.ScreenToVPTableHeight = 1200 / (350 * c.scale);
        rules().m_bBreak = false;
        const int key = c.game == SIX ? 6 : 15;
        ball(2).Init(kKeySpotX, 720, 0, 2);  // covers the spot
        pot(key, 0, true), contact(3), cushion();
        judge();
        // The first try at least 62 units clear of ball 2.
        const int tries = static_cast<int>(std::ceil(62 / c.step - 1e-9));
        EXPECT_NEAR(ball(key).m_P.x, kKeySpotX - tries * c.step, 1e-9);
        EXPECT_NEAR(ball(key).m_P.y, 720, 1e-9);
    }
}

TEST_F(RulesRotation, PracticeLeavesAPotted6DownAndEndsWhenTheTableIsClear) {
    startRack(SIX, 0, true, /*practice=*/true);
    pot(6, 0, true), pot(0), contact(1), cushion();
    judge();
    EXPECT_EQ(chat(), (std::vector<ChatLine>{kScratch, kAnnFouls}));
    EXPECT_FALSE(onTable(6));
    EXPECT_TRUE(ballInHand());
    EXPECT_TRUE(table().bTurn1P);
    EXPECT_TRUE(sent().empty());
    for (int b = 1; b <= 5; ++b) pot(b, 0, b == 1);
    contact(1);
    judge();
    EXPECT_EQ(sent(), (std::vector<Sent>{{193, {kTable, 0}}}));
}

} // namespace rulesrotationtest
