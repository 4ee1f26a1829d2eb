// The sight lines: the cone's scale and the band's thickness, where an update puts and turns
// the shapes, the colour transform made once per colour, a resize, values that are not
// numbers, and the table mid-aim with both lines in pictures.
#include "support/table_view_contexts.h"
#include "aim_widget_fixture.h"

#include "aim/DrawSightLine.h"
#include "kit/Shape.h"
#include "support/ShellFixture.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class SightLineTest : public ::testing::Test {
protected:
    void SetUp() override { ShellFixture::resetProgramState(); }
    void TearDown() override { ShellFixture::resetProgramState(); }
};

TEST_F(SightLineTest, ConeScaleAndBandThickness) {
    struct Cone {
        double error, length, scale;
    };
    for (const Cone& c : {Cone{0.5, 760, 0.530594}, Cone{0, 760, 0}, Cone{1, 1000, 1.396405}, Cone{4, 950, 5.314438},
                          Cone{-0.5, 760, -0.530594}})
        EXPECT_NEAR(DrawSightLine::ConeScale(c.error, c.length), c.scale, 1e-6) << c.error << " at " << c.length;

    struct Band {
        double gameScale;
        int height;
    };
    for (const Band& b : {Band{1, 5}, Band{1.01, 6}, Band{0.5, 3}, Band{2, 10}, Band{1.874, 10}})
        EXPECT_EQ(DrawSightLine::BandHeight(b.gameScale), b.height) << b.gameScale;
}

TEST_F(SightLineTest, UpdatePlacesTheBandAndTheConeFromThePoint) {
    DrawSightLine line(testViewContexts().aim);
    const double diagonal = std::sqrt(760.0 * 760 + 414.0 * 414);
    EXPECT_NEAR(line.coneLength(), diagonal, 1e-9);
    EXPECT_NEAR(line.band().graphics().bounds().maxX, diagonal, 1e-9);

    line.UpdateSightLine(CVector(100, 50), 30, 760, 4, 0xFFFFFF, false, 0.5);
    EXPECT_DOUBLE_EQ(line.m_angle, 30);
    EXPECT_DOUBLE_EQ(line.band().rotation(), -150);  // 210 normalised
    EXPECT_NEAR(line.band().x(), 100 - 0.5 * 5 * 0.5, 1e-9);
    EXPECT_NEAR(line.band().y(), 50 + std::cos(30 * DrawSightLine::DEG2RAD) * 2.5, 1e-9);
    EXPECT_DOUBLE_EQ(line.cone().x(), 100);
    EXPECT_DOUBLE_EQ(line.cone().y(), 50);
    EXPECT_NEAR(line.cone().scaleY(), 0.530594, 1e-6);

    // The band's centre line starts at the point and runs the other way from the angle.
    const kit::Point start = line.band().localToGlobal({0, 2.5});
    EXPECT_NEAR(start.x, 100, 1e-9);
    EXPECT_NEAR(start.y, 50, 1e-9);
    const kit::Point along = line.band().localToGlobal({100, 2.5});
    EXPECT_NEAR(along.x, 100 - 100 * std::cos(30 * DrawSightLine::DEG2RAD), 1e-9);
    EXPECT_NEAR(along.y, 50 - 100 * std::sin(30 * DrawSightLine::DEG2RAD), 1e-9);
    // At the far end the cone is 0.2 × tan(error) × length either side: 1.33 pixels.
    const kit::Point edge = line.cone().localToGlobal({diagonal, 2.5});
    const kit::Point centre = line.cone().localToGlobal({diagonal, 0});
    EXPECT_NEAR(std::hypot(edge.x - centre.x, edge.y - centre.y), 1.3265, 1e-4);

    line.UpdateSightLine(CVector(10, 10), -90, 760, 4, 0xFFFFFF, false, 0);
    EXPECT_DOUBLE_EQ(line.cone().scaleY(), 0) << "no error, no cone";
    EXPECT_DOUBLE_EQ(line.band().rotation(), 90);
}

TEST_F(SightLineTest, ColourTransformOnlyOnAChangeOfColour) {
    DrawSightLine line(testViewContexts().aim);
    line.UpdateSightLine(CVector(0, 0), 0, 760, 4, 0xFFFFFF, false, 0.5);
    EXPECT_DOUBLE_EQ(line.band().colorTransform().redMultiplier, 1) << "a white line keeps its own paint";
    EXPECT_DOUBLE_EQ(line.cone().alpha(), 0.15);

    line.UpdateSightLine(CVector(0, 0), 0, 760, 4, 0xFF2000, false, 2);
    EXPECT_EQ(line.colour(), 0xFF2000);
    EXPECT_EQ(line.band().colorTransform().color(), 0xFF2000u);
    EXPECT_DOUBLE_EQ(line.band().colorTransform().redMultiplier, 0);
    EXPECT_DOUBLE_EQ(line.band().alpha(), 0.7);
    EXPECT_DOUBLE_EQ(line.cone().alpha(), 0.3);

    // The same colour again builds nothing: an alpha set in between stays.
    line.cone().setAlpha(0.5);
    line.UpdateSightLine(CVector(5, 5), 10, 760, 4, 0xFF2000, false, 2);
    EXPECT_DOUBLE_EQ(line.cone().alpha(), 0.5);

    // Back to white: painted white through a transform.
    line.UpdateSightLine(CVector(5, 5), 10, 760, 4, 0xFFFFFF, false, 2);
    EXPECT_EQ(line.cone().colorTransform().color(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(line.cone().colorTransform().redMultiplier, 0);
    EXPECT_DOUBLE_EQ(line.cone().alpha(), 0.3);
}

TEST_F(SightLineTest, ResizeRedrawsForTheSizesAndKeepsTheColour) {
    AimContext& aim = testViewContexts().aim;
    DrawSightLine line(aim);
    line.UpdateSightLine(CVector(0, 0), 0, 760, 4, 0x00FF00, false, 1);
    aim.geometry._tableWidth = 1520;
    aim.geometry._tableHeight = 828;
    aim.geometry.gameScale = 1.01;
    line.Resize();
    EXPECT_NEAR(line.coneLength(), std::sqrt(1520.0 * 1520 + 828.0 * 828), 1e-9);
    EXPECT_NEAR(line.band().graphics().bounds().maxY, 6, 1e-9) << "ceil(5.05)";
    EXPECT_DOUBLE_EQ(line.band().y(), -3);
    EXPECT_EQ(line.band().colorTransform().color(), 0x00FF00u);
    EXPECT_DOUBLE_EQ(line.band().alpha(), 0.7);
    EXPECT_DOUBLE_EQ(line.cone().alpha(), 0.15);
    // Where the table view does not fill the screen the line stops at its edge.
    EXPECT_EQ(line.mask().get(), &line.clip());
    EXPECT_DOUBLE_EQ(line.clip().graphics().bounds().maxX, 1520);
    EXPECT_DOUBLE_EQ(line.clip().graphics().bounds().maxY, 828);
}

TEST_F(SightLineTest, ValuesThatAreNotNumbersAreIgnored) {
    DrawSightLine line(testViewContexts().aim);
    line.UpdateSightLine(CVector(30, 40), 45, 760, 4, 0xFFFFFF, false, 0.5);
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    TraceCapture traces;
    line.UpdateSightLine(CVector(nan, 40), 10);
    line.UpdateSightLine(CVector(30, 40), inf);
    line.UpdateSightLine(CVector(30, 40), 10, nan);
    line.UpdateSightLine(CVector(30, 40), 10, 760, 4, 0xFFFFFF, false, -inf);
    EXPECT_EQ(traces.count("DrawSightLine.UpdateSightLine"), 4);
    EXPECT_DOUBLE_EQ(line.m_angle, 45);
    EXPECT_DOUBLE_EQ(line.cone().x(), 30);
    EXPECT_NEAR(line.cone().scaleY(), 0.530594, 1e-6);
}

// Aiming with the pointer draws both lines: the cue ball's from the ball toward the pointer,
// the object ball's from the contact along its path, with the aim-error cone.
class SightLineAimTest : public AimWidgetFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SightLineAimTest, PointerAimsAndBothLinesFollow) {
    const auto [w, h] = GetParam();
    openTable(w, h);
    setShot(180, 1500);
    cue().select = 1;  // aiming
    // The rack's apex: the object ball nearest the cue ball.
    const kit::Point c = cueBallOnStage();
    const CVector& cb = console->ball(0)->m_P;
    auto away = [&](int i) { return std::hypot(console->ball(i)->m_P.x - cb.x, console->ball(i)->m_P.y - cb.y); };
    int apex = 1;
    for (int i = 2; i < Console::kMaxBalls; ++i)
        if (away(i) < away(apex)) apex = i;
    const Ball& a = *console->ball(apex);
    const Geometry& g = ctx().geometry;
    const kit::Point target{ctx().game->x() + a.m_P.x * g.VPToScreenTableWidth,
                            ctx().game->y() + (a.m_P.y + 20) * g.VPToScreenTableHeight};
    // The virtual pointer starts where the pointer first is, then follows it.
    moveTo({c.x + 40, c.y});
    moveTo(target, 3);
    moveTo({target.x + 1, target.y}, 3);

    const DrawSightLine& cueLine = *view->drawSightLineCueBall;
    ASSERT_TRUE(cueLine.visible());
    const double toPointer = std::atan2(target.y - c.y, target.x - c.x) * 180 / 3.141592653589793;
    EXPECT_NEAR(std::remainder(cueLine.m_angle + 180 - toPointer, 360), 0, 1.0)
        << "the line runs from the cue ball toward the pointer";
    EXPECT_TRUE(view->drawSightLineObjectBall->visible()) << "the aim hits the apex ball";
    savePicture("aim_sight_lines_" + std::to_string(w) + "x" + std::to_string(h));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SightLineAimTest,
                         ::testing::Values(std::make_pair(950, 700), std::make_pair(1920, 1080)));

} // namespace
