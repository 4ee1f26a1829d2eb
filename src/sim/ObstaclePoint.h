#pragma once
// ObstaclePoint: a corner of the table boundary (the start of a line) that stops a ball on a
// jaw tip. Built once by ObstacleCourse.
#include "base/CVector.h"

class ObstacleCourse;

class ObstaclePoint {
public:
    CVector m_start;
    ObstacleCourse* MyApp = nullptr;

    double m_sx = 0, m_sy = 0;  // the screen units given (for the debug picture)

    // position in screen units of the table view at scale 1 (x and y read).
    ObstaclePoint(ObstacleCourse* owner, const CVector& position);
};
