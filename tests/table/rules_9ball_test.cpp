// 9-ball: the lowest ball first, the 9 on a legal shot, the push shot and its two questions.
#include "support/rules_fixture.h"
#include "support/rules_cases.h"
#include "table/TableContext.h"

#include "app/Program.h"
#include "table/CGameCtrl.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"
#include "table/Rules9Ball.h"
#include "kit/Timer.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "table/CNoticeDlg.h"

#include <algorithm>
#include <optional>

// The program's sources are compiled in batches: a namespace of its own keeps this file's names
// from meeting a neighbour's.
namespace rules9balltest {

using rulestest::RulesFixture;
using rulestest::Sent;
using rulecases::ChatLine;
using rulecases::GameOver;
using rulecases::kAnnFouls;
using rulecases::kScratch;
using rulecases::kKeySpotX;
using rulecases::nine::Shot;
using rulecases::nine::kShots;
namespace cueball = rulecases::cueball;

namespace {

// Each test sets a shot up by hand (balls down, first contact, cushions) and has it judged; no
// ball has to roll. Setup calls only record facts, so they come before judge(), which turns them
// into turn, chat and messages.
class Rules9 : public RulesFixture {
protected:
    // Runs inside judgeAs once for each client, so the same row is laid out afresh for seat 0,
    // seat 1 and an onlooker.
    void layOut(const Shot& s) {
        if (!s.isBreak) rules().m_bBreak = false;
        if (s.push) rulesCtrl().UpdatePushShot(true);
        // Calling a push posts a chat line of its own. It is wiped here so that the chat compared
        // later holds only what the judgement says.
        clearChat();
        nextBall(s.next);
        // Only the first ball of the row is potted with the flag set; the rest follow as later
        // pots of the same shot.
        bool first = true;
        for (int b : s.pots) {
            pot(b, 0, first);
            first = false;
        }
        if (s.cushion) cushion(1);
        contact(s.contact);
    }
    Rules9Ball& nine() const { return *rulesCtrl().rules9Ball(); }
};

}  // namespace

TEST_F(Rules9, EveryClientReachesTheSameVerdictAndOnlyTheWinnerReports) {
    for (const Shot& s : kShots) {
        SCOPED_TRACE(s.name);
        for (int seat : {0, 1, -1}) {
            SCOPED_TRACE("client of seat " + std::to_string(seat));
            const Verdict v = judgeAs(CRulesCtrl::GAME_9BALL, seat, [&] { layOut(s); });
            EXPECT_EQ(v.chat, s.chat);
            // A row with a report expects it from the winner's client alone. The other two must
            // report nothing, or the server would hear of one rack several times.
            const bool reporter = s.report && s.report->winnerSeat == seat;
            EXPECT_EQ(v.reports, reporter ? std::vector<GameOver>{*s.report} : std::vector<GameOver>{});
            if (!reporter) {
                EXPECT_EQ(v.turn1P, s.annKeepsTurn);
            }
            // The onlooker needs the explicit test: with seat -1 and turn1P false, (seat == 0) ==
            // turn1P is true and would take him for the shooter. For seat 1 the same sum rightly
            // says yes.
            const bool shooterIsMe = seat != -1 && (seat == 0) == v.turn1P;
            EXPECT_EQ(v.notice, shooterIsMe ? s.question : "");
            const bool fouled = std::find(s.chat.begin(), s.chat.end(), kAnnFouls) != s.chat.end();
            EXPECT_EQ(v.ballInHand, fouled && shooterIsMe);
            // The 9 is on the table if it was put back or never went down; a row that pots it
            // without nineBack expects it gone.
            EXPECT_EQ(onTable(9), s.nineBack || std::find(s.pots.begin(), s.pots.end(), 9) == s.pots.end());
            if (s.nineBack) {
                EXPECT_NEAR(ball(9).m_P.x, kKeySpotX, 1e-9);
                EXPECT_DOUBLE_EQ(ball(9).m_P.y, 720);
            }
            // Holds for rows that called a push too: the call lasts one shot, and the judgement
            // clears it.
            EXPECT_FALSE(nine().m_pushShot);
        }
    }
}

TEST_F(Rules9, AScratchedCueBallGoesToTheFirstFreePlaceDownTheSpotLine) {
    for (const cueball::Case& c : cueball::kCases) {
        SCOPED_TRACE(c.name);
        startRack(CRulesCtrl::GAME_9BALL, 0);
        // Blockers are balls 2, 3 and so on, placed on the line x = 1961. Ball 1 stays out of it
        // because the shot below must touch it first, which leaves the scratch as the only fault.
        for (std::size_t k = 0; k < c.blockersY.size(); ++k) ball(static_cast<int>(k) + 2).Init(1961, c.blockersY[k], 0, static_cast<int>(k) + 2);
        pot(0, 0, true), contact(1), cushion(1);
        judge();
        EXPECT_TRUE(onTable(0));
        EXPECT_DOUBLE_EQ(ball(0).m_P.x, 1961);
        EXPECT_DOUBLE_EQ(ball(0).m_P.y, c.expectedY);
    }
}

// The three judgements share one rack, and each builds on the turn and next ball left by the one
// before. The dry break leaves m_runout at 1 since nothing is down yet; the miss after the 1 has
// gone down sets it to 0.
TEST_F(Rules9, TheRunOutSurvivesADryVisitUntilABallHasGoneDown) {
    startRack(CRulesCtrl::GAME_9BALL, 1);
    contact(1), cushion(1);
    judge();  // dry break by seat 0
    EXPECT_EQ(nine().m_runout, 1);
    EXPECT_FALSE(table().bTurn1P);
    // No cushion is needed here, as a ball goes down.
    pot(1, 0, true), contact(1);
    judge();  // seat 1 pots the 1 and plays on
    EXPECT_EQ(nine().m_runout, 1);
    EXPECT_EQ(nine().m_NextBall, 2);
    contact(2), cushion(2);
    judge();  // and misses
    EXPECT_EQ(nine().m_runout, 0);
    EXPECT_TRUE(table().bTurn1P);
}

TEST_F(Rules9, APlayerTurnMessageWritesTheTurnAndRestartsTheClock) {
    startRack(CRulesCtrl::GAME_9BALL, 0);
    auto& clock = *ctx().game->shotTimer;
    // Any value other than SHOT_TIME would do; it makes the restart visible.
    clock.shotTime = 12;
    rulesCtrl().UpdateTurn(false);
    // The turn is kept twice, in the table and in the rules object, and the message must write
    // both.
    EXPECT_FALSE(table().bTurn1P);
    EXPECT_FALSE(rules().m_bTurn1P);
    EXPECT_EQ(clock.shotTime, clock.SHOT_TIME);
    EXPECT_TRUE(clock.timer_seconds->running());
}

TEST_F(Rules9, TheAnswersToThePushQuestionsGoToTheServer) {
    struct Case {
        const char* name;
        int type;
        bool yes;
        std::vector<Sent> sent;
        std::vector<ChatLine> chat;
    };
    const Case cases[] = {
        {"push: yes", CNoticeDlg::TYPE_PUSH_SHOT, true, {{188, {kTable}}}, {}},
        {"push: no", CNoticeDlg::TYPE_PUSH_SHOT, false, {}, {}},
        {"opponent in play: yes hands the shot back", CNoticeDlg::TYPE_PLAYER_TURN, true, {{189, {kTable, 1}}},
         {"OnOptionYes - turn1P: false|990044", "SendServerPlayerTurn - tableIdx: 3, turn1P: true|990044"}},
        {"opponent in play: no", CNoticeDlg::TYPE_PLAYER_TURN, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startRack(CRulesCtrl::GAME_9BALL, 1, /*turn1P=*/false);
        Program::commonCtrl->CreateNoticeDlg("?", c.type);
        auto dlg = Program::commonCtrl->noticeDlg;
        c.yes ? dlg->OnOptionYes() : dlg->OnOptionNo();
        // Either answer closes the question.
        EXPECT_EQ(Program::commonCtrl->noticeDlg, nullptr);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(chat(), c.chat);
    }
}

TEST_F(Rules9, PracticeLeavesALegalNineDownAndEndsWhenTheTableIsClear) {
    startRack(CRulesCtrl::GAME_9BALL, 0, true, /*practice=*/true);
    pot(9, 0, true), contact(1), cushion(1);
    judge();
    EXPECT_FALSE(onTable(9));
    EXPECT_TRUE(table().bTurn1P);
    // The 9 alone ends nothing in practice: no message goes out until balls 1 to 8 are down as
    // well.
    EXPECT_TRUE(sent().empty());
    for (int b = 1; b <= 8; ++b) pot(b, 0, b == 1);
    contact(1);
    judge();
    EXPECT_EQ(sent(), (std::vector<Sent>{{193, {kTable, 0}}}));
}

} // namespace rules9balltest
