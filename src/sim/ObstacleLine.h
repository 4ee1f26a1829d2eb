#pragma once
// ObstacleLine: one straight segment of the table boundary, in table units, with its unit
// normal pointing to the side a ball may be on. Built once by ObstacleCourse.
#include "app/CVector.h"

class ObstacleCourse;

class ObstacleLine {
public:
    bool bDoubleSided = false;   // kept as given; nothing reads it
    CVector m_start;
    CVector m_end;
    CVector m_normal;
    ObstacleCourse* MyApp = nullptr;

    // start and end in screen units of the table view at scale 1 (x and y read).
    ObstacleLine(ObstacleCourse* owner, const CVector& start, const CVector& end, bool doubleSided = false);
};
