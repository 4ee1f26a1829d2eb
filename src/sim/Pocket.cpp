#include "Pocket.h"

#include "SimGlobals.h"
#include "kit/Sprite.h"

Pocket::Pocket(PocketCtrl* owner, const CVector& centre, double radius, double suctionRadius,
               double suctionFactor)
    : MyApp(owner), m_sx(centre.x), m_sy(centre.y), sRadius_(radius), sSuction_(suctionRadius) {
    // Converted with the start-up ratios, like the boundary: every client keeps the same
    // pockets whatever its window size.
    m_pos = CVector(centre.x * SimGlobals::kStartScreenToVP, centre.y * SimGlobals::kStartScreenToVPHeight, 0);
    m_radius = radius * SimGlobals::kStartScreenToVP;
    m_suctionFactor = suctionFactor;
    m_suctionRadius = suctionRadius * SimGlobals::kStartScreenToVP;
}

kit::Sprite& Pocket::DebugDrawing() {
    if (!debug_) {
        debug_ = kit::Sprite::create();
        kit::Graphics& g = debug_->graphics();
        g.beginFill(0xFF9900, 1);
        g.drawCircle(m_sx, m_sy, sSuction_);
        g.endFill();
        g.beginFill(0xFF0000, 1);
        g.drawCircle(m_sx, m_sy, sRadius_);
        g.endFill();
        debug_->setAlpha(0.5);
        debug_->setVisible(false);
    }
    return *debug_;
}

void Pocket::SetDebugVisible(bool visible) {
    if (!visible && !debug_) return;
    DebugDrawing().setVisible(visible);
}
