#pragma once
// Draw8BallStats: the 8-ball potted-ball board: spots 1-7, the 8-ball, stripes 9-15.
//
// Once the groups are decided, the group of the player not at turn is drawn at 0.3 of its
// fade value; the 8-ball is never dimmed. With the 3D view and ball textures on, the
// pictures come from the ball atlas; otherwise from the flat ball pictures (solid yellow for
// the spots, red for the stripes, the 8-ball). The mode is chosen once, when the board is
// built. Unlike the other boards it follows the table scale at every refresh.
#include "view/CBallStatsBoard.h"

class Draw8BallStats : public CBallStatsBoard {
public:
    static constexpr double SCALE = 0.33;
    static constexpr double DIMMED = 0.3;
    static inline const std::string FLAT_SPOT = "img/ball_notex/1ball.png";
    static inline const std::string FLAT_EIGHT = "img/ball_notex/8ball.png";
    static inline const std::string FLAT_STRIPE = "img/ball_notex/3ball.png";

    Draw8BallStats(ViewContext& ctx, DrawTable* owner);

    void OnAddedToStage(kit::Event& e);
    void UpdateStats() override;
    bool ShowsTheBallsNow() const override;
    void Resize(double scale);

    std::vector<double> BallsStatusSpots;    // ball i+1 at index i
    std::vector<double> BallsStatusStripes;  // ball j+9 at index j
    double BallsStatus8Ball = 0;
    bool atlasMode = false;                   // decided when the board is built
};
