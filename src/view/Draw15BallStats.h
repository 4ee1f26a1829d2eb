#pragma once
// Draw15BallStats: the 15-ball potted-ball board (game type 3): balls 1 to 15 with the
// target marker under the lowest one still shown.
#include "view/CTargetBallStats.h"

class Draw15BallStats : public CTargetBallStats {
public:
    static constexpr int GAME_TYPE = 3;
    static constexpr int BALLS = 15;
    static constexpr double SCALE = 0.33;

    Draw15BallStats(ViewContext& ctx, DrawTable* owner) : CTargetBallStats(ctx, owner, GAME_TYPE, BALLS, SCALE) {}
};
