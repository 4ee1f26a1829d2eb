#pragma once
// boxIn: a box carried from one display object's coordinates into another's, as what makes way
// for a widget of another area (the store's pages, the balls) is compared in the space of the
// one that moves.
#include "kit/DisplayObject.h"
#include "kit/Geom.h"

#include <algorithm>
#include <cmath>

namespace kit {

// `box`, given in `from`'s coordinates, in `space`'s: its two corners carried through the stage.
// Exact where the spaces differ by shifts and scales only (nothing on the screens turns); a turn
// between them would give the box of two corners, not of four.
inline Rectangle boxIn(const DisplayObject& from, const Rectangle& box, const DisplayObject& space) {
    if (&space == &from) return box;
    const Point a = space.globalToLocal(from.localToGlobal({box.x, box.y}));
    const Point b = space.globalToLocal(from.localToGlobal({box.right(), box.bottom()}));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

} // namespace kit
