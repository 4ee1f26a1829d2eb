// The store tab at a table: the level that opens it, the hint below that level, the panel's
// slide, and the presses that close it; pictures of it closed and open.
#include "shop_fixture.h"

#include "kit/DisplayObjectContainer.h"
#include "lobby/CLevel.h"

#include <gtest/gtest.h>

namespace {

class StoreTab : public StoreFixture {};

} // namespace

// Below level 5 the tab stays dimmed and shut; hovering it fades the hint in by a tenth a
// frame, leaving fades it out the same way and hides it once it is gone.
TEST_F(StoreTab, BelowItsLevelTheTabOnlyAnswersTheHover) {
    seat(4, 100000);
    EXPECT_DOUBLE_EQ(shop().tab_spr->alpha(), 0.5);
    frames(12);
    EXPECT_FALSE(shop().levelReq->visible()) << "no hover, no hint";

    hover(*shop().tab_spr);
    EXPECT_TRUE(shop().levelReq->visible());
    EXPECT_EQ(shop().levelReq->access_tf->text(), "Level 5 required");
    double before = shop().levelReq->alpha();
    for (int i = 0; i < 4; ++i) {
        frames();
        EXPECT_NEAR(shop().levelReq->alpha() - before, 0.1, 1e-9) << "fading in, frame " << i;
        before = shop().levelReq->alpha();
    }

    moveTo({5, 690});
    before = shop().levelReq->alpha();
    int shown = 0;
    for (; shown < 20 && shop().levelReq->visible(); ++shown) {
        frames();
        // A tenth a frame, down to nothing (the kit holds opacity at 0).
        const double now = shop().levelReq->alpha();
        if (shop().levelReq->visible() && now > 0) {
            EXPECT_NEAR(before - now, 0.1, 1e-9) << "fading out, frame " << shown;
        }
        before = now;
    }
    EXPECT_FALSE(shop().levelReq->visible());
    EXPECT_LE(shown, 7);

    click(*shop().tab_spr);
    frames(30);
    EXPECT_FALSE(shop().bShow);
    EXPECT_FALSE(shop().surface->visible());
    EXPECT_DOUBLE_EQ(shop().tab_spr->alpha(), 0.5);
}

// At level 5 the tab is lit from the first frame; a click slides the panel down to rest at
// 20, a press on the panel keeps it open, and a press anywhere else closes it: it slides
// up out of sight and the pages stop listening at once.
TEST_F(StoreTab, AClickOpensItAndAPressOutsideClosesIt) {
    seat(5, 100000);
    EXPECT_DOUBLE_EQ(shop().tab_spr->alpha(), 1.0);
    EXPECT_FALSE(shop().surface->visible());

    openStore();
    EXPECT_TRUE(shop().surface->visible());
    EXPECT_TRUE(cues()._bAddedListeners && cloths()._bAddedListeners);
    const kit::DisplayObjectContainer& screen = *shop().parent();
    EXPECT_EQ(screen.getChildAt(screen.numChildren() - 1).get(), &shop()) << "the open store lies over the table";

    pressAt(centre(*cues().info_tf));
    release();
    EXPECT_TRUE(shop().bShow) << "a press on the panel leaves it open";

    const kit::Rectangle panel = shop().surface->getBounds(shop().stage());
    pressAt({panel.x + panel.width + 40, panel.y + panel.height - 10});
    release();
    EXPECT_FALSE(shop().bShow);
    EXPECT_FALSE(cues()._bAddedListeners || cloths()._bAddedListeners);
    for (int i = 0; i < 600 && shop().surface->visible(); ++i) frames();
    EXPECT_FALSE(shop().surface->visible());
    EXPECT_DOUBLE_EQ(shop().pos_y, -shop().surface->height());
}

// A second click during the opening slide sends the panel back up; the speed gathered so far
// carries into the way back, so the panel first keeps going down a little.
TEST_F(StoreTab, AClickDuringTheSlideTurnsIt) {
    seat(5, 100000);
    click(*shop().tab_spr);
    frames(10);
    const double y = shop().pos_y;
    ASSERT_GT(shop().pos_vy, 0);
    click(*shop().tab_spr);
    EXPECT_FALSE(shop().bShow);
    for (int i = 0; i < 600 && shop().surface->visible(); ++i) frames();
    EXPECT_FALSE(shop().surface->visible());
    EXPECT_LT(shop().pos_y, y);
}

// Pictures of the store: the tab shut, then open on a cue not owned and a cloth owned.
class StorePictures : public StoreFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        stageWidth = GetParam().first;
        stageHeight = GetParam().second;
        StoreFixture::SetUp();
    }
};

TEST_P(StorePictures, ShutAndOpen) {
    const std::string size = std::to_string(stageWidth) + "x" + std::to_string(stageHeight);
    seat(5, 4500, 0x10001 | (1 << 18));
    hover(*shop().tab_spr);
    savePicture("shop_store_tab_" + size);
    openStore();
    stepTo(cues(), 2);
    stepTo(cloths(), 2);
    hover(*cues().button_spr);
    frames(120);
    savePicture("shop_cue_chooser_" + size);
    click(*cloths().downArrow_spr);
    frames(10);  // mid-slide
    savePicture("shop_cloth_chooser_sliding_" + size);
    settle(cloths());
    savePicture("shop_cloth_chooser_" + size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, StorePictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
