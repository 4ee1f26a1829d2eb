// The contact table must answer "may these two balls touch" exactly as the balls do, through
// any sequence of moves, contacts and re-placings, or the clients' contact order would drift.
#include "sim_fixture.h"

#include "sim/ContactTable.h"

#include <cmath>
#include <limits>
#include <random>

using namespace simtest;

namespace {

class ContactTableTest : public SimTest {
protected:
    Console c;
    ContactTable table;
    std::mt19937 rng{20240611};

    ContactTableTest() {
        c.Init();
        c.Setup();
    }
    void expectSameAsTheBalls(int count, const char* when) {
        for (int i = 0; i < count; ++i) {
            const std::uint32_t row = table.row(i);
            for (int j = 0; j < count; ++j) {
                if (j == i) continue;
                EXPECT_EQ((row >> j & 1u) != 0, c.ball(i)->MayTouch(*c.ball(j)))
                    << when << ": " << i << " and " << j;
            }
        }
    }
    double coordinate(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
};

} // namespace

TEST_F(ContactTableTest, AgreesWithTheBallsThroughRandomMoves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 300; ++round) {
        // Most balls stay put; some jump anywhere, some nudge to just inside or outside
        // contact with a neighbour, some go off into numbers the table cannot place.
        for (int i = 0; i < 16; ++i) {
            Ball& b = *c.ball(i);
            const int what = static_cast<int>(rng() % 20);
            if (what == 0) {
                b.m_P = CVector(coordinate(-300, 2900), coordinate(-300, 1700), 0);
            } else if (what == 1) {
                const Ball& other = *c.ball(static_cast<int>(rng() % 16));
                const double a = coordinate(0, 6.2832), d = coordinate(61.9, 62.1);
                b.m_P = CVector(other.m_P.x + d * std::cos(a), other.m_P.y + d * std::sin(a), 0);
            } else if (what == 2) {
                b.m_P = CVector(rng() % 2 ? nan : 1e300, coordinate(0, 1200), 0);
            } else if (what == 3) {
                b.m_ghost = b.m_ghost ? 0 : 1;
            } else if (what == 4) {
                b.m_flags ^= Ball::Flg_BALL_ACTIVE;
            }
        }
        const int count = round % 50 == 49 ? 10 : 16;  // now and then a game with fewer balls
        table.update(c.balls, count);
        expectSameAsTheBalls(count, "after a sub-step's moves");
        // A contact moves two balls and makes them ghosts.
        const int i = static_cast<int>(rng() % count), j = static_cast<int>(rng() % count);
        c.ball(i)->m_P.x += 31.1;
        c.ball(j)->m_ghost = 1;
        table.refresh(i, c.ball(i), count);
        table.refresh(j, c.ball(j), count);
        expectSameAsTheBalls(count, "after a contact");
        if (HasFailure()) return;
    }
}
