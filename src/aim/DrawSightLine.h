#pragma once
// DrawSightLine: one aiming guide on the table view (TableViewCtrl::drawSightLineCueBall and
// drawSightLineObjectBall): a thin band from a point across the table view, and over it a
// translucent cone whose opening grows with an aim-error angle.
#include "base/CVector.h"
#include "kit/Sprite.h"

#include <cstdint>

class DrawSightLine : public kit::Sprite {
public:
    DrawSightLine() = default;

    double m_angle = 0;  // degrees, the direction of the last update
    CVector p1, p2;      // (0, 0, 0): nothing fills them

    // pos in table-view pixels; length is the screen width (the band always reaches the
    // table view's diagonal); errorAngle in degrees opens the cone.
    void UpdateSightLine(const CVector& pos, double angle = 0, double length = 0, double unused = 0,
                         std::int32_t colour = 0xFFFFFF, bool unusedFlag = false, double errorAngle = 0,
                         bool unusedFlag2 = false) {
        (void)pos;
        (void)length;
        (void)unused;
        (void)colour;
        (void)unusedFlag;
        (void)errorAngle;
        (void)unusedFlag2;
        m_angle = angle;
    }
    void Resize() {}
};
