// 8-ball: groups, the 8, call pockets, run-outs and practice, judged on every client.
#include "table/TableViewCtrl.h"
#include "support/rules_fixture.h"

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

using namespace rulestest;

namespace {

const ChatLine kScratch = "Foul - Scratch|994400";
const ChatLine kNoCushion = "Foul - Cue Ball must hit cushion after object ball|994400";
const ChatLine kAnnFouls = "Ann has fouled! - Ball In Hand|994400";
const ChatLine kWrongPocket = "End of Turn! - Wrong Pocket|994400";

constexpr int kOpen = -1, kP1Spots = 1, kP1Stripes = 0;

// One shot by player 1 (seat 0, "Ann").
struct Shot {
    const char* name;
    bool isBreak;
    int groups;                  // the balls message's m_P1Spots
    std::vector<int> earlier;    // balls potted by earlier shots of the rack
    int contact;                 // first ball touched, -1 none
    std::vector<int> pots;       // balls down on this shot, the first one first
    bool cushion;                // a ball touched a cushion after the contact
    std::optional<int> called;   // call shots on with this pocket; every pot goes to pocket 4
    // What every client concludes:
    std::vector<ChatLine> chat;
    // On the clients that did not report the rack: a won rack still flips the turn there
    // until the server's game over arrives.
    bool annKeepsTurn;
    int groupsAfter;
    std::optional<GameOver> report;  // sent by the winner's client alone
};

class Rules8 : public RulesFixture {
protected:
    void layOut(const Shot& s) {
        if (!s.isBreak) rules().m_bBreak = false;
        for (int b : s.earlier) pot(b);
        rulesCtrl().MarkPottedBallsRecorded();
        newShot();
        p1Spots(s.groups);
        if (s.called) {
            tableView().drawTable = std::make_shared<DrawTable>(tableView().ctx, &tableView());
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

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

const Shot kShots[] = {
    {"a spot on the break keeps the turn but leaves the table open", true, kOpen, {}, 1, {1}, true, {},
     {}, true, kOpen, {}},
    {"the first legal pot of one group gives it to the shooter", false, kOpen, {}, 3, {3}, true, {},
     {}, true, kP1Spots, {}},
    {"a stripe alone gives the stripes", false, kOpen, {}, 10, {10}, true, {}, {}, true, kP1Stripes, {}},
    {"a spot and a stripe keep the table open and the turn", false, kOpen, {}, 3, {3, 11}, true, {},
     {}, true, kOpen, {}},
    {"the 8 on the break comes back and the breaker shoots again", true, kOpen, {}, 1, {8}, true, {},
     {}, true, kOpen, {}},
    {"a scratch with the 8 on the break: back again, with ball in hand", true, kOpen, {}, 1, {8, 0}, true, {},
     {kScratch, kAnnFouls}, true, kOpen, {}},
    {"the 8 after hitting an own ball loses the rack", false, kP1Spots, {}, 2, {8}, true, {},
     {}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 with own balls still going down loses the rack", false, kP1Spots, range(1, 6), 8, {7, 8}, true, {},
     {kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 played legally after the group wins the rack", false, kP1Spots, range(1, 7), 8, {8}, true, {},
     {}, false, kP1Spots, GameOver{3, 0, 0, 1}},
    {"the 8 into a pocket other than the called one loses the rack", false, kP1Spots, range(1, 7), 8, {8}, true, 2,
     {kWrongPocket, kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"the 8 first while own balls are up is a foul", false, kP1Spots, {}, 8, {}, true, {},
     {kAnnFouls}, false, kP1Spots, {}},
    {"the 8 first on an open table is a foul", false, kOpen, {}, 8, {}, true, {}, {kAnnFouls}, false, kOpen, {}},
    {"an opponent's ball first is a foul", false, kP1Spots, {}, 9, {}, true, {}, {kAnnFouls}, false, kP1Spots, {}},
    {"no contact on the stripes: the cushion foul and the foul", false, kP1Stripes, {}, -1, {}, false, {},
     {kNoCushion, kAnnFouls}, false, kP1Stripes, {}},
    {"nothing down and no cushion after a legal contact", false, kOpen, {}, 5, {}, false, {},
     {kNoCushion, kAnnFouls}, false, kOpen, {}},
    {"an own ball into a pocket other than the called one ends the turn without a foul", false, kP1Spots, {}, 2,
     {2}, true, 3, {kWrongPocket}, false, kP1Spots, {}},
    {"on the 8, an opponent's ball first and nothing down passes the turn without a foul", false, kP1Spots,
     range(1, 7), 10, {}, true, {}, {}, false, kP1Spots, {}},
    {"a scratch passes the turn with ball in hand", false, kP1Spots, {}, 2, {0}, true, {},
     {kScratch, kAnnFouls}, false, kP1Spots, {}},
    {"on the 8, the 8 down with a scratch loses the rack", false, kP1Spots, range(1, 7), 8, {8, 0}, true, {},
     {kScratch, kAnnFouls}, false, kP1Spots, GameOver{3, 1, 0, 0}},
    {"on the 8, a scratch before the 8 drops loses the rack too", false, kP1Stripes, range(9, 15), 8, {0, 8}, true,
     {}, {kScratch, kAnnFouls}, false, kP1Stripes, GameOver{3, 1, 0, 0}},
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
    tableView().drawTable = std::make_shared<DrawTable>(tableView().ctx, &tableView());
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
