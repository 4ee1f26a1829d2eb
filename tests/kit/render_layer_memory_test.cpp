// What the renderer keeps of a layer: a bitmap drawn at a version the object has since left
// can never be shown again, and a full-window one is megabytes.
#include "kit/BitmapStore.h"
#include "kit/LayerCache.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <functional>
#include <memory>

using namespace kit;
using kit::test::CoreTest;
using kit::test::Frame;
using kit::test::rect;

class LayerMemoryTest : public CoreTest {};

// A panel of three boxes on a black stage: enough inside it to earn a layer once still.
struct PanelScene {
    std::shared_ptr<Stage> stage = Stage::create(80, 60);
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Shape> mover = rect(20, 6, 8, 8, 0x00FF00, 0.5);
    PanelScene() {
        stage->setColor(0x000000);
        panel->setX(10.5);
        panel->setY(8);
        panel->addChild(rect(0, 0, 30, 20, 0x3060C0, 0.8));
        panel->addChild(rect(4, 4, 6, 6, 0xFF0000));
        panel->addChild(mover);
        stage->addChild(panel);
    }
};

TEST_F(LayerMemoryTest, AChangedLayerLetsItsBitmapGoAndDrawsAsAFreshOne) {
    PanelScene scene;
    auto& stage = scene.stage;
    auto& panel = scene.panel;
    auto& mover = scene.mover;

    Renderer r;
    Frame f(80, 60);
    auto layerBitmap = [&] { return panel->layerCache() ? panel->layerCache()->surface : nullptr; };
    for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
    ASSERT_NE(layerBitmap(), nullptr) << "an unchanged panel earns a layer";

    // Changed: the old bitmap goes at once, and while the panel keeps changing none is made.
    for (double x : {21.0, 22.0, 23.0}) {
        SCOPED_TRACE("mover at " + std::to_string(x));
        mover->setX(x);
        r.render(*stage, f.s);
        EXPECT_EQ(layerBitmap(), nullptr);
        Renderer whole;
        whole.setDamageTracking(false);
        Frame fresh(80, 60);
        whole.render(*stage, fresh.s);
        EXPECT_EQ(f.differenceFrom(fresh), "");
    }
    // Still again, it earns a new layer.
    for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
    EXPECT_NE(layerBitmap(), nullptr);
}

// Bitmaps of what no frame reaches any more (taken off the stage, hidden) are let go after a
// few seconds of frames; back on the stage, the object is drawn to the very bytes it had.
TEST_F(LayerMemoryTest, BitmapsOfWhatNoFrameReachesGoAndComeBackAlike) {
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "off the stage");
        PanelScene scene;
        auto& stage = scene.stage;
        auto& panel = scene.panel;
        auto stays = rect(50, 40, 10, 10, 0xFFFFFF);
        stage->addChild(stays);

        Renderer r;
        Frame f(80, 60), before(80, 60);
        for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
        ASSERT_TRUE(panel->layerCache() && panel->layerCache()->surface);
        r.setDamageTracking(false);
        r.render(*stage, before.s);
        r.setDamageTracking(true);

        if (hide) panel->setVisible(false);
        else stage->removeChild(panel);
        for (int i = 0; i < 60; ++i) r.render(*stage, f.s);
        EXPECT_NE(panel->layerCache()->surface, nullptr) << "a second of frames keeps it";
        for (int i = 0; i < 300; ++i) {
            if (i % 50 == 0) stays->setX(50 + i / 50);  // frames that draw something
            r.render(*stage, f.s);
        }
        EXPECT_EQ(panel->layerCache()->surface, nullptr);

        stays->setX(50);
        if (hide) panel->setVisible(true);
        else stage->addChildAt(panel, 0);
        for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
        EXPECT_NE(panel->layerCache()->surface, nullptr);
        EXPECT_EQ(f.differenceFrom(before), "");
    }
}

// A part kept hidden and brought up to date all the same (a screen not shown, its clock or board
// still ticking) changes nothing on the window: no frame is damaged and the layer of what holds
// it stays, however long it goes on. Shown again, it is drawn as a fresh frame draws it.
TEST_F(LayerMemoryTest, AChangeInsideAHiddenPartLeavesTheShownLayerAlone) {
    for (bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "changed inside a hidden sprite" : "the hidden object itself changed");
        PanelScene scene;
        auto& stage = scene.stage;
        auto& panel = scene.panel;
        auto board = Sprite::create();
        auto tick = rect(2, 12, 4, 4, 0xFFFF00);
        board->addChild(tick);
        board->setVisible(false);
        panel->addChild(board);

        Renderer r;
        Frame f(80, 60);
        for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
        r.setDamageTracking(false);
        r.render(*stage, f.s);  // a whole frame draws the panel through its layer
        r.setDamageTracking(true);
        ASSERT_TRUE(panel->layerCache() && panel->layerCache()->surface) << "the still panel has its layer";
        cairo_surface_t* layer = panel->layerCache()->surface;

        for (int i = 1; i <= 30; ++i) {
            if (deep) tick->setX(2 + i % 7);
            else board->setY(i % 5);
            r.render(*stage, f.s);
            ASSERT_TRUE(r.lastDamage().empty()) << "frame " << i << " of the hidden part's changes";
        }
        EXPECT_EQ(panel->layerCache()->surface, layer) << "the panel's layer was kept";

        board->setVisible(true);
        r.render(*stage, f.s);
        EXPECT_FALSE(r.lastDamage().empty());
        Renderer whole;
        whole.setDamageTracking(false);
        Frame fresh(80, 60);
        whole.render(*stage, fresh.s);
        EXPECT_EQ(f.differenceFrom(fresh), "") << "shown again, the part is where its changes left it";
    }
}

// A panel that fades, or slides by fractions of a pixel, would need a new bitmap every frame:
// it is drawn as it is while that goes on, and earns its layer back once still. Every frame
// has the bytes a fresh whole frame has.
TEST_F(LayerMemoryTest, APanelThatFadesOrSlidesIsDrawnWithoutALayerUntilStill) {
    struct Change {
        const char* what;
        std::function<void(Sprite&, int)> step;
    };
    const Change changes[] = {
        {"fading", [](Sprite& p, int i) { p.setAlpha(1.0 - 0.05 * i); }},
        {"sliding by fractions", [](Sprite& p, int i) { p.setX(10.5 + 0.3 * i); }},
        {"fading inside a fading parent", [](Sprite& p, int i) { p.parent()->setAlpha(1.0 - 0.05 * i); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        PanelScene scene;
        auto holder = Sprite::create();
        scene.stage->removeChild(scene.panel);
        holder->addChild(scene.panel);
        scene.stage->addChild(holder);
        auto& panel = *scene.panel;
        // Whether any object of the panel's holder has a layer's bitmap.
        std::function<bool(DisplayObject&)> layered = [&](DisplayObject& o) {
            if (o.layerCache() && o.layerCache()->surface) return true;
            if (!o.isContainer()) return false;
            for (const auto& c : static_cast<DisplayObjectContainer&>(o).children())
                if (layered(*c)) return true;
            return false;
        };

        Renderer r;
        Frame f(80, 60);
        for (int i = 0; i < 5; ++i) r.render(*scene.stage, f.s);
        ASSERT_TRUE(layered(*holder)) << "the still panel is drawn from a layer";
        for (int i = 1; i <= 8; ++i) {
            change.step(panel, i);
            r.render(*scene.stage, f.s);
            EXPECT_FALSE(layered(*holder)) << "frame " << i << " of the change";
            Renderer whole;
            whole.setDamageTracking(false);
            Frame fresh(80, 60);
            whole.render(*scene.stage, fresh.s);
            ASSERT_EQ(f.differenceFrom(fresh), "") << "frame " << i << " of the change";
        }
        for (int i = 0; i < 5; ++i) r.render(*scene.stage, f.s);
        EXPECT_TRUE(layered(*holder)) << "still again, it earns its layer back";
    }
}

// A layer that needs room in a full store first takes the room of bitmaps no frame reaches
// now (here the layer of a panel taken off the stage a moment ago), rather than coming from
// the system while they wait for the sweep.
TEST_F(LayerMemoryTest, ANewLayerTakesTheRoomOfBitmapsNoFrameReaches) {
    PanelScene scene;
    auto& stage = scene.stage;
    auto& first = scene.panel;
    auto second = Sprite::create();
    second->setX(12.5);
    second->setY(30);
    second->addChild(rect(0, 0, 30, 20, 0xC06030, 0.8));
    second->addChild(rect(4, 4, 6, 6, 0x00FF00));
    second->addChild(rect(10, 10, 6, 6, 0x0000FF, 0.5));

    Renderer r;
    Frame f(80, 60);
    for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
    ASSERT_TRUE(first->layerCache() && first->layerCache()->surface);
    const std::size_t layerBytes = BitmapStore::used();
    ASSERT_GT(layerBytes, 0u) << "the store the frames made holds the first layer";
    // A store with room for one such layer, the first panel's taken anew into it.
    BitmapStore::useForTest(layerBytes + layerBytes / 2);
    first->layerCache()->reset();
    r.setDamageTracking(false);  // a whole frame draws the layer again
    r.render(*stage, f.s);
    r.setDamageTracking(true);
    ASSERT_TRUE(first->layerCache()->surface && BitmapStore::holds(first->layerCache()->surface));

    stage->removeChild(first);
    stage->addChild(second);
    for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
    ASSERT_TRUE(second->layerCache() && second->layerCache()->surface) << "the still second panel has its layer";
    EXPECT_TRUE(BitmapStore::holds(second->layerCache()->surface)) << "from the store, not the system";
    EXPECT_EQ(first->layerCache()->surface, nullptr) << "the panel off the stage made room for it";

    // Back on the stage, the first panel draws to the bytes of a fresh frame.
    stage->addChild(first);
    for (int i = 0; i < 5; ++i) r.render(*stage, f.s);
    Renderer whole;
    whole.setDamageTracking(false);
    Frame fresh(80, 60);
    whole.render(*stage, fresh.s);
    EXPECT_EQ(f.differenceFrom(fresh), "");
    BitmapStore::endTest();
}

// A still screen takes one bitmap for the outermost still part, not one more for each still
// part inside it: those would copy pixels the outer one holds. When the outer one changes
// elsewhere, a still part inside earns its own layer, and every frame has the bytes of a
// fresh whole frame.
TEST_F(LayerMemoryTest, APartInsideALayerTakesNoBitmapOfItsOwnUntilTheLayerGoes) {
    PanelScene scene;
    auto holder = Sprite::create();
    scene.stage->removeChild(scene.panel);
    holder->addChild(scene.panel);
    auto other = rect(50, 40, 10, 10, 0xFFFFFF);
    holder->addChild(other);
    scene.stage->addChild(holder);
    auto bitmapOf = [](DisplayObject& o) { return o.layerCache() ? o.layerCache()->surface : nullptr; };
    auto fresh = [&] {
        Renderer whole;
        whole.setDamageTracking(false);
        auto f = std::make_unique<Frame>(80, 60);
        whole.render(*scene.stage, f->s);
        return f;
    };

    Renderer r;
    Frame f(80, 60);
    for (int i = 0; i < 6; ++i) r.render(*scene.stage, f.s);
    ASSERT_NE(bitmapOf(*holder), nullptr) << "the still holder is drawn from a layer";
    EXPECT_EQ(bitmapOf(*scene.panel), nullptr) << "the panel's pixels are in the holder's layer";
    EXPECT_EQ(f.differenceFrom(*fresh()), "");

    for (int i = 1; i <= 4; ++i) {
        other->setX(50 + i);
        r.render(*scene.stage, f.s);
        EXPECT_EQ(f.differenceFrom(*fresh()), "") << "frame " << i << " of the change beside the panel";
    }
    EXPECT_EQ(bitmapOf(*holder), nullptr);
    EXPECT_NE(bitmapOf(*scene.panel), nullptr) << "the still panel earns its own layer";
}
