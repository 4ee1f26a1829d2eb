// The components no screen of the game creates yet, on the headless stage under the manual
// clock and the scripted random source: sparkles (slot pool, flight and fade), snow (flake
// pool, fall, wind), and the hint label's box.
#include "widget_fixture.h"

#include "kit/HeadlessBackend.h"
#include "kit/Scheduler.h"
#include "kit/Graphics.h"
#include "kit/TextFormat.h"
#include "table/CHelperMessage.h"
#include "view/CSnowEffect.h"
#include "money/CStarCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives each test an open panel at the default size. HintLabelPictures below leaves open() out of
// its own SetUp, because there the size is the test's parameter.
class Effects : public WidgetFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        open();
    }
    // A freed slot holds a null pointer, so counting the non-null ones gives the stars still in
    // flight.
    int liveStars(const CStarCtrl& layer) {
        int n = 0;
        for (const auto& s : layer._stars) n += s != nullptr;
        return n;
    }
};

// -- sparkles ------------------------------------------------------------------------------------

TEST_F(Effects, SixteenSlotsTheLowestFreeFirstAndAFadedStarFreesItsSlot) {
    auto layer = std::make_shared<CStarCtrl>();
    panel->addChild(layer);
    for (int i = 0; i < 16; ++i) layer->Create(100 + 10 * i, 100, 1, -2);
    EXPECT_EQ(liveStars(*layer), 16);
    layer->Create(5, 5, 0, 0);
    EXPECT_EQ(liveStars(*layer), 16) << "the 17th does nothing";
    EXPECT_EQ(layer->numChildren(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(layer->_stars[i]->_idx, i);

    layer->Destroy(99);
    EXPECT_EQ(liveStars(*layer), 16) << "no star holds 99";
    // Two slots are freed and one star is created, which leaves 16 - 2 + 1 = 15. The new star must
    // land in slot 3, not 7, and carry that index, since Destroy finds a star by it.
    layer->Destroy(3);
    layer->Destroy(7);
    layer->Create(1, 1, 0, 0);
    EXPECT_EQ(liveStars(*layer), 15);
    EXPECT_TRUE(layer->_stars[3]);
    EXPECT_FALSE(layer->_stars[7]);
    EXPECT_EQ(layer->_stars[3]->_idx, 3);

    // Every star of the first batch is gone 50 frames after it was spawned.
    step(50);
    EXPECT_EQ(liveStars(*layer), 0);
    EXPECT_EQ(layer->numChildren(), 0);
    layer->Create(0, 0, 0, 0);
    EXPECT_TRUE(layer->_stars[0]);
    layer->DestroyAll();
    // The second call meets an empty pool and must leave it so.
    layer->DestroyAll();
    EXPECT_EQ(liveStars(*layer), 0);
}

TEST_F(Effects, AStarFallsStaysOpaqueThirtyFramesAndFadesOutInTwenty) {
    backend().setRandomValues({0.5});
    auto layer = std::make_shared<CStarCtrl>();
    panel->addChild(layer);
    layer->Create(200, 100, 0, 0);
    // Keeps its own copy of the pointer, because the slot is already empty when the last checks
    // read the star.
    const auto star = layer->_stars[0];
    ASSERT_TRUE(star);
    EXPECT_FALSE(star->visible()) << "not placed before its first frame";
    EXPECT_EQ(star->_type, 0);
    EXPECT_EQ(star->numChildren(), 1);
    step();
    EXPECT_TRUE(star->visible());
    // This drop and the next fit a speed that gains 0.2 and is then scaled by 0.96 each frame: 0.2
    // × 0.96 = 0.192, then (0.192 + 0.2) × 0.96 = 0.37632.
    EXPECT_NEAR(star->y(), 100.192, 1e-4);
    EXPECT_DOUBLE_EQ(star->x(), 200) << "no sideways speed";
    step();
    EXPECT_NEAR(star->y(), 100.192 + 0.37632, 1e-4);
    // With the two single steps above this makes 30 frames. The 31st takes off the first twentieth
    // of the opacity, 18 more make 49, and the 50th ends the star.
    step(28);
    EXPECT_DOUBLE_EQ(star->alpha(), 1) << "30 frames at full opacity";
    step();
    EXPECT_NEAR(star->alpha(), 0.95, 1e-9);
    step(18);
    EXPECT_TRUE(layer->_stars[0]) << "49 frames";
    step();
    EXPECT_FALSE(layer->_stars[0]) << "destroyed on its 20th fading frame";
    EXPECT_EQ(star->parent(), nullptr);
    EXPECT_EQ(star->numChildren(), 0) << "its picture taken off";
    const double y = star->y();
    step(5);
    EXPECT_DOUBLE_EQ(star->y(), y) << "no frame step after its end";
}

TEST_F(Effects, SevenStarsInTenArePlain) {
    // Each Create draws one number for the type: below 0.7 gives type 0, and 0.7 itself already
    // gives type 1.
    backend().setRandomValues({0.69, 0.7, 0.0, 0.99});
    auto layer = std::make_shared<CStarCtrl>();
    for (int i = 0; i < 4; ++i) layer->Create(0, 0, 0, 0);
    const int expected[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layer->_stars[i]->_type, expected[i]) << i;
}

TEST_F(Effects, SparklesPicture) {
    backend().setRandomValues({0.2, 0.9, 0.5, 0.8, 0.1});
    auto layer = std::make_shared<CStarCtrl>();
    panel->addChild(layer);
    // Sideways speeds run from -6 to 5 and upward ones from -8 to -5, so the stars fan out from
    // one point. The 12 frames that follow stay within the 30 opaque ones.
    for (int i = 0; i < 12; ++i) layer->Create(475, 350, static_cast<float>(-6 + i), static_cast<float>(-8 + (i % 4)));
    step(12);
    savePicture("sparkles_950x700");
    layer->DestroyAll();
}

// -- snow ------------------------------------------------------------------------------------------

TEST_F(Effects, FlakesStartFromTheRestingPoolAndRestAgainAtTheHeight) {
    // Set before the layer is built, because the flakes draw their size and weight in the
    // constructor.
    backend().setRandomValues({0.0});  // the smallest flakes: radius 1.5, weight 0.45
    auto layer = std::make_shared<CSnowEffect>(3);
    panel->addChild(layer);
    EXPECT_EQ(layer->MAX_SNOW, 3);
    EXPECT_EQ(layer->m_height, 100);
    EXPECT_EQ(layer->numChildren(), 0) << "no flake on the layer at first";
    for (const auto& f : layer->snow) EXPECT_FLOAT_EQ(f->weight, 0.45f);
    for (int i = 0; i < 4; ++i) layer->CreateSnowParticle(10.0f * i, 0);
    EXPECT_EQ(layer->numChildren(), 3) << "with every flake falling a fourth does not start";

    // No new flakes, no wind: each step falls by vy × weight.
    backend().setRandomValues({0.5});
    // The pool keeps a resting flake alive after it has left the layer, so this reference holds
    // through the fall and the restart.
    auto& flake = *layer->snow[0];
    int steps = 0;
    double lastY = 0;
    // At the settled speed a step is about 1.15 × 0.45 = 0.52 pixels, so 100 pixels take roughly
    // 200 steps. The limit of 1000 only ends the loop if the flake never rests, and the status
    // check below then fails.
    while (flake.status && steps < 1000) {
        // Read before the step, so that the last value is the height just before the flake came to
        // rest.
        lastY = flake.y();
        layer->Process();
        ++steps;
    }
    EXPECT_LT(lastY, 100);
    EXPECT_GE(flake.y(), 100) << "rests after the step that reached the height";
    EXPECT_FALSE(flake.status);
    EXPECT_EQ(flake.parent(), nullptr);
    EXPECT_DOUBLE_EQ(flake.x(), 0) << "no wind";
    EXPECT_NEAR(flake.vy, 1.15f, 0.01f) << "the fall speed settles";
    layer->CreateSnowParticle(77, 0);
    EXPECT_TRUE(flake.status) << "the rested flake starts again";
    EXPECT_DOUBLE_EQ(flake.x(), 77);
}

TEST_F(Effects, TheWindStaysWithinItsRangeAndAnEmptyPoolOnlyChangesTheWind) {
    // Each step: no new flakes (0.5), a wind change (0.0), of +0.0499 (0.999).
    backend().setRandomValues({0.5, 0.0, 0.999});
    CSnowEffect empty(0);
    // Twenty changes of 0.0499 would add up to 0.998, so a wind of exactly 0.2 shows that it is
    // held at the limit.
    for (int i = 0; i < 20; ++i) empty.Process();
    EXPECT_FLOAT_EQ(empty.m_wind, 0.2f);
    EXPECT_EQ(empty.numChildren(), 0);
    backend().setRandomValues({0.5, 0.0, 0.0});
    // The same layer goes on from +0.2, so the wind has to cross the whole range to reach the
    // lower limit.
    for (int i = 0; i < 20; ++i) empty.Process();
    EXPECT_FLOAT_EQ(empty.m_wind, -0.2f);
}

TEST_F(Effects, SnowPicture) {
    auto layer = std::make_shared<CSnowEffect>(120, 700);
    panel->addChild(layer);
    layer->setX(95);
    for (int i = 0; i < 500; ++i) layer->Process();
    step();
    // Guards against saving a picture with hardly any snow in it.
    EXPECT_GT(layer->numChildren(), 20);
    savePicture("snow_950x700");
}

// -- hint label --------------------------------------------------------------------------------------

TEST_F(Effects, TheHintBoxIsTwelvePixelsACharacterAndItsHeightAndTextFollowTheScale) {
    const std::string text = "Both players must be seated";
    // The expected width rests on this length: 27 × 12 = 324 pixels.
    ASSERT_EQ(text.size(), 27u);
    struct Case {
        double scale;
        double height;
        int size;
    };
    Geometry& g = geometry();
    const double scale = g.gameScale;
    // The width stays 324 at every scale, while the height is 24 × scale and the text size 18 ×
    // scale cut to a whole number: at 0.9 that is 21.6 and 16.2, which becomes 16.
    for (const Case& c : {Case{1, 24, 18}, Case{1.5, 36, 27}, Case{0.9, 21.6, 16}}) {
        SCOPED_TRACE(c.scale);
        g.gameScale = c.scale;
        CHelperMessage label(g, text);
        const kit::BoundsBox box = label.surface->graphics().bounds();
        EXPECT_DOUBLE_EQ(box.maxX - box.minX, 324);
        EXPECT_NEAR(box.maxY - box.minY, c.height, 1e-9);
        EXPECT_EQ(label.access_tf->defaultTextFormat().size.value_or(0), c.size);
        EXPECT_EQ(label.access_tf->text(), text);
        EXPECT_FALSE(label.access_tf->mouseEnabled());
        const double cx = label.access_tf->x() + label.access_tf->width() / 2;
        EXPECT_NEAR(cx, 162, 0.5) << "centred";
    }
    // The loop changed the fixture's geometry through a reference, so the scale it had before is
    // put back.
    g.gameScale = scale;
}

class HintLabelPictures : public WidgetFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { ShellFixture::SetUp(); }
};

TEST_P(HintLabelPictures, OverAPanel) {
    const auto [w, h] = GetParam();
    // Opened here and not in SetUp, and before the label is made, since the panel it is added to
    // must exist at this size.
    open(w, h);
    auto label = std::make_shared<CHelperMessage>(geometry(), "Both players must be seated");
    label->setX(w * 0.5 - label->width() * 0.5);
    label->setY(h * 0.4);
    panel->addChild(label);
    step(2);
    savePicture("hint_label_" + std::to_string(w) + "x" + std::to_string(h));
}

// Each size runs as its own test, and the size in the picture's name keeps the two from
// overwriting each other.
INSTANTIATE_TEST_SUITE_P(Sizes, HintLabelPictures, ::testing::Values(std::pair{950, 700}, std::pair{1920, 1080}));

} // namespace
