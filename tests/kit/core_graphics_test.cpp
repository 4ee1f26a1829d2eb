// Graphics: hits by geometry, fills by the even-odd rule, strokes, shapes and drawing.
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "support/core_fixture.h"

#include <functional>

using namespace kit;
using kit::test::CoreTest;

// Checks vector drawing in three ways: by probing points for hits, by measuring bounds, and by
// drawing into a bitmap and reading pixels back. Hits and bounds come from the geometry alone, so
// those tests need neither a stage nor a rendered image. The shapes are chosen so that the
// expected numbers can be worked out by hand, and bad input is mixed with good to show that it
// leaves no trace.
class GraphicsTest : public CoreTest {};

TEST_F(GraphicsTest, HitsFollowGeometryNotAlpha) {
    struct Case { const char* what; double x, y; bool hit; };
    auto s = Sprite::create();
    auto& g = s->graphics();
    // A frame: outer rectangle with an inner one cut out (one fill, even-odd).
    g.beginFill(0x000000, 0.0);  // alpha 0 still takes the mouse
    g.drawRect(0, 0, 100, 100);
    // Drawn in the same fill as the outer rectangle. The point (50, 50) lies inside both outlines,
    // an even count, so it misses; (10, 10) lies inside one and hits.
    g.drawRect(25, 25, 50, 50);
    g.endFill();
    // A stroke-only line further right.
    g.lineStyle(10, 0xFF0000);
    g.moveTo(200, 0);
    g.lineTo(300, 0);
    const Case cases[] = {
        {"in the frame", 10, 10, true},
        {"in the hole", 50, 50, false},
        {"outside", 150, 50, false},
        {"on the line", 250, 0, true},
        {"within half the stroke", 250, 4.5, true},
        {"beyond half the stroke", 250, 6, false},
    };
    for (const auto& c : cases) EXPECT_EQ(s->hitContent({c.x, c.y}), c.hit) << c.what;
}

TEST_F(GraphicsTest, RoundRectCornersAreClampedEllipses) {
    auto s = Shape::create();
    s->graphics().beginFill(0);
    s->graphics().drawRoundRect(0, 0, 100, 40, 400);  // corners limited to the size: a stadium
    // The corner point is cut away, while the middles of the top and left edges are still filled.
    // The bounds keep the full 100 by 40.
    EXPECT_FALSE(s->hitContent({1, 1}));
    EXPECT_TRUE(s->hitContent({50, 1}));
    EXPECT_TRUE(s->hitContent({1, 20}));
    Rectangle r = s->getBounds(s.get());
    EXPECT_NEAR(r.width, 100, 1e-6);
    EXPECT_NEAR(r.height, 40, 1e-6);
}

TEST_F(GraphicsTest, SubpathsCloseAtEndFillAndAtTheNextFill) {
    auto s = Shape::create();
    auto& g = s->graphics();
    g.beginFill(0xFF0000);
    g.moveTo(0, 0);
    g.lineTo(10, 0);
    g.lineTo(10, 10);  // open: closed back to (0,0) when the next fill begins
    g.beginFill(0x00FF00);
    g.drawCircle(50, 50, 5);
    // The closing edge runs along y = x from (10, 10) to (0, 0). The point (8, 3) is on the filled
    // side and (3, 8) is on the other.
    EXPECT_TRUE(s->hitContent({8, 3}));
    EXPECT_FALSE(s->hitContent({3, 8}));
    EXPECT_TRUE(s->hitContent({50, 50}));
}

TEST_F(GraphicsTest, BadNumbersAreSkipped) {
    auto s = Shape::create();
    auto& g = s->graphics();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    g.beginFill(0xFF0000, nan);
    g.drawRect(nan, 0, 10, 10);
    // Covers -10 to 0 on both axes, which gives the bounds checked below. A NaN point let into the
    // path would spoil them.
    g.drawRect(0, 0, -10, -10);  // negative sizes draw the mirrored rectangle
    g.lineTo(nan, nan);
    EXPECT_TRUE(s->hitContent({-5, -5}));
    Rectangle r = s->getBounds(s.get());
    EXPECT_EQ(r, Rectangle(-10, -10, 10, 10));
}

TEST_F(GraphicsTest, DrawnColoursAreExactForOpaqueFills) {
    auto s = Shape::create();
    s->graphics().beginFill(0x123456);
    // The edges lie on whole pixels, so pixels 2 to 7 are fully covered and nothing is blended.
    // Pixel 8 is the first one outside.
    s->graphics().drawRect(2, 2, 6, 6);
    auto bmp = BitmapData::create(10, 10, true, 0);
    bmp->draw(*s);
    EXPECT_EQ(bmp->getPixel32(4, 4), 0xFF123456u);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0u);
    EXPECT_EQ(bmp->getPixel32(8, 8), 0u);
}

TEST_F(GraphicsTest, DefaultGradientBoxSpansMinus819To819) {
    auto s = Shape::create();
    s->graphics().beginGradientFill("linear", {0x000000, 0xFFFFFF}, {1, 1}, {0, 255});
    s->graphics().drawRect(-819.2, 0, 1638.4, 4);
    // Shifts the left end of the gradient to pixel 0. The shape sits in a holder so that this
    // offset applies as a child's position when the holder is drawn.
    s->setX(819.2);
    auto bmp = BitmapData::create(1639, 4, true, 0);
    auto holder = Sprite::create();
    holder->addChild(s);
    bmp->draw(*holder);
    // Pixel 819 is at the middle of the 1638.4 wide ramp, so it should be near half of 255, which
    // is 127.5. The outer samples sit just inside the ends and are nearly black and nearly white.
    std::uint32_t left = bmp->getPixel(1, 1), mid = bmp->getPixel(819, 1), right = bmp->getPixel(1637, 1);
    EXPECT_LT(left & 0xFF, 3u);
    EXPECT_NEAR(double(mid & 0xFF), 127.5, 3);
    EXPECT_GT(right & 0xFF, 252u);
}

TEST_F(GraphicsTest, ClearAndCopyFrom) {
    auto a = Shape::create(), b = Shape::create();
    a->graphics().beginFill(0);
    a->graphics().drawRect(0, 0, 10, 10);
    b->graphics().copyFrom(a->graphics());
    EXPECT_TRUE(b->hitContent({5, 5}));
    // Clearing the source after the copy shows that b has its own drawing and does not refer to
    // a's.
    a->graphics().clear();
    EXPECT_FALSE(a->hitContent({5, 5}));
    EXPECT_TRUE(b->hitContent({5, 5}));
    EXPECT_TRUE(a->getBounds(a.get()).isEmpty());
}

TEST_F(GraphicsTest, BoundsAreExactNotRoundedToAFractionOfAPixel) {
    struct Case { const char* what; std::function<void(Graphics&)> draw; Rectangle bounds; };
    const double w = 374.3119266055048;
    // Expected values follow from the shapes. The circle is 2 * 7.77 = 15.54 wide. The curve peaks
    // halfway at 2 * 0.5 * 0.5 * 100 = 50, so its height is 50 and not the control point's 100.
    const Case cases[] = {
        {"rectangle", [&](Graphics& g) { g.beginFill(0); g.drawRect(0.1, 0.2, w, 10); }, {0.1, 0.2, w, 10}},
        {"circle", [](Graphics& g) { g.beginFill(0); g.drawCircle(10.3, 20.7, 7.77); }, {10.3 - 7.77, 20.7 - 7.77, 15.54, 15.54}},
        {"quadratic bulge", [](Graphics& g) { g.beginFill(0); g.moveTo(0, 0); g.curveTo(50, 100, 100, 0); },
         {0, 0, 100, 50}},
        {"round rect", [](Graphics& g) { g.beginFill(0); g.drawRoundRect(1.5, 2.5, 30.25, 12.125, 6); }, {1.5, 2.5, 30.25, 12.125}},
    };
    for (const auto& c : cases) {
        // A fresh shape for each case, because bounds cover everything drawn so far and would
        // otherwise grow from one case to the next.
        auto s = Shape::create();
        c.draw(s->graphics());
        Rectangle r = s->getBounds(s.get());
        EXPECT_NEAR(r.x, c.bounds.x, 1e-9) << c.what;
        EXPECT_NEAR(r.y, c.bounds.y, 1e-9) << c.what;
        EXPECT_NEAR(r.width, c.bounds.width, 1e-9) << c.what;
        EXPECT_NEAR(r.height, c.bounds.height, 1e-9) << c.what;
    }
}
