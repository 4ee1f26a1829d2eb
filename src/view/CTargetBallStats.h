#pragma once
// CTargetBallStats: the board of a lowest-ball game (9-ball, 6-ball, 15-ball): N ball
// pictures from the atlas and a white bar under the lowest-numbered ball still shown, the
// target marker. The board follows the table scale at every resize, whatever scale it was
// built at.
#include "view/CBallStatsBoard.h"

class CTargetBallStats : public CBallStatsBoard {
public:
    // gameType 1, 2 or 3; ballCount N; scale the picture scale before the table scale.
    CTargetBallStats(ViewContext& ctx, DrawTable* owner, int gameType, int ballCount, double scale);

    void OnAddedToStage(kit::Event& e);
    void UpdateStats() override;
    bool ShowsTheBallsNow() const override;
    // The pictures and the marker at the table scale `scale`, laid out as when built.
    void Resize(double scale);

    std::vector<double> BallsStatus;  // ball i+1 at index i
    std::shared_ptr<kit::Sprite> target_spr;

    const int gameType;
    const int ballCount;
    const double pictureScale;

private:
    void placeTarget(std::size_t index);
    void drawTarget();
    std::size_t targetIndex = 0;  // the picture the marker lies under
};
