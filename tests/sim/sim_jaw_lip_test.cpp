// A ball never leaves the table at a pocket's jaw, and a ball that stops on a pocket's lip
// rests there. A ball lying against a jaw, struck hard, is pushed a little into the jaw by the
// contact and then meets the jaw's tip while moving away from it; and a ball that stops inside
// a pocket's pull but outside its drop radius is too slow for the pull ever to move it again.
#include "sim_fixture.h"

#include "rules/Judgement.h"
#include "sim/ObstacleCourse.h"
#include "sim/RestRecord.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

using namespace simtest;

// Named: the test files are built as one unit, and the other files have a kR of their own.
namespace jawlip {

constexpr double kR = 31;

// Whether (x, y) lies inside the closed boundary: on the cloth or in a pocket's mouth.
bool insideBoundary(const ObstacleCourse& course, double x, double y) {
    bool inside = false;
    for (const ObstacleLine& l : course.obstacleLine) {
        const double x0 = l.m_start.x, y0 = l.m_start.y, x1 = l.m_end.x, y1 = l.m_end.y;
        if ((y0 > y) != (y1 > y) && x < x0 + (y - y0) * (x1 - x0) / (y1 - y0)) inside = !inside;
    }
    return inside;
}

// Empty when the ball ended where a ball may: in play with its centre on the cloth or in a
// pocket's mouth and no deeper than a unit into any line it lies against, or taken off by a
// pocket. Otherwise where it is.
std::string misplaced(const Ball& b, const ObstacleCourse& course) {
    const std::string at = "ball " + std::to_string(b.m_idx) + " at (" + std::to_string(b.m_P.x) + ", " +
                           std::to_string(b.m_P.y) + ")";
    if ((b.m_flags & Ball::Flg_BALL_ACTIVE) == 0) {
        if (b.m_InsidePocketStatus != 0) return {};
        // Taken off at rest beyond the table's bounds: only inside a pocket's mouth.
        return insideBoundary(course, b.m_P.x, b.m_P.y) ? std::string() : at + " left the table";
    }
    if (!insideBoundary(course, b.m_P.x, b.m_P.y)) return at + " is off the cloth";
    for (std::size_t i = 0; i < course.obstacleLine.size(); ++i) {
        const std::optional<double> front = simtest::frontOfLine(course.obstacleLine[i], b.m_P.x, b.m_P.y);
        if (!front) continue;
        const double d = *front;
        if (d >= 0 && d < kR - 1) return at + " lies " + std::to_string(kR - d) + " into line " + std::to_string(i);
    }
    return {};
}

// The twelve jaws, each with the end where it meets its cushion (the jaw's tip) and its other
// end: a jaw that follows a cushion in the boundary meets it at its start.
struct Jaw {
    int line;
    std::string name;
};
const std::vector<Jaw> kJaws = {
    {0, "top left pocket, top cushion's jaw"},     {22, "top left pocket, left cushion's jaw"},
    {2, "top middle pocket, left jaw"},            {4, "top middle pocket, right jaw"},
    {6, "top right pocket, top cushion's jaw"},    {8, "top right pocket, right cushion's jaw"},
    {10, "bottom right pocket, right cushion's jaw"}, {12, "bottom right pocket, bottom cushion's jaw"},
    {14, "bottom middle pocket, right jaw"},       {16, "bottom middle pocket, left jaw"},
    {18, "bottom left pocket, bottom cushion's jaw"}, {20, "bottom left pocket, left cushion's jaw"},
};

bool isCushion(int line) { return line % 4 == 1; }

// The object ball against a jaw, `share` of the way along it from its tip, `gap` off it.
CVector againstJaw(const ObstacleCourse& course, int line, double share, double gap) {
    const ObstacleLine& l = course.obstacleLine[static_cast<std::size_t>(line)];
    const bool tipAtStart = isCushion((line + 23) % 24);
    const CVector& tip = tipAtStart ? l.m_start : l.m_end;
    const CVector& other = tipAtStart ? l.m_end : l.m_start;
    const double qx = tip.x + share * (other.x - tip.x), qy = tip.y + share * (other.y - tip.y);
    return CVector(qx + (kR + gap) * l.m_normal.x, qy + (kR + gap) * l.m_normal.y, 0);
}

// The middle of the cloth, between the four cushion lines.
const double kCentreX = (29 + 731) / 2.0 * (2400.0 / 700), kCentreY = (32 + 383) / 2.0 * (2400.0 / 700);

class JawTest : public SimTest {};

// 6-ball, rack 12345, seat 0's dry break at full power; then a rest state that puts the balls
// `places` names (index, x, y) down where the clients put them, the rest where they stopped.
void BreakDryThenPlace(HeadlessTable& t, std::initializer_list<std::tuple<int, double, double>> places) {
    t.Rack(2, 12345);
    ASSERT_TRUE(t.Strike(strikeAt(t, 1961, 617, 695, 710, 100)));
    ASSERT_GT(t.RunToRest(), 0);
    for (int i = 1; i <= 6; ++i)
        ASSERT_FALSE(Ball::TestFlag(t.console.ball(i)->m_flags, Ball::Flg_BALL_POTTED)) << "the break pots " << i;
    proto::RestState rest;
    restrecord::Take(t.console, rest);
    for (auto& b : rest.balls) {
        b.flags = Ball::Flg_BALL_ACTIVE;
        b.hitCushion = 0;
        b.pocket = -1;
        b.x = static_cast<float>(b.x);
        b.y = static_cast<float>(b.y);
        for (const auto& [index, x, y] : places)
            if (b.index == index) b.x = x, b.y = y;
    }
    ASSERT_EQ(restrecord::Problem(t.console, rest.balls), "");
    restrecord::Apply(t.console, -1, rest.balls);
    t.console.SimStage = 0;
}

// The case as the clients played it: 6-ball, rack 12345, seat 0 breaks dry at full power;
// then a rest state puts the cue ball and the 1 down, the 1 against the top right pocket's
// jaw on the right cushion, and seat 1 strikes it full at full power.
TEST_F(JawTest, TheOneStruckAgainstTheTopRightJawStaysOnTheTable) {
    HeadlessTable t;
    ASSERT_NO_FATAL_FAILURE(
        BreakDryThenPlace(t, {{0, 2216.86767578125, 290.591796875}, {1, 2489.411376953125, 165.2129364013672}}));
    const Ball& one = *t.console.ball(1);
    ASSERT_TRUE(t.Strike(strikeAt(t, 2216.86767578125f, 290.591796875f, static_cast<float>(one.m_P.x),
                                  static_cast<float>(one.m_P.y), 100)));
    ASSERT_GT(t.RunToRest(), 0);
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(misplaced(*t.console.ball(i), *t.console.m_ObstacleCourse), "");
}

// Every jaw, the object ball against it from its tip to a tenth of the way along, touching it
// or a hair off it, struck full from the middle of the cloth.
TEST_F(JawTest, ABallStruckAgainstAnyJawEndsOnTheClothOrInAPocket) {
    const double shares[] = {0, 0.02, 0.04, 0.06, 0.08, 0.10};
    const double gaps[] = {0, 0.01, 0.1, 0.2};
    const float powers[] = {80, 90, 100};
    std::vector<std::string> failedJaws;
    for (const Jaw& jaw : kJaws) {
        bool failed = false;
        for (double share : shares) {
            for (double gap : gaps) {
                for (float power : powers) {
                    HeadlessTable t;
                    clearTable(t);
                    const CVector o = againstJaw(*t.console.m_ObstacleCourse, jaw.line, share, gap);
                    place(t, 1, o.x, o.y);
                    place(t, 0, kCentreX, kCentreY);
                    ASSERT_TRUE(t.Strike(strikeAt(t, static_cast<float>(kCentreX), static_cast<float>(kCentreY),
                                                  static_cast<float>(o.x), static_cast<float>(o.y), power)));
                    if (t.RunToRest() < 0) {
                        failed = true;
                        ADD_FAILURE() << jaw.name << ", " << share * 100 << " % along, gap " << gap << ", power "
                                      << power << ": the shot never ends";
                        continue;
                    }
                    for (int i : {0, 1}) {
                        const std::string where = misplaced(*t.console.ball(i), *t.console.m_ObstacleCourse);
                        if (where.empty()) continue;
                        failed = true;
                        ADD_FAILURE() << jaw.name << ", " << share * 100 << " % along, gap " << gap << ", power "
                                      << power << ": " << where;
                    }
                }
            }
        }
        if (failed) failedJaws.push_back(jaw.name);
    }
    EXPECT_TRUE(failedJaws.empty()) << failedJaws.size() << " jaws let a ball through, the first " << failedJaws.front();
}

// The boundary's corner test meets a ball only while it moves toward the corner: one that
// overlaps a jaw's tip and moves away from it is let go, not put back along its path.
TEST(JawCourse, APointIsMetOnlyByABallMovingTowardIt) {
    Console console;
    ObstacleCourse course{&console};
    const CVector& tip = course.obstaclePoint[9].m_start;  // the right cushion's end at the top right pocket
    // Overlapping the tip by a quarter of a unit, to the cloth's side of the jaw, below it.
    const double a = std::atan2(60.0, -20.0);
    const CVector P(tip.x + (kR - 0.25) * std::cos(a), tip.y + (kR - 0.25) * std::sin(a), 0);
    struct Case {
        const char* name;
        double vx, vy;
        bool met;
    } cases[] = {
        {"moving away, straight out", std::cos(a) * 10, std::sin(a) * 10, false},
        {"moving away, across", -10, 4, false},
        {"moving toward", -std::cos(a) * 10, -std::sin(a) * 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CVector V(c.vx, c.vy, 0);
        EXPECT_EQ(course.DetectPoint(P, V, kR), c.met);
        EXPECT_EQ(course.DetectEverywhere(P, V, kR), course.Detect(P, V, kR));
        if (course.Detect(P, V, kR)) {
            EXPECT_TRUE(insideBoundary(course, course.m_obstacleData_hitpos.x, course.m_obstacleData_hitpos.y));
        }
    }
}

// A ball deep over a jaw's tip (pushed there by a contact) moving toward it meets it, and is
// put back touching it: not back along its path, which came from behind the cushion.
TEST(JawCourse, ABallDeepOverATipIsPutBackOnTheCloth) {
    Console console;
    ObstacleCourse course{&console};
    const CVector& tip = course.obstaclePoint[9].m_start;
    const CVector P(tip.x - 6.29, tip.y + 8, 0), V(-7, -7, 0);
    ASSERT_TRUE(insideBoundary(course, P.x, P.y));
    ASSERT_FALSE(insideBoundary(course, P.x - 4 * V.x, P.y - 4 * V.y)) << "the path comes from behind the cushion";
    ASSERT_TRUE(course.Detect(P, V, kR));
    const CVector hit = course.m_obstacleData_hitpos;
    EXPECT_TRUE(insideBoundary(course, hit.x, hit.y)) << "(" << hit.x << ", " << hit.y << ")";
    EXPECT_NEAR(std::hypot(hit.x - tip.x, hit.y - tip.y), kR, 1e-9);
    EXPECT_NEAR((hit.x - tip.x) * 8 - (hit.y - tip.y) * -6.29, 0, 1e-9) << "straight out from the tip";
    EXPECT_TRUE(course.DetectEverywhere(P, V, kR));
    EXPECT_EQ(course.m_obstacleData_hitpos.x, hit.x);
    EXPECT_TRUE(course.Holds(hit.x, hit.y));
    EXPECT_FALSE(course.Holds(P.x - 4 * V.x, P.y - 4 * V.y));
}

// A ball that starts overlapping a jaw's tip and moves toward it is met where it first touched
// the tip, back along its move; when that place lies off the boundary (its path came round
// from behind a cushion), it is met where it starts, put out along the line from the tip
// through its centre, touching the tip. Every tip, a ball a little, well or deep over it, from
// the middle of the cloth's side or round toward either line, moving toward the tip straight
// or at a slant up to nearly across.
TEST(JawCourse, ABallStartingOverATipIsMetWhereItFirstTouchedUnlessThatIsOffTheBoundary) {
    Console console;
    ObstacleCourse course{&console};
    const int tips[] = {1, 2, 5, 6, 9, 10, 13, 14, 17, 18, 21, 22};
    int alongThePath = 0, outFromTheTip = 0;
    for (int tip : tips) {
        const CVector& c = course.obstaclePoint[static_cast<std::size_t>(tip)].m_start;
        // Into the cloth between the two lines that meet at the tip.
        const CVector& n0 = course.obstacleLine[static_cast<std::size_t>((tip + 23) % 24)].m_normal;
        const CVector& n1 = course.obstacleLine[static_cast<std::size_t>(tip)].m_normal;
        const double bl = std::hypot(n0.x + n1.x, n0.y + n1.y), bx = (n0.x + n1.x) / bl, by = (n0.y + n1.y) / bl;
        for (double over : {0.25, 12.0, 21.0}) {
            for (int side : {-60, 0, 60}) {
                for (int turn : {-85, -45, 0, 45, 85}) {
                    const std::string at = "tip " + std::to_string(tip) + ", " + std::to_string(over) + " over at " +
                                           std::to_string(side) + " degrees, turned " + std::to_string(turn);
                    // The centre `side` degrees round from the middle of the cloth's side; the move
                    // toward the tip, `turn` degrees off straight at it.
                    const auto round = [&](int degrees, double& x, double& y) {
                        const double a = degrees * 3.14159265358979 / 180;
                        x = bx * std::cos(a) - by * std::sin(a);
                        y = bx * std::sin(a) + by * std::cos(a);
                    };
                    double ux, uy, wx, wy;
                    round(side, ux, uy);
                    round(side + turn, wx, wy);
                    const double px = c.x + (kR - over) * ux, py = c.y + (kR - over) * uy;
                    const double vx = -6 * wx, vy = -6 * wy;
                    ASSERT_TRUE(insideBoundary(course, px, py)) << at;
                    ASSERT_TRUE(course.DetectPoint(CVector(px, py, 0), CVector(vx, vy, 0), kR)) << at;
                    // Where the ball first touched the tip: the earlier root of |P + sV - C| = R.
                    const double qa = vx * vx + vy * vy, qb = 2 * ((px - c.x) * vx + (py - c.y) * vy);
                    const double qc = (px - c.x) * (px - c.x) + (py - c.y) * (py - c.y) - kR * kR;
                    const double s = (-qb - std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
                    double hx = px + s * vx, hy = py + s * vy;
                    if (insideBoundary(course, hx, hy)) {
                        ++alongThePath;
                    } else {
                        ++outFromTheTip;
                        const double d = std::hypot(px - c.x, py - c.y);
                        hx = c.x + kR * (px - c.x) / d;
                        hy = c.y + kR * (py - c.y) / d;
                    }
                    EXPECT_NEAR(course.m_obstacleData_hitpos.x, hx, 1e-6) << at;
                    EXPECT_NEAR(course.m_obstacleData_hitpos.y, hy, 1e-6) << at;
                    EXPECT_NEAR(course.m_obstacleData_normal.x, (hx - c.x) / kR, 1e-6) << at;
                    EXPECT_NEAR(course.m_obstacleData_normal.y, (hy - c.y) / kR, 1e-6) << at;
                    EXPECT_TRUE(insideBoundary(course, course.m_obstacleData_hitpos.x, course.m_obstacleData_hitpos.y)) << at;
                }
            }
        }
    }
    EXPECT_GT(alongThePath, 0);
    EXPECT_GT(outFromTheTip, 0);
}

// ---------------------------------------------------------------------------------------------
// The lip

class LipTest : public SimTest {};

// Seen in the real client: 6-ball, rack 12345, the dry break; the 1 struck into the top middle
// pocket at power 80, and the cue ball stops 66.3 from that pocket's centre.
TEST_F(LipTest, TheCueBallStoppingOnTheTopMiddleLipEndsTheShot) {
    HeadlessTable t;
    ASSERT_NO_FATAL_FAILURE(BreakDryThenPlace(t, {{0, 1303, 711},
                                                  {1, 1272.9468994140625, 108.67210388183594},
                                                  {2, 2000, 1100},
                                                  {3, 2100, 1100},
                                                  {4, 2200, 1100},
                                                  {5, 2300, 1100}}));
    ASSERT_TRUE(t.Strike(strikeAt(t, 1303, 711, 1272.9468994140625f, 108.67210388183594f, 80)));
    ASSERT_GT(t.RunToRest(3000), 0) << "the shot never ends";
    const Ball& one = *t.console.ball(1);
    EXPECT_TRUE(Ball::TestFlag(one.m_flags, Ball::Flg_BALL_POTTED));
    EXPECT_EQ(one.m_InsidePocketIdx, 1);
    const Ball& cue = *t.console.ball(0);
    ASSERT_TRUE(Ball::TestFlag(cue.m_flags, Ball::Flg_BALL_ACTIVE));
    const Pocket& p = t.console.m_PocketCtrl->m_pocket[1];
    EXPECT_NEAR(std::hypot(cue.m_P.x - p.m_pos.x, cue.m_P.y - p.m_pos.y), 66.3, 0.1);
    EXPECT_EQ(misplaced(cue, *t.console.m_ObstacleCourse), "");
}

// The way out of a pocket through the middle of its mouth, between its two jaw tips.
CVector outOfPocket(const HeadlessTable& t, int pocket) {
    const Pocket& p = t.console.m_PocketCtrl->m_pocket[static_cast<std::size_t>(pocket)];
    const int tips[6][2] = {{1, 22}, {2, 5}, {6, 9}, {10, 13}, {14, 17}, {18, 21}};
    const CVector& a = t.console.m_ObstacleCourse->obstaclePoint[static_cast<std::size_t>(tips[pocket][0])].m_start;
    const CVector& z = t.console.m_ObstacleCourse->obstaclePoint[static_cast<std::size_t>(tips[pocket][1])].m_start;
    const double ux = (a.x + z.x) / 2 - p.m_pos.x, uy = (a.y + z.y) / 2 - p.m_pos.y;
    const double n = std::hypot(ux, uy);
    return CVector(ux / n, uy / n, 0);
}

// A ball that creeps out from each pocket, along the pocket's axis, and stops between its drop
// radius and the edge of its pull: the shot ends with the ball where it stopped, at rest there
// and in play, deep in a middle pocket's mouth beyond the table's bounds too.
TEST_F(LipTest, ABallStoppedOnAnyLipRestsWhereItStopped) {
    std::vector<std::string> hung;
    for (int pocket = 0; pocket < 6; ++pocket) {
        for (int d = 42; d <= 71; ++d) {
            HeadlessTable t;
            clearTable(t);
            const Pocket& p = t.console.m_PocketCtrl->m_pocket[static_cast<std::size_t>(pocket)];
            const CVector axis = outOfPocket(t, pocket);
            const double ux = axis.x, uy = axis.y;
            Ball& b = place(t, 0, p.m_pos.x + d * ux, p.m_pos.y + d * uy);
            ASSERT_EQ(misplaced(b, *t.console.m_ObstacleCourse), "") << "pocket " << pocket << ", " << d;
            // The weakest strike there is, straight out of the pocket: the ball creeps a few
            // hundredths of a unit and the pull stops it.
            const float x = static_cast<float>(b.m_P.x), y = static_cast<float>(b.m_P.y);
            ASSERT_TRUE(t.Strike(strikeAt(t, x, y, x + static_cast<float>(ux) * 100, y + static_cast<float>(uy) * 100, 0)));
            double stopX = 0, stopY = 0;
            bool stopped = false;
            int frames = 0;
            for (; frames < 600 && t.console.SimStage == 1; ++frames) {
                t.Step();
                if (!stopped && std::hypot(b.m_V.x, b.m_V.y) == 0) {
                    stopped = true;
                    stopX = b.m_P.x;
                    stopY = b.m_P.y;
                }
            }
            const std::string at = "pocket " + std::to_string(pocket) + ", " + std::to_string(d) + " from its centre";
            if (t.console.SimStage == 1) {
                hung.push_back(at);
                continue;
            }
            ASSERT_TRUE(stopped) << at;
            EXPECT_EQ(b.m_P.x, stopX) << at;
            EXPECT_EQ(b.m_P.y, stopY) << at;
            EXPECT_EQ(b.m_InsidePocketStatus, 0) << at;
            const double out = std::hypot(b.m_P.x - p.m_pos.x, b.m_P.y - p.m_pos.y);
            EXPECT_GT(out, p.m_radius) << at;
            EXPECT_LT(out, p.m_suctionRadius) << at;
            EXPECT_EQ(misplaced(b, *t.console.m_ObstacleCourse), "") << at;
            EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) << at;
            EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_MOTIONLESS)) << at;
        }
    }
    EXPECT_TRUE(hung.empty()) << hung.size() << " shots never ended, the first " << hung.front();
}

// Deep in a middle pocket's mouth, 42 to 58 from its centre (54 at the bottom), a ball lies
// beyond the table's bounds and still on the boundary's playing side. Stopped there, it hangs on the lip: the cue
// ball creeping out of the pocket, and the 8 of an 8-ball game lying there while the shooter
// plays his own ball. The shot ends, and the rules see the ball on the table: no scratch, and
// the 8 does not lose the game.
TEST_F(LipTest, ABallStoppedDeepInAMiddlePocketsMouthStaysInPlay) {
    for (int pocket : {1, 4}) {
        for (int d = 42; d <= 58; ++d) {
            for (int hanging : {0, 8}) {
                const std::string at = "pocket " + std::to_string(pocket) + ", " + std::to_string(d) +
                                       " from its centre, ball " + std::to_string(hanging);
                HeadlessTable t;
                t.Rack(rules::kEightBall, 1);
                // The spots are seat 0's, the 1 still up; the 9 is the other side's.
                for (int i = 0; i < Console::kMaxBalls; ++i) t.console.ball(i)->Init(1200, 600, 0, i, Ball::Flg_BALL_POTTED);
                place(t, 1, 700, 640);
                place(t, 8, 1200, 600);
                place(t, 9, 1800, 600);
                place(t, 0, 1000, 800);
                const Pocket& p = t.console.m_PocketCtrl->m_pocket[static_cast<std::size_t>(pocket)];
                const CVector out = outOfPocket(t, pocket);
                Ball& b = place(t, hanging, p.m_pos.x + d * out.x, p.m_pos.y + d * out.y);
                // The bottom middle pocket lies nearer the bounds: from 55 out its lip is
                // within them, where a ball has always rested.
                if (!b.CheckOutOfBounds(true)) {
                    EXPECT_TRUE(pocket == 4 && d >= 55) << at << ": not beyond the table's bounds";
                    continue;
                }
                ASSERT_TRUE(t.console.m_ObstacleCourse->Holds(b.m_P.x, b.m_P.y)) << at;
                rules::RackState rack = rules::NewRack(rules::kEightBall, true);
                rack.breakShot = false;
                rack.p1Spots = 1;
                rules::MarkPottedBallsRecorded(rack, t.console);
                rules::ShotFacts facts;
                facts.callShots = true;
                facts.calledPocket = 0;
                const float x = static_cast<float>(b.m_P.x), y = static_cast<float>(b.m_P.y);
                // The cue ball creeps straight out of the pocket; or, with the 8 hanging, the
                // shooter plays the 1 softly.
                const RelayedStrike strike =
                    hanging == 0 ? strikeAt(t, x, y, x + static_cast<float>(out.x) * 100, y + static_cast<float>(out.y) * 100, 0)
                                 : strikeAt(t, 1000, 800, 700, 640, 15);
                ASSERT_TRUE(t.Strike(strike)) << at;
                // Where it first lies still: it must not move again.
                double stopX = 0, stopY = 0;
                bool stopped = false;
                for (int frame = 0; frame < 2000 && t.console.SimStage == 1; ++frame) {
                    t.Step();
                    if (!stopped && std::hypot(b.m_V.x, b.m_V.y) == 0) {
                        stopped = true;
                        stopX = b.m_P.x;
                        stopY = b.m_P.y;
                    }
                }
                ASSERT_NE(t.console.SimStage, 1) << at << ": the shot never ends";
                EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) << at << ": taken off";
                EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_MOTIONLESS)) << at;
                EXPECT_EQ(b.m_P.x, stopX) << at;
                EXPECT_EQ(b.m_P.y, stopY) << at;
                EXPECT_TRUE(b.CheckOutOfBounds(true)) << at << ": it came back within the bounds";
                const rules::Verdict v = rules::Judge(rack, t.console, facts);
                EXPECT_FALSE(v.winnerSeat.has_value()) << at << ": seat " << v.winnerSeat.value_or(-1) << " wins";
                for (const rules::Line& l : v.lines) EXPECT_NE(l.kind, rules::Line::kScratch) << at;
                EXPECT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) << at << ": the rules took it off";
            }
        }
    }
}

} // namespace jawlip
