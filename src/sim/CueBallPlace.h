#pragma once
// CueBallPlace: where a player with ball in hand may put the cue ball down. One rule for
// every end of a table: the placing client refuses a drop it breaks (and keeps the dragged
// ball inside its region), the development server refuses to relay such a place, and every
// receiving client skips one, so no client ever plays from a place the others would not.
//
// The rule: the cue ball's centre lies inside the drag region, the cloth within the
// cushions (on the break, the break area behind the head string only), and the ball
// overlaps no other ball in play. The regions are in table units; the table view's drag
// rectangle is made from them.
#include <string>

class Console;

namespace cueplace {

struct Area {
    double left, top, right, bottom;  // inclusive, table units
};

// The region the cue ball's centre may be put in: the break area when the next shot is the
// break, otherwise the whole drag region.
Area Region(bool breakShot);

// Empty when the cue ball may be put down at (x, y) on `balls` (its own place and flags are
// not read); otherwise why not. A place not finite is refused.
std::string Problem(const Console& balls, double x, double y, bool breakShot);

} // namespace cueplace
