// A client that watches another player's break with the 3D view on: the spheres alone show
// the balls. At no frame, from the rack through the break, the client's own rest, the
// shooter's rest state and long after, may a flat ball picture be visible over them.
#include "table/TableViewCtrl.h"
#include "support/ScreenshotDir.h"
#include "support/flow_fixture.h"

#include "app/Main.h"
#include "comms/Shell.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"
#include "kit/HeadlessBackend.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "view/BallPictures.h"
#include "view/display3D/CRender3D.h"
#include "kit/Mesh.h"
#include "view/display3D/CSphere.h"
#include "view/ViewContext.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace flowtest;

namespace {

class FlowFlatBalls : public FlowFixture {
protected:
    bool view3D() const { return BallPictures::View3DOn(tableView()); }

    // Steps `frames` frames (or until `until` holds) and fails on the first frame whose
    // picture shows a flat ball while the 3D view is on. Returns the frames stepped.
    template <class Until>
    int framesWithoutFlatBalls(int frames, const char* phase, Until until) {
        for (int f = 1; f <= frames; ++f) {
            step();
            const std::vector<int> seen = BallPictures::VisibleOver3D(tableView());
            if (!seen.empty()) {
                std::ostringstream balls;
                for (int i : seen) balls << ' ' << i;
                ADD_FAILURE() << phase << ", frame " << f << ": flat pictures of balls" << balls.str()
                              << " are visible over the 3D balls";
                return f;
            }
            if (until()) return f;
        }
        return frames;
    }
    int framesWithoutFlatBalls(int frames, const char* phase) {
        return framesWithoutFlatBalls(frames, phase, [] { return false; });
    }

    // The breaker's shot as the server relays it: the cue ball sent hard at the rack.
    void relayBreak() {
        const Ball& cue = *console().balls[0];
        const float qx = static_cast<float>(cue.m_P.x), qy = static_cast<float>(cue.m_P.y);
        receive(proto::mSG_GAME_STRIKE_RECEIVE, strikeFields(TABLE, 0, qx - 500, qy, qx, qy, 95));
        ASSERT_EQ(console().SimStage, 1) << "the break was not replayed";
    }

    // This client sits in seat 1 (or watches, seat -1) while Bob in seat 0 breaks a game of
    // `gameType` on a window of the given size.
    void watchBobBreakAt(int width, int height, std::int32_t mySeat, std::int32_t gameType) {
        if (width != 950 || height != 700) {
            backend().resizeWindow(width, height);
            step();
        }
        if (mySeat == -1) {
            receive(proto::mSG_TABLE_JOIN_RECEIVE, joinFields(CAT, TABLE, 1, BOB));
            joinAsSeat(-1, 0);
        } else {
            joinAsSeat(mySeat, 0);
        }
        Details d;
        d.table = TABLE;
        d.gameType = gameType;
        d.seat1 = BOB;
        d.seat2 = mySeat == 1 ? myUid() : CAT;
        d.host = BOB;
        receive(proto::mSG_TABLE_DETAILS_RECEIVE, d.fields());
        frames(2);
        startGame(5, true);
        ASSERT_TRUE(view3D()) << "the headless client has a hardware context: the balls are spheres";
    }
};

// Every game type, seated and watching, and the shooter's rest state arriving with the local
// rest or well after it: the flat pictures stay hidden throughout, and the spheres show the
// balls in play.
TEST_F(FlowFlatBalls, AWatchingClientShowsNoFlatBallThroughABreak) {
    struct Case {
        std::int32_t gameType;
        std::int32_t mySeat;
        int framesBeforeShootersRest;  // after this client's own rest
    };
    const Case cases[] = {{0, 1, 120}, {1, 1, 120}, {2, 1, 120}, {3, 1, 120}, {0, -1, 120}, {1, 1, 0}, {3, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("game type " + std::to_string(c.gameType) + ", seat " + std::to_string(c.mySeat) + ", rest state " +
                     std::to_string(c.framesBeforeShootersRest) + " frames after the local rest");
        TearDown();
        SetUp();
        watchBobBreakAt(950, 700, c.mySeat, c.gameType);
        if (HasFatalFailure()) return;
        framesWithoutFlatBalls(60, "the rack");

        relayBreak();
        if (HasFatalFailure()) return;
        const int shot = framesWithoutFlatBalls(3000, "the break", [&] { return console().SimStage == 2; });
        ASSERT_EQ(console().SimStage, 2) << "the break did not come to rest in " << shot << " frames";
        framesWithoutFlatBalls(c.framesBeforeShootersRest, "before the shooter's rest state");

        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0));
        framesWithoutFlatBalls(600, "after the shooter's rest state");
        EXPECT_EQ(console().SimStage, 0) << "the shooter's rest state was applied";

        // The spheres do show the balls still in play.
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().balls[static_cast<std::size_t>(i)];
            const CSphere* s = tableView().render3D->sphere(i);
            if (Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) && s && s->obj) {
                EXPECT_TRUE(s->obj->visible()) << "ball " << i;
            }
        }
    }
}

// The step only names the balls its frame draws; the table screen has the view draw them.
// At every frame of a watched break, the sphere of each ball still rolling stands where that
// frame's step left the ball (one that came to rest in the step keeps the last place drawn).
TEST_F(FlowFlatBalls, EveryFrameOfABreakShowsTheSpheresWhereTheStepLeftTheBalls) {
    watchBobBreakAt(950, 700, 1, 0);
    if (HasFatalFailure()) return;
    frames(60);
    relayBreak();
    if (HasFatalFailure()) return;
    const ViewContext& vc = tableView().ctx;
    int rollingSeen = 0;
    for (int f = 1; f <= 3000 && console().SimStage == 1; ++f) {
        frames();
        for (std::int32_t i = 0; i < console().ball_count; ++i) {
            const Ball& b = *console().balls[static_cast<std::size_t>(i)];
            const bool rolling = b.m_V.x != 0 || b.m_V.y != 0;
            if (!Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) || !rolling) continue;
            ++rollingSeen;
            const CSphere* s = tableView().render3D->sphere(i);
            ASSERT_TRUE(s && s->obj) << "ball " << i;
            const kit::Vector3D at = s->m_d3dmtx.position();
            if (at.x != CSphere::WorldX(vc, b.m_P.x) || at.y != CSphere::WorldY(vc, b.m_P.y))
                FAIL() << "frame " << f << ": the sphere of ball " << i << " is at (" << at.x << ", " << at.y
                       << "), the ball at (" << CSphere::WorldX(vc, b.m_P.x) << ", " << CSphere::WorldY(vc, b.m_P.y) << ")";
        }
    }
    EXPECT_EQ(console().SimStage, 2) << "the break did not come to rest";
    EXPECT_GT(rollingSeen, 100) << "the break set the rack rolling";
}

// Pictures of a watching client mid-break and just after the rest, at both window sizes.
TEST_F(FlowFlatBalls, PicturesOfAWatchedBreak) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{950, 700}, Size{1920, 1080}}) {
        const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
        SCOPED_TRACE(size);
        TearDown();
        SetUp();
        watchBobBreakAt(s.w, s.h, 1, 0);
        if (HasFatalFailure()) return;
        relayBreak();
        if (HasFatalFailure()) return;
        framesWithoutFlatBalls(12, "the break");
        EXPECT_TRUE(backend().savePng((screenshotDir() / ("watched_break_" + size + "_mid.png")).string()));
        framesWithoutFlatBalls(3000, "the break", [&] { return console().SimStage == 2; });
        framesWithoutFlatBalls(30, "after the local rest");
        EXPECT_TRUE(backend().savePng((screenshotDir() / ("watched_break_" + size + "_rest.png")).string()));
        receive(proto::mSG_GAME_BALLS_RECEIVE, ballsFields(TABLE, 1, 0));
        framesWithoutFlatBalls(30, "after the shooter's rest state");
        EXPECT_TRUE(backend().savePng((screenshotDir() / ("watched_break_" + size + "_after_rest.png")).string()));
    }
}

} // namespace
