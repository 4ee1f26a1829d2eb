#include "PocketCtrl.h"

#include "Console.h"
#include "base/TableSpace.h"

namespace {

// Centres in screen units of the 700 x 350 cloth layout, in pocket order: top left, top
// middle, top right, bottom right, bottom middle, bottom left.
constexpr double kCentres[6][2] = {{23, 25}, {379, 10}, {736, 25}, {736, 387}, {379, 402}, {23, 387}};
constexpr double kRadius = 12;
constexpr double kSuctionRadius = 21;
constexpr double kSuctionFactor = 0.035;

} // namespace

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

PocketCtrl::PocketCtrl(Console* owner) : MyApp(owner) {
    m_pocket.reserve(6);
    for (const auto& c : kCentres) {
        m_pocket.emplace_back(this, CVector(c[0], c[1], 0), kRadius, kSuctionRadius, kSuctionFactor);
        ++total_pockets;
    }
}

double PocketCtrl::S2Vx(double v) const { return MyApp->S2Vx(v); }
double PocketCtrl::S2Vy(double v) const { return MyApp->S2Vy(v); }
double PocketCtrl::V2Sx(double v) const { return MyApp->V2Sx(v); }
double PocketCtrl::V2Sy(double v) const { return MyApp->V2Sy(v); }
