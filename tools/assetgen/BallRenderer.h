// Draws a lit ball into a picture: per pixel, supersampled, the visible hemisphere is turned
// into surface points, coloured by a BallSurface and shaded by one light from the upper
// right in front (the 3D view's light), so baked balls match the rendered ones.
#pragma once

#include "BallSurface.h"
#include "Raster.h"
#include "Vec3.h"

namespace baize::assetgen {

struct BallShading {
    double ambient = 0.34;
    double diffuse = 0.72;
    double highlight = 0.65;  // strength of the sharp white highlight
    double shininess = 70;
    double sheen = 0.10;  // broad soft gloss under the sharp highlight
};

// The view-to-texture rotation that turns the number disc at longitude 90 deg to face the
// viewer, poles up and down.
Rotation frontFacingNumber();

// Composites the ball of `radius` pixels centred at (cx, cy) over the raster. `viewToBall`
// turns a view-space normal (x right, y up, z to the viewer) into a surface point.
void renderBall(Raster& target, double cx, double cy, double radius, const BallSurface& surface,
                const Rotation& viewToBall, const BallShading& shading = {},
                int samplesPerAxis = 4);

}  // namespace baize::assetgen
