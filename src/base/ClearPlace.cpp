#include "base/ClearPlace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace clearplace {

bool meets(const kit::Rectangle& a, const kit::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool meetsAny(const kit::Rectangle& box, const std::vector<kit::Rectangle>& obstacles) {
    return std::any_of(obstacles.begin(), obstacles.end(), [&box](const kit::Rectangle& o) { return meets(box, o); });
}

std::optional<double> nearestClearX(const kit::Rectangle& box, const std::vector<kit::Rectangle>& obstacles,
                                    double minX, double maxX, double gap) {
    std::vector<double> candidates{box.x};
    for (const kit::Rectangle& o : obstacles) {
        candidates.push_back(o.right() + gap);
        candidates.push_back(o.x - gap - box.width);
    }
    // Nearest first; of two as near, the one on the right, so the choice never flickers.
    std::sort(candidates.begin(), candidates.end(), [&box](double a, double b) {
        const double da = std::abs(a - box.x), db = std::abs(b - box.x);
        return da != db ? da < db : a > b;
    });
    for (const double x : candidates) {
        if (x < minX || x + box.width > maxX) continue;
        if (!meetsAny({x, box.y, box.width, box.height}, obstacles)) return x;
    }
    return std::nullopt;
}

namespace {

// The scales at which `box`, scaled about `pivot`, meets `obstacle`: between the two, both
// left out; none where the first is not below the second. Each edge moves linearly with the
// scale, so each of the four conditions of `meets` holds on one side of a single scale.
std::pair<double, double> meetingScales(const kit::Rectangle& box, kit::Point pivot, const kit::Rectangle& obstacle) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double lo = -inf, hi = inf;
    const auto below = [&](double a, double c) {  // a * k < c
        if (a > 0) hi = std::min(hi, c / a);
        else if (a < 0) lo = std::max(lo, c / a);
        else if (c <= 0) lo = inf;
    };
    const auto above = [&](double a, double c) { below(-a, -c); };  // a * k > c
    const double dx = box.x - pivot.x, dy = box.y - pivot.y;
    below(dx, obstacle.right() - pivot.x);
    above(dx + box.width, obstacle.x - pivot.x);
    below(dy, obstacle.bottom() - pivot.y);
    above(dy + box.height, obstacle.y - pivot.y);
    return {lo, hi};
}

} // namespace

double largestClearScale(const std::vector<kit::Rectangle>& parts, kit::Point pivot,
                         const std::vector<kit::Rectangle>& obstacles, double from, double smallest) {
    double k = from;
    // Down to the lower end of each range of meeting scales it lies in, until it lies in none.
    for (bool lowered = true; lowered && k > smallest;) {
        lowered = false;
        for (const kit::Rectangle& part : parts)
            for (const kit::Rectangle& o : obstacles) {
                const auto [lo, hi] = meetingScales(part, pivot, o);
                if (lo < k && k < hi) {
                    // A hair below the edge, so the rounding of a drawn transform cannot make
                    // the two touch.
                    k = lo - 1e-9 * std::abs(lo);
                    lowered = true;
                }
            }
    }
    return k < from ? std::max(k, smallest) : from;
}

} // namespace clearplace
