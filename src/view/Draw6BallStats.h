#pragma once
// Draw6BallStats: the 6-ball potted-ball board (game type 2): balls 1 to 6 with the
// target marker under the lowest one still shown.
#include "view/CTargetBallStats.h"

class Draw6BallStats : public CTargetBallStats {
public:
    static constexpr int GAME_TYPE = 2;
    static constexpr int BALLS = 6;
    static constexpr double SCALE = 0.36;

    Draw6BallStats(ViewContext& ctx, DrawTable* owner) : CTargetBallStats(ctx, owner, GAME_TYPE, BALLS, SCALE) {}
};
