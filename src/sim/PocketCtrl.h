#pragma once
// The pockets. PocketCtrl: the six pockets of the table, numbered clockwise from the top-left
// one. Built once by the play controller's set-up, right after the boundary; the balls copy
// the pockets at their first pocket test and the call-shot markers read the screen centres.
#include "base/CVector.h"

#include <cstdint>
#include <vector>

class Console;
class PocketCtrl;

// Pocket: one of the six pockets: its centre, the radius within which a ball drops and the
// larger radius and factor of the suction that draws a ball in (table units), and its centre
// in screen units for the call-shot markers. Built once by PocketCtrl; never changed.
class Pocket {
public:
    PocketCtrl* MyApp = nullptr;
    CVector m_pos;               // centre, table units (z 0)
    double m_radius = 0;         // drop radius, table units
    double m_suctionRadius = 0;  // suction radius, table units
    double m_suctionFactor = 0;  // a plain factor, not converted
    double m_sx = 0, m_sy = 0;   // centre in screen units at scale 1, as given
    double m_sRadius = 0, m_sSuctionRadius = 0;  // the radii in screen units, as given

    // centre, radius and suction radius in screen units of the table view at scale 1.
    Pocket(PocketCtrl* owner, const CVector& centre, double radius, double suctionRadius,
           double suctionFactor);
};

class PocketCtrl {
public:
    Console* MyApp = nullptr;
    std::vector<Pocket> m_pocket;
    std::int32_t total_pockets = 0;

    explicit PocketCtrl(Console* owner);

    double S2Vx(double v) const;
    double S2Vy(double v) const;
    double V2Sx(double v) const;
    double V2Sy(double v) const;
};
