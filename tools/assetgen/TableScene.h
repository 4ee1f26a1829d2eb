// A whole table as a player sees it: frame, tinted cloth and lit balls with shadows. Used for
// the title picture and the contact sheet's previews, so they show the real table pictures.
#pragma once

#include <vector>

#include "AssetEntries.h"
#include "BallSurface.h"
#include "Vec3.h"

namespace baize::assetgen {

struct SceneBall {
    int number;  // 0 = cue ball
    double x;    // screen units of the table layout
    double y;
    Rotation orientation;
};

// The cue ball on the head spot and fifteen balls racked for 8-ball on the foot spot, each
// turned at random from `seed`.
std::vector<SceneBall> rackedBalls(unsigned seed);

// The sixteen numbered balls as the 3D view textures them (index 0 is the cue ball).
std::vector<BallSurface> texturedBallSurfaces(const TextPainter& text);

// The table pictures composited and stretched to width x height, balls on top. Safe to call
// from several threads at once: it reads only its arguments.
Raster paintTableScene(const Raster& frame, const Raster& cloth, int width, int height,
                       int clothIndex, const std::vector<SceneBall>& balls,
                       const std::vector<BallSurface>& surfaces);

}  // namespace baize::assetgen
