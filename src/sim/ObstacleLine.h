#pragma once
// ObstacleLine: one straight segment of the table boundary, in table units, with its unit
// normal pointing to the side a ball may be on. Built once by ObstacleCourse.
#include "base/CVector.h"

#include <memory>

namespace kit {
class Shape;
}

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

    // -- the debug drawing -------------------------------------------------------------------
    // A faint picture of the segment for whoever debugs the boundary. It is made on first
    // request, so a headless table never creates a display object, starts hidden and is
    // never put in a container: showing it is left to the one who asked.
    kit::Shape& DebugDrawing();
    bool HasDebugDrawing() const { return debug_ != nullptr; }
    // Redraws the picture at the table-to-screen ratio in force; its visibility stays.
    void Refresh();
    void SetDebugVisible(bool visible);

private:
    void drawSegment(double x0, double y0, double x1, double y1);

    double sx0_ = 0, sy0_ = 0, sx1_ = 0, sy1_ = 0;  // the screen units given
    std::shared_ptr<kit::Shape> debug_;
};
