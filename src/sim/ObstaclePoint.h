#pragma once
// ObstaclePoint: a corner of the table boundary (the start of a line) that stops a ball on a
// jaw tip. Built once by ObstacleCourse.
#include "base/CVector.h"

#include <memory>

namespace kit {
class Shape;
}

class ObstacleCourse;

class ObstaclePoint {
public:
    CVector m_start;
    ObstacleCourse* MyApp = nullptr;

    // position in screen units of the table view at scale 1 (x and y read).
    ObstaclePoint(ObstacleCourse* owner, const CVector& position);

    // -- the debug drawing -------------------------------------------------------------------
    // A red dot on the corner, made on first request, hidden and never in a container (as
    // the lines' pictures).
    kit::Shape& DebugDrawing();
    bool HasDebugDrawing() const { return debug_ != nullptr; }
    // Redraws the dot at the table-to-screen ratio in force; its visibility stays.
    void Refresh();
    void SetDebugVisible(bool visible);

private:
    void drawDot(double x, double y);

    double sx_ = 0, sy_ = 0;  // the screen units given
    std::shared_ptr<kit::Shape> debug_;
};
