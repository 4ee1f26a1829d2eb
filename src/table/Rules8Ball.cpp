/*
 * Binds the 8-ball fields to the base class's rack state.
 */
#include "table/Rules8Ball.h"

Rules8Ball::Rules8Ball(TableContext& ctx)
    : RulesCommon(ctx, rules::kEightBall),
      m_runout1P(state_.runout1P),
      m_runout2P(state_.runout2P),
      m_P1Spots(state_.p1Spots) {}
