/*
 * Binds the run-out flag to the base class's rack state.
 */
#include "table/Rules6Ball.h"

Rules6Ball::Rules6Ball(TableContext& ctx) : Rules6Ball(ctx, rules::kSixBall) {}

Rules6Ball::Rules6Ball(TableContext& ctx, std::int32_t rulesType)
    : RulesCommon(ctx, rulesType), m_runout(state_.runout) {}
