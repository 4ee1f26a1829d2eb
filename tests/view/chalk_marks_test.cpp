// Chalk marks: which strikes leave one, its shape and strength, clearing, and a press on a
// mark reaching the aiming as a press on the cloth.
#include "support/table_view_contexts.h"
#include "dt_fixture.h"
#include "TestTable.h"
#include "table/TableViewCtrl.h"
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "base/Geometry.h"
#include "support/TableContextFixture.h"
#include "proto/RelayedStrike.h"
#include "table/TableScreenMessages.h"
#include "table/CGameCtrl.h"
#include "kit/Stage.h"
#include "sim/Console.h"
#include "view/CChalkLines.h"
#include "view/CChalkLinesObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class ChalkTest : public ::testing::Test {
protected:
    void SetUp() override { ShellFixture::resetProgramState(); }
    void TearDown() override { ShellFixture::resetProgramState(); }

    // Puts the table view at scale s, as the screen layout does.
    void setScale(double s) {
        geo._scaleFactor = s;
        geo.VPToScreenTableWidth = 700 * s / 2400;
        geo.VPToScreenTableHeight = 350 * s / 1200;
    }

    CChalkLines layer{testViewContexts().view};
    // The geometry the layer is handed.
    Geometry& geo = layer.ctx.geometry;
};

TEST_F(ChalkTest, OnlyAHardStrokeWellBelowCentreLeavesAMark) {
    struct Case {
        double tipY, power;
        bool mark;
    };
    const Case cases[] = {
        {-0.3, 50, false},   // tip exactly at the threshold
        {-0.5, 15, false},   // power exactly at the threshold
        {-0.31, 16, true},   {-0.65, 100, true}, {-1, 15.5, true},
        {0.5, 100, false},   // above the centre
        {0, 100, false},     {-0.29, 100, false}, {-0.9, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tip y " + std::to_string(c.tipY) + ", power " + std::to_string(c.power));
        CChalkLines l(testViewContexts().view);
        auto mark = l.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0.1, c.tipY, 0.2), c.power);
        EXPECT_EQ(mark != nullptr, c.mark);
        EXPECT_EQ(l.numChildren(), c.mark ? 1 : 0);
    }
}

TEST_F(ChalkTest, MarkNarrowsAlongTheShotWithStrengthFromTheTip) {
    struct Case {
        double tipY, power, scale, alpha, length;
    };
    for (const Case& c : {Case{-0.31, 16, 1, 0.0926667, 8.6}, Case{-0.65, 100, 1.5, 0.1833333, 38 * 1.5},
                          Case{-0.31, 16, 2, 0.0926667, 17.2}}) {
        SCOPED_TRACE("tip y " + std::to_string(c.tipY) + ", scale " + std::to_string(c.scale));
        setScale(c.scale);
        CChalkLines l(testViewContexts().view);
        // A shot along +x from the cue ball at (1200, 600).
        auto mark = l.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0, c.tipY, 0), c.power);
        ASSERT_TRUE(mark);
        ASSERT_TRUE(mark->trapezium);
        EXPECT_EQ(mark->numChildren(), 1);
        EXPECT_NEAR(mark->trapezium->alpha(), c.alpha, 1e-6);

        const double bx = 1200 * geo.VPToScreenTableWidth, by = 600 * geo.VPToScreenTableHeight;
        const double d = 2 * c.scale;
        const kit::BoundsBox box = mark->trapezium->graphics().bounds();
        EXPECT_NEAR(box.minX, bx, 1e-9);
        EXPECT_NEAR(box.maxX, bx + c.length, 1e-9);
        // W = (0, -1): the first corner lies above the cue ball on the screen.
        EXPECT_NEAR(box.minY, by - d, 1e-9);
        EXPECT_NEAR(box.maxY, by + d, 1e-9);
        const kit::Graphics& g = mark->trapezium->graphics();
        EXPECT_TRUE(g.hitTest({bx + 0.05, by - d + 0.1}));
        EXPECT_TRUE(g.hitTest({bx + c.length - 0.05, by + 0.9}));
        EXPECT_FALSE(g.hitTest({bx + c.length - 0.05, by + 1.5})) << "2 pixels wide at the far end";
    }
}

TEST_F(ChalkTest, DiagonalShotTurnsTheStreak) {
    setScale(1);
    auto mark = layer.CreateChalkLine(CVector(1300, 700), CVector(1200, 600), CVector(0, -0.5, 0), 60);
    ASSERT_TRUE(mark);
    const double bx = 1200 * geo.VPToScreenTableWidth, by = 600 * geo.VPToScreenTableHeight;
    const double f = 60 * 0.35 + 3, h = std::sqrt(0.5);
    // The far end lies f pixels along (1, 1)/sqrt 2 from the cue ball.
    EXPECT_TRUE(mark->trapezium->graphics().hitTest({bx + (f - 0.5) * h, by + (f - 0.5) * h}));
    EXPECT_FALSE(mark->trapezium->graphics().hitTest({bx + f * h, by - f * h}));
}

TEST_F(ChalkTest, AimOnTheCueBallStillAddsAnEmptyMark) {
    auto mark = layer.CreateChalkLine(CVector(1200, 600), CVector(1200, 600), CVector(0, -0.8, 0), 80);
    ASSERT_TRUE(mark);
    EXPECT_EQ(layer.numChildren(), 1);
    const kit::BoundsBox box = mark->trapezium->graphics().bounds();
    EXPECT_NEAR(box.maxX - box.minX, 0, 1e-9);
    EXPECT_NEAR(box.maxY - box.minY, 0, 1e-9);
}

TEST_F(ChalkTest, ValuesThatAreNotFiniteLeaveNoMark) {
    TraceCapture traces;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(layer.CreateChalkLine(CVector(nan, 0), CVector(1200, 600), CVector(0, -0.8, 0), 80));
    EXPECT_FALSE(layer.CreateChalkLine(CVector(2000, 600), CVector(1200, inf), CVector(0, -0.8, 0), 80));
    EXPECT_FALSE(layer.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0, -inf, 0), 80));
    EXPECT_FALSE(layer.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0, -0.8, 0), nan));
    EXPECT_EQ(layer.numChildren(), 0);
    EXPECT_TRUE(traces.contains("CChalkLines.CreateChalkLine"));
}

TEST_F(ChalkTest, MarksAccumulateOldestFirstUntilCleared) {
    auto a = layer.Create(CVector(0, 0), CVector(10, 0), CVector(10, 5), CVector(0, 5), 0.2);
    auto b = layer.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0, -0.6, 0), 50);
    ASSERT_EQ(layer.numChildren(), 2);
    EXPECT_EQ(layer.getChildAt(0), a);
    EXPECT_EQ(layer.getChildAt(1), b);
    EXPECT_DOUBLE_EQ(a->trapezium->alpha(), 0.2);

    layer.ClearChalkLines();
    EXPECT_EQ(layer.numChildren(), 0);
    layer.ClearChalkLines();  // nothing left to clear
    layer.CreateChalkLine(CVector(2000, 600), CVector(1200, 600), CVector(0, -0.6, 0), 50);
    EXPECT_EQ(layer.numChildren(), 1) << "marks from before never come back";
}

class ChalkPressTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startClient();
        ASSERT_TRUE(programTableContext().game);
        TestTable table;
        console = table.console;
        view = table.view;
        view->cue = std::make_shared<Cue>(view->aimContext);
        view->mouseCtrl = std::make_shared<MouseCtrl>(view->aimContext);
        table.install();
        layer = std::make_shared<CChalkLines>(view->ctx);
        layer->setMouseEnabled(false);  // as the table layer holds it
        stage().addChild(layer);
        layer->Create(CVector(100, 100), CVector(300, 100), CVector(300, 200), CVector(100, 200), 0.1);
    }
    void pressAt(double x, double y) {
        backend().move(x, y);
        backend().press();
        step();
        backend().release();
        step();
    }
    std::shared_ptr<Console> console;
    std::shared_ptr<TableViewCtrl> view;
    std::shared_ptr<CChalkLines> layer;
};

TEST_F(ChalkPressTest, PressOnAMarkIsAClickOnTheCloth) {
    TraceCapture clicks;
    pressAt(150, 150);
    EXPECT_EQ(clicks.count("table click at"), 1);

    pressAt(500, 500);  // off every mark: the layer itself takes no presses
    EXPECT_EQ(clicks.count("table click at"), 1);
}

TEST_F(ChalkPressTest, PressAfterTheShotIsSetDoesNothing) {
    view->cue->select = 2;
    TraceCapture clicks;
    pressAt(150, 150);
    EXPECT_EQ(clicks.count("table click at"), 0);
    EXPECT_EQ(view->cue->select, 2);

    view->context().game->console.reset();  // no table: a press is harmless
    pressAt(150, 150);
}

// The whole road at a table: the protocol's replay of a strike leaves the mark on the table
// layer, and the next rack starts on a clean cloth.
class ChalkAtTableTest : public DrawTableFixture {};

TEST_F(ChalkAtTableTest, ReplayedStrikeMarksTheClothUntilTheNextRack) {
    atTable(0);
    ASSERT_TRUE(dt->chalkLines);
    // Two strikes from one place towards one point, the tip under and then over the centre.
    auto strike = [](float tipHeight) {
        RelayedStrike s;
        s.P[0] = 2000, s.P[1] = 600;
        s.Q[0] = 1200, s.Q[1] = 600;
        s.R[1] = tipHeight;
        s.power = 70;
        return s;
    };
    TableScreenMessages screen(programTableContext());
    screen.StrikeReplayed(strike(-0.6f));
    screen.StrikeReplayed(strike(0.4f));
    EXPECT_EQ(dt->chalkLines->numChildren(), 1);

    console->ReRack(true, 1234, 1);
    EXPECT_EQ(dt->chalkLines->numChildren(), 0);
}

} // namespace
