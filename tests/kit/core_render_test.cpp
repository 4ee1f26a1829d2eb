// The renderer: what reaches the frame, masks, filters, colour transforms, and the bitmap
// caches (a cached frame must equal a freshly drawn one byte for byte).
#include "kit/Bitmap.h"
#include "kit/LayerCache.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

using namespace kit;
using kit::test::CoreTest;
using kit::test::pixelAt;

using kit::test::Frame;
using kit::test::rect;

// Draws small scenes through Renderer into an in-memory Frame and checks single pixels, or
// compares whole frames with each other. The early tests cover child order, alpha, tints, masks,
// glow and bitmap placement, with colours worked out by hand. The last two run a caching renderer
// beside one with caching off, feed both the same changes and require equal bytes, so the uncached
// picture serves as the expected result. The scenes use separate objects, because cached layers
// hang on the display objects themselves.
class RenderTest : public CoreTest {};

TEST_F(RenderTest, StageColourThenChildrenInOrder) {
    auto stage = Stage::create(20, 10);
    stage->setColor(0x333333);
    stage->addChild(rect(0, 0, 10, 10, 0xFF0000));
    stage->addChild(rect(5, 0, 10, 10, 0x0000FF));
    Frame f(20, 10);
    Renderer r;
    r.render(*stage, f.s);
    EXPECT_EQ(f.at(2, 5), 0xFFFF0000u);
    EXPECT_EQ(f.at(7, 5), 0xFF0000FFu);  // later child on top
    EXPECT_EQ(f.at(17, 5), 0xFF333333u);
}

TEST_F(RenderTest, AlphaAndInvisibilityAndColourTransforms) {
    auto stage = Stage::create(40, 10);
    stage->setColor(0x000000);
    auto half = rect(0, 0, 10, 10, 0xFFFFFF);
    half->setAlpha(0.5);
    auto hidden = rect(10, 0, 10, 10, 0xFFFFFF);
    hidden->setVisible(false);
    auto zero = rect(20, 0, 10, 10, 0xFFFFFF);
    zero->setAlpha(0);
    auto tinted = Sprite::create();
    // The grey fill has red and blue parts, so a tint that was merely mixed in would leave them in
    // the pixel. The expected pure green shows that setColor replaces the fill's colour.
    tinted->addChild(rect(0, 0, 10, 10, 0x808080));
    tinted->setX(30);
    ColorTransform ct;
    ct.setColor(0x00FF00);
    tinted->setColorTransform(ct);
    for (auto& o : std::vector<std::shared_ptr<DisplayObject>>{half, hidden, zero, tinted}) stage->addChild(o);
    Frame f(40, 10);
    Renderer r;
    r.render(*stage, f.s);
    // White at alpha 0.5 over black is 127.5, which may land on either neighbour, hence the
    // tolerance of 1.
    EXPECT_NEAR(double(f.at(5, 5) & 0xFF), 128, 1);
    EXPECT_EQ(f.at(15, 5), 0xFF000000u);
    EXPECT_EQ(f.at(25, 5), 0xFF000000u);
    EXPECT_EQ(f.at(35, 5), 0xFF00FF00u);  // the ancestor's tint reaches the child's fill
}

TEST_F(RenderTest, MasksClipToTheirFilledAreaAndAreNeverDrawn) {
    auto stage = Stage::create(30, 10);
    stage->setColor(0x000000);
    auto content = rect(0, 0, 30, 10, 0xFFFFFF);
    auto holder = Sprite::create();
    holder->addChild(content);
    auto mask = rect(10, 0, 10, 10, 0xFF0000, 0.0);  // alpha of the mask does not matter
    holder->addChild(mask);                          // a child mask keeps its place, unseen
    holder->setMask(mask);
    stage->addChild(holder);
    Frame f(30, 10);
    Renderer r;
    r.render(*stage, f.s);
    // The mask covers x 10 to 20, so the samples at 5 and 25 fall on either side of it and show
    // the black stage, while 15 shows the white content.
    EXPECT_EQ(f.at(5, 5), 0xFF000000u);
    EXPECT_EQ(f.at(15, 5), 0xFFFFFFFFu);
    EXPECT_EQ(f.at(25, 5), 0xFF000000u);

    // A mask without a parent takes its own transform as stage coordinates.
    auto loose = rect(20, 0, 10, 10, 0);
    holder->setMask(loose);
    // The content now spans x 5 to 35 on the stage while the loose mask stays at 20 to 30. Pixel
    // 15 is therefore content that is clipped away, and pixel 25 is content that shows.
    holder->setX(5);
    r.render(*stage, f.s);
    EXPECT_EQ(f.at(15, 5), 0xFF000000u);
    EXPECT_EQ(f.at(25, 5), 0xFFFFFFFFu);
    holder->setMask(nullptr);  // removing the clip shows everything again
    r.render(*stage, f.s);
    // The holder still stands at x 5, so pixel 6 lies just inside the content's left edge, a place
    // both earlier masks hid.
    EXPECT_EQ(f.at(6, 5), 0xFFFFFFFFu);
}

TEST_F(RenderTest, GlowDrawsAroundTheObjectInItsColour) {
    auto stage = Stage::create(40, 40);
    stage->setColor(0x000000);
    auto box = rect(15, 15, 10, 10, 0xFFFFFF);
    box->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 6, 6, 2, 1)});
    stage->addChild(box);
    Frame f(40, 40);
    Renderer r;
    r.render(*stage, f.s);
    // The box spans 15 to 25 on both axes. Pixel 13 is two pixels left of it, within the glow;
    // pixel 2 is beyond the glow's reach; pixel 20 is inside the box, where the glow must not tint
    // the white.
    std::uint32_t beside = f.at(13, 20), far = f.at(2, 2), inside = f.at(20, 20);
    EXPECT_GT((beside >> 16) & 0xFF, 100u);
    EXPECT_EQ(beside & 0xFFFF, 0u);
    EXPECT_EQ(far, 0xFF000000u);
    EXPECT_EQ(inside, 0xFFFFFFFFu);
}

TEST_F(RenderTest, BitmapsSnapAndScale) {
    auto data = BitmapData::create(2, 2, false, 0xFF00FF00);
    // One odd pixel in a corner makes shifts and flips visible, which a plain green picture would
    // hide.
    data->setPixel(1, 1, 0xFF0000);
    auto stage = Stage::create(10, 10);
    stage->setColor(0);
    auto bmp = Bitmap::create(data);
    bmp->setX(3.4);  // "auto" snaps at unit scale without rotation
    bmp->setY(3.6);
    stage->addChild(bmp);
    Frame f(10, 10);
    Renderer r;
    r.render(*stage, f.s);
    // The position (3.4, 3.6) rounds to (3, 4), so source pixel (0, 0) lands there and the red
    // pixel (1, 1) lands on (4, 5).
    EXPECT_EQ(f.at(3, 4), 0xFF00FF00u);
    EXPECT_EQ(f.at(4, 5), 0xFFFF0000u);
    // At scale 2 each source pixel covers a 2 by 2 block: the red one fills 2 to 3 on both axes
    // and a green one fills 0 to 1. Smoothing would blend the colours near their border.
    bmp->setScaleX(2);
    bmp->setScaleY(2);
    bmp->setX(0);
    bmp->setY(0);
    r.render(*stage, f.s);
    EXPECT_EQ(f.at(3, 3), 0xFFFF0000u);  // nearest-pixel scaling
    EXPECT_EQ(f.at(1, 1), 0xFF00FF00u);
}

// Two identical scenes, one drawn with caching and one without, must give the same bytes
// after every change; a stale cache shows up as a difference.
TEST_F(RenderTest, CachedFramesEqualUncachedFrames) {
    // Each Scene builds its own objects, pixels included, so a change or a cached layer in one
    // cannot affect the other.
    struct Scene {
        std::shared_ptr<Stage> stage = Stage::create(120, 80);
        std::shared_ptr<Sprite> label = Sprite::create();
        std::shared_ptr<Shape> ring = Shape::create();
        std::shared_ptr<BitmapData> pixels = BitmapData::create(8, 8, true, 0xFF2040A0);
        std::shared_ptr<Bitmap> pic = Bitmap::create(pixels);
        std::shared_ptr<Shape> maskShape = rect(0, 0, 60, 80, 0);
        std::shared_ptr<Sprite> panel = Sprite::create();   // earns a layer while unchanged
        std::shared_ptr<Sprite> inner = Sprite::create();
        std::shared_ptr<BitmapData> innerPixels = BitmapData::create(6, 6, true, 0x8000FF00);
        Scene() {
            // The half pixel gives the panel soft edges, so a layer that is reused at a wrong
            // fraction would differ. The later move to 80.5 keeps the same fraction.
            panel->setX(70.5);
            panel->setY(5);
            panel->addChild(rect(0, 0, 40, 30, 0x404040));
            panel->addChild(rect(2, 2, 10, 10, 0xFF00FF, 0.5));
            inner->addChild(Bitmap::create(innerPixels));
            inner->setX(20);
            panel->addChild(inner);
            stage->addChild(panel);
            stage->setColor(0x102030);
            label->graphics().beginFill(0xFFCC00);
            label->graphics().drawRoundRect(0, 0, 40, 16, 8);
            label->setFilters({std::make_shared<GlowFilter>(0x000000, 1, 4, 4, 2)});
            label->setX(10.25);
            label->setY(12.5);
            ring->graphics().lineStyle(3, 0xFFFFFF, 0.8);
            ring->graphics().drawCircle(0, 0, 12);
            ring->setX(80);
            ring->setY(40);
            pic->setX(50);
            pic->setY(50);
            stage->addChild(label);
            stage->addChild(ring);
            stage->addChild(pic);
            pic->setMask(maskShape);
        }
    };
    Scene cached, fresh;
    Renderer rc, rf;
    // The reference renderer must stay uncached; otherwise both frames could be stale in the same
    // way and still match.
    rf.setCaching(false);
    Frame fc(120, 80), ff(120, 80);
    // Changes add up, as no step resets the scene. The pairs of empty steps draw an unchanged
    // scene again, which lets the panel earn its layer before the next step alters something in it
    // or moves it.
    const std::vector<std::function<void(Scene&)>> steps = {
        [](Scene&) {},
        [](Scene& s) { s.label->setX(s.label->x() + 3); },       // whole-pixel move: cache reused
        [](Scene& s) { s.label->setX(s.label->x() + 0.5); },     // fractional move: redrawn
        [](Scene& s) { s.label->graphics().drawCircle(5, 5, 3); },
        [](Scene& s) { s.pixels->fillRect({2, 2, 3, 3}, 0xFFFF0000); },  // shared pixels change
        [](Scene& s) { s.ring->setRotation(30); s.ring->setAlpha(0.5); },
        [](Scene& s) { s.label->setFilters({}); },
        [](Scene& s) { s.maskShape->setX(20); s.pic->setX(55.5); },
        [](Scene&) {},
        [](Scene&) {},
        [](Scene& s) { s.innerPixels->setPixel32(1, 1, 0xFFFFFFFF); },  // deep change
        [](Scene&) {},
        [](Scene&) {},
        [](Scene& s) { s.inner->setY(3.25); },
        [](Scene&) {},
        [](Scene&) {},
        [](Scene& s) { s.panel->setX(80.5); },  // whole-pixel move of a layered subtree
        [](Scene& s) { s.panel->setAlpha(0.6); },
        [](Scene&) {},
        [](Scene&) {},
        [](Scene& s) { s.panel->getChildAt(0)->setVisible(false); },
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i](cached);
        steps[i](fresh);
        rc.render(*cached.stage, fc.s);
        rf.render(*fresh.stage, ff.s);
        // An expectation that does not stop the loop lets one run report every step that differs.
        // The first one reported is the place to look, since later ones may only inherit its stale
        // layer.
        EXPECT_TRUE(fc.sameBytes(ff)) << "after step " << i;
    }
}

// A drawing far larger than the frame is kept only for its visible part; moving it must
// still show what a fresh drawing would.
TEST_F(RenderTest, HugeCachedDrawingsKeepOnlyTheVisiblePart) {
    auto build = [] {
        auto stage = Stage::create(60, 40);
        auto huge = Shape::create();
        huge->graphics().beginFill(0x00FF00);
        huge->graphics().drawRect(0, 0, 1e6, 30);
        huge->graphics().beginFill(0xFF0000);
        // The red squares repeat every 10 pixels along the visible part. Without them the green
        // bar would look the same at any offset, and a layer drawn at the wrong place would go
        // unnoticed.
        for (int i = 0; i < 50; ++i) huge->graphics().drawRect(i * 10, 5, 4, 4);
        huge->setFilters({std::make_shared<GlowFilter>(0x0000FF, 1, 2, 2, 2)});
        huge->setX(-5);
        stage->addChild(huge);
        return std::make_pair(stage, huge);
    };
    auto [cachedStage, cachedShape] = build();
    auto [freshStage, freshShape] = build();
    Renderer rc, rf;
    rf.setCaching(false);
    Frame fc(60, 40), ff(60, 40);
    for (int step = 0; step < 4; ++step) {
        // From -5 the shape goes to -12, -19, -26 and -33. Steps of 7 against a pattern of 10 put
        // the squares at a different place in each frame.
        for (auto* s : {cachedShape.get(), freshShape.get()}) s->setX(s->x() - 7);
        rc.render(*cachedStage, fc.s);
        rf.render(*freshStage, ff.s);
        EXPECT_TRUE(fc.sameBytes(ff)) << "step " << step;
    }
    auto* cache = cachedShape->layerCache();
    // Stops the test here, because the following lines dereference the cache and then read its
    // surface.
    ASSERT_NE(cache, nullptr);
    ASSERT_NE(cache->surface, nullptr);
    // The drawing is a million pixels wide, yet after the last frame its layer may be no wider
    // than the 60 pixel stage.
    EXPECT_LE(cairo_image_surface_get_width(cache->surface), 60);
}
