// The store open at a table where nothing moves, in a 1920x1080 window, the pointer away from
// it: while neither page shows the item in use, no frame has anything to put on the window;
// while both show it, only the steps of its glow's pulse do, and every frame equals the same
// frame drawn whole without cached bitmaps.
#include "shop_fixture.h"
#include "support/FrameDigest.h"

#include "kit/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StoreAtRest : public StoreFixture {
protected:
    void SetUp() override {
        stageWidth = 1920;
        stageHeight = 1080;
        StoreFixture::SetUp();
    }
    // Seated alone at the table with the store open and come to rest, each page on `shown`
    // (the first item, the one in use, or the second, owned and not in use), the pointer moved
    // off the store and a couple of seconds let pass for the hover's fades and the screen's
    // bitmaps to settle.
    void openAtRest(int shown) {
        seat(5, 100000, 0x10001 | (1 << 1) | (1 << 17));
        openStore();
        stepTo(cues(), shown);
        stepTo(cloths(), shown);
        moveTo({5, double(stageHeight - 5)});
        frames(120);
    }
    // Frames, each noted by whether it had anything to present and, when asked, its digest.
    int presentedOver(int n, std::vector<std::uint64_t>* digests = nullptr) {
        int presented = 0;
        for (int i = 0; i < n; ++i) {
            frames();
            presented += app().renderer().lastDamage().empty() ? 0 : 1;
            if (digests) digests->push_back(frameDigest(backend().frame()));
        }
        return presented;
    }
};

} // namespace

TEST_F(StoreAtRest, NothingPresentsWhileNothingOnItMoves) {
    openAtRest(1);
    ASSERT_NE(cues().index, cues().index_selected);
    ASSERT_NE(cloths().index, cloths().index_selected);
    EXPECT_EQ(presentedOver(240), 0);
}

// Two pulses of about 105 frames; in each the glow's box widens by a pixel three times and
// narrows three times. Between the longer steps a container around the store may still earn a
// bitmap and present once more, until it has seen that its content keeps changing.
TEST_F(StoreAtRest, OnlyTheGlowsPulsePresentsAndEachFrameEqualsAWholeOne) {
    constexpr int kFrames = 210;
    openAtRest(0);
    ASSERT_EQ(cues().index, cues().index_selected);
    ASSERT_EQ(cloths().index, cloths().index_selected);
    std::vector<std::uint64_t> tracked, whole;
    const int presented = presentedOver(kFrames, &tracked);
    EXPECT_GE(presented, 8) << "the glow pulses";
    EXPECT_LE(presented, 20) << "only the glow's steps present, and a few bitmaps made between them";

    // The same road again, every frame drawn whole and without kept bitmaps.
    restartAt(stageWidth, stageHeight);
    app().renderer().setDamageTracking(false);
    app().renderer().setCaching(false);
    openAtRest(0);
    EXPECT_EQ(presentedOver(kFrames, &whole), kFrames);
    ASSERT_EQ(tracked.size(), whole.size());
    for (std::size_t i = 0; i < tracked.size(); ++i) EXPECT_EQ(tracked[i], whole[i]) << "frame " << i;
}
