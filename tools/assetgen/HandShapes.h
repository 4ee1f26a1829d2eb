// Cartoon gloved hands for the cursor-like icons and the help pictures: white fill, one dark
// outline round the whole silhouette (shapes are stroked first, then filled, so overlaps
// leave no inner lines), a few crease lines.
#pragma once

#include <cairo.h>

namespace baize::assetgen {

enum class HandPose {
    Open,      // fingers spread upwards; anchor = middle of the palm
    Pointing,  // index finger up; anchor = the fingertip
    Fist,      // closed, as when holding; anchor = middle of the palm
};

// `height` is the hand's full height in pixels; `angle` rotates it (radians, clockwise).
void drawHand(cairo_t* cr, HandPose pose, double anchorX, double anchorY, double height,
              double angle = 0.0, double outlineWidth = 1.5);

}  // namespace baize::assetgen
