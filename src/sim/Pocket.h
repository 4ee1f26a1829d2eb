#pragma once
// Pocket: one of the six pockets: its centre, the radius within which a ball drops and the
// larger radius and factor of the suction that draws a ball in (table units), and its centre
// in screen units for the call-shot markers. Built once by PocketCtrl; never changed.
#include "base/CVector.h"

#include <memory>

namespace kit {
class Sprite;
}

class PocketCtrl;

class Pocket {
public:
    PocketCtrl* MyApp = nullptr;
    CVector m_pos;               // centre, table units (z 0)
    double m_radius = 0;         // drop radius, table units
    double m_suctionRadius = 0;  // suction radius, table units
    double m_suctionFactor = 0;  // a plain factor, not converted
    double m_sx = 0, m_sy = 0;   // centre in screen units at scale 1, as given

    // centre, radius and suction radius in screen units of the table view at scale 1.
    Pocket(PocketCtrl* owner, const CVector& centre, double radius, double suctionRadius,
           double suctionFactor);

    // The pocket's debug picture: the suction disc with the drop disc on top, half
    // transparent. Made on first request (a headless table makes none), hidden, and never put
    // in a container.
    kit::Sprite& DebugDrawing();
    bool HasDebugDrawing() const { return debug_ != nullptr; }
    void SetDebugVisible(bool visible);

private:
    double sRadius_ = 0, sSuction_ = 0;  // the radii in screen units, as given
    std::shared_ptr<kit::Sprite> debug_;
};
