#pragma once
// Respot: where the rules put a ball back on the cloth after judging a shot. Every client at
// a table does it itself, and so does the development server's copy of the table, so each
// place is a fixed point tried in a fixed order until the ball overlaps no other.
#include <cstdint>

class Console;

namespace respot {

// Where a scratched cue ball goes back, and how far it may be pushed along y.
constexpr double kCueSpotX = 1961;
constexpr double kCueSpotY = 617;
// Where a re-spotted key ball is tried first, in pixels of the start-up table (700 by 350);
// it goes down 3.5 radii left of that, at (673.43, 720) in table units.
constexpr double kSpotXPixels = 225;
constexpr double kSpotYPixels = 210;
// Used only to place a re-spotted key ball; deliberately not the ball's own radius (31):
// every client places the key ball at the same spot with this value.
constexpr double kSpotRadius = 28.0;
constexpr int kTries = 150;

// The cue ball at rest on its spot, or the first point below it that is clear (the last one
// tried when none is). The number of points tried; 0 without a cue ball.
int CueBall(Console& console);

// Ball k at rest on the key ball's spot, or the first point towards the foot rail that is
// clear. False without such a ball, or when no point was clear (the ball then lies on the
// last one tried).
bool KeyBall(Console& console, std::int32_t k);

} // namespace respot
