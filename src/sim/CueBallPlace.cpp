#include "sim/CueBallPlace.h"

#include "sim/Ball.h"
#include "sim/Console.h"
#include "sim/ObstacleCourse.h"

#include <cmath>
#include <cstdint>

namespace cueplace {

namespace {

// The drag region the table view has always given the held cue ball, as the places its
// centre reaches: the picture's corner kept in 3.2 % to 92.1 % of the table picture's width
// (71 % to 92.2 % on the break) and from 6.3 % of its height, plus the cue ball picture's
// half size, in table units; multiples of a half, so a place narrowed to single precision at
// a bound stays on it. Taken from the picture, the bottom edge (86 %) would let the ball
// overlap the bottom cushion, which the other three edges keep 42 to 46 units clear of: it
// ends where the ball touches that cushion, and the slack below covers a place narrowed there.
constexpr double kBottom = ObstacleCourse::kBottomCushionY - Ball::BALL_RADIUS;
constexpr Area kWhole{145.5, 152.0, 2462.0, kBottom};
constexpr Area kBreak{1912.0, 152.0, 2464.5, kBottom};
// Pixels and table units meet in doubles on the placing client; a place on a bound may come
// out a hair past it.
constexpr double kSlack = 0.01;
// Two balls closer than this overlap (twice the radius), as the table's own drop test has it.
constexpr double kApart = 62;

} // namespace

Area Region(bool breakShot) { return breakShot ? kBreak : kWhole; }

std::string Problem(const Console& balls, double x, double y, bool breakShot) {
    if (!std::isfinite(x) || !std::isfinite(y)) return "the place is not a finite number";
    const Area a = Region(breakShot);
    if (x < a.left - kSlack || x > a.right + kSlack || y < a.top - kSlack || y > a.bottom + kSlack)
        return breakShot ? "outside the break area on the break" : "outside the cue ball's region";
    for (std::int32_t i = 1; i < balls.ball_count; ++i) {
        const Ball* b = balls.ball(i);
        if (!b || (b->m_flags & Ball::Flg_BALL_ACTIVE) == 0 || b->m_ghost != 0) continue;
        const double dx = x - b->m_P.x, dy = y - b->m_P.y;
        if (dx * dx + dy * dy < kApart * kApart) return "on ball " + std::to_string(i);
    }
    return {};
}

} // namespace cueplace
