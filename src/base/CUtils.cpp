#include "base/CUtils.h"

#include <cmath>
#include <numbers>

CUtils::CUtils() {
    for (int i = 0; i < 360; ++i) _sineLUT[i] = std::sin((i * std::numbers::pi) / 180);
}

int CUtils::degreeIndex(double angle, int offset) const {
    double d = angle * (180 / std::numbers::pi);
    if (!std::isfinite(d)) return 0;
    // An exact remainder picks the same entry as stepping by whole turns would for ordinary
    // angles, but ends for every finite input: stepping stalls once 360 is below half an ulp.
    d = std::fmod(d, 360.0);
    if (d < 0) d += 360;
    // d now lies in [0, 360] (a tiny negative remainder can round up to 360 exactly), so the
    // truncation below stays well inside int.
    return static_cast<int>(d + offset) % 360;
}

double CUtils::sin(double angle) const { return _sineLUT[degreeIndex(angle, 0)]; }

double CUtils::cos(double angle) const { return _sineLUT[degreeIndex(angle, 90)]; }
