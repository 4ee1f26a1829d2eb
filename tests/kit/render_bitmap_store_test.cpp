// The store the renderer's passing bitmaps live in: a bitmap from it starts as clear as a
// fresh one from cairo whatever lived there before, its memory goes back when cairo lets it
// go, and a frame drawn through it has the bytes of one drawn with bitmaps from the system.
#include "kit/BitmapStore.h"
#include "kit/LayerCache.h"
#include "kit/Renderer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace kit;
using kit::test::CoreTest;
using kit::test::Frame;
using kit::test::rect;

namespace {

class BitmapStoreTest : public CoreTest {
protected:
    // Each test has a store of its own; the next frame drawn after makes the process's again.
    void TearDown() override {
        BitmapStore::endTest();
        CoreTest::TearDown();
    }
};

bool allClear(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    const std::size_t n = std::size_t(cairo_image_surface_get_stride(s)) * cairo_image_surface_get_height(s);
    for (std::size_t i = 0; i < n; ++i)
        if (d[i]) return false;
    return true;
}

void fill(cairo_surface_t* s) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0.5, 0.25);
    cairo_paint(cr);
    cairo_destroy(cr);
}

} // namespace

TEST_F(BitmapStoreTest, ABitmapStartsClearWhereAnEarlierOneWasDrawn) {
    BitmapStore::useForTest(64 * 1024);
    for (cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_A8}) {
        SCOPED_TRACE(format == CAIRO_FORMAT_A8 ? "coverage" : "colour");
        cairo_surface_t* first = BitmapStore::make(format, 50, 40);
        ASSERT_TRUE(BitmapStore::holds(first));
        fill(first);
        unsigned char* where = cairo_image_surface_get_data(first);
        cairo_surface_destroy(first);

        cairo_surface_t* again = BitmapStore::make(format, 50, 40);
        ASSERT_TRUE(BitmapStore::holds(again));
        EXPECT_EQ(cairo_image_surface_get_data(again), where) << "the memory let go is the next one's";
        EXPECT_TRUE(allClear(again));
        cairo_surface_destroy(again);
        EXPECT_EQ(BitmapStore::used(), 0u);
    }
}

// The store's pages are the kernel's zeros until a bitmap first has them, and only what was
// lent before is cleared: a bitmap sharing a page with a drawn neighbour starts clear without
// touching the neighbour, and one spanning pages drawn before and pages never lent is clear
// throughout.
TEST_F(BitmapStoreTest, ABitmapOnPagesLentBeforeStartsClearAndLeavesItsNeighbourAsDrawn) {
    BitmapStore::useForTest(64 * 1024);
    cairo_surface_t* top = BitmapStore::make(CAIRO_FORMAT_ARGB32, 10, 10);
    ASSERT_TRUE(BitmapStore::holds(top));
    fill(top);
    cairo_surface_flush(top);
    const std::size_t topBytes = std::size_t(cairo_image_surface_get_stride(top)) * 10;
    const std::string drawn(reinterpret_cast<const char*>(cairo_image_surface_get_data(top)), topBytes);

    cairo_surface_t* below = BitmapStore::make(CAIRO_FORMAT_ARGB32, 10, 10);
    ASSERT_TRUE(BitmapStore::holds(below));
    const auto* b = cairo_image_surface_get_data(below);
    const auto* t = cairo_image_surface_get_data(top);
    ASSERT_EQ(std::uintptr_t(t) / 4096, std::uintptr_t(b) / 4096) << "the two share a page";
    EXPECT_TRUE(allClear(below));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t), topBytes), drawn) << "the neighbour's pixels stay";
    fill(below);
    cairo_surface_destroy(top);
    cairo_surface_destroy(below);

    cairo_surface_t* whole = BitmapStore::make(CAIRO_FORMAT_ARGB32, 128, 128);
    ASSERT_TRUE(BitmapStore::holds(whole)) << "the whole store in one bitmap";
    EXPECT_TRUE(allClear(whole));
    cairo_surface_destroy(whole);
}

// Bitmaps let go in any order leave one whole run behind them: a window-sized group still
// fits after many small layers came and went.
TEST_F(BitmapStoreTest, MemoryLetGoJoinsItsNeighboursAndWhatDoesNotFitComesFromTheSystem) {
    const int side = 64;  // 16 KiB each
    BitmapStore::useForTest(8 * side * side * 4);
    for (const char* order : {"in order", "backwards", "middle first"}) {
        SCOPED_TRACE(order);
        cairo_surface_t* s[8];
        for (auto& one : s) {
            one = BitmapStore::make(CAIRO_FORMAT_ARGB32, side, side);
            ASSERT_TRUE(BitmapStore::holds(one));
        }
        cairo_surface_t* over = BitmapStore::make(CAIRO_FORMAT_ARGB32, side, side);
        EXPECT_EQ(cairo_surface_status(over), CAIRO_STATUS_SUCCESS);
        EXPECT_FALSE(BitmapStore::holds(over)) << "a full store leaves it to the system";
        fill(over);
        cairo_surface_destroy(over);

        const int orders[3][8] = {{0, 1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1, 0}, {3, 5, 4, 0, 7, 1, 6, 2}};
        const int k = std::strcmp(order, "in order") == 0 ? 0 : std::strcmp(order, "backwards") == 0 ? 1 : 2;
        for (int i : orders[k]) cairo_surface_destroy(s[i]);
        EXPECT_EQ(BitmapStore::used(), 0u);

        cairo_surface_t* whole = BitmapStore::make(CAIRO_FORMAT_ARGB32, side * 2, side * 4);
        EXPECT_TRUE(BitmapStore::holds(whole)) << "the eight runs joined into one";
        cairo_surface_destroy(whole);
    }
}

// Small bitmaps that stay (text, icons) do not split the room large ones come and go in: with
// two window-sized groups let go around them, a group of both sizes together still fits.
TEST_F(BitmapStoreTest, SmallBitmapsLeaveTheRoomOfLargeOnesWhole) {
    const int largeSide = 250, smallSide = 40;  // about 244 KiB and 6 KiB
    BitmapStore::useForTest(520000);  // the four, and little more
    cairo_surface_t* large1 = BitmapStore::make(CAIRO_FORMAT_ARGB32, largeSide, largeSide);
    cairo_surface_t* small1 = BitmapStore::make(CAIRO_FORMAT_ARGB32, smallSide, smallSide);
    cairo_surface_t* large2 = BitmapStore::make(CAIRO_FORMAT_ARGB32, largeSide, largeSide);
    cairo_surface_t* small2 = BitmapStore::make(CAIRO_FORMAT_ARGB32, smallSide, smallSide);
    for (cairo_surface_t* s : {large1, small1, large2, small2}) ASSERT_TRUE(BitmapStore::holds(s));
    cairo_surface_destroy(large1);
    cairo_surface_destroy(large2);

    cairo_surface_t* both = BitmapStore::make(CAIRO_FORMAT_ARGB32, largeSide, 2 * largeSide);
    EXPECT_TRUE(BitmapStore::holds(both)) << "the two large ones' room is one run";
    for (cairo_surface_t* s : {both, small1, small2}) cairo_surface_destroy(s);
    EXPECT_EQ(BitmapStore::used(), 0u);
}

// A surface that outlives its store (a layer kept across a test's store) still hands its
// memory back safely, to the store it came from.
TEST_F(BitmapStoreTest, ABitmapOutlivingItsStoreIsLetGoSafely) {
    BitmapStore::useForTest(64 * 1024);
    cairo_surface_t* old = BitmapStore::make(CAIRO_FORMAT_ARGB32, 20, 20);
    BitmapStore::useForTest(64 * 1024);
    EXPECT_EQ(BitmapStore::used(), 0u);
    fill(old);
    cairo_surface_destroy(old);
    EXPECT_EQ(BitmapStore::used(), 0u);
}

// Cached layers, masked groups and mask coverage drawn through the store give the bytes
// they give from the system, whole frames and partial ones alike.
TEST_F(BitmapStoreTest, FramesThroughTheStoreMatchFramesWithoutIt) {
    auto scene = [] {
        auto stage = Stage::create(120, 90);
        stage->setColor(0x102030);
        auto panel = Sprite::create();
        panel->setX(10.5);
        panel->setY(6.25);
        panel->addChild(rect(0, 0, 60, 40, 0x3060C0, 0.8));
        panel->addChild(rect(4, 4, 6, 6, 0xFF0000));
        auto revealed = Sprite::create();
        revealed->addChild(rect(0, 0, 100, 70, 0x00FF00, 0.7));
        revealed->addChild(rect(20, 10, 30, 30, 0xFFFF00));
        revealed->addChild(rect(50, 30, 40, 20, 0x00FFFF, 0.5));
        auto mask = Shape::create();
        mask->graphics().beginFill(0xFFFFFF);
        mask->graphics().drawCircle(40, 30, 27.5);
        mask->graphics().endFill();
        revealed->addChild(mask);
        revealed->setMask(mask);
        panel->addChild(revealed);
        stage->addChild(panel);
        auto mover = rect(90, 70, 12, 8, 0xFFFFFF, 0.6);
        stage->addChild(mover);
        return std::make_pair(stage, mover);
    };
    auto drawn = [&](bool store) {
        BitmapStore::useForTest(store ? std::size_t(4) << 20 : 0);
        auto [stage, mover] = scene();
        Renderer r;
        std::vector<std::unique_ptr<Frame>> frames;
        Frame f(120, 90);
        for (int i = 0; i < 12; ++i) {
            if (i % 4 == 3) mover->setX(90 - i);  // partial frames around the layers
            r.render(*stage, f.s);
            frames.push_back(std::make_unique<Frame>(120, 90));
            cairo_t* cr = cairo_create(frames.back()->s);
            cairo_set_source_surface(cr, f.s, 0, 0);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        if (store) {
            EXPECT_GT(BitmapStore::used(), 0u) << "the layers live in the store";
        }
        return frames;
    };
    const auto with = drawn(true);
    const auto without = drawn(false);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) EXPECT_EQ(with[i]->differenceFrom(*without[i]), "") << "frame " << i;
}
