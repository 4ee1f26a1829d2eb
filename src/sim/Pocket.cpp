#include "Pocket.h"

#include "base/TableSpace.h"

Pocket::Pocket(PocketCtrl* owner, const CVector& centre, double radius, double suctionRadius,
               double suctionFactor)
    : MyApp(owner), m_sx(centre.x), m_sy(centre.y), m_sRadius(radius), m_sSuctionRadius(suctionRadius) {
    // Converted with the start-up ratios, like the boundary: every client keeps the same
    // pockets whatever its window size.
    m_pos = CVector(centre.x * TableSpace::kStartScreenToVP, centre.y * TableSpace::kStartScreenToVPHeight, 0);
    m_radius = radius * TableSpace::kStartScreenToVP;
    m_suctionFactor = suctionFactor;
    m_suctionRadius = suctionRadius * TableSpace::kStartScreenToVP;
}
