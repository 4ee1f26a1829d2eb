// The power bar: the press height's power, the label, the press and the drag moving the aim
// point along the aim, the press outside its phase as a table click, the brightness, the
// layout, and its pictures.
#include "aim_widget_fixture.h"

#include "ProgramAreas.h"
#include "aim/CPowerBar.h"
#include "app/CCommonCtrl.h"
#include "kit/Shape.h"
#include "kit/TextField.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PowerBarRules, PressHeightMapsLinearlyFromFullAtTheTopToNoneAtTheBottom) {
    struct Case {
        double y, height, power;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case& c : {Case{0, 256, 100}, Case{256, 256, 0}, Case{128, 256, 50}, Case{102.4, 256, 60},
                          Case{-30, 256, 100},  // above the top
                          Case{400, 256, 0},    // below the bottom
                          Case{153.6, 307.2, 50}, Case{10, 0, 0}, Case{nan, 256, 0}}) {
        SCOPED_TRACE("y " + std::to_string(c.y) + " on " + std::to_string(c.height));
        EXPECT_NEAR(CPowerBar::PowerAt(c.y, c.height), c.power, 1e-9);
    }
}

TEST(PowerBarRules, LabelRoundsHalfUpToAWholePercent) {
    struct Case {
        double power;
        const char* text;
    };
    for (const Case& c : {Case{0, "SHOT POWER 0%"}, Case{0.1, "SHOT POWER 0%"}, Case{49.5, "SHOT POWER 50%"},
                          Case{49.49, "SHOT POWER 49%"}, Case{60, "SHOT POWER 60%"}, Case{99.6, "SHOT POWER 100%"},
                          Case{100, "SHOT POWER 100%"}})
        EXPECT_EQ(CPowerBar::LabelText(c.power), c.text) << c.power;
}

class PowerBarTest : public AimWidgetFixture {
protected:
    CPowerBar& bar() { return *view->powerBar; }
    // The stage point on the bar's middle line at `power` percent, measured as a press is
    // measured: from 80 scaled pixels down (the table screen's offset is not counted).
    kit::Point at(double power) {
        const double s = ctx().geometry._scaleFactor;
        const kit::Point mid = bar().background().localToGlobal({9.5, 128});
        return {mid.x, 80 * s + (100 - power) / 100 * bar().barHeight()};
    }
};

TEST_F(PowerBarTest, PressAndDragSetThePowerAlongTheSetAim) {
    openTable();
    setShot(30, 1000);
    EXPECT_NEAR(bar().powerPercent, 25, 1e-6) << "the cue writes the aim's power into the bar";
    bar().AddEventListeners();  // as setting the shot does
    EXPECT_NEAR(bar().background().localToGlobal({0, 0}).y, 80 * ctx().geometry._scaleFactor, 1e-9);

    pressAt(at(60));
    EXPECT_TRUE(bar().g_mouseDown);
    EXPECT_NEAR(bar().powerPercent, 60, 1e-6);
    EXPECT_NEAR(aimDistance(), 2400, 1e-6);
    EXPECT_NEAR(aimDegrees(), 30, 1e-9) << "the aim keeps its direction";
    EXPECT_EQ(bar().label().text(), "SHOT POWER 60%");
    EXPECT_NEAR(bar().filledHeight(), 0.6 * bar().barHeight(), 1e-6);

    // Dragging past the top holds at full power; the aim point lies 4000 units out.
    moveTo({at(60).x, at(100).y - 30});
    EXPECT_NEAR(bar().powerPercent, 100, 1e-6);
    EXPECT_NEAR(aimDistance(), 4000, 1e-6);
    EXPECT_EQ(bar().label().text(), "SHOT POWER 100%");

    moveTo(at(50));
    EXPECT_NEAR(bar().powerPercent, 50, 1e-6);
    EXPECT_NEAR(aimDistance(), 2000, 1e-6);

    // Below the bottom: no power, then the least the bar leaves, labelled 0.
    moveTo({at(0).x, at(0).y + 40});
    EXPECT_NEAR(bar().powerPercent, 0.1, 1e-6);
    EXPECT_NEAR(aimDistance(), 4, 1e-6);
    EXPECT_EQ(bar().label().text(), "SHOT POWER 0%");
}

// The aim point lives on the program's screen display: a shared controller made beside it
// and ended leaves the bar moving that display's aim point (and none freed with the other).
TEST_F(PowerBarTest, AfterASideControllerWentThePressMovesTheProgramsOwnAimPoint) {
    openTable();
    setShot(30, 1000);
    bar().AddEventListeners();
    std::make_shared<CCommonCtrl>(programAreas()).reset();
    atTable(0);  // a new controller starts the program in the lobby
    pressAt(at(60));
    EXPECT_NEAR(bar().powerPercent, 60, 1e-6);
    EXPECT_NEAR(aimDistance(), 2400, 1e-6);
    EXPECT_NEAR(aimDegrees(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(screen().dist, 2400) << "the display's own distance follows the power";
    release();
}

TEST_F(PowerBarTest, DragOffTheTurnChangesNothing) {
    openTable();
    setShot(-45, 2000);
    bar().AddEventListeners();
    pressAt(at(70));
    ASSERT_NEAR(bar().powerPercent, 70, 1e-6);
    table().bTurn1P = false;  // the opponent's turn came while the button was held
    rules().m_bTurn1P = false;
    moveTo(at(20));
    EXPECT_NEAR(bar().powerPercent, 70, 1e-6);
    EXPECT_NEAR(aimDistance(), 2800, 1e-6);
}

TEST_F(PowerBarTest, PressOutsideItsPhaseIsATableClick) {
    openTable();
    setShot(0, 1200);
    bar().AddEventListeners();
    struct Case {
        int select;
        int controlType;
        int clicks;
    };
    // The pointer control wants a set shot; the drag control wants aiming. While aiming with
    // the pointer control the stage's routing takes the same press as the aiming's second
    // click too (the table here never lets a click set the shot, so both are counted).
    for (const Case& c : {Case{1, DisplayOptions::CONTROL_TYPE_PC, 2}, Case{0, DisplayOptions::CONTROL_TYPE_PC, 1},
                          Case{2, DisplayOptions::CONTROL_TYPE_MOBILE, 1}}) {
        SCOPED_TRACE("phase " + std::to_string(c.select) + ", control " + std::to_string(c.controlType));
        useControls(c.controlType);
        view->ShowFineTuner(false);  // a shot set by the last click put it over the bar
        cue().select = c.select;
        cue().ball_select = 0;
        bar().powerPercent = 30;
        int clicks = 0;
        {
            TraceCapture traces;
            pressAt(at(90));
            clicks = traces.count("table click at");
        }
        EXPECT_GE(clicks, 1);
        EXPECT_FALSE(bar().g_mouseDown);
        release();
    }
    usePcControls();

    // Without its listeners (before a shot is set) the bar answers no press at all.
    bar().RemoveEventListeners();
    EXPECT_FALSE(bar().buttonMode());
    cue().select = 2;
    TraceCapture traces;
    pressAt(at(90));
    EXPECT_FALSE(bar().g_mouseDown);
    EXPECT_EQ(traces.count("table click at"), 0);
}

TEST_F(PowerBarTest, NoAddressedBallLeavesTheAimAlone) {
    openTable();
    setShot(0, 1200);
    cue().ball_select = -1;
    const double x = screen()._lMouseX, y = screen()._lMouseY;
    bar().powerPercent = 0;
    bar().UpdatePower();
    EXPECT_DOUBLE_EQ(bar().powerPercent, 0.1) << "a power of nothing becomes the least";
    EXPECT_EQ(screen()._lMouseX, x);
    EXPECT_EQ(screen()._lMouseY, y);

    // A bad index or an aim point that is not a number is refused with a trace line.
    TraceCapture traces;
    cue().ball_select = 99;
    bar().UpdatePower();
    cue().ball_select = 0;
    screen()._lMouseX = std::numeric_limits<double>::quiet_NaN();
    bar().UpdatePower();
    EXPECT_TRUE(std::isnan(screen()._lMouseX));
    EXPECT_EQ(traces.count("CPowerBar.UpdatePower"), 2);
    EXPECT_TRUE(std::isfinite(cue().cueAngle));
}

TEST_F(PowerBarTest, OutOfRangePowerLeavesTheFillAndLabel) {
    openTable();
    bar().powerPercent = 40;
    bar().UpdatePowerBar();
    for (double p : {100.5, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        bar().powerPercent = p;
        bar().UpdatePowerBar();
        EXPECT_EQ(bar().label().text(), "SHOT POWER 40%") << p;
        EXPECT_NEAR(bar().filledHeight(), 0.4 * bar().barHeight(), 1e-9) << p;
    }
}

TEST_F(PowerBarTest, LabelBrightensAndDimsOnlyOnAChangeOfState) {
    openTable();
    CPowerBar& b = bar();
    b.powerPercent = 0;
    b.Process(false);
    EXPECT_FALSE(b.active());
    b.powerPercent = 35;
    b.Process(true);  // while balls move nothing changes
    EXPECT_FALSE(b.active());
    b.Process(false);
    EXPECT_TRUE(b.active());
    EXPECT_DOUBLE_EQ(b.label().alpha(), 0.95);
    EXPECT_DOUBLE_EQ(b.background().alpha(), 0.6);
    b.SetLabelAlpha(1);
    b.Process(false);
    EXPECT_DOUBLE_EQ(b.label().alpha(), 1) << "no change of state, no change of alpha";
    b.powerPercent = 0;  // after a strike
    b.Process(false);
    EXPECT_FALSE(b.active());
    EXPECT_DOUBLE_EQ(b.label().alpha(), 0.4);
}

TEST_F(PowerBarTest, SidesAndResizeKeepOneLayout) {
    openTable();
    CPowerBar& b = bar();
    const Geometry& g = ctx().geometry;
    const double s = g._scaleFactor;
    EXPECT_FALSE(b.onLeft());
    EXPECT_NEAR(b.x(), g._tableWidth - b.hitArea().width(), 1e-9);
    // 32 units scaled once with the window, whatever size the window opened at.
    EXPECT_NEAR(b.hitArea().width(), 32 * s, 1e-9);
    EXPECT_NEAR(b.background().x() + b.background().width(), b.hitArea().width(), 1e-9)
        << "flush with the hit area's right edge";
    EXPECT_NEAR(b.y(), 40 * s, 1e-9);
    EXPECT_NEAR(b.barHeight(), 256 * s, 1e-9);
    EXPECT_NEAR(b.background().width(), 19 * 1.2 * s, 1e-9);

    const double x = b.x(), bgX = b.background().x(), h = b.barHeight();
    b.Resize(g._tableWidth, g._tableHeight, true);
    b.Resize(g._tableWidth, g._tableHeight, true);
    EXPECT_DOUBLE_EQ(b.x(), x);
    EXPECT_DOUBLE_EQ(b.background().x(), bgX);
    EXPECT_DOUBLE_EQ(b.barHeight(), h);

    b.SetPositionLeft(true);
    EXPECT_TRUE(b.onLeft());
    EXPECT_DOUBLE_EQ(b.x(), 0);
    EXPECT_DOUBLE_EQ(b.background().x(), 0);
    b.SetPositionLeft(false);
    EXPECT_DOUBLE_EQ(b.x(), x);
}

class PowerBarPictureTest : public PowerBarTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PowerBarPictureTest, SixtyPercentMidAim) {
    const auto [w, h] = GetParam();
    openTable(w, h);
    setShot(200, 1500);
    bar().AddEventListeners();
    pressAt(at(60));
    step(10);  // long enough for the table view to be drawn from its cached bitmap
    EXPECT_NEAR(bar().powerPercent, 60, 1e-6);
    // The picture shows in the lower six tenths of the bar and not above them.
    const kit::Point filled = bar().background().localToGlobal({9.5, 256 * 0.7});
    const kit::Point empty = bar().background().localToGlobal({9.5, 256 * 0.2});
    const auto green = [&](kit::Point p) { return (backend().framePixel(int(p.x), int(p.y)) >> 8) & 0xFF; };
    EXPECT_GT(green(filled), 0x80u) << "the bar's picture, green toward the bottom";
    EXPECT_LT(green(empty), 0x60u) << "the dark background";
    savePicture("aim_power_bar_60_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PowerBarPictureTest,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

} // namespace
