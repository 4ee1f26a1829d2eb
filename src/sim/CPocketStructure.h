#pragma once
// CPocketStructure: one pocket as a ball sees it. Each ball copies the six pockets once, at
// its first pocket test, and never looks at the pocket objects again.
#include "base/CVector.h"

struct CPocketStructure {
    CVector m_pos;            // centre, table units (z 0)
    double m_radius = 0;      // capture radius
    double m_suctionRadius = 0;
    double m_suctionFactor = 0;

    CPocketStructure(const kit::Vector3D& pos, double radius, double suctionRadius, double suctionFactor)
        : m_pos(pos.x, pos.y, 0), m_radius(radius), m_suctionRadius(suctionRadius),
          m_suctionFactor(suctionFactor) {}
};
