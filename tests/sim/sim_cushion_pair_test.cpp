// Two balls meeting beside a cushion. A contact pushes the pair apart without asking the
// cushions, so a ball may end the push overlapping one, even deeply: its next move meets the
// cushion and brings it back. Only a push that carries a centre across a line (two centres
// that nearly coincided, pushed a radius apart) is undone, by moving the pair back together.
// Each case plays its shot twice, with that rule and without it, and judges by where the balls
// end: an ordinary contact ends to the bit as it ends without the rule.
#include "sim_fixture.h"

#include "rules/Judgement.h"
#include "sim/ObstacleCourse.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace simtest;

// Named: the test files are built as one unit, and the other files have helpers of their own.
namespace cushionpair {

constexpr double kR = 31;

std::string where(double x, double y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Empty when the ball's centre lies where a ball may be: on the cloth or in a pocket's mouth,
// and in front of every line level with it. Otherwise where it is.
std::string behindALine(const Ball& b, const ObstacleCourse& course) {
    const std::string at = "ball " + std::to_string(b.m_idx) + " at " + where(b.m_P.x, b.m_P.y);
    if (!course.Holds(b.m_P.x, b.m_P.y)) return at + " is off the boundary";
    for (std::size_t i = 0; i < course.obstacleLine.size(); ++i) {
        const std::optional<double> front = simtest::frontOfLine(course.obstacleLine[i], b.m_P.x, b.m_P.y);
        if (!front) continue;
        const double d = *front;
        if (d < 0) return at + " lies " + std::to_string(-d) + " behind line " + std::to_string(i);
    }
    return {};
}

// In play and in front of every line, or taken off by a pocket.
std::string endedBadly(const Ball& b, const ObstacleCourse& course) {
    if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) return behindALine(b, course);
    if (b.m_InsidePocketStatus != 0) return {};
    return "ball " + std::to_string(b.m_idx) + " taken off at " + where(b.m_P.x, b.m_P.y) + " without a pocket";
}

bool potted(const Ball& b) { return Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED); }

// The six cushion lines of the boundary, each between two pockets.
const int kCushions[] = {1, 5, 9, 13, 17, 21};

const double kBottom = ObstacleCourse::kBottomCushionY;

// One shot played on two tables alike, the pair rule on one and off on the other.
struct Twice {
    std::unique_ptr<HeadlessTable> with = std::make_unique<HeadlessTable>();
    std::unique_ptr<HeadlessTable> without = std::make_unique<HeadlessTable>();
    bool ended = false;  // the shot was taken and came to rest on both
};

// `set` puts the balls down on a table and gives the strike.
Twice playTwice(const std::function<RelayedStrike(HeadlessTable&)>& set) {
    Twice p;
    for (HeadlessTable* t : {p.with.get(), p.without.get()}) {
        const RelayedStrike s = set(*t);
        t->console.m_ObstacleCourse->keepPushedPairsOffLinesForTest(t == p.with.get());
        if (!t->Strike(s) || t->RunToRest() < 0) return p;
    }
    p.ended = true;
    return p;
}

// Where the two endings part, to the bit: a ball's place, its flags or its pocket. Empty when
// they end alike.
std::string howTheyDiffer(const Twice& p) {
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        const Ball& a = *p.with->console.ball(i);
        const Ball& b = *p.without->console.ball(i);
        if (a.m_P.x != b.m_P.x || a.m_P.y != b.m_P.y || a.m_P.z != b.m_P.z)
            return "ball " + std::to_string(i) + " ends at " + where(a.m_P.x, a.m_P.y) + " with the rule, at " +
                   where(b.m_P.x, b.m_P.y) + " without it";
        if (a.m_flags != b.m_flags || a.m_InsidePocketIdx != b.m_InsidePocketIdx)
            return "ball " + std::to_string(i) + " ends with flags " + std::to_string(a.m_flags) + " in pocket " +
                   std::to_string(a.m_InsidePocketIdx) + " with the rule, flags " + std::to_string(b.m_flags) +
                   " in pocket " + std::to_string(b.m_InsidePocketIdx) + " without it";
    }
    return {};
}

class CushionPairTest : public SimTest {
protected:
    // The rack's balls other than `keep` taken off for good, so that the rules see only the
    // ones a case puts down.
    static void KeepOnly(HeadlessTable& t, std::initializer_list<int> keep) {
        for (int i = 0; i < Console::kMaxBalls; ++i) t.console.ball(i)->Init(1200, 600, 0, i, Ball::Flg_BALL_POTTED);
        for (int i : keep) t.console.ball(i)->Init(1200, 600, 0, i, Ball::Flg_BALL_ACTIVE);
    }
    // The rules' records before a shot after the break: what is off the table went earlier.
    static rules::RackState Before(const HeadlessTable& t, int game) {
        rules::RackState state = rules::NewRack(game, true);
        state.breakShot = false;
        rules::MarkPottedBallsRecorded(state, t.console);
        return state;
    }
};

// 9-ball, rack 12345, seat 0 breaks at the apex ball, aim 175.80 degrees, full power, no
// spin. Mid-break the 2 and the 6 meet the top cushion together, and the push leaves the 6
// well into the cushion with its centre still in front of the line: the cushion takes it back
// on its next move, and the balls end exactly here, as they do without the pair rule.
TEST_F(CushionPairTest, TheNineBallBreakEndsWhereTheCushionsPutItsBalls) {
    const Twice p = playTwice([](HeadlessTable& t) {
        t.Rack(1, 12345);
        RelayedStrike s = strikeAt(t, 1961, 617, -2028.2508544921875f, 910.0492553710938f, 100);
        s.aimError = 0.16112039983272552f;
        s.errorFactor = 1;
        return s;
    });
    ASSERT_TRUE(p.ended);
    struct Rest {
        int ball;
        float x, y;
    } const rests[] = {
        {1, 2357.8642578125f, 833.553466796875f},
        {2, 1841.204833984375f, 386.6345520019531f},
        {3, 1895.9051513671875f, 1044.81640625f},
        {6, 1810.9849853515625f, 286.1231994628906f},
    };
    for (const Rest& r : rests) {
        const Ball& b = *p.with->console.ball(r.ball);
        ASSERT_TRUE(Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE)) << "ball " << r.ball;
        // As the rest state carries them.
        EXPECT_EQ(static_cast<float>(b.m_P.x), r.x) << "ball " << r.ball;
        EXPECT_EQ(static_cast<float>(b.m_P.y), r.y) << "ball " << r.ball;
    }
    EXPECT_EQ(howTheyDiffer(p), "");
}

// 6-ball: the 1 rests 0.21 off the bottom cushion and the cue ball is driven into it at full
// power, cutting it into the cushion. The 1 comes off the cushion and runs down to the bottom
// left pocket: a legal pot, the shooter stays on. (Moving the pair out of the cushion at the
// contact sent the cue ball into the top middle pocket instead.)
TEST_F(CushionPairTest, TheOneOffTheBottomCushionDropsInTheBottomLeftPocket) {
    rules::RackState rack;
    const Twice p = playTwice([&](HeadlessTable& t) {
        t.Rack(2, 12345);
        KeepOnly(t, {0, 1, 6});
        place(t, 6, 2200, 300);
        place(t, 1, 800, kBottom - kR - 0.21);
        place(t, 0, 1029.4305745404188, 954.2720394272606);
        rack = Before(t, rules::kSixBall);
        return strikeAt(t, 1029.4305745404188f, 954.2720394272606f, 816.383056640625f, 1293.4044189453125f, 100);
    });
    ASSERT_TRUE(p.ended);
    const Ball& one = *p.with->console.ball(1);
    const Ball& cue = *p.with->console.ball(0);
    EXPECT_TRUE(potted(one));
    EXPECT_EQ(one.m_InsidePocketIdx, 5);
    EXPECT_FALSE(potted(cue)) << "the cue ball dropped in pocket " << cue.m_InsidePocketIdx;
    const rules::Verdict v = rules::Judge(rack, p.with->console, rules::ShotFacts{});
    EXPECT_FALSE(v.fouled);
    EXPECT_FALSE(v.turnPasses);
    EXPECT_EQ(howTheyDiffer(p), "");
}

// 9-ball: the 1 and the 2 frozen together a hair off the bottom cushion with the 3 on top of
// them, the cue ball driven into the 1 along the cushion at power 80. The 2 runs on into the
// bottom right pocket: a legal pot, the shooter stays on. (Moving the pair out of the cushion
// at the contacts left everything on the table and passed the turn.)
TEST_F(CushionPairTest, AClusterStruckAlongTheBottomCushionDropsTheTwoInTheBottomRight) {
    rules::RackState rack;
    const double y = kBottom - kR - 0.05;
    const Twice p = playTwice([&](HeadlessTable& t) {
        t.Rack(1, 12345);
        KeepOnly(t, {0, 1, 2, 3, 9});
        place(t, 1, 800, y);
        place(t, 2, 862.1, y);
        place(t, 3, 831.05, y - 53.8);
        place(t, 9, 1200, 400);
        place(t, 0, 304.8659656292148, 1212.5063066628245);
        rack = Before(t, rules::kNineBall);
        return strikeAt(t, 304.8659656292148f, 1212.5063066628245f, 800, static_cast<float>(y), 80);
    });
    ASSERT_TRUE(p.ended);
    const Ball& two = *p.with->console.ball(2);
    EXPECT_TRUE(potted(two));
    EXPECT_EQ(two.m_InsidePocketIdx, 3);
    for (int i : {0, 1, 3, 9}) EXPECT_FALSE(potted(*p.with->console.ball(i))) << "ball " << i;
    const rules::Verdict v = rules::Judge(rack, p.with->console, rules::ShotFacts{});
    EXPECT_FALSE(v.fouled);
    EXPECT_FALSE(v.turnPasses);
    EXPECT_EQ(howTheyDiffer(p), "");
}

// Ordinary contacts beside every cushion: the cue ball reaches the cushion right beside an
// object ball lying 0 to 3 units off it, coming in at 0 to 80 degrees to the line, at powers
// 20 to 100. It meets the ball as it comes off the cushion, where backing the pair off to
// contact puts it well into the cushion. No push carries a centre across a line, so each shot
// ends, to the bit, where it ends without the pair rule, every ball on the cloth or in a
// pocket.
TEST_F(CushionPairTest, OrdinaryContactsBesideEveryCushionEndAsWithoutThePairRule) {
    const double gaps[] = {0, 0.5, 1, 2, 3};
    const float powers[] = {20, 40, 60, 80, 100};
    int changed = 0;
    for (int line : kCushions) {
        for (int angle = 0; angle <= 80; angle += 10) {
            for (double gap : gaps) {
                for (float power : powers) {
                    const std::string at = "line " + std::to_string(line) + ", " + std::to_string(angle) + " degrees, gap " +
                                           std::to_string(gap) + ", power " + std::to_string(power);
                    const Twice p = playTwice([&](HeadlessTable& t) {
                        clearTable(t);
                        const ObstacleLine& l = t.console.m_ObstacleCourse->obstacleLine[static_cast<std::size_t>(line)];
                        const double lx = l.m_end.x - l.m_start.x, ly = l.m_end.y - l.m_start.y, len = std::hypot(lx, ly);
                        const double tx = lx / len, ty = ly / len, nx = l.m_normal.x, ny = l.m_normal.y;
                        const double mx = (l.m_start.x + l.m_end.x) / 2, my = (l.m_start.y + l.m_end.y) / 2;
                        // The object ball, and where the cue ball touches the cushion: a unit into it.
                        place(t, 1, mx + (kR + gap) * nx, my + (kR + gap) * ny);
                        const double h = std::sqrt(62 * 62 - gap * gap) - 1;
                        const double cx = mx + kR * nx - h * tx, cy = my + kR * ny - h * ty;
                        const double a = angle * 3.14159265358979 / 180;
                        const double dx = std::cos(a) * tx - std::sin(a) * nx, dy = std::cos(a) * ty - std::sin(a) * ny;
                        const double sx = cx - 400 * dx, sy = cy - 400 * dy;
                        place(t, 0, sx, sy);
                        return strikeAt(t, static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(cx),
                                        static_cast<float>(cy), power);
                    });
                    if (!p.ended) {
                        ADD_FAILURE() << at << ": the shot was refused or never ends";
                        continue;
                    }
                    if (const std::string why = howTheyDiffer(p); !why.empty()) {
                        if (++changed <= 10) ADD_FAILURE() << at << ": " << why;
                    }
                    for (int i : {0, 1}) EXPECT_EQ(endedBadly(*p.with->console.ball(i), *p.with->console.m_ObstacleCourse), "") << at;
                }
            }
        }
    }
    EXPECT_EQ(changed, 0) << "shots that the pair rule changed";
}

// Two balls whose centres nearly coincide, one touching a cushion, 48 places along the six
// cushions and the other 0.001 off it in 8 directions: pushed a radius apart each, a ball
// pushed straight into the cushion crosses its line, where no cushion test would meet it
// again. Each centre is judged against the boundary where the push left it without the rule:
// a push that left both centres in front of every line stands with the rule, to the bit, even
// where a ball overlaps the cushion deeply; one that carried a centre across a line moves the
// pair together along that line's normal until that centre lies a radius and a hair in front.
TEST_F(CushionPairTest, BallsPushedApartFromNearlyOneSpotStayOnTheCloth) {
    std::vector<std::string> wrong;
    int crossed = 0, overlapping = 0;
    for (int line : kCushions) {
        for (int spot = 0; spot < 8; ++spot) {
            for (int dir = 0; dir < 8; ++dir) {
                const std::string at =
                    "line " + std::to_string(line) + ", spot " + std::to_string(spot) + ", direction " + std::to_string(dir);
                const Twice p = playTwice([&](HeadlessTable& t) {
                    clearTable(t);
                    const ObstacleLine& l = t.console.m_ObstacleCourse->obstacleLine[static_cast<std::size_t>(line)];
                    // From a tenth to nine tenths of the way along the cushion.
                    const double along = 0.1 + 0.8 * spot / 7;
                    const double x = l.m_start.x + along * (l.m_end.x - l.m_start.x) + kR * l.m_normal.x;
                    const double y = l.m_start.y + along * (l.m_end.y - l.m_start.y) + kR * l.m_normal.y;
                    const double a = dir * 3.14159265358979 / 4;
                    place(t, 1, x, y);
                    place(t, 2, x + 0.001 * std::cos(a), y + 0.001 * std::sin(a));
                    place(t, 0, 1200, 600);
                    // The two are pushed apart in the shot's first sub-step and lie still from
                    // then on: the cue ball rolls a few dozen units about the table's middle,
                    // far from them.
                    return strikeAt(t, 1200, 600, 1300, 600, 1);
                });
                ASSERT_TRUE(p.ended) << at;
                const ObstacleCourse& course = *p.with->console.m_ObstacleCourse;
                for (int i : {1, 2})
                    if (const std::string why = endedBadly(*p.with->console.ball(i), course); !why.empty())
                        wrong.push_back(at + ": " + why);
                // Where the bare push put the two, and the first line one of them lies behind.
                const kit::Vector3D& push1 = p.without->console.ball(1)->m_P;
                const kit::Vector3D& push2 = p.without->console.ball(2)->m_P;
                const kit::Vector3D& end1 = p.with->console.ball(1)->m_P;
                const kit::Vector3D& end2 = p.with->console.ball(2)->m_P;
                std::optional<std::size_t> behind;
                const kit::Vector3D* pushedBehind = nullptr;
                const kit::Vector3D* endedBehind = nullptr;
                for (std::size_t i = 0; i < course.obstacleLine.size() && !behind; ++i)
                    for (auto [pushed, ended] : {std::pair{&push1, &end1}, std::pair{&push2, &end2}})
                        if (const auto front = frontOfLine(course.obstacleLine[i], pushed->x, pushed->y); front && *front < 0) {
                            behind = i;
                            pushedBehind = pushed;
                            endedBehind = ended;
                            break;
                        }
                if (!behind) {
                    const double l1 = *frontOfLine(course.obstacleLine[static_cast<std::size_t>(line)], push1.x, push1.y);
                    const double l2 = *frontOfLine(course.obstacleLine[static_cast<std::size_t>(line)], push2.x, push2.y);
                    overlapping += std::min(l1, l2) < kR - 1;
                    if (const std::string why = howTheyDiffer(p); !why.empty())
                        wrong.push_back(at + ": both centres were left in front of every line, yet " + why);
                    continue;
                }
                ++crossed;
                const ObstacleLine& l = course.obstacleLine[*behind];
                // Both moved by one offset, along the line's normal.
                const double dx1 = end1.x - push1.x, dy1 = end1.y - push1.y;
                const double dx2 = end2.x - push2.x, dy2 = end2.y - push2.y;
                const double across = dx1 * l.m_normal.y - dy1 * l.m_normal.x;
                if (std::fabs(dx1 - dx2) > 1e-9 || std::fabs(dy1 - dy2) > 1e-9 || std::fabs(across) > 1e-9)
                    wrong.push_back(at + ": the pair moved by " + where(dx1, dy1) + " and " + where(dx2, dy2) +
                                    ", not together along line " + std::to_string(*behind) + "'s normal");
                const double front = *frontOfLine(l, endedBehind->x, endedBehind->y);
                if (std::fabs(front - (kR + 0.001)) > 1e-6)
                    wrong.push_back(at + ": the ball pushed behind line " + std::to_string(*behind) + " at " +
                                    where(pushedBehind->x, pushedBehind->y) + " ends " + std::to_string(front) +
                                    " in front of it, not a radius and a hair");
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first " << wrong.front();
    // The table holds both kinds of push.
    EXPECT_GT(crossed, 0);
    EXPECT_GT(overlapping, 0);
}

} // namespace cushionpair
