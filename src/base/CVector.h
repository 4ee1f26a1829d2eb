#pragma once
// CVector: the three-component vector of the simulation, the aiming and the 3D view.
//
// Every client replays each shot and must reach bit-identical rest positions, so each
// operation forms its products and sums in one fixed order (the build forbids contraction
// into fused multiply-adds). The scratch fields keep the partial products of the last
// operation; they are public for inspection only, and nothing may rely on them between
// calls.
#include "kit/Geom.h"

class CVector : public kit::Vector3D {
public:
    CVector(double x = 0, double y = 0, double z = 0);

    double f1 = 0, f2 = 0, f3 = 0, f4 = 0, f5 = 0, f6 = 0;
    double fx = 0, fy = 0, fz = 0;
    // Receives the result of Cross and RotateXY as well as the returned vector.
    kit::Vector3D R;

    // this × v. fy is the negated difference, so a zero there carries a minus sign.
    CVector Cross(const kit::Vector3D& v);
    // (x·vx + y·vy) + z·vz.
    double Dot(const kit::Vector3D& v);
    // (x·x + y·y) + z·z.
    double Magnitude2();
    double Magnitude();
    // Turned by `angle` radians in the x-y plane: (1, 0) goes to (cos a, −sin a) and
    // (0, 1) to (sin a, cos a). Uses the exact trigonometric functions, not the sine table.
    CVector RotateXY(double angle);
};
