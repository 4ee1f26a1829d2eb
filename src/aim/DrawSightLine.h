#pragma once
// DrawSightLine: a sight line of the aiming (TableViewCtrl::drawSightLineCueBall and
// drawSightLineObjectBall). So far only the rescale the screen layout calls.
#include "kit/Sprite.h"

class DrawSightLine : public kit::Sprite {
public:
    void Resize() {}
};
