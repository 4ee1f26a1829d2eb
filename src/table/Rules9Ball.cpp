/*
 * Builds the 9-ball rules and carries a turn answer into them, the table record and the shot
 * clock.
 */
#include "table/Rules9Ball.h"

#include "table/CTable.h"

Rules9Ball::Rules9Ball(TableContext& ctx)
    : RulesCommon(ctx, rules::kNineBall), m_runout(state_.runout), m_pushShot(state_.pushShot) {}

void Rules9Ball::UpdateTurn(bool bTurn1P) {
    m_bTurn1P = bTurn1P;
    // Away from a table, only the rules' own turn changes.
    if (!AtATable()) return;
    if (CTable* table = Table(MyTableIdx())) {
        table->bTurn1P = bTurn1P;
        table->bTurnAnswered = false;
    }
    RestartShotClock();
}
