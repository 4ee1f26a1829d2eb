// Table messages applied in the order the server sent them, whichever are held for the frame
// step: a rest state is held until the frame step, a relayed player turn (the answer to "Put
// Opponent In Play?") is applied on arrival. The answer follows the rest state it answers, so
// a rest state still held must not overturn it.
#include "support/flow_fixture.h"
#include "table/TableContext.h"

#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTableCtrl.h"
#include "table/RulesCommon.h"

#include <gtest/gtest.h>

using namespace flowtest;

namespace {

class FlowTurnOrder : public FlowFixture {};

TEST_F(FlowTurnOrder, APlayerTurnAfterAHeldRestStateHasTheLastWord) {
    nineBallGame();

    struct Case {
        std::int32_t restTurn1P, answerTurn1P;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE("rest state gives seat " + std::to_string(1 - c.restTurn1P) + ", the answer seat " +
                     std::to_string(1 - c.answerTurn1P));
        // Both within one frame, in the server's order.
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, c.restTurn1P, ctx().tables->GetSimEndIdx(TABLE) + 1));
        receive(proto::mSG_GAME_PLAYERTURN_RECEIVE, fieldsOf(proto::TableNumber{TABLE, c.answerTurn1P}));
        frames(2);
        EXPECT_TRUE(game().ballsReceiveBuf.empty());
        EXPECT_EQ(table().bTurn1P, c.answerTurn1P == 1);
        EXPECT_EQ(ctx().tables->rulesCtrl->rules->m_bTurn1P, c.answerTurn1P == 1);
    }
}

} // namespace
