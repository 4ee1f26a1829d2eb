#pragma once
// Draw9BallStats: the 9-ball potted-ball board (game type 1): balls 1 to 9 with the
// target marker under the lowest one still shown.
#include "view/CTargetBallStats.h"

class Draw9BallStats : public CTargetBallStats {
public:
    static constexpr int GAME_TYPE = 1;
    static constexpr int BALLS = 9;
    static constexpr double SCALE = 0.36;

    Draw9BallStats(ViewContext& ctx, DrawTable* owner) : CTargetBallStats(ctx, owner, GAME_TYPE, BALLS, SCALE) {}
};
