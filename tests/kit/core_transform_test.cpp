// Transform, alpha, bounds and coordinate conversion.
#include "kit/BitmapFilter.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <cmath>
#include <limits>

using namespace kit;
using kit::test::CoreTest;

// Sets transform properties on unrendered sprites and shapes and reads them back, directly or
// through bounds and coordinate conversion. Most checks need no stage, as the values depend on the
// object and its children alone; the coordinate test builds one because global points are measured
// from it. Tables hold the edge cases, including NaN and infinity, which must not get into a
// stored rotation, alpha or scale.
class TransformTest : public CoreTest {};

TEST_F(TransformTest, RotationIsNormalisedIntoMinus180To180) {
    struct Case { double in, out; };
    // The range leaves out -180 and includes 180, so both inputs give 180. Whole turns are
    // dropped: 200 - 360 is -160, and 725 - 720 is 5. NaN and infinity have no angle and become 0.
    const Case cases[] = {{0, 0}, {90, 90}, {180, 180}, {-180, 180}, {200, -160}, {-200, 160},
                          {360, 0}, {540, 180}, {-540, 180}, {725, 5}, {179.5, 179.5},
                          {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const auto& c : cases) {
        auto s = Sprite::create();
        s->setRotation(c.in);
        EXPECT_DOUBLE_EQ(s->rotation(), c.out) << "rotation " << c.in;
    }
}

TEST_F(TransformTest, AlphaIsClampedButNotQuantised) {
    struct Case { double in, out; };
    const Case cases[] = {{0.5, 0.5}, {1.7, 1}, {-0.2, 0}, {26.0, 1}, {0.005, 0.005},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        auto s = Sprite::create();
        s->setAlpha(c.in);
        EXPECT_DOUBLE_EQ(s->alpha(), c.out) << "alpha " << c.in;
    }
    // Small fades accumulate as doubles.
    auto s = Sprite::create();
    // A store that cut alpha down to steps of 1/256 would keep only 1/256 of each 0.005 added and
    // end near 0.39 instead of 0.5.
    s->setAlpha(0);
    for (int i = 0; i < 100; ++i) s->setAlpha(s->alpha() + 0.005);
    EXPECT_NEAR(s->alpha(), 0.5, 1e-12);
}

TEST_F(TransformTest, ColorTransformKeepsOffsetsWhenAlphaIsWritten) {
    auto s = Sprite::create();
    ColorTransform ct;
    ct.setColor(0x336699);
    ct.alphaMultiplier = 3;  // clamped on assignment
    s->setColorTransform(ct);
    EXPECT_DOUBLE_EQ(s->alpha(), 1);
    // Alpha and the colour transform share one alpha multiplier. Writing alpha may replace only
    // that multiplier; the colour set through the offsets has to survive.
    s->setAlpha(0.7);
    EXPECT_EQ(s->colorTransform().color(), 0x336699u);
    EXPECT_DOUBLE_EQ(s->colorTransform().alphaMultiplier, 0.7);
}

TEST_F(TransformTest, WidthAndHeightComeFromTransformedBounds) {
    struct Case { double sx, sy, rot, w, h; };
    // At 45 degrees each side of the upright box around a 100 by 50 rectangle is 100 cos 45 + 50
    // sin 45, or 150 / √2, about 106.07.
    const double diag = (100 + 50) / std::sqrt(2.0);
    // Scale applies before rotation: with scale 2 by 3 and 90 degrees, 100 by 50 grows to 200 by
    // 150 and then turns into 150 by 200. A negative scale mirrors the object but its width stays
    // positive.
    const Case cases[] = {
        {1, 1, 0, 100, 50}, {2, 1, 0, 200, 50}, {1, 1, 90, 50, 100}, {1, 1, 45, diag, diag},
        {-1, 1, 0, 100, 50}, {2, 3, 90, 150, 200}, {1, 1, 180, 100, 50},
    };
    for (const auto& c : cases) {
        auto s = Sprite::create();
        s->graphics().beginFill(0xFF0000);
        s->graphics().drawRect(0, 0, 100, 50);
        s->setScaleX(c.sx);
        s->setScaleY(c.sy);
        s->setRotation(c.rot);
        EXPECT_NEAR(s->width(), c.w, 1e-9) << c.sx << "," << c.sy << "," << c.rot;
        EXPECT_NEAR(s->height(), c.h, 1e-9) << c.sx << "," << c.sy << "," << c.rot;
    }
}

TEST_F(TransformTest, SizeSettersRescaleAndLeaveRotationAlone) {
    auto s = Sprite::create();
    s->graphics().beginFill(0);
    s->graphics().drawRect(10, 10, 40, 20);
    s->setRotation(30);
    // The setter divides by the unrotated local width, 80 / 40 = 2, whatever the rotation. At 30
    // degrees the width read back is therefore not 80. Height works alike: 10 / 20 = 0.5.
    s->setWidth(80);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
    EXPECT_DOUBLE_EQ(s->rotation(), 30);
    s->setHeight(10);
    EXPECT_DOUBLE_EQ(s->scaleY(), 0.5);

    auto empty = Sprite::create();
    empty->setWidth(50);  // a local size of 0 changes nothing
    EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
    s->setWidth(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
}

TEST_F(TransformTest, BoundsUniteChildrenButEmptyContentAddsNothing) {
    auto parent = Sprite::create();
    auto child = Shape::create();
    child->graphics().beginFill(0);
    child->graphics().drawRect(0, 0, 10, 10);
    child->setX(100);
    child->setY(50);
    parent->addChild(child);
    Rectangle r = parent->getBounds(parent.get());
    EXPECT_EQ(r, Rectangle(100, 50, 10, 10));  // not stretched to the empty parent's origin

    auto hidden = Shape::create();
    hidden->graphics().beginFill(0);
    hidden->graphics().drawRect(0, 0, 10, 10);
    hidden->setX(200);
    hidden->setVisible(false);  // invisible children count
    parent->addChild(hidden);
    // The children span 100 to 110 and 200 to 210, so their union is 110 wide. Leaving out the
    // invisible one would give 10.
    EXPECT_DOUBLE_EQ(parent->width(), 110);

    auto mask = Shape::create();
    mask->graphics().beginFill(0);
    mask->graphics().drawRect(0, 0, 5, 5);
    parent->setMask(mask);
    parent->setFilters({std::make_shared<GlowFilter>()});
    EXPECT_DOUBLE_EQ(parent->width(), 110);  // masks and filters never change bounds
}

TEST_F(TransformTest, StrokesAddHalfTheirWidthToBounds) {
    auto s = Shape::create();
    s->graphics().lineStyle(4, 0);
    s->graphics().moveTo(0, 0);
    s->graphics().lineTo(100, 0);
    Rectangle r = s->getBounds(s.get());
    // The line runs along y 0 and is 4 thick, so it reaches from -2 to 2. Only the vertical extent
    // is checked, since the ends depend on the cap style.
    EXPECT_DOUBLE_EQ(r.y, -2);
    EXPECT_DOUBLE_EQ(r.height, 4);
}

TEST_F(TransformTest, LocalAndGlobalCoordinatesRoundTrip) {
    auto stage = Stage::create(400, 300);
    auto outer = Sprite::create();
    auto inner = Sprite::create();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->setX(50);
    outer->setRotation(90);
    inner->setScaleX(2);
    inner->setY(10);
    Point g = inner->localToGlobal({5, 0});
    // (5,0) → scaled (10,0) → moved (10,10) → rotated 90° (-10,10) → moved (40,10)
    EXPECT_NEAR(g.x, 40, 1e-9);
    EXPECT_NEAR(g.y, 10, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // The pointer is given in stage coordinates, and mouseX must pass it through the same inverse
    // as globalToLocal, giving 5 again.
    stage->setPointer(40, 10);
    EXPECT_NEAR(inner->mouseX(), 5, 1e-9);
}
