#pragma once
// ObstacleLine: one straight segment of the table boundary, in table units, with its unit
// normal pointing to the side a ball may be on. Built once by ObstacleCourse.
#include "base/CVector.h"

class ObstacleCourse;

class ObstacleLine {
public:
    bool bDoubleSided = false;   // kept as given; nothing reads it
    CVector m_start;
    CVector m_end;
    CVector m_normal;
    ObstacleCourse* MyApp = nullptr;

    double m_sx0 = 0, m_sy0 = 0, m_sx1 = 0, m_sy1 = 0;  // the screen units given (for the debug picture)

    // start and end in screen units of the table view at scale 1 (x and y read).
    ObstacleLine(ObstacleCourse* owner, const CVector& start, const CVector& end, bool doubleSided = false);
};
