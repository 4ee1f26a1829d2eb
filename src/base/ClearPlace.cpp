#include "base/ClearPlace.h"

#include <algorithm>
#include <cmath>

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

} // namespace clearplace
