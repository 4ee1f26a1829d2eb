#include "table/Rules15Ball.h"

Rules15Ball::Rules15Ball(TableContext& ctx) : Rules6Ball(ctx, 3, 15) {}

void Rules15Ball::ReRack(bool bTurn1P) {
    m_Potted15Ball = false;
    Rules6Ball::ReRack(bTurn1P);
}

// The run-out survives a visit that ends with all fifteen object balls still up, so a dry
// break leaves the opponent the chance to run the rack.
void Rules15Ball::UpdateRunout(bool endOfTurn) {
    if (m_runout == 1 && NumberOfBalls() < 15 && (m_bFouled || endOfTurn)) m_runout = 0;
}
