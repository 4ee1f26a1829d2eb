// A ball never leaves the table through a cushion: whatever its place on the cloth, touching a
// cushion or a hair from it, a ball struck into the cushion comes back off it (or drops into a
// pocket). A ball resting against a cushion is pushed a little into it by the contact that
// strikes it, so these are the places the boundary test has to get right.
#include "sim_fixture.h"

#include "sim/CueBallPlace.h"
#include "sim/ObstacleCourse.h"

#include <cmath>
#include <string>
#include <vector>

using namespace simtest;

namespace {

constexpr double kR = 31;
const double kTop = 32 * (2400.0 / 700), kBottom = 383 * (2400.0 / 700);
const double kLeft = 29 * (2400.0 / 700), kRight = 731 * (2400.0 / 700);

struct Aim {
    std::string name;
    double cx, cy;  // the object ball touching the obstacle (gap 0)
    double dx, dy;  // unit direction from the obstacle into the cloth; the strike goes against it
    double reach;   // how far back along it the cue ball starts
};

// The four cushion lines, and three jaw tips met from the cloth.
std::vector<Aim> aims() {
    const double a = 0.5, b = std::sqrt(0.75);
    return {
        {"top cushion", 1600, kTop + kR, 0, 1, 460},
        {"bottom cushion", 700, kBottom - kR, 0, -1, 460},
        {"left cushion", kLeft + kR, 700, 1, 0, 460},
        {"right cushion", kRight - kR, 500, -1, 0, 460},
        // The jaw tips of the middle pockets (points 2 and 14 of the boundary), struck
        // between the two lines that meet there.
        {"top middle pocket's left jaw", 1241.1428571428571 + kR * a, kTop + kR * b, a, b, 460},
        {"bottom middle pocket's right jaw", 1361.1428571428571 - kR * a, kBottom - kR * b, -a, -b, 460},
        // The top-right pocket's jaw on the right cushion (point 9), along the cushion's end.
        {"top-right pocket's jaw", kRight - kR, 192, -1, 0, 460},
    };
}

// Where a ball is when it has gone past a cushion: its centre beyond a cushion line's
// stretch, or deeper into it than a unit (a contact may push a ball a hair into a cushion).
std::string pastACushion(const Ball& b, const ObstacleCourse& course) {
    for (int i : {1, 5, 9, 13, 17, 21}) {
        const ObstacleLine& l = course.obstacleLine[static_cast<std::size_t>(i)];
        const double lx = l.m_end.x - l.m_start.x, ly = l.m_end.y - l.m_start.y;
        const double along = ((b.m_P.x - l.m_start.x) * lx + (b.m_P.y - l.m_start.y) * ly) / (lx * lx + ly * ly);
        if (along < 0 || along > 1) continue;
        const double d = (b.m_P.x - l.m_start.x) * l.m_normal.x + (b.m_P.y - l.m_start.y) * l.m_normal.y;
        if (d < kR - 1) return "ball " + std::to_string(b.m_idx) + " " + std::to_string(kR - d) + " into line " + std::to_string(i);
    }
    return {};
}

// Runs the shot to rest; how often `ball` met the boundary, or -1 when the shot ran on.
int runCountingCushions(HeadlessTable& t, int ball) {
    int met = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        for (const SimEvent& e : t.Step().events) met += e.kind == SimEvent::Kind::Cushion && e.ball == ball;
        if (t.console.SimStage != 1) return met;
    }
    return -1;
}

class CushionHoldTest : public SimTest {};

} // namespace

TEST_F(CushionHoldTest, ABallStruckIntoACushionFromAnyGapStaysOnTheTable) {
    const double gaps[] = {0, 1e-6, 0.0001, 0.01, 0.1, 1, 5};
    const float powers[] = {20, 60, 100};
    for (const Aim& aim : aims()) {
        for (double gap : gaps) {
            for (float power : powers) {
                SCOPED_TRACE(aim.name + ", gap " + std::to_string(gap) + ", power " + std::to_string(power));
                HeadlessTable t;
                clearTable(t);
                const double ox = aim.cx + aim.dx * gap, oy = aim.cy + aim.dy * gap;
                const double qx = ox + aim.dx * aim.reach, qy = oy + aim.dy * aim.reach;
                place(t, 1, ox, oy);
                place(t, 0, qx, qy);
                ASSERT_TRUE(t.Strike(strikeAt(t, static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(ox),
                                              static_cast<float>(oy), power)));
                const int metObstacle = runCountingCushions(t, 1);
                ASSERT_NE(metObstacle, -1);
                for (int i : {0, 1}) {
                    const Ball& b = *t.console.ball(i);
                    if ((b.m_flags & Ball::Flg_BALL_ACTIVE) == 0) {
                        // Off the table only by a pocket.
                        EXPECT_NE(b.m_InsidePocketStatus, 0) << "ball " << i << " left the table at (" << b.m_P.x
                                                              << ", " << b.m_P.y << ")";
                        continue;
                    }
                    EXPECT_EQ(pastACushion(b, *t.console.m_ObstacleCourse), "");
                }
                // It came off the obstacle, not past it.
                EXPECT_GT(metObstacle, 0);
            }
        }
    }
}

// The place the report of this fault gave, as the wire narrows it to single precision: a hair
// inside the top cushion line before anything moves.
TEST_F(CushionHoldTest, ABallPlacedAHairIntoTheCushionComesBackOffIt) {
    HeadlessTable t;
    clearTable(t);
    const double y = static_cast<float>(kTop + kR);
    ASSERT_LT(y - kR, kTop);
    place(t, 1, 1600, y);
    place(t, 0, 1600, 600);
    ASSERT_TRUE(t.Strike(strikeAt(t, 1600, 600, 1600, static_cast<float>(y), 60)));
    ASSERT_NE(t.RunToRest(), -1);
    const Ball& object = *t.console.ball(1);
    ASSERT_NE(object.m_flags & Ball::Flg_BALL_ACTIVE, 0);
    EXPECT_GT(object.m_P.y, y);
    EXPECT_EQ(pastACushion(object, *t.console.m_ObstacleCourse), "");
}

// The boundary test itself: a disc whose nearest point starts a hair behind a cushion line,
// its centre still on the cloth, is stopped when it moves on into the cushion and put back
// with its nearest point on the line; one whose centre is already past the line, as in a
// pocket's mouth, is left to the other lines.
TEST(CushionHoldCourse, ADiscStartingAHairIntoALineIsPutBackOnIt) {
    Console console;
    ObstacleCourse course{&console};
    struct Case {
        const char* name;
        double px, py, vx, vy;
        bool hit;
        double hy;
    } cases[] = {
        {"a hair in, moving in", 600, kTop + kR - 0.1, 0, -10, true, kTop + kR},
        {"a hair in, moving in at a slant", 600, kTop + kR - 1e-6, -7, -7, true, kTop + kR},
        {"half in, moving in", 600, kTop + kR / 2, 0, -0.5, true, kTop + kR},
        {"a hair in, along the line", 600, kTop + kR - 0.1, 10, 0, false, 0},
        {"centre past the line", 600, kTop - 0.5, 0, -10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(course.Detect(CVector(c.px, c.py, 0), CVector(c.vx, c.vy, 0), kR), c.hit);
        ASSERT_EQ(course.DetectEverywhere(CVector(c.px, c.py, 0), CVector(c.vx, c.vy, 0), kR), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(course.m_obstacleData_hitpos.x, c.px);
        EXPECT_NEAR(course.m_obstacleData_hitpos.y, c.hy, 1e-9);
        EXPECT_EQ(course.m_obstacleData_normal.y, 1);
    }
}

// The lowest place the cue ball in hand may be put down, as the wire carries it, lets the ball
// touch the bottom cushion and no more: struck straight down into it, the ball comes back.
TEST_F(CushionHoldTest, TheCueBallPutDownOnTheBottomBoundComesBackOffTheCushion) {
    for (const bool breakShot : {false, true}) {
        for (const float power : {20.f, 50.f, 100.f}) {
            SCOPED_TRACE(std::string(breakShot ? "break" : "ball in hand") + ", power " + std::to_string(power));
            HeadlessTable t;
            clearTable(t);
            const cueplace::Area area = cueplace::Region(breakShot);
            // Clear of the bottom middle pocket.
            const double x = breakShot ? 2200 : 1500;
            const double y = static_cast<float>(area.bottom);
            ASSERT_EQ(cueplace::Problem(t.console, x, y, breakShot), "");
            place(t, 0, x, y);
            ASSERT_TRUE(t.Strike(strikeAt(t, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x),
                                          static_cast<float>(y + 100), power)));
            const int met = runCountingCushions(t, 0);
            ASSERT_NE(met, -1);
            const Ball& cue = *t.console.ball(0);
            ASSERT_NE(cue.m_flags & Ball::Flg_BALL_ACTIVE, 0) << "at (" << cue.m_P.x << ", " << cue.m_P.y << ")";
            EXPECT_GT(met, 0);
            EXPECT_LT(cue.m_P.y, y);
            EXPECT_EQ(pastACushion(cue, *t.console.m_ObstacleCourse), "");
        }
    }
}
