#include "TableGeometry.h"

#include <cmath>

namespace baize::assetgen {

namespace {

Point boundary(int i) {
    return table::kBoundary[(i + 24) % 24];
}

// Where the infinite line through a and b crosses the line through c and d.
Point intersect(Point a, Point b, Point c, Point d) {
    const double r1x = b.x - a.x, r1y = b.y - a.y;
    const double r2x = d.x - c.x, r2y = d.y - c.y;
    const double den = r1x * r2y - r1y * r2x;
    const double t = ((c.x - a.x) * r2y - (c.y - a.y) * r2x) / den;
    return {a.x + r1x * t, a.y + r1y * t};
}

}  // namespace

std::vector<Point> bedPolygon() {
    std::vector<Point> bed;
    for (int line : table::kNoseLines) {
        bed.push_back(boundary(line));
        bed.push_back(boundary(line + 1));
    }
    return bed;
}

std::vector<std::array<Point, 4>> cushionTops() {
    std::vector<std::array<Point, 4>> tops;
    for (int line : table::kNoseLines) {
        const Point a = boundary(line);
        const Point b = boundary(line + 1);
        // The wood edge is the nose moved outwards (against the inward normal) by the depth.
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len;  // inward normal of a clockwise outline
        const Point wa{a.x - nx * table::kCushionDepth, a.y - ny * table::kCushionDepth};
        const Point wb{b.x - nx * table::kCushionDepth, b.y - ny * table::kCushionDepth};
        const Point endB = intersect(boundary(line + 1), boundary(line + 2), wa, wb);
        const Point endA = intersect(boundary(line - 1), boundary(line), wa, wb);
        tops.push_back({a, b, endB, endA});
    }
    return tops;
}

std::vector<std::vector<Point>> pocketThroats() {
    // Pocket k lies between nose line kNoseLines[k-1] and kNoseLines[k]; the physics'
    // pocket order starts at the top-left corner, whose throat is points 22, 23, 0, 1.
    std::vector<std::vector<Point>> throats;
    for (int k = 0; k < 6; ++k) {
        const int from = (table::kNoseLines[(k + 5) % 6] + 1) % 24;  // tip after the nose
        const int to = table::kNoseLines[k];                         // tip starting the next
        std::vector<Point> throat;
        for (int i = from;; i = (i + 1) % 24) {
            throat.push_back(boundary(i));
            if (i == to) break;
        }
        throats.push_back(throat);
    }
    return throats;
}

std::vector<Point> diamondSights() {
    std::vector<Point> sights;
    for (int k : {1, 2, 3, 5, 6, 7}) {
        const double x = 29 + k * 702.0 / 8;
        sights.push_back({x, 16});
        sights.push_back({x, 399});
    }
    for (int k : {1, 2, 3}) {
        const double y = 32 + k * 351.0 / 4;
        sights.push_back({14, y});
        sights.push_back({746, y});
    }
    return sights;
}

}  // namespace baize::assetgen
