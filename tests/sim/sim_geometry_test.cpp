// The table's fixed geometry: the cushion and jaw boundary with its contact tests, the six
// pockets and the cushion-error band.
#include "sim_fixture.h"

#include "sim/CCushionError.h"
#include "sim/ObstacleCourse.h"
#include "sim/PocketCtrl.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace simtest;

namespace {

struct LineRow {
    double sx, sy, nx, ny;  // start in table units and normal, to four decimals
};

// Every line's start and normal as the table has always been laid out.
const LineRow kLines[24] = {
    {92.5714, 13.7143, -0.7593, 0.6508},    {174.8571, 109.7143, 0, 1},
    {1241.1429, 109.7143, 0.9864, 0.1644},  {1258.2857, 6.8571, 0, 1},
    {1347.4286, 6.8571, -0.9864, 0.1644},   {1364.5714, 109.7143, 0, 1},
    {2427.4286, 109.7143, 0.7208, 0.6931},  {2513.1429, 20.5714, -0.6925, 0.7214},
    {2598.8571, 102.8571, -0.6936, -0.7203}, {2506.2857, 192, -1, 0},
    {2506.2857, 1230.8571, -0.7319, 0.6814}, {2598.8571, 1330.2857, -0.6912, -0.7226},
    {2520, 1405.7143, 0.7071, -0.7071},     {2427.4286, 1313.1429, 0, -1},
    {1361.1429, 1313.1429, -0.9918, -0.128}, {1347.4286, 1419.4286, 0, -1},
    {1258.2857, 1419.4286, 0.9872, -0.1592}, {1241.1429, 1313.1429, 0, -1},
    {178.2857, 1313.1429, -0.7071, -0.7071}, {89.1429, 1402.2857, 0.722, -0.6919},
    {10.2857, 1320, 0.7071, 0.7071},        {99.4286, 1230.8571, 1, 0},
    {99.4286, 188.5714, 0.6606, -0.7507},   {13.7143, 113.1429, 0.7835, 0.6214},
};

class GeometryTest : public SimTest {
protected:
    Console console;
    ObstacleCourse course{&console};
};

} // namespace

TEST_F(GeometryTest, BoundaryMatchesTheTableLayoutAndIsClosed) {
    ASSERT_EQ(course.total_obstaclesLines, 24);
    ASSERT_EQ(course.total_obstaclesPoints, 24);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        const ObstacleLine& l = course.obstacleLine[i];
        const ObstacleLine& next = course.obstacleLine[(i + 1) % 24];
        EXPECT_NEAR(l.m_start.x, kLines[i].sx, 5e-5);
        EXPECT_NEAR(l.m_start.y, kLines[i].sy, 5e-5);
        EXPECT_NEAR(l.m_normal.x, kLines[i].nx, 5e-5);
        EXPECT_NEAR(l.m_normal.y, kLines[i].ny, 5e-5);
        EXPECT_NEAR(std::hypot(l.m_normal.x, l.m_normal.y), 1.0, 1e-15);
        EXPECT_FALSE(l.bDoubleSided);
        // Closed, to the bit: each line ends where the next starts, and each corner point
        // is exactly the start of its line.
        EXPECT_EQ(l.m_end.x, next.m_start.x);
        EXPECT_EQ(l.m_end.y, next.m_start.y);
        EXPECT_EQ(course.obstaclePoint[i].m_start.x, l.m_start.x);
        EXPECT_EQ(course.obstaclePoint[i].m_start.y, l.m_start.y);
    }
    // The four cushion noses, in table units, are the screen lines × 2400 / 700.
    EXPECT_EQ(course.obstacleLine[21].m_start.x, 29 * (2400.0 / 700));
    EXPECT_EQ(course.obstacleLine[9].m_start.x, 731 * (2400.0 / 700));
    EXPECT_EQ(course.obstacleLine[1].m_start.y, 32 * (2400.0 / 700));
    EXPECT_EQ(course.obstacleLine[13].m_start.y, 383 * (2400.0 / 700));
}

TEST_F(GeometryTest, TableStaysTheSameWhateverTheWindowSizeAtSetUp) {
    // A client whose window was resized before it first sat down builds the very same
    // boundary, pockets and band; only the plain conversions follow the window.
    Console reference;
    ObstacleCourse before(&reference);
    PocketCtrl pocketsBefore(&reference);
    CCushionError bandBefore(250);

    // The layout step of a window 1.37 times the start size.
    SimConfig resized;
    resized.space.InitScreenSize(1041.2, 890.5, 1041.2, 567.18, false, 1.37, 1.37, 1.37);
    reference.Configure(resized);
    ObstacleCourse after(&reference);
    PocketCtrl pocketsAfter(&reference);
    CCushionError bandAfter(250);
    bandBefore.ReSize();

    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(after.obstacleLine[i].m_start.x, before.obstacleLine[i].m_start.x);
        EXPECT_EQ(after.obstacleLine[i].m_start.y, before.obstacleLine[i].m_start.y);
        EXPECT_EQ(after.obstacleLine[i].m_normal.x, before.obstacleLine[i].m_normal.x);
        EXPECT_EQ(after.obstaclePoint[i].m_start.y, before.obstaclePoint[i].m_start.y);
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pocketsAfter.m_pocket[i].m_pos.x, pocketsBefore.m_pocket[i].m_pos.x);
        EXPECT_EQ(pocketsAfter.m_pocket[i].m_radius, pocketsBefore.m_pocket[i].m_radius);
    }
    EXPECT_EQ(bandAfter.offx, bandBefore.offx);
    EXPECT_EQ(bandAfter.offy, bandBefore.offy);
    EXPECT_DOUBLE_EQ(after.S2Vx(700 * 1.37), 2400);
    EXPECT_DOUBLE_EQ(pocketsAfter.V2Sy(1200), 350 * 1.37);
}

namespace {

struct DetectCase {
    const char* name;
    double px, py, vx, vy;
    bool hit;
    double hx, hy, nx, ny;
    double tol;
};

} // namespace

TEST_F(GeometryTest, DetectFindsTheFirstContactAlongAMove) {
    const double top = 32 * (2400.0 / 700);  // the top cushion line
    // A centre whose contact point lies exactly on the bottom cushion (normal (0, -1)).
    const double bottom = 383 * (2400.0 / 700);
    const double onLine = bottom - 31;
    ASSERT_EQ(onLine + 31, bottom);
    const DetectCase cases[] = {
        // Straight into the top cushion: the contact point crosses at t = 0.4643.
        {"top cushion", 500, 150, 0, -20, true, 500, 140.7143, 0, 1, 5e-5},
        // Beside a jaw tip: no line is met, the corner point is.
        {"jaw tip", 1251.1429, 150, 0, -20, true, 1251.1429, 139.0571, 0.3226, 0.9465, 5e-5},
        // Along a cushion, and standing still: never a contact.
        {"parallel", 500, 150, 20, 0, false, 0, 0, 0, 0, 0},
        {"no move", 500, 150, 0, 0, false, 0, 0, 0, 0, 0},
        // Moving away from a cushion it touches: caught at once, at its start position.
        {"leaving", 500, onLine, 0, -20, true, 500, onLine, 0, -1, 0},
        // Up into the top cushion 5 units right of the jaw tip at point 1: the disc would
        // meet the corner too, but a line always wins over a point.
        {"line before point", 180, 150, 0, -20, true, 180, top + 31, 0, 1, 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool hit = course.Detect(CVector(c.px, c.py, 0), CVector(c.vx, c.vy, 0), 31);
        ASSERT_EQ(hit, c.hit);
        if (!hit) continue;
        EXPECT_NEAR(course.m_obstacleData_hitpos.x, c.hx, c.tol);
        EXPECT_NEAR(course.m_obstacleData_hitpos.y, c.hy, c.tol);
        EXPECT_EQ(course.m_obstacleData_hitpos.z, 0);
        EXPECT_NEAR(course.m_obstacleData_normal.x, c.nx, 5e-5);
        EXPECT_NEAR(course.m_obstacleData_normal.y, c.ny, 5e-5);
    }
}

TEST_F(GeometryTest, JawTipIsMetByThePointTestAtTheSmallerRoot) {
    const CVector P(1251.1429, 150, 0), V(0, -20, 0);
    EXPECT_FALSE(course.DetectLine(P, V, 31));
    ASSERT_TRUE(course.DetectPoint(P, V, 31));
    EXPECT_NEAR(course.g_s2, 0.5471, 5e-5);

    // Already overlapping the tip: put back to where it first touched, behind its start.
    const CVector& tip = course.obstaclePoint[2].m_start;
    const CVector Q(tip.x + 20, tip.y + 20, 0), up(0, -1, 0);
    ASSERT_FALSE(course.DetectLine(Q, up, 31));
    ASSERT_TRUE(course.DetectPoint(Q, up, 31));
    EXPECT_LT(course.g_s2, 0);
    EXPECT_GT(course.m_obstacleData_hitpos.y, Q.y);
    EXPECT_NEAR(std::hypot(course.m_obstacleData_hitpos.x - tip.x, course.m_obstacleData_hitpos.y - tip.y), 31,
                1e-9);
}

TEST_F(GeometryTest, LowerIndexedLineWinsOverAnEarlierCrossing) {
    // A fast ball into the top-left pocket mouth: its move crosses the top cushion (line 1)
    // a tenth of the way along and the pocket's jaw (line 0) half way, and the jaw is
    // reported, being first in table order.
    const CVector P(209, 144, 0), V(-109, -29, 0);
    ASSERT_TRUE(course.Detect(P, V, 31));
    EXPECT_EQ(course.m_obstacleData_normal.x, course.obstacleLine[0].m_normal.x);
    EXPECT_EQ(course.m_obstacleData_normal.y, course.obstacleLine[0].m_normal.y);
    EXPECT_LT(course.m_obstacleData_hitpos.x, 160);
}

TEST_F(GeometryTest, SolveQuadraticLeavesTheRootsWhenThereAreNone) {
    ASSERT_TRUE(course.SolveQuadratic(1, -3, 2));
    EXPECT_EQ(course.g_s1, 2);
    EXPECT_EQ(course.g_s2, 1);
    EXPECT_FALSE(course.SolveQuadratic(0, 5, 1));
    EXPECT_FALSE(course.SolveQuadratic(1, 1, 1));
    EXPECT_EQ(course.g_s1, 2);
    EXPECT_EQ(course.g_s2, 1);
}

TEST_F(GeometryTest, SixPocketsClockwiseFromTopLeft) {
    PocketCtrl pockets(&console);
    ASSERT_EQ(pockets.total_pockets, 6);
    const double screen[6][2] = {{23, 25}, {379, 10}, {736, 25}, {736, 387}, {379, 402}, {23, 387}};
    const double table[6][2] = {{78.8571, 85.7143},     {1299.4286, 34.2857},   {2523.4286, 85.7143},
                                {2523.4286, 1326.8571}, {1299.4286, 1378.2857}, {78.8571, 1326.8571}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("pocket " + std::to_string(i));
        const Pocket& p = pockets.m_pocket[i];
        EXPECT_EQ(p.m_sx, screen[i][0]);
        EXPECT_EQ(p.m_sy, screen[i][1]);
        EXPECT_NEAR(p.m_pos.x, table[i][0], 5e-5);
        EXPECT_NEAR(p.m_pos.y, table[i][1], 5e-5);
        EXPECT_NEAR(p.m_radius, 41.1429, 5e-5);
        EXPECT_EQ(p.m_suctionRadius, 72);
        EXPECT_EQ(p.m_suctionFactor, 0.035);
    }
}

namespace {

struct BandCase {
    const char* name;
    double x, y, dx, dy;
    double expected;
};

} // namespace

TEST_F(GeometryTest, CushionErrorGrowsTowardsACushionTheCueFaces) {
    CCushionError band(250);
    EXPECT_NEAR(band.offx, 99.4286, 5e-5);
    EXPECT_NEAR(band.offy, 109.7143, 5e-5);
    const double left = band.offx, top = band.offy;
    const BandCase cases[] = {
        {"mid-table", 1300, 700, -1, 0, 0},
        {"on the left cushion, shot into it", left, 600, -1, 0, 0.970299},
        {"on the left cushion, shot away", left, 600, 1, 0, 0},
        {"half way into the left band", left + 125, 600, -1, 0, 0.136590875},
        {"half way into the right band", left + 2400 - 125, 600, 1, 0, 0.136590875},
        // The left band's 0.03 × f lifts e above what the top band offers.
        {"left and top bands, diagonal", left + 125, top + 125, -0.7071, -0.7071, std::pow(0.36855, 3)},
        // Not normalised: a longer direction counts for more.
        {"longer direction", left + 125, 600, -1.5, 0, std::pow(0.765, 3)},
        {"past the cushion", left - 50, 600, -1, 0, 0.970299},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(band.GetError(kit::Vector3D(c.x, c.y, 0), kit::Vector3D(c.dx, c.dy, 0)), c.expected, 1e-6);
    }
}

namespace {

std::uint64_t bitsOf(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

// The boundary test leaves out the lines and points a ball cannot reach from where it starts.
// Over the whole boundary, on and between the map's square edges, and for moves up to and
// beyond the longest the map covers, it must give what testing everything gives, to the bit.
TEST_F(GeometryTest, DetectAgreesWithTestingEverythingEverywhere) {
    const double T = ObstacleCourse::kReachTravel;
    const CVector moves[] = {
        {T, 0, 0},         {0, -T, 0},          {-T / 2, T / 2, 0}, {T * 0.7, -T * 0.3, 0},  // the longest covered
        {11.3, -4.7, 0},   {-8, 8, 0},          {-3.1, -12.9, 0},  {12.5, 3.5, 0},
        {0.001, -0.0005, 0}, {0, 0, 0},         {1e-14, 9, 0},     {9, -1e-14, 0},      // crawling, still, nearly along
        {T, -T, 0},        {-T - 0.0001, 0, 0},                                         // beyond the map's reach
    };
    int hits = 0, compared = 0;
    // A step of 8 from a square's edge lands on every edge; the second pass lands between.
    for (const double offset : {0.0, 3.61803}) {
        for (double y = -64 + offset; y < 1536; y += 8) {
            for (double x = -64 + offset; x < 2688; x += 8) {
                const CVector P(x, y, 0);
                for (const CVector& V : moves) {
                    const bool fast = course.Detect(P, V, 31);
                    const CVector hit = course.m_obstacleData_hitpos, normal = course.m_obstacleData_normal;
                    const double s1 = course.g_s1, s2 = course.g_s2;
                    const bool slow = course.DetectEverywhere(P, V, 31);
                    ++compared;
                    if (fast != slow) {
                        ADD_FAILURE() << "at (" << x << ", " << y << ") moving (" << V.x << ", " << V.y
                                      << "): reach map " << fast << ", everything " << slow;
                        return;
                    }
                    if (!slow) continue;
                    ++hits;
                    const bool same = bitsOf(hit.x) == bitsOf(course.m_obstacleData_hitpos.x) &&
                                      bitsOf(hit.y) == bitsOf(course.m_obstacleData_hitpos.y) &&
                                      bitsOf(normal.x) == bitsOf(course.m_obstacleData_normal.x) &&
                                      bitsOf(normal.y) == bitsOf(course.m_obstacleData_normal.y) &&
                                      bitsOf(s1) == bitsOf(course.g_s1) && bitsOf(s2) == bitsOf(course.g_s2);
                    if (!same) {
                        ADD_FAILURE() << "at (" << x << ", " << y << ") moving (" << V.x << ", " << V.y
                                      << "): the contact differs";
                        return;
                    }
                }
            }
        }
    }
    // The sweep met the boundary often enough to mean something.
    EXPECT_GT(hits, 10000) << "of " << compared;
}
