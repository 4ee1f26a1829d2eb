#include "CCushionError.h"

#include "SimMath.h"
#include "base/TableSpace.h"

#include <cmath>

CCushionError::CCushionError(double len) : errorLen(len) { ReSize(); }

void CCushionError::ReSize() {
    // At the start-up scale, like the boundary and the pockets: a resized window changes
    // nothing of the table (2400 × 29 / 700 and 1200 × 32 / 350).
    offx = TableSpace::kTableWidth * kBandLeft / TableSpace::kClothWidth;
    offy = TableSpace::kTableHeight * kBandTop / TableSpace::kClothHeight;
}

double CCushionError::GetError(const kit::Vector3D& P, const kit::Vector3D& D) const {
    using simmath::dot;
    const double W = TableSpace::kTableWidth;
    const double H = TableSpace::kTableHeight;
    const double x = P.x - offx;
    const double y = P.y - offy;
    double e = 0;
    // Left, right, top, bottom: each side compares with e as the sides before it left it,
    // their 0.03 × f included.
    if (x < errorLen) {
        const double f = (errorLen - x) / errorLen;
        const double p = f * dot(D, kit::Vector3D(-1, 0, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (x > W - errorLen) {
        const double f = (x - (W - errorLen)) / errorLen;
        const double p = f * dot(D, kit::Vector3D(1, 0, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (y < errorLen) {
        const double f = (errorLen - y) / errorLen;
        const double p = f * dot(D, kit::Vector3D(0, -1, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (y > H - errorLen) {
        const double f = (y - (H - errorLen)) / errorLen;
        const double p = f * dot(D, kit::Vector3D(0, 1, 0));
        if (p > e) e = p + 0.03 * f;
    }
    if (e > 0.99) e = 0.99;
    if (e < -0.99) e = -0.99;
    return e * e * e;
}
