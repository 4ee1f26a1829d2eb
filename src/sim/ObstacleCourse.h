#pragma once
// The table's obstacles: the boundary a ball meets (ObstacleCourse) and the lines and corner
// points it is traced with (ObstacleLine, ObstaclePoint).
//
// ObstacleCourse: the table boundary: 24 lines that trace the cushion noses, the jaws and the
// pocket backs as one closed polygon, and 24 corner points, one at the start of each line,
// that stop a ball on the jaw tips. Built once by the play controller's set-up and never
// changed; the ball physics asks Detect after each move of a ball near the edge.
//
// A test leaves its results (and, after a contact, its working vectors) in the course's
// members, so they stay valid only until the next call and the tests are not re-entrant; the
// physics tests one ball at a time and reads the results at once. The lines and points are
// fixed once built: the tests run on a packed copy made by the constructor.
#include "base/CVector.h"
#include "base/TableSpace.h"

#include <cstdint>
#include <vector>

class Console;
class ObstacleCourse;

// ObstacleLine: one straight segment of the table boundary, in table units, with its unit
// normal pointing to the side a ball may be on. Built once by ObstacleCourse.
class ObstacleLine {
public:
    bool bDoubleSided = false;   // kept as given; nothing reads it
    CVector m_start;
    CVector m_end;
    CVector m_normal;
    ObstacleCourse* MyApp = nullptr;

    double m_sx0 = 0, m_sy0 = 0, m_sx1 = 0, m_sy1 = 0;  // the screen units given (for the debug picture)

    // start and end in screen units of the table view at scale 1 (x and y read).
    ObstacleLine(ObstacleCourse* owner, const CVector& start, const CVector& end, bool doubleSided = false);
};

// ObstaclePoint: a corner of the table boundary (the start of a line) that stops a ball on a
// jaw tip. Built once by ObstacleCourse.
class ObstaclePoint {
public:
    CVector m_start;
    ObstacleCourse* MyApp = nullptr;

    double m_sx = 0, m_sy = 0;  // the screen units given (for the debug picture)

    // position in screen units of the table view at scale 1 (x and y read).
    ObstaclePoint(ObstacleCourse* owner, const CVector& position);
};

class ObstacleCourse {
public:
    std::vector<ObstacleLine> obstacleLine;     // in test order
    std::vector<ObstaclePoint> obstaclePoint;   // point i lies at the start of line i
    std::int32_t total_obstaclesLines = 0;
    std::int32_t total_obstaclesPoints = 0;
    Console* MyApp = nullptr;
    CVector m_obstacleData_hitpos;   // after a true test: the ball centre at contact
    CVector m_obstacleData_normal;   // after a true test: the unit contact normal
    double g_s1 = 0, g_s2 = 0;       // the larger and the smaller root of the last quadratic solved
    CVector Ps, start, Ls, Le, Normal, end, SLs, SLe, d1, d2, line;

    explicit ObstacleCourse(Console* owner);

    // The smallest box, in table units, that holds the whole boundary, pocket backs
    // included: no ball of the table can rest outside it.
    struct Extent {
        double minX, minY, maxX, maxY;
    };
    static Extent BoundaryExtent();

    // The bottom cushion's line (lines 13 and 17), in table units: the cue ball in hand is
    // kept one radius above it.
    static constexpr double kBottomCushionY = 383 * TableSpace::kStartScreenToVP;

    // Screen units of the table view to table units and back, at the ratios in force.
    double S2Vx(double v) const;
    double S2Vy(double v) const;
    double V2Sx(double v) const;
    double V2Sy(double v) const;

    // A disc of radius R moving from P by V: the first line it meets in table order, else
    // the first point; on true, m_obstacleData_hitpos and m_obstacleData_normal are set.
    // A disc that starts already a little into a line (its centre still on the playing side)
    // and moves deeper meets that line at its start, and is reported put back onto it. A
    // corner is met only by a disc moving toward it; one that starts overlapping it is
    // reported where it first touched it, back along the move, unless that place lies off the
    // boundary: then straight out from the corner, touching it.
    bool Detect(const kit::Vector3D& P, const kit::Vector3D& V, double R);
    bool DetectLine(const kit::Vector3D& P, const kit::Vector3D& V, double R);
    bool DetectPoint(const kit::Vector3D& P, const kit::Vector3D& V, double R);
    // Whether a ball's centre at (x, y) lies inside the closed boundary: on the cloth or in a
    // pocket's mouth. A ball in play anywhere else has left the table through a line.
    bool Holds(double x, double y) const;

    // Two touching balls just pushed apart, each from where it was before. Pushed from
    // centres that nearly coincided, a ball goes up to a radius in any direction, and may land
    // with its centre behind a line (beyond it, level with its stretch), where no cushion test
    // meets it again. Where the push carried a centre across a line that way, both move on
    // together along that line's normal until that centre lies a radius and a hair in front of
    // it. Any other push stands, however far a ball now overlaps a cushion: its next move meets
    // that cushion. Touching, the pair stays as far apart as it was pushed. True when it
    // moved them.
    bool KeepPushedPairOffLines(kit::Vector3D& a, const kit::Vector3D& aBefore, kit::Vector3D& b,
                                const kit::Vector3D& bBefore, double R) const;
    // Off, KeepPushedPairOffLines leaves every push as it stands: a test turns it off to play
    // a shot as it ends without that rule. Every table plays with it on.
    void keepPushedPairsOffLinesForTest(bool on) { keepPushedPairsOffLines_ = on; }

    // Real roots of a·s² + b·s + c into g_s1 ≥ g_s2 (for a > 0); false, with the roots
    // untouched, when there are none or a is 0.
    bool SolveQuadratic(double a, double b, double c);

    // The same tests over every line and point, without the reach map: what Detect must
    // answer, to the bit, for any move.
    bool DetectEverywhere(const kit::Vector3D& P, const kit::Vector3D& V, double R);

    // The reach map's assumptions: the radius it was drawn for and the longest move (as
    // |x| + |y|) it covers; any other move is tested against everything. A ball's speed is
    // held to 10, 14.5 units a move, and a strike gives at most 16: 24 covers them diagonally.
    static constexpr double kReachRadius = 31.0;
    static constexpr double kReachTravel = 24.0;

private:
    bool keepPushedPairsOffLines_ = true;

    // The lines and points packed for the tests, which run for every ball near the edge in
    // every sub-step; built once with the course and never changed.
    static constexpr int kLines = 24;

    double sx_[kLines] = {}, sy_[kLines] = {}, sz_[kLines] = {};
    double ex_[kLines] = {}, ey_[kLines] = {}, ez_[kLines] = {};
    double nx_[kLines] = {}, ny_[kLines] = {}, nz_[kLines] = {};
    double len2_[kLines] = {};
    double px_[kLines] = {}, py_[kLines] = {};  // the corner points

    // The reach map: for each square of kCell units around the boundary, the lines and points
    // that a disc of kReachRadius starting in it may meet within kReachTravel. A line left
    // out has the disc's contact point on one side of it all the way, by more than the slack,
    // and the disc's centre not on its playing side within the disc's radius, so its tests
    // fail anyway; a point left out stays more than kReachRadius plus
    // the slack from the disc's centre all the move long, so the quadratic's roots lie
    // clear of the move, rounding included. The slack is a whole unit, where the sums'
    // rounding is below a millionth on a table of a few thousand units.
    static constexpr double kCell = 64;
    static constexpr double kOrigin = -256;
    static constexpr int kCellsX = 48;  // x from -256 to 2816
    static constexpr int kCellsY = 32;  // y from -256 to 1792
    static constexpr double kSlack = 1.0;
    static constexpr std::uint32_t kAll = (1u << kLines) - 1;
    struct Reach {
        std::uint32_t lines, points;
    };
    using ReachMap = Reach[kCellsY][kCellsX];
    // Every course is built from the same fixed boundary, so one map, drawn from the first
    // course made, serves them all; it is never changed once drawn.
    const ReachMap* reach_ = nullptr;
    struct SharedReach;
    void drawReach(ReachMap& map) const;
    Reach reachOf(const kit::Vector3D& P, const kit::Vector3D& V, double R) const;
    bool detectLines(const kit::Vector3D& P, const kit::Vector3D& V, double R, std::uint32_t lines);
    bool detectPoints(const kit::Vector3D& P, const kit::Vector3D& V, double R, std::uint32_t points);
    // How far a centre at (x, y) lies in front of line i, on its normal's side (below 0
    // behind it), where the line's stretch lies beside it; infinity elsewhere.
    double frontOf(int i, double x, double y) const;
};
