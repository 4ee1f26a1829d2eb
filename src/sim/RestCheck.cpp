/*
 * Judges one reported ball, finiteness first whatever its flags, then the boundary box for active
 * balls only; the first failure becomes the text returned.
 */
#include "RestCheck.h"

#include "Ball.h"
#include "ObstacleCourse.h"

#include <cmath>
#include <cstdio>

namespace restcheck {

std::string BallProblem(std::int32_t flags, double x, double y) {
    char where[96];
    std::snprintf(where, sizeof where, "(%g, %g)", x, y);
    // Must precede the box test: NaN compares false with every limit and would pass it.
    if (!std::isfinite(x) || !std::isfinite(y)) return std::string("position ") + where + " is not finite";
    if (!Ball::TestFlag(flags, Ball::Flg_BALL_ACTIVE)) return {};
    static const ObstacleCourse::Extent e = ObstacleCourse::BoundaryExtent();
    if (x < e.minX || x > e.maxX || y < e.minY || y > e.maxY) {
        char box[128];
        std::snprintf(box, sizeof box, "[%g, %g] x [%g, %g]", e.minX, e.maxX, e.minY, e.maxY);
        return std::string("position ") + where + " lies outside the table " + box;
    }
    return {};
}

} // namespace restcheck
