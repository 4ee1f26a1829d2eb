#include "ObstaclePoint.h"

#include "ObstacleCourse.h"
#include "SimGlobals.h"
#include "kit/Shape.h"

ObstaclePoint::ObstaclePoint(ObstacleCourse* owner, const CVector& position) : MyApp(owner), sx_(position.x), sy_(position.y) {
    const double k = SimGlobals::kStartScreenToVP;
    m_start = CVector(position.x * k, position.y * k, 0);
}

kit::Shape& ObstaclePoint::DebugDrawing() {
    if (!debug_) {
        debug_ = kit::Shape::create();
        drawDot(sx_, sy_);
        debug_->setVisible(false);
    }
    return *debug_;
}

void ObstaclePoint::Refresh() {
    if (!debug_ || !MyApp) return;
    drawDot(MyApp->V2Sx(m_start.x), MyApp->V2Sy(m_start.y));
}

void ObstaclePoint::SetDebugVisible(bool visible) {
    // Hiding a picture nobody asked for would only make one.
    if (!visible && !debug_) return;
    DebugDrawing().setVisible(visible);
}

void ObstaclePoint::drawDot(double x, double y) {
    kit::Graphics& g = debug_->graphics();
    g.clear();
    g.beginFill(0xFF0000, 1);
    g.drawCircle(x, y, 1);
    g.endFill();
}
