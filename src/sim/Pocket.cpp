#include "Pocket.h"

#include "SimGlobals.h"

Pocket::Pocket(PocketCtrl* owner, const CVector& centre, double radius, double suctionRadius,
               double suctionFactor)
    : MyApp(owner), m_sx(centre.x), m_sy(centre.y) {
    // Converted with the start-up ratios, like the boundary: every client keeps the same
    // pockets whatever its window size.
    m_pos = CVector(centre.x * SimGlobals::kStartScreenToVP, centre.y * SimGlobals::kStartScreenToVPHeight, 0);
    m_radius = radius * SimGlobals::kStartScreenToVP;
    m_suctionFactor = suctionFactor;
    m_suctionRadius = suctionRadius * SimGlobals::kStartScreenToVP;
}
