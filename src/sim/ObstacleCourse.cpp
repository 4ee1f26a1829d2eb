#include "ObstacleCourse.h"

#include "Console.h"
#include "SimMath.h"
#include "base/TableSpace.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The boundary in screen units of the 700 x 350 cloth layout; y grows downwards. Traced
// clockwise on screen, so every normal points into the playing area or into a pocket mouth.
constexpr double kBoundary[24][4] = {
    {27, 4, 51, 32},      // top-left pocket, jaw of the top cushion
    {51, 32, 362, 32},    // top cushion, left half
    {362, 32, 367, 2},    // top middle pocket, left jaw
    {367, 2, 393, 2},     // top middle pocket, back
    {393, 2, 398, 32},    // top middle pocket, right jaw
    {398, 32, 708, 32},   // top cushion, right half
    {708, 32, 733, 6},    // top-right pocket, jaw of the top cushion
    {733, 6, 758, 30},    // top-right pocket, back
    {758, 30, 731, 56},   // top-right pocket, jaw of the right cushion
    {731, 56, 731, 359},  // right cushion
    {731, 359, 758, 388}, // bottom-right pocket, jaw of the right cushion
    {758, 388, 735, 410}, // bottom-right pocket, back
    {735, 410, 708, 383}, // bottom-right pocket, jaw of the bottom cushion
    {708, 383, 397, 383}, // bottom cushion, right half
    {397, 383, 393, 414}, // bottom middle pocket, right jaw
    {393, 414, 367, 414}, // bottom middle pocket, back
    {367, 414, 362, 383}, // bottom middle pocket, left jaw
    {362, 383, 52, 383},  // bottom cushion, left half
    {52, 383, 26, 409},   // bottom-left pocket, jaw of the bottom cushion
    {26, 409, 3, 385},    // bottom-left pocket, back
    {3, 385, 29, 359},    // bottom-left pocket, jaw of the left cushion
    {29, 359, 29, 55},    // left cushion
    {29, 55, 4, 33},      // top-left pocket, jaw of the left cushion
    {4, 33, 27, 4},       // top-left pocket, back
};

static_assert(kBoundary[13][1] == 383 && kBoundary[17][3] == 383, "the bottom cushion line moved");

// The four cushion lines, taken from the boundary: the cloth between them holds no stretch of
// any line but theirs.
constexpr double kTopLine = kBoundary[1][1], kRightLine = kBoundary[9][0], kBottomLine = kBoundary[13][1],
                 kLeftLine = kBoundary[21][0];
static_assert(kBoundary[5][1] == kTopLine && kBoundary[21][2] == kLeftLine, "a cushion line moved");

} // namespace

ObstacleLine::ObstacleLine(ObstacleCourse* owner, const CVector& s, const CVector& e, bool doubleSided)
    : bDoubleSided(doubleSided), MyApp(owner), m_sx0(s.x), m_sy0(s.y), m_sx1(e.x), m_sy1(e.y) {
    // The boundary is converted with the start-up ratio (both axes use the width ratio, which
    // equals the height ratio), never with the live one: see TableSpace.
    const double k = TableSpace::kStartScreenToVP;
    m_start = CVector(s.x * k, s.y * k, 0);
    m_end = CVector(e.x * k, e.y * k, 0);
    CVector d(m_end.x - m_start.x, m_end.y - m_start.y, m_end.z - m_start.z);
    CVector up(0, 0, 1);
    m_normal = up.Cross(d);
    m_normal.normalize();
}

ObstaclePoint::ObstaclePoint(ObstacleCourse* owner, const CVector& position) : MyApp(owner), m_sx(position.x), m_sy(position.y) {
    const double k = TableSpace::kStartScreenToVP;
    m_start = CVector(position.x * k, position.y * k, 0);
}

struct ObstacleCourse::SharedReach {
    ReachMap map = {};
    explicit SharedReach(const ObstacleCourse& first) { first.drawReach(map); }
};

ObstacleCourse::Extent ObstacleCourse::BoundaryExtent() {
    // Converted as the lines are (see ObstacleLine): both axes with the width ratio.
    const double k = TableSpace::kStartScreenToVP;
    Extent e{kBoundary[0][0] * k, kBoundary[0][1] * k, kBoundary[0][0] * k, kBoundary[0][1] * k};
    for (const auto& row : kBoundary)
        for (int end = 0; end < 2; ++end) {
            const double x = row[2 * end] * k, y = row[2 * end + 1] * k;
            e.minX = std::min(e.minX, x);
            e.maxX = std::max(e.maxX, x);
            e.minY = std::min(e.minY, y);
            e.maxY = std::max(e.maxY, y);
        }
    return e;
}

ObstacleCourse::ObstacleCourse(Console* owner) : MyApp(owner) {
    obstacleLine.reserve(24);
    for (const auto& row : kBoundary) {
        obstacleLine.emplace_back(this, CVector(row[0], row[1], 0), CVector(row[2], row[3], 0));
    }
    total_obstaclesLines = 24;
    // Each point is the start of its line taken back to screen units and converted again;
    // at the start-up ratios that round trip gives back the very same doubles.
    obstaclePoint.reserve(24);
    for (std::int32_t i = 0; i < total_obstaclesLines; ++i) {
        const CVector& s = obstacleLine[i].m_start;
        obstaclePoint.emplace_back(this, CVector(s.x * TableSpace::kStartVPToScreen,
                                                 s.y * TableSpace::kStartVPToScreenHeight, 0));
    }
    total_obstaclesPoints = static_cast<std::int32_t>(obstaclePoint.size());
    for (std::size_t i = 0; i < obstacleLine.size() && i < static_cast<std::size_t>(kLines); ++i) {
        const ObstacleLine& l = obstacleLine[i];
        sx_[i] = l.m_start.x;
        sy_[i] = l.m_start.y;
        sz_[i] = l.m_start.z;
        ex_[i] = l.m_end.x;
        ey_[i] = l.m_end.y;
        ez_[i] = l.m_end.z;
        nx_[i] = l.m_normal.x;
        ny_[i] = l.m_normal.y;
        nz_[i] = l.m_normal.z;
        const double lx = ex_[i] - sx_[i], ly = ey_[i] - sy_[i], lz = ez_[i] - sz_[i];
        len2_[i] = (lx * lx + ly * ly) + lz * lz;
    }
    for (std::size_t i = 0; i < obstaclePoint.size() && i < static_cast<std::size_t>(kLines); ++i) {
        px_[i] = obstaclePoint[i].m_start.x;
        py_[i] = obstaclePoint[i].m_start.y;
    }
    static const SharedReach shared(*this);
    reach_ = &shared.map;
}

// As it has always been: both axes from screen units with the width ratio.
double ObstacleCourse::S2Vx(double v) const { return MyApp->S2Vx(v); }
double ObstacleCourse::S2Vy(double v) const { return MyApp->S2Vx(v); }
double ObstacleCourse::V2Sx(double v) const { return MyApp->V2Sx(v); }
double ObstacleCourse::V2Sy(double v) const { return MyApp->V2Sy(v); }

void ObstacleCourse::drawReach(ReachMap& map) const {
    const double reach = kReachTravel + kSlack;
    const int n = total_obstaclesLines < kLines ? total_obstaclesLines : kLines;
    const int m = total_obstaclesPoints < kLines ? total_obstaclesPoints : kLines;
    for (int cy = 0; cy < kCellsY; ++cy) {
        for (int cx = 0; cx < kCellsX; ++cx) {
            const double x0 = kOrigin + cx * kCell, x1 = x0 + kCell;
            const double y0 = kOrigin + cy * kCell, y1 = y0 + kCell;
            Reach& r = map[cy][cx];
            for (int i = 0; i < n; ++i) {
                // The distance from the line is linear over the square: its corners bound it.
                const double xs[2] = {x0, x1}, ys[2] = {y0, y1};
                double lo = 0, hi = 0;
                for (int k = 0; k < 4; ++k) {
                    const double d = (xs[k & 1] - sx_[i]) * nx_[i] + (ys[k >> 1] - sy_[i]) * ny_[i];
                    lo = k == 0 || d < lo ? d : lo;
                    hi = k == 0 || d > hi ? d : hi;
                }
                // A centre from on the line (a ball pushed into a cushion up to its middle)
                // to one move beyond touching it.
                const double near = kReachRadius - reach < 0 ? kReachRadius - reach : 0;
                if (hi >= near - kSlack && lo <= kReachRadius + reach) r.lines |= 1u << i;
            }
            for (int i = 0; i < m; ++i) {
                const double dx = px_[i] < x0 ? x0 - px_[i] : (px_[i] > x1 ? px_[i] - x1 : 0);
                const double dy = py_[i] < y0 ? y0 - py_[i] : (py_[i] > y1 ? py_[i] - y1 : 0);
                const double far = kReachRadius + reach;
                if (dx * dx + dy * dy <= far * far) r.points |= 1u << i;
            }
        }
    }
}

ObstacleCourse::Reach ObstacleCourse::reachOf(const kit::Vector3D& P, const kit::Vector3D& V, double R) const {
    const Reach all{kAll, kAll};
    // A NaN anywhere fails these tests and is tested against everything, as before.
    const double travel = std::fabs(V.x) + std::fabs(V.y);
    if (!(R == kReachRadius) || !(travel <= kReachTravel)) return all;
    const double gx = (P.x - kOrigin) / kCell, gy = (P.y - kOrigin) / kCell;
    if (!(gx >= 0 && gx < kCellsX && gy >= 0 && gy < kCellsY)) return all;
    return (*reach_)[static_cast<int>(gy)][static_cast<int>(gx)];
}

bool ObstacleCourse::Detect(const kit::Vector3D& P, const kit::Vector3D& V, double R) {
    const Reach r = reachOf(P, V, R);
    if (detectLines(P, V, R, r.lines)) return true;
    return detectPoints(P, V, R, r.points);
}

bool ObstacleCourse::DetectEverywhere(const kit::Vector3D& P, const kit::Vector3D& V, double R) {
    if (detectLines(P, V, R, kAll)) return true;
    return detectPoints(P, V, R, kAll);
}

bool ObstacleCourse::DetectLine(const kit::Vector3D& P, const kit::Vector3D& V, double R) {
    return detectLines(P, V, R, reachOf(P, V, R).lines);
}

bool ObstacleCourse::DetectPoint(const kit::Vector3D& P, const kit::Vector3D& V, double R) {
    return detectPoints(P, V, R, reachOf(P, V, R).points);
}

bool ObstacleCourse::detectLines(const kit::Vector3D& P, const kit::Vector3D& V, double R, std::uint32_t lines) {
    using namespace simmath;
    // Worked on locals and the packed copy of the lines: the sums are the ones written
    // below, term for term, so the results are the same to the bit. The member vectors get
    // the values of the line that was hit, for whoever looks at them. The lines it touches
    // or crosses are taken in table order; those the reach map leaves out could not be.
    const int n = total_obstaclesLines < kLines ? total_obstaclesLines : kLines;
    lines &= n >= 32 ? ~0u : (1u << n) - 1;
    while (lines != 0) {
        const int i = std::countr_zero(lines);
        lines &= lines - 1;
        // The point of the ball nearest the line, before and after the move.
        const double stx = P.x - R * nx_[i], sty = P.y - R * ny_[i], stz = P.z - R * nz_[i];
        const double enx = stx + V.x, eny = sty + V.y, enz = stz + V.z;
        const double s1 = ((stx - sx_[i]) * nx_[i] + (sty - sy_[i]) * ny_[i]) + (stz - sz_[i]) * nz_[i];
        const double s2 = ((enx - sx_[i]) * nx_[i] + (eny - sy_[i]) * ny_[i]) + (enz - sz_[i]) * nz_[i];
        const double sign = s1 * s2;
        double hx, hy;
        if (sign > 0 || std::isnan(sign)) {
            // Both on the same side (or a NaN): the contact point neither touches nor crosses.
            // But a ball can start a move a little into a cushion: a contact with another ball
            // pushes both apart without asking the cushions, and a ball frozen to one comes
            // out of it a hair deep. Its contact point is then behind the line from the start,
            // and a move on into the cushion would cross nothing and take it off the table.
            // While its centre is still on the playing side, such a move meets the line at
            // once, where the contact point is put back onto it. A centre already behind the
            // line is no cushion contact: that is a ball in a pocket's mouth, seen from the
            // wrong side of a jaw.
            if (!(s1 < 0 && s1 > -R && s2 < s1)) continue;
            hx = stx - s1 * nx_[i];
            hy = sty - s1 * ny_[i];
        } else {
            const double vn = (V.x * nx_[i] + V.y * ny_[i]) + V.z * nz_[i];
            const double t = std::fabs(s1) / std::fabs(vn);
            hx = stx + t * V.x;
            hy = sty + t * V.y;
        }
        const double d1x = hx - sx_[i], d1y = hy - sy_[i], d1z = 0 - sz_[i];
        const double d2x = hx - ex_[i], d2y = hy - ey_[i], d2z = 0 - ez_[i];
        const double m1 = (d1x * d1x + d1y * d1y) + d1z * d1z;
        const double m2 = (d2x * d2x + d2y * d2y) + d2z * d2z;
        if (m1 <= len2_[i] && m2 <= len2_[i]) {
            const ObstacleLine& ol = obstacleLine[static_cast<std::size_t>(i)];
            copy(Ls, ol.m_start);
            copy(Le, ol.m_end);
            copy(Normal, ol.m_normal);
            set(start, stx, sty, stz);
            set(end, enx, eny, enz);
            sub(SLs, start, Ls);
            sub(SLe, end, Ls);
            set(d1, d1x, d1y, d1z);
            set(d2, d2x, d2y, d2z);
            sub(line, Le, Ls);
            set(m_obstacleData_hitpos, hx + R * nx_[i], hy + R * ny_[i], 0 + R * nz_[i]);
            set(m_obstacleData_normal, nx_[i], ny_[i], 0);
            return true;
        }
    }
    return false;
}

bool ObstacleCourse::detectPoints(const kit::Vector3D& P, const kit::Vector3D& V, double R, std::uint32_t points) {
    const double R2 = R * R;
    const double a = V.x * V.x + V.y * V.y;
    // No move, no contact: the quadratic would be left unsolved.
    if (a == 0) return false;
    const int n = total_obstaclesPoints < kLines ? total_obstaclesPoints : kLines;
    points &= n >= 32 ? ~0u : (1u << n) - 1;
    while (points != 0) {
        const int i = std::countr_zero(points);
        points &= points - 1;
        const double sx = P.x - px_[i];
        const double sy = P.y - py_[i];
        const double b = 2 * sx * V.x + 2 * sy * V.y;
        // Only a ball moving toward the corner meets it. One that overlaps a jaw's tip and
        // moves away from it (a contact can push a ball against a jaw a little into it) is on
        // its way off; taken back to where it first touched, it would land behind the
        // cushion beside the pocket and go on off the table.
        if (!(b < 0)) continue;
        const double c = sx * sx + sy * sy - R2;
        const double disc = b * b - (a * 4) * c;
        // No real roots: the quadratic would be left unsolved, its last roots kept.
        if (disc < 0) continue;
        if (!SolveQuadratic(a, b, c)) continue;
        if (g_s1 >= 0 && g_s2 <= 1) {
            simmath::copy(Ps, obstaclePoint[static_cast<std::size_t>(i)].m_start);
            start.x = sx;
            start.y = sy;
            // Taken at the smaller root: a ball already overlapping the point at the start
            // of the move is put back to where it first touched. Its path may have turned
            // since (a contact), and that place may lie past a line: it is then put back
            // straight out from the corner, touching it, from where it starts.
            double s = g_s2;
            if (s < 0 && !Holds(P.x + s * V.x, P.y + s * V.y)) s = 0;
            simmath::set(m_obstacleData_normal, sx + s * V.x, sy + s * V.y, 0);
            m_obstacleData_normal.normalize();
            if (s == g_s2) {
                simmath::set(m_obstacleData_hitpos, P.x + g_s2 * V.x, P.y + g_s2 * V.y, 0);
            } else {
                simmath::set(m_obstacleData_hitpos, px_[i] + R * m_obstacleData_normal.x,
                             py_[i] + R * m_obstacleData_normal.y, 0);
            }
            return true;
        }
    }
    return false;
}

bool ObstacleCourse::Holds(double x, double y) const {
    // Counts the lines a ray from the point to the right crosses: odd inside, even outside.
    const int n = total_obstaclesLines < kLines ? total_obstaclesLines : kLines;
    bool inside = false;
    for (int i = 0; i < n; ++i)
        if ((sy_[i] > y) != (ey_[i] > y) && x < sx_[i] + (y - sy_[i]) * (ex_[i] - sx_[i]) / (ey_[i] - sy_[i]))
            inside = !inside;
    return inside;
}

double ObstacleCourse::frontOf(int i, double x, double y) const {
    const double lx = ex_[i] - sx_[i], ly = ey_[i] - sy_[i];
    const double along = (x - sx_[i]) * lx + (y - sy_[i]) * ly;
    if (!(along >= 0 && along <= len2_[i])) return std::numeric_limits<double>::infinity();
    return (x - sx_[i]) * nx_[i] + (y - sy_[i]) * ny_[i];
}

bool ObstacleCourse::KeepPushedPairOffLines(kit::Vector3D& a, const kit::Vector3D& aBefore, kit::Vector3D& b,
                                            const kit::Vector3D& bBefore, double R) const {
    // Nearly every contact lies clear of every line: a centre inside the four cushion lines
    // (by a unit, for the rounding of the sums) is in front of all of them, since the cloth
    // between them holds no other line's stretch.
    const double k = TableSpace::kStartScreenToVP, clear = 1;
    const auto clearOfLines = [&](const kit::Vector3D& p) {
        return p.x >= kLeftLine * k + clear && p.x <= kRightLine * k - clear && p.y >= kTopLine * k + clear &&
               p.y <= kBottomLine * k - clear;
    };
    if (clearOfLines(a) && clearOfLines(b)) return false;
    if (!keepPushedPairsOffLines_) return false;
    const int n = total_obstaclesLines < kLines ? total_obstaclesLines : kLines;
    // A move along one line's normal can take the other ball behind another line, one met
    // earlier in the order: a second look settles that.
    bool any = false;
    for (int round = 0; round < 2; ++round) {
        bool moved = false;
        for (int i = 0; i < n; ++i) {
            for (int which = 0; which < 2; ++which) {
                const kit::Vector3D& p = which == 0 ? a : b;
                const kit::Vector3D& before = which == 0 ? aBefore : bBefore;
                const double front = frontOf(i, p.x, p.y);
                if (!(front < 0)) continue;
                // Crossed by the push, not already behind the line's run (a ball in a
                // pocket's mouth lies beyond the cushion lines beside it).
                const double was = (before.x - sx_[i]) * nx_[i] + (before.y - sy_[i]) * ny_[i];
                if (!(was >= 0)) continue;
                const double out = (R + 0.001) - front;
                a.x += out * nx_[i];
                a.y += out * ny_[i];
                b.x += out * nx_[i];
                b.y += out * ny_[i];
                moved = true;
            }
        }
        if (!moved) break;
        any = true;
    }
    return any;
}

bool ObstacleCourse::SolveQuadratic(double a, double b, double c) {
    const double disc = b * b - (a * 4) * c;
    if (disc < 0) return false;
    if (a == 0) return false;
    const double r = std::sqrt(disc);
    g_s1 = (r - b) / (2 * a);
    g_s2 = (-b - r) / (2 * a);
    return true;
}
