// What the table screen answers the play controller at a rack: the rules judge the rack's
// game, made anew only for another game, and start the rack with the breaker named.
#include "support/rules_fixture.h"

#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/GameSimHost.h"
#include "table/RulesCommon.h"
#include "table/TableContext.h"

using namespace rulestest;

namespace {
class SimHostRack : public RulesFixture {};
}  // namespace

TEST_F(SimHostRack, ARackStartsTheRulesOfItsGameWithTheBreakerNamed) {
    startRack(CRulesCtrl::GAME_9BALL, 0);
    GameSimHost& host = ctx().game->simHost();
    struct Case {
        const char* what;
        int game;
        bool turn1P;
        bool freshRules;
    } cases[] = {
        {"another game", CRulesCtrl::GAME_8BALL, false, true},
        {"the same game again", CRulesCtrl::GAME_8BALL, true, false},
        {"15-ball", CRulesCtrl::GAME_15BALL, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the last rack left: its break taken and a foul judged.
        rules().m_bBreak = false;
        rules().m_bFouled = true;
        const RulesCommon* before = rulesCtrl().rules.get();
        EXPECT_EQ(host.RulesReRack(c.game, c.turn1P), c.game) << "each game racks its own balls";
        EXPECT_EQ(rulesCtrl().m_gameType, c.game);
        EXPECT_EQ(rulesCtrl().rules.get() != before, c.freshRules);
        EXPECT_TRUE(rules().m_bBreak);
        EXPECT_EQ(rules().m_bTurn1P, c.turn1P);
        EXPECT_FALSE(rules().m_bFouled);
    }
}

TEST_F(SimHostRack, WithoutRulesNoRackIsWanted) {
    startRack(CRulesCtrl::GAME_8BALL, 0);
    GameSimHost& host = ctx().game->simHost();
    ctx().tables->rulesCtrl.reset();
    EXPECT_EQ(host.RulesReRack(CRulesCtrl::GAME_8BALL, true), -1);
    ctx().tables.reset();
    EXPECT_EQ(host.RulesReRack(CRulesCtrl::GAME_9BALL, true), -1);
}
