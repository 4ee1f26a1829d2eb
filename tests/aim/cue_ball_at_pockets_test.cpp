// A cue ball at rest on a pocket's lip or in its mouth is struck like any other: a press on it
// starts the aim, whatever table widget lies over that pocket at the window's size, and the
// shot set from there leaves as a strike. The places run from just outside the drop radius to
// the edge of the pull, at every pocket, at each size a player opens the window at.
#include "aim_fixture.h"

#include "kit/InputRouter.h"
#include "kit/Stage.h"
#include "sim/ObstacleCourse.h"
#include "sim/PocketCtrl.h"
#include "support/window_sizes.h"
#include "view/BallSprite.h"

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

using namespace aimtest;
using windowsizes::Size;

namespace {

constexpr double kR = Console::BALL_RADIUS;

// A place where a ball may rest: its centre on the cloth or in a pocket's mouth, no deeper
// than a unit into any line or corner of the boundary.
bool mayRest(const ObstacleCourse& course, double x, double y) {
    if (!course.Holds(x, y)) return false;
    for (const ObstacleLine& l : course.obstacleLine) {
        const double lx = l.m_end.x - l.m_start.x, ly = l.m_end.y - l.m_start.y;
        const double t = std::clamp(((x - l.m_start.x) * lx + (y - l.m_start.y) * ly) / (lx * lx + ly * ly), 0.0, 1.0);
        if (std::hypot(x - (l.m_start.x + t * lx), y - (l.m_start.y + t * ly)) < kR - 1) return false;
    }
    return true;
}

struct Place {
    std::string name;
    double x, y;    // table units
    CVector pocket;  // its pocket's centre
};

// Along each pocket's way in, from just outside its drop radius to the edge of its pull: the
// corner pockets on their diagonal, the middle pockets straight across, and in a middle
// pocket's mouth off its centre line too.
std::vector<Place> lipPlaces(const Console& c) {
    static const char* const names[] = {"top left", "top middle", "top right", "bottom right", "bottom middle", "bottom left"};
    std::vector<Place> out;
    for (int i = 0; i < 6; ++i) {
        const Pocket& p = c.m_PocketCtrl->m_pocket[static_cast<std::size_t>(i)];
        const bool middle = i == 1 || i == 4;
        const double ux = middle ? 0 : (i == 0 || i == 5 ? 1 : -1) / std::sqrt(2.0);
        const double uy = (i <= 2 ? 1 : -1) / (middle ? 1 : std::sqrt(2.0));
        const std::vector<double> reach = middle ? std::vector<double>{42, 56, 60, 70} : std::vector<double>{41.5, 50, 60, 71};
        for (double d : reach)
            out.push_back({std::string(names[i]) + " pocket, " + std::to_string(d).substr(0, 4) + " from its centre",
                           p.m_pos.x + ux * d, p.m_pos.y + uy * d, p.m_pos});
        if (middle)
            for (double side : {-14.0, 14.0})
                out.push_back({std::string(names[i]) + " pocket's mouth, " + std::to_string(int(side)) + " aside",
                               p.m_pos.x + side, p.m_pos.y + uy * 44, p.m_pos});
    }
    return out;
}

class CueBallAtThePockets : public windowsizes::AtSize<AimFixture> {
protected:
    // The server's rest state after a shot of Bob's that left every ball where it lay, legal
    // (the 1 met first, a cushion touched) and nothing down: the turn comes back to the local
    // player, whose cue waits for a new shot.
    void relayRest() {
        console().ball(0)->m_hitCushion = 1;
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0, ctx().tables->GetSimEndIdx(TABLE) + 1, 1));
        frames(2);
        tableView().mouseCtrl->ResetClick();
        step();
    }

};

TEST_P(CueBallAtThePockets, APressOnTheCueBallStartsTheAimAndTheShotLeaves) {
    const std::vector<Place> places = lipPlaces(console());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& at = places[i];
        SCOPED_TRACE(at.name);
        // Each place from a new rest state: a strike sent leaves the table waiting for it.
        if (i > 0) relayRest();
        ASSERT_TRUE(mayRest(*console().m_ObstacleCourse, at.x, at.y)) << "a ball may rest there";
        putCueBall(at.x, at.y);
        ASSERT_EQ(cue().select, 0) << "my turn " << ctx().tables->MyTurn() << ", shot ended " << ctx().tables->GetSimEnd(TABLE);
        // The press lands on the ball's side toward the pocket, two thirds of its radius out:
        // the part of it the rail's widgets reach first.
        const kit::Point b = ballAt(0);
        const double r = Console::BALL_RADIUS * ctx().geometry.VPToScreenTableWidth * 2 / 3;
        const double d = std::hypot(at.x - at.pocket.x, at.y - at.pocket.y);
        const kit::Point onBall{b.x + (at.pocket.x - at.x) / d * r, b.y + (at.pocket.y - at.y) / d * r};
        const std::string under = pathAt(onBall);
        press(onBall.x, onBall.y);
        EXPECT_EQ(cue().select, 1) << "the press met " << under;
        EXPECT_EQ(cue().ball_select, 0);
        if (cue().select != 1) continue;

        // The pointer on the cloth side of the ball; the aim point is its mirror, in the pocket.
        const CVector& corner1 = console().m_PocketCtrl->m_pocket[0].m_pos;
        const CVector& corner2 = console().m_PocketCtrl->m_pocket[3].m_pos;
        const kit::Point centre = tableView().display()->localToGlobal(
            {(corner1.x + corner2.x) / 2 * ctx().geometry.VPToScreenTableWidth,
             (corner1.y + corner2.y) / 2 * ctx().geometry.VPToScreenTableHeight});
        const double len = std::hypot(centre.x - b.x, centre.y - b.y);
        const double px = b.x + (centre.x - b.x) / len * 60, py = b.y + (centre.y - b.y) / len * 60;
        move(px + 1, py);
        move(px, py);
        press(px, py);
        ASSERT_EQ(cue().select, 2) << "the shot is set";
        pressOnTheCloseUp();
        EXPECT_EQ(countSent(proto::mSG_GAME_STRIKE_SEND), 1) << "the strike left";
    }
}

// A cue ball hanging a little past a middle pocket's cushion line, struck away from the
// cushion: the cue lies over the cushion and cannot reach the ball's low part, so the close-up
// keeps the tip at its no-go line, 0.7337 up at the most. A press at the close-up's centre
// strikes with that tip, and the strike leaves with it.
using HangingCueBall = CueBallAtThePockets;

TEST_P(HangingCueBall, StruckAwayFromTheCushionItLeavesWithTheTipTheCloseUpForces) {
    const ObstacleCourse& course = *console().m_ObstacleCourse;
    struct Case {
        const char* name;
        int pocket;
        double past;  // how far the centre lies past the cushion line, toward the pocket
    } const cases[] = {{"top middle", 1, 2}, {"bottom middle", 4, 2}, {"top middle, deeper", 1, 20}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) relayRest();
        first = false;
        const CVector& pocket = console().m_PocketCtrl->m_pocket[static_cast<std::size_t>(c.pocket)].m_pos;
        const bool top = c.pocket == 1;
        const double line = top ? course.obstacleLine[1].m_start.y : ObstacleCourse::kBottomCushionY;
        const double x = pocket.x, y = top ? line - c.past : line + c.past;
        ASSERT_TRUE(mayRest(course, x, y)) << "a ball may rest there";
        putCueBall(x, y);
        ASSERT_EQ(cue().select, 0);
        // The pointer on the cloth side of the ball, straight down the table from it: the shot
        // goes that way, and the cue lies over the cushion behind the ball.
        const double down = top ? 60 : -60;
        aim(0, down);
        const kit::Point b = ballAt(0);
        press(b.x, b.y + down);
        ASSERT_EQ(cue().select, 2) << "the shot is set";
        EXPECT_NEAR(console().cushionErr, 0.970299, 1e-9) << "the cue lies over the cushion";
        sent();
        pressOnTheCloseUp();
        const auto strikes = sentOf<proto::GameStrikeSend>(proto::mSG_GAME_STRIKE_SEND);
        ASSERT_EQ(strikes.size(), 1u) << "the strike left";
        const RelayedStrike& s = strikes[0].strike;
        EXPECT_FLOAT_EQ(s.R[0], 0);
        EXPECT_FLOAT_EQ(s.R[1], 0.73366644f);
        // Sent away from the cushion, toward the table.
        EXPECT_EQ(s.P[1] > s.Q[1], top) << s.P[1] << " from " << s.Q[1];
        EXPECT_FLOAT_EQ(s.P[0], s.Q[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Size1280x720, HangingCueBall, ::testing::Values(Size{1280, 720}), windowsizes::SizeName());

INSTANTIATE_TEST_SUITE_P(Sizes, CueBallAtThePockets,
                         ::testing::Values(Size{950, 700}, Size{1280, 720}, Size{1920, 1080}, Size{2560, 1440}),
                         windowsizes::SizeName());

} // namespace
