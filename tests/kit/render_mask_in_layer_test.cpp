// A masked object inside a container that the renderer has taken to drawing as one bitmap:
// the mask must clip the same pixels it clipped before the container became a layer.
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

using namespace kit;
using kit::test::CoreTest;
using kit::test::Frame;
using kit::test::rect;

class MaskInLayerTest : public CoreTest {};

TEST_F(MaskInLayerTest, ChildMaskClipsAlikeOnceItsContainerIsALayer) {
    for (bool parentedMask : {true, false}) {
        SCOPED_TRACE(parentedMask ? "mask inside the container" : "mask without a parent");
        auto stage = Stage::create(80, 60);
        stage->setColor(0x000000);
        // Enough inside it to become a layer after a few unchanged frames, away from the origin.
        auto panel = Sprite::create();
        panel->setX(30);
        panel->setY(20);
        panel->addChild(rect(0, 0, 4, 4, 0x0000FF));
        panel->addChild(rect(6, 0, 4, 4, 0x0000FF));
        auto revealed = Sprite::create();
        revealed->addChild(rect(0, 0, 20, 30, 0x00FF00));
        revealed->setY(5);
        panel->addChild(revealed);
        // Reveals the lower half of the green bar.
        auto mask = Shape::create();
        mask->graphics().beginFill(0xFFFFFF);
        mask->graphics().drawRect(0, 0, 20, 15);
        mask->graphics().endFill();
        if (parentedMask) {
            mask->setY(20);
            panel->addChild(mask);
        } else {
            mask->setX(30);  // stage coordinates
            mask->setY(40);
        }
        revealed->setMask(mask);
        stage->addChild(panel);

        Renderer r;
        for (int frame = 0; frame < 8; ++frame) {
            Frame f(80, 60);
            r.render(*stage, f.s);
            EXPECT_EQ(f.at(40, 45), 0xFF00FF00u) << "frame " << frame << ": revealed";
            EXPECT_EQ(f.at(40, 30), 0xFF000000u) << "frame " << frame << ": clipped";
        }
    }
}
