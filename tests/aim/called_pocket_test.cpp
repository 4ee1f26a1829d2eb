// The called pocket: which pocket a line calls, Check and CallPocket with the markers' states
// and the chat line, a press on a marker calling its pocket, the once-per-shot check and the
// clear, the overlay off, the markers' places and bobbing, and their pictures.
#include "aim_widget_fixture.h"

#include "aim/CCallShotPocket.h"
#include "aim/CPowerBar.h"
#include "aim/CCallShots.h"
#include "aim/DrawSightLine.h"
#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CalledPocketTest : public AimWidgetFixture {
protected:
    CCallShots& calls() { return *dt->callShotsCtrl; }
    CCallShotPocket& marker(int i) { return *calls().pockets()[static_cast<std::size_t>(i)]; }
    CVector at(int i, double dx = 0, double dy = 0) { return CVector(marker(i).markerX() + dx, marker(i).markerY() + dy); }
    std::vector<int> states() {
        std::vector<int> s;
        for (const auto& m : calls().pockets()) s.push_back(m->state());
        return s;
    }
    int chatLines(const std::string& text) {
        const auto& lines = Program::commonCtrl->messageCtrl->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const CMessageLine& l) {
            return l.text == text && l.colour == "994400";
        }));
    }
    // An 8-ball table with call shots on and the shot set on the cue ball.
    void callShotsTable(int w = 950, int h = 700) {
        openTable(w, h);
        calls().Update(true);
        setShot(180, 2000);
        step(3);  // the markers take their places beside the pockets
    }
    void objectLine(const CVector& p1, const CVector& p2) {
        view->drawSightLineObjectBall->p1 = p1;
        view->drawSightLineObjectBall->p2 = p2;
    }
    kit::Point markerPicture(int i) { return marker(i).picture().localToGlobal({0, 0}); }
};

TEST_F(CalledPocketTest, LineCallsTheFarthestPocketAheadOfItsStart) {
    openTable();
    ASSERT_EQ(calls().totalPockets(), 6);
    const CVector centre((at(1).x), (at(1).y + at(4).y) / 2);
    struct Case {
        const char* what;
        CVector p1, p2;
        int pocket;
    };
    const Case cases[] = {
        {"along the top rail to the right", at(0, 100), at(2), 2},
        {"along the top rail to the left", at(2, -100), at(0), 0},
        {"down to the bottom middle", centre, at(4), 4},
        {"up to the top middle", centre, at(1), 1},
        {"to the bottom left corner", centre, at(5), 5},
        {"just within reach of a side pocket", centre, at(4, 30 * ctx().geometry._scaleFactor, 0), 4},
        {"to the middle of the short rail", centre, CVector(at(2).x, centre.y), -1},
        {"from beyond a pocket, away from it", at(3, 20, 20), at(3, 60, 60), -1},
        {"two points that coincide", CVector(), CVector(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(calls().PocketOnLine(c.p1, c.p2), c.pocket) << c.what;
}

TEST_F(CalledPocketTest, ReachIsThirtyFiveScaledUnitsAndOnlyAhead) {
    openTable();
    CCallShotPocket& m = marker(4);
    const double r = 35 * ctx().geometry._scaleFactor;
    const CVector from = at(4, 0, -200);
    EXPECT_NEAR(m.CheckSightLine(from, at(4, r - 0.01, 0)), 200, 1e-9);
    EXPECT_EQ(m.CheckSightLine(from, at(4, r * 1.2, 0)), -1);
    EXPECT_EQ(m.CheckSightLine(at(4, 0, -200), at(4, 0, -300)), -1) << "pointing away";
    EXPECT_EQ(m.CheckSightLine(at(4), at(4, 0, 50)), -1) << "starting on the marker";
}

TEST_F(CalledPocketTest, CheckWithTheLinesEmptyAsksThePlayerToClickAPocket) {
    callShotsTable();
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, -1);
    EXPECT_TRUE(calls().bCheck);
    EXPECT_EQ(states(), std::vector<int>(6, 1));
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 1);

    // The player presses the marker of the top right pocket.
    pressAt(markerPicture(2));
    release();
    EXPECT_EQ(calls()._pocketIdx, 2);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 2, 0, 0, 0}));
    // And changes his mind.
    pressAt(markerPicture(5));
    release();
    EXPECT_EQ(calls()._pocketIdx, 5);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 2}));

    // A second check before the clear leaves his call alone.
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, 5);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 1);

    // After the clear the next shot's check runs in full.
    calls().Clear();
    EXPECT_FALSE(calls().bCheck);
    EXPECT_EQ(states(), std::vector<int>(6, 0));
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, -1);
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 2);
}

TEST_F(CalledPocketTest, CheckCallsThePocketTheObjectBallsLineNames) {
    callShotsTable();
    const CVector centre((at(1).x), (at(1).y + at(4).y) / 2);
    objectLine(centre, at(4, 5, 0));
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, 4);
    EXPECT_EQ(states(), (std::vector<int>{0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 0);

    // Only a set shot is judged: while aiming, the player is asked.
    calls().Clear();
    cue().select = 1;
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, -1);
    EXPECT_EQ(states(), std::vector<int>(6, 1));
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 1);
}

TEST_F(CalledPocketTest, NoBallChosenNoCall) {
    callShotsTable();
    calls().Check();
    pressAt(markerPicture(1));
    release();
    ASSERT_EQ(calls()._pocketIdx, 1);
    cue().select = 0;
    pressAt(markerPicture(4));
    release();
    EXPECT_EQ(calls()._pocketIdx, 1);
    EXPECT_EQ(states(), (std::vector<int>{0, 2, 0, 0, 0, 0}));
    calls().CallPocket(-1);
    EXPECT_EQ(calls()._pocketIdx, 1);
}

TEST_F(CalledPocketTest, OverlayOffChecksNothingAndShowsNothing) {
    openTable();
    setShot(180, 2000);
    calls().Update(true);
    EXPECT_EQ(calls().numChildren(), 6);
    calls().Update(false);
    EXPECT_EQ(calls().numChildren(), 0);
    objectLine(CVector(at(1).x, (at(1).y + at(4).y) / 2), at(4));
    calls()._pocketIdx = 3;
    calls().Check();
    EXPECT_EQ(calls()._pocketIdx, -1);
    EXPECT_TRUE(calls().bCheck);
    EXPECT_EQ(chatLines("Click Pocket to call shot"), 0);
    calls().Clear();
    EXPECT_TRUE(calls().bCheck) << "the clear waits for the overlay";

    TraceCapture traces;
    calls().CallPocket(9);  // no such pocket: kept as given, no marker changes, a trace line
    EXPECT_EQ(calls()._pocketIdx, 9);
    EXPECT_EQ(states(), std::vector<int>(6, 0));
    EXPECT_TRUE(traces.contains("CCallShots.CallPocket"));
}

TEST_F(CalledPocketTest, MarkersSitOnTheTableSideOfTheirPocketsAndBob) {
    openTable();
    calls().Update(true);
    step();
    const double g = ctx().geometry.gameScale;
    // The direction from the pocket to its marker's picture, in whole signs.
    struct Case {
        int pocket, sx, sy;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 1}, Case{2, -1, 1}, Case{3, -1, -1}, Case{4, 0, -1}, Case{5, 1, -1}}) {
        SCOPED_TRACE("pocket " + std::to_string(c.pocket));
        const kit::Sprite& p = marker(c.pocket).picture();
        auto sign = [](double v) { return std::abs(v) < 1e-6 ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(p.x()), c.sx);
        EXPECT_EQ(sign(p.y()), c.sy);
        EXPECT_NEAR(std::hypot(p.x(), p.y()), 40 * g, 5.01);
        // The question mark reads upright whatever way the marker is turned.
        ASSERT_EQ(p.numChildren(), 1);
        const kit::Matrix m = p.getChildAt(0)->concatenatedMatrix();
        EXPECT_NEAR(m.b, 0, 1e-9);
        EXPECT_NEAR(m.c, 0, 1e-9);
        EXPECT_GT(m.a, 0);
    }
    const double before = marker(0).picture().x();
    step(10);
    EXPECT_NE(marker(0).picture().x(), before) << "bobbing";

    calls().ReSize(1.5);
    EXPECT_DOUBLE_EQ(marker(4).x(), std::trunc(console->m_PocketCtrl->m_pocket[4].m_sx * 1.5));
    EXPECT_DOUBLE_EQ(marker(4).region().scaleX(), 1.5);
}

class CalledPocketPictureTest : public CalledPocketTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CalledPocketPictureTest, QuestionMarksAndTheCalledArrow) {
    const auto [w, h] = GetParam();
    callShotsTable(w, h);
    calls().Check();
    step(8);
    savePicture("aim_called_pocket_ask_" + std::to_string(w) + "x" + std::to_string(h));
    pressAt(markerPicture(4));
    release();
    step(8);
    EXPECT_EQ(calls()._pocketIdx, 4);
    savePicture("aim_called_pocket_4_" + std::to_string(w) + "x" + std::to_string(h));
}

// Each pocket is called with a press on its marker as the table screen lays it out, the top
// right one too, which lies just below the exit cross: the press calls the pocket and never
// asks to leave the table.
TEST_P(CalledPocketPictureTest, EveryMarkerTakesAPressAndNoneOpensTheExitQuestion) {
    const auto [w, h] = GetParam();
    callShotsTable(w, h);
    calls().Check();
    step(8);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("pocket " + std::to_string(i));
        pressAt(markerPicture(i));
        release();
        step();
        EXPECT_EQ(calls()._pocketIdx, i);
        EXPECT_EQ(Program::commonCtrl->exitTableDlg, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CalledPocketPictureTest,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

} // namespace
