/*
 * Builds the 6-ball rules under the 15-ball game type.
 */
#include "table/Rules15Ball.h"

Rules15Ball::Rules15Ball(TableContext& ctx) : Rules6Ball(ctx, rules::kFifteenBall) {}
