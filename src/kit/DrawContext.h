#pragma once
// DrawContext: what an object's drawContent receives. The cairo matrix already holds the
// object's device transform; `ct` is the colour transform of the object and its ancestors.
#include "ColorTransform.h"
#include "Geom.h"

#include <cairo.h>

namespace kit {

class DrawContext {
public:
    cairo_t* cr = nullptr;
    Matrix device;        // local → device pixels
    ColorTransform ct;    // combined, alpha included
    bool maskMode = false;  // draw coverage only: fills opaque, bitmaps as rectangles
};

} // namespace kit
