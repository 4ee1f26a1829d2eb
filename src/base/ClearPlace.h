#pragma once
// ClearPlace: where a box of a layout goes when something it must not meet lies at its place.
// A label or a column of buttons keeps its row and moves sideways, to the nearest place beside
// what it met, so it stays where the player looks for it, only out from under.
#include "kit/Geom.h"

#include <optional>
#include <vector>

namespace clearplace {

// Whether two boxes share more than an edge.
bool meets(const kit::Rectangle& a, const kit::Rectangle& b);
bool meetsAny(const kit::Rectangle& box, const std::vector<kit::Rectangle>& obstacles);

// The x nearest `box.x` at which `box`, kept in its row, meets none of `obstacles` and lies
// between `minX` and `maxX` (its right edge included): its own x where that is clear, else
// `gap` beside one of the obstacles. None where every such place meets one or leaves the room.
std::optional<double> nearestClearX(const kit::Rectangle& box, const std::vector<kit::Rectangle>& obstacles,
                                    double minX, double maxX, double gap);

// The largest scale k, `from` at most, at which `parts`, each grown or shrunk by k about
// `pivot` (its size and its distance from the pivot times k), meet none of `obstacles`;
// `smallest` where every scale between meets one, and `from` itself when that is smaller.
double largestClearScale(const std::vector<kit::Rectangle>& parts, kit::Point pivot,
                         const std::vector<kit::Rectangle>& obstacles, double from, double smallest);

} // namespace clearplace
