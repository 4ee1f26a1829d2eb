#pragma once
// CCushionError: how close the cue ball lies to a cushion, within a band of errorLen table
// units along each of the four, with the cue pointing into it, as a factor from 0 to
// 0.970299 (0.99 cubed) that the aim error takes a share of. Built once by the play
// controller's set-up with a band of 250.
#include "base/CVector.h"

class CCushionError {
public:
    double errorLen = 0;
    // The band area's left and top edges in table units: the left and top cushion lines.
    double offx = 0, offy = 0;

    explicit CCushionError(double errorLen);

    // The factor for a cue ball at P shot along D (D taken as it is, not normalised).
    double GetError(const kit::Vector3D& P, const kit::Vector3D& D) const;
    // After a re-layout. The offsets come from the table as first laid out, so they never
    // move with the window.
    void ReSize();

    // The band area starts at the top-left corner of the cushion lines, (29, 32) on the cloth.
    static constexpr double kBandLeft = 29;
    static constexpr double kBandTop = 32;
};
