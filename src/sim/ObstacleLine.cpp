#include "ObstacleLine.h"

#include "ObstacleCourse.h"
#include "SimGlobals.h"
#include "kit/Shape.h"

ObstacleLine::ObstacleLine(ObstacleCourse* owner, const CVector& s, const CVector& e, bool doubleSided)
    : bDoubleSided(doubleSided), MyApp(owner), sx0_(s.x), sy0_(s.y), sx1_(e.x), sy1_(e.y) {
    // The boundary is converted with the start-up ratio (both axes use the width ratio, which
    // equals the height ratio), never with the live one: see SimGlobals.
    const double k = SimGlobals::kStartScreenToVP;
    m_start = CVector(s.x * k, s.y * k, 0);
    m_end = CVector(e.x * k, e.y * k, 0);
    CVector d(m_end.x - m_start.x, m_end.y - m_start.y, m_end.z - m_start.z);
    CVector up(0, 0, 1);
    m_normal = up.Cross(d);
    m_normal.normalize();
}

kit::Shape& ObstacleLine::DebugDrawing() {
    if (!debug_) {
        debug_ = kit::Shape::create();
        drawSegment(sx0_, sy0_, sx1_, sy1_);
        debug_->setVisible(false);
    }
    return *debug_;
}

void ObstacleLine::Refresh() {
    if (!debug_ || !MyApp) return;
    drawSegment(MyApp->V2Sx(m_start.x), MyApp->V2Sy(m_start.y), MyApp->V2Sx(m_end.x), MyApp->V2Sy(m_end.y));
}

void ObstacleLine::SetDebugVisible(bool visible) {
    // Hiding a picture nobody asked for would only make one.
    if (!visible && !debug_) return;
    DebugDrawing().setVisible(visible);
}

void ObstacleLine::drawSegment(double x0, double y0, double x1, double y1) {
    kit::Graphics& g = debug_->graphics();
    g.clear();
    // Width in device pixels whatever the table scale, so the boundary stays a hairline.
    g.lineStyle(3, 0x990000, 0.25, false, "none", "square");
    g.moveTo(x0, y0);
    g.lineTo(x1, y1);
}
