/*
 * Judges, reports and restores the balls of a table at rest. The mask InPlay takes at a strike
 * goes to Strays once the shot ends, to be compared with the flags then. Take copies the balls
 * into a message; on the way back Problem must pass the records before Apply writes them.
 */
#include "RestRecord.h"

#include "Ball.h"
#include "Console.h"
#include "ObstacleCourse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace restcheck {

std::string BallProblem(std::int32_t flags, double x, double y) {
    char where[96];
    std::snprintf(where, sizeof where, "(%g, %g)", x, y);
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

std::uint32_t InPlay(const Console& c) {
    std::uint32_t bits = 0;
    // Balls 0 and 3 active give 1 | 8 = 9.
    for (int i = 0; i < c.ball_count && i < Console::kMaxBalls; ++i)
        if (const Ball* b = c.ball(i); b && Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE)) bits |= 1u << i;
    return bits;
}

std::vector<std::string> Strays(const Console& c, std::uint32_t inPlay) {
    std::vector<std::string> out;
    const ObstacleCourse* course = c.m_ObstacleCourse.get();
    if (course == nullptr) return out;
    for (int i = 0; i < c.ball_count && i < Console::kMaxBalls; ++i) {
        const Ball* b = c.ball(i);
        if (b == nullptr || course->Holds(b->m_P.x, b->m_P.y)) continue;
        // An inactive ball may have left in an earlier shot, so the strike's mask decides: with
        // inPlay 5, ball 2 gives 5 >> 2 & 1 = 1 and can count, ball 1 gives 0 and is skipped.
        const bool active = Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE);
        // Taken off by a pocket, it was captured there first.
        const bool takenOff = !active && (inPlay >> i & 1u) != 0 && b->m_InsidePocketStatus == 0;
        if (!active && !takenOff) continue;
        char where[96];
        std::snprintf(where, sizeof where, "(%.3f, %.3f)", b->m_P.x, b->m_P.y);
        out.push_back("ball " + std::to_string(i) + (active ? " at rest off the cloth at " : " taken off off the cloth at ") +
                      where + ", outside every pocket's mouth");
    }
    return out;
}

} // namespace restcheck

namespace restrecord {

// Appends without clearing, so the ball list should arrive empty. A missing ball still gets a
// record, zeros with pocket -1, which keeps record i for ball i.
void Take(const Console& c, proto::RestState& into) {
    // Never more records than there are balls, whatever the counter says.
    const int n = std::clamp<int>(c.ball_count, 0, static_cast<int>(c.balls.size()));
    into.domino = c.m_dominoHit1st;
    for (int i = 0; i < n; ++i) {
        const Ball* b = c.balls[static_cast<std::size_t>(i)].get();
        into.balls.push_back({i, b ? b->m_colour : 0, b ? b->m_flags : 0, b ? b->m_hitCushion : 0,
                              b ? b->m_InsidePocketIdx : -1, b ? b->m_P.x : 0.0, b ? b->m_P.y : 0.0});
    }
}

std::string Problem(const Console& c, const Balls& balls) {
    const std::int32_t inPlay = std::min<std::int32_t>(c.ball_count, Console::kMaxBalls);
    if (static_cast<std::int64_t>(balls.size()) > inPlay) return "ball count " + std::to_string(balls.size());
    for (const proto::RestState::BallRecord& e : balls)
        if (e.index < 0 || e.index >= inPlay || e.colour < 0 || e.colour >= Console::kMaxBalls || !c.ball(e.index))
            return "ball " + std::to_string(e.index) + " out of range";
    // Starts only when every index and colour has passed, so a bad index is reported ahead of a
    // bad position in an earlier record.
    for (const proto::RestState::BallRecord& e : balls)
        if (const std::string why = restcheck::BallProblem(e.flags, e.x, e.y); !why.empty())
            return "ball " + std::to_string(e.index) + " out of range: " + why;
    return {};
}

void Apply(Console& c, std::int32_t domino, const Balls& balls) {
    c.m_dominoHit1st = domino;
    for (int k = 0; k < Console::kMaxBalls; ++k)
        if (Ball* b = c.ball(k)) b->m_flags = 0;
    // The ball pointer is used unchecked, hence the need for Problem first. A ball without a
    // record keeps its place, with flags 0.
    for (const proto::RestState::BallRecord& e : balls)
        c.ball(e.index)->Init(e.x, e.y, 0, e.colour, e.flags, e.hitCushion, 0.0, e.pocket);
}

} // namespace restrecord
