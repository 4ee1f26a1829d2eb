#include "SoakPlayer.h"

#include "aim/CCallShots.h"
#include "app/Program.h"
#include "base/BallFlags.h"
#include "table/CGameCtrl.h"
#include "table/CRulesCtrl.h"
#include "table/CTable.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "sim/Ball.h"
#include "sim/CCushionError.h"
#include "sim/Console.h"
#include "sim/PocketCtrl.h"
#include "app/CCommonCtrl.h"
#include "view/DrawTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kR = Ball::BALL_RADIUS;
// The cloth a placed cue ball may go to: well inside the rails, which the client keeps it
// from anyway.
constexpr double kPlaceX0 = 200, kPlaceX1 = 2200, kPlaceY0 = 150, kPlaceY1 = 1050;
// A cut thinner than this sends the object ball nowhere near the pocket.
constexpr double kMaxCutDegrees = 70;
// The strike gesture aims with the pointer this far past the cue ball (a little more than
// its own reach): a shot whose aiming point leaves the cloth would press on something else.
constexpr double kSoakAimReach = 110;

struct P {
    double x, y;
};

Console* console() { return Program::gameCtrl ? Program::gameCtrl->console.get() : nullptr; }

bool onTable(const Ball* b) { return b && (b->m_flags & BallFlags::Flg_BALL_ACTIVE) && b->m_InsidePocketIdx == -1; }

// The balls on the table, the cue ball first.
std::vector<int> ballsOnTable(const Console& c) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(c.balls.size()); ++i)
        if (onTable(c.ball(i))) out.push_back(i);
    return out;
}

P at(const Console& c, int i) { return {c.ball(i)->m_P.x, c.ball(i)->m_P.y}; }

// No ball but the two named lies within a ball's width of the segment a-b.
bool clearPath(const Console& c, const std::vector<int>& balls, P a, P b, int skip1, int skip2) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int j : balls) {
        if (j == skip1 || j == skip2) continue;
        const P q = at(c, j);
        const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        if (std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y) < 2 * kR) return false;
    }
    return true;
}

// The tip's place in the close-up, in the client's units: the highest a tip stays clear of
// the picture's edge, and the lowest a shot may need before another is chosen.
constexpr double kTopTip = 0.56;
constexpr double kHighTip = 0.4;

// The lowest the close-up lets the tip go for a shot at `angle` (degrees): with the cue ball
// near a cushion and the cue lying over it, the client keeps the tip off the ball's lower
// part, by the cushion's factor for the cue's direction (from the ball to the butt), as the
// close-up's no-go line: -0.78 for none, up to 0.78.
double lowestTip(const Console& c, double angle) {
    const Ball* cue = c.ball(0);
    if (!c.cushionError || !cue) return -0.78;
    const double a = angle * std::numbers::pi / 180;
    const double e = c.cushionError->GetError(cue->m_P, kit::Vector3D(-std::cos(a), -std::sin(a), 0));
    return 0.78 * (2 * e - 1);
}

double degrees(P from, P to) { return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi; }

const CRulesCtrl* rules() { return Program::tableCtrl ? Program::tableCtrl->rulesCtrl.get() : nullptr; }

bool callsShots() {
    const TableViewCtrl* v = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr;
    const CCallShots* calls = v && v->drawTable ? v->drawTable->callShotsCtrl.get() : nullptr;
    return calls && calls->_bCallShots;
}

DriveAction verb(DriveAction::Kind kind) {
    DriveAction a;
    a.kind = kind;
    a.line = 0;
    return a;
}

} // namespace

SoakPlayer::SoakPlayer(int racks, std::uint64_t seed) : racksWanted_(racks), random_(seed) {}

double SoakPlayer::uniform(double lo, double hi) {
    // From the generator's bits alone, so the numbers do not depend on a library's distribution.
    return lo + (hi - lo) * static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void SoakPlayer::observe() {
    const int t = Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1;
    const CTable* table = Program::tableCtrl ? Program::tableCtrl->GetTable(t) : nullptr;
    if (!table) return;
    // The score only grows within a match. A match's end clears it at once, so its last rack
    // is counted from the game's end instead, and the next match's score adds to the racks
    // of those before it.
    const bool started = Program::tableCtrl->GameStarted(t);
    if (started && !wasStarted_) {
        ++matches_;
        matchOver_ = startTaken_ = false;
    }
    if (started) racksEnded_ = std::max(racksEnded_, racksBefore_ + table->racksP1 + table->racksP2);
    if (wasStarted_ && !started) {
        ++racksEnded_;
        racksBefore_ = racksEnded_;
        matchOver_ = true;
    }
    wasStarted_ = started;
}

bool SoakPlayer::takeStart() {
    if (!matchOver_ || startTaken_ || finished()) return false;
    startTaken_ = true;
    return true;
}

long long SoakPlayer::turn() const {
    const int t = Program::commonCtrl ? Program::commonCtrl->myTableIdx : -1;
    return static_cast<long long>(racksEnded_) * 1000000 + (Program::tableCtrl ? Program::tableCtrl->GetSimEndIdx(t) : 0);
}

DriveAction SoakPlayer::next() {
    const Console* c = console();
    if (c && c->bBallInHand && placedTurn_ != turn()) {
        placedTurn_ = turn();
        return place();
    }
    return strike();
}

bool SoakPlayer::retryAfterMiss() {
    if (missTurn_ != turn()) {
        missTurn_ = turn();
        missesThisTurn_ = 0;
    }
    ++misses_;
    return ++missesThisTurn_ < 3;
}

DriveAction SoakPlayer::place() {
    const Console& c = *console();
    const std::vector<int> balls = ballsOnTable(c);
    DriveAction a = verb(DriveAction::Kind::Place);
    // A free spot: clear of every object ball by a little more than a ball's width.
    for (int tries = 0; tries < 50; ++tries) {
        a.x = uniform(kPlaceX0, kPlaceX1);
        a.y = uniform(kPlaceY0, kPlaceY1);
        const bool free = std::none_of(balls.begin(), balls.end(), [&](int j) {
            return j != 0 && std::hypot(at(c, j).x - a.x, at(c, j).y - a.y) < 2 * kR + 10;
        });
        if (free) break;
    }
    ++places_;
    return a;
}

DriveAction SoakPlayer::strike() {
    const Console& c = *console();
    const CRulesCtrl* r = rules();
    const std::vector<int> balls = ballsOnTable(c);
    const P cue = at(c, 0);
    const bool breakShot = !r || r->IsBreak();

    std::vector<int> legal;
    for (int i : balls)
        if (i != 0 && r && r->IsTargetLegal(i)) legal.push_back(i);
    // The rules always leave a legal ball while a rack is on; should they not, any ball will do.
    if (legal.empty())
        for (int i : balls)
            if (i != 0) legal.push_back(i);

    // The pockets' box is the cloth's.
    const PocketCtrl* pockets = c.m_PocketCtrl.get();
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Pocket& p : pockets ? pockets->m_pocket : std::vector<Pocket>{}) {
        x0 = std::min(x0, p.m_pos.x), x1 = std::max(x1, p.m_pos.x);
        y0 = std::min(y0, p.m_pos.y), y1 = std::max(y1, p.m_pos.y);
    }
    auto aimable = [&](double angle) {
        const double a = angle * std::numbers::pi / 180;
        const double x = cue.x + std::cos(a) * kSoakAimReach, y = cue.y + std::sin(a) * kSoakAimReach;
        return x > x0 && x < x1 && y > y0 && y < y1;
    };

    struct Pot {
        int ball, pocket;
        P ghost;
    };
    std::vector<Pot> pots;
    if (!breakShot && pockets) {
        for (int i : legal) {
            const P b = at(c, i);
            for (int k = 0; k < static_cast<int>(pockets->m_pocket.size()); ++k) {
                const P p{pockets->m_pocket[static_cast<std::size_t>(k)].m_pos.x,
                          pockets->m_pocket[static_cast<std::size_t>(k)].m_pos.y};
                const double len = std::hypot(p.x - b.x, p.y - b.y);
                if (len < 1) continue;
                const P dir{(p.x - b.x) / len, (p.y - b.y) / len};
                const P ghost{b.x - dir.x * 2 * kR, b.y - dir.y * 2 * kR};
                const double gl = std::hypot(ghost.x - cue.x, ghost.y - cue.y);
                if (gl < 1) continue;
                const double cosCut = ((ghost.x - cue.x) * dir.x + (ghost.y - cue.y) * dir.y) / gl;
                if (cosCut < std::cos(kMaxCutDegrees * std::numbers::pi / 180)) continue;
                if (!clearPath(c, balls, cue, ghost, 0, i) || !clearPath(c, balls, b, p, i, 0)) continue;
                if (aimable(degrees(cue, ghost))) pots.push_back({i, k, ghost});
            }
        }
    }

    DriveAction a = verb(DriveAction::Kind::Strike);
    auto choose = [&] {
        if (!pots.empty() && uniform(0, 1) < 0.85) {
            const Pot& pot = pots[static_cast<std::size_t>(uniform(0, 1) * pots.size()) % pots.size()];
            a.angle = degrees(cue, pot.ghost);
            a.power = uniform(20, 70);
            a.pocket = pot.pocket;
            return;
        }
        // Straight at the ball, give or take a thin edge of it.
        for (int tries = 0; tries < 20; ++tries) {
            const std::size_t i = static_cast<std::size_t>(uniform(0, 1) * legal.size()) % std::max<std::size_t>(legal.size(), 1);
            a.angle = legal.empty() ? uniform(0, 360) : degrees(cue, at(c, legal[i])) + uniform(-3, 3);
            if (aimable(a.angle)) break;
        }
        a.power = breakShot ? uniform(70, 100) : uniform(25, 80);
        a.pocket = static_cast<int>(uniform(0, 6)) % 6;
    };
    // The tip goes above the lowest the client allows, with room for the client reckoning it
    // from the cue as the pointer left it; after a shot that did not take this turn, higher
    // still. A shot whose cue lies over a near cushion leaves the tip only the ball's upper
    // part (at worst none the pointer reaches): a player picks another while one is left.
    const bool missed = missTurn_ == turn() && missesThisTurn_ > 0;
    const double margin = missed ? 0.06 + 0.04 * missesThisTurn_ : 0.06;
    const auto servable = [&](double angle) { return lowestTip(c, angle) + margin <= kTopTip; };
    choose();
    DriveAction best = a;
    for (int tries = 0; tries < 12 && lowestTip(c, a.angle) > kHighTip; ++tries) {
        choose();
        if (lowestTip(c, a.angle) < lowestTip(c, best.angle)) best = a;
    }
    if (lowestTip(c, a.angle) > kHighTip) a = best;
    // None of those the close-up can serve: the tip the drive would ask for lies below the
    // client's no-go line, which keeps the tip where it is asked never to be, shot after shot
    // (a soak once stopped so, asking three times for 0.56 under a line at 0.73). The nearest
    // direction the tip can serve goes instead, whatever it meets: a foul, not a stopped run.
    if (!servable(a.angle)) {
        double nearest = 1e9;
        for (int step = 0; step < 360; step += 3) {
            const double angle = a.angle + step;
            const double off = std::min<double>(step, 360 - step);
            if (off < nearest && servable(angle) && aimable(angle)) {
                nearest = off;
                best.angle = angle;
            }
        }
        if (nearest < 1e9) a.angle = std::fmod(best.angle + 360, 360);
    }
    // The break calls nothing; elsewhere a pocket is called only where the table calls shots.
    if (breakShot || !callsShots()) a.pocket = -1;
    a.power = std::round(a.power * 10) / 10;
    a.spinX = std::round(uniform(-0.15, 0.15) * 100) / 100;
    a.spinY = std::round(uniform(-0.15, 0.15) * 100) / 100;
    const double lowest = lowestTip(c, a.angle) + margin;
    if (missed) a.spinX = 0;
    if (a.spinY < lowest) a.spinY = std::round(std::min(lowest, kTopTip) * 100) / 100;
    ++shots_;
    return a;
}
