// A filter list assigned again every frame, as a pulsing glow is: the subtree's bitmap is kept,
// and nothing is drawn or presented, while the list draws as the one before; it is made again,
// to the bytes a fresh drawing has, when the list draws differently or the glowed content
// changes.
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/Renderer.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kit;
using kit::test::Frame;

namespace {

constexpr std::uint32_t kGlowColour = 0xE8FF99;

// A glow that counts how often it is applied, that is how often the glow is made.
struct CountingGlow : GlowFilter {
    CountingGlow(std::shared_ptr<int> counter, double blur, double alpha = 26.0, double strength = 2.0,
                 int quality = 3, std::uint32_t colour = kGlowColour)
        : GlowFilter(colour, alpha, blur, blur, strength, quality), applied(std::move(counter)) {}
    std::shared_ptr<BitmapFilter> clone() const override { return std::make_shared<CountingGlow>(*this); }
    void applyToSurface(cairo_surface_t* surface) const override {
        ++*applied;
        GlowFilter::applyToSurface(surface);
    }
    std::shared_ptr<int> applied;
};

// An item picture on a panel, as a store page shows it: a picture and a frame around it,
// placed off the pixel grid, under a glow. The panel has enough in it to earn a bitmap of its
// own while nothing in it changes.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(140, 100);
    std::shared_ptr<Sprite> panel = Sprite::create();
    std::shared_ptr<Sprite> holder = Sprite::create();
    std::shared_ptr<BitmapData> pixels = BitmapData::create(40, 18, true, 0);
    std::shared_ptr<int> applied = std::make_shared<int>(0);
    Scene() {
        stage->setColor(0x202830);
        for (int x = 0; x < 40; ++x)
            for (int y = 6; y < 12; ++y) pixels->setPixel32(x, y, x < 8 ? 0xFFC08040 : 0xC0604020);
        holder->graphics().lineStyle(1, 0xFFFFFF, 0.5);
        holder->graphics().drawRect(-2, -2, 44, 22);
        holder->addChild(Bitmap::create(pixels));
        holder->setX(40.25);
        holder->setY(28.5);
        panel->addChild(kit::test::rect(0, 0, 130, 80, 0x304050, 0.8));
        panel->addChild(kit::test::rect(4, 4, 30, 8, 0xE0E0E0));
        panel->addChild(kit::test::rect(96, 4, 30, 8, 0xE0E0E0));
        panel->addChild(holder);
        panel->setX(5);
        panel->setY(10);
        stage->addChild(panel);
    }
    void glow(double blur) { holder->setFilters({std::make_shared<CountingGlow>(applied, blur)}); }
};

// One scene drawn as the window draws it (damage tracking, cached bitmaps) and its twin drawn
// whole and from nothing every frame.
struct Twins {
    Scene tracked, fresh;
    Renderer rt, rf;
    Frame ft{140, 100}, ff{140, 100};
    Twins() {
        rf.setCaching(false);
        rf.setDamageTracking(false);
    }
    // Both take the change and draw; true when the tracked frame had anything to present.
    bool frame(const std::function<void(Scene&)>& change) {
        change(tracked);
        change(fresh);
        rt.render(*tracked.stage, ft.s);
        rf.render(*fresh.stage, ff.s);
        return !rt.lastDamage().empty();
    }
};

class FilterReassignTest : public kit::test::CoreTest {};

} // namespace

// Assigned again, a list is compared with the one it replaces by what it draws: a glow's blur
// counts by the whole-pixel box it makes, alpha beyond 1 is 1. Every frame, redrawn or not,
// equals the twin drawn from nothing.
TEST_F(FilterReassignTest, AListAssignedAgainRedrawsOnlyWhenItDrawsDifferently) {
    Twins t;
    for (int i = 0; i < 10; ++i) t.frame([](Scene& s) { s.glow(10.2); });
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        bool redraws;
    };
    auto glowOf = [](double blur, double alpha, double strength, int quality, std::uint32_t colour) {
        return [=](Scene& s) {
            s.holder->setFilters({std::make_shared<CountingGlow>(s.applied, blur, alpha, strength, quality, colour)});
        };
    };
    const std::array<double, 20> sepia{0.4, 0.7, 0.2, 0, 0, 0.3, 0.7, 0.2, 0, 0, 0.3, 0.5, 0.1, 0, 0, 0, 0, 0, 1, 0};
    const std::vector<Case> cases = {
        {"the same glow again", glowOf(10.2, 26.0, 2.0, 3, kGlowColour), false},
        {"a blur with the same box", glowOf(11.9, 26.0, 2.0, 3, kGlowColour), false},
        {"alpha 1 for alpha 26", glowOf(11.9, 1.0, 2.0, 3, kGlowColour), false},
        {"a blur one box wider", glowOf(12.1, 1.0, 2.0, 3, kGlowColour), true},
        {"a blur one box narrower", glowOf(9.9, 1.0, 2.0, 3, kGlowColour), true},
        {"a stronger glow", glowOf(9.9, 1.0, 2.5, 3, kGlowColour), true},
        {"a fainter glow", glowOf(9.9, 0.6, 2.5, 3, kGlowColour), true},
        {"another colour", glowOf(9.9, 0.6, 2.5, 3, 0x3060FF), true},
        {"one pass fewer", glowOf(9.9, 0.6, 2.5, 2, 0x3060FF), true},
        {"a second glow",
         [](Scene& s) {
             s.holder->setFilters({std::make_shared<GlowFilter>(0x3060FF, 0.6, 9.9, 9.9, 2.5, 2),
                                   std::make_shared<GlowFilter>(0x000000, 1, 2, 2, 4)});
         },
         true},
        {"a colour matrix instead", [&](Scene& s) { s.holder->setFilters({std::make_shared<ColorMatrixFilter>(sepia)}); },
         true},
        {"the same matrix again", [&](Scene& s) { s.holder->setFilters({std::make_shared<ColorMatrixFilter>(sepia)}); },
         false},
        {"no filters", [](Scene& s) { s.holder->setFilters({}); }, true},
        {"no filters again", [](Scene& s) { s.holder->setFilters({}); }, false},
        {"the glow back", glowOf(10.2, 26.0, 2.0, 3, kGlowColour), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(t.frame(c.change), c.redraws);
        EXPECT_EQ(t.ft.differenceFrom(t.ff), "");
    }
}

// The store's pulse: the glow assigned anew every frame with a blur of 10 + 3 sin(phase), the
// phase 0.06 further each frame. Once the pulse has run a while (the panel then no longer
// earns a bitmap between two of its steps, each of which would redraw the whole panel twice),
// over two pulses the glow is made, and a frame presented, only when its box grows or shrinks
// by a pixel (three widths up and down in each pulse), and every frame equals the one drawn
// from nothing. A change of what it glows makes it again; a move by whole pixels only copies
// it to its new place.
TEST_F(FilterReassignTest, APulsingGlowIsMadeAgainOnlyWhenItsBoxOrItsContentChanges) {
    Twins t;
    double phase = 0;
    auto pulse = [&phase](Scene& s) { s.glow(10 + 3 * std::sin(phase)); };
    for (int i = 0; i < 120; ++i) {
        t.frame(pulse);
        phase += 0.06;
        ASSERT_EQ(t.ft.differenceFrom(t.ff), "") << "frame " << i << " of the pulse's start";
    }
    const int madeBefore = *t.tracked.applied;
    int presented = 0;
    for (int i = 0; i < 210; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        presented += t.frame(pulse) ? 1 : 0;
        phase += 0.06;
        ASSERT_EQ(t.ft.differenceFrom(t.ff), "");
    }
    const int made = *t.tracked.applied - madeBefore;
    EXPECT_GE(made, 8) << "the pulse shows";
    EXPECT_LE(made, 14) << "two pulses, each through three box widths and back";
    EXPECT_EQ(presented, made) << "a frame presents when, and only when, the glow is made";

    // The glow stays as it is while the content changes.
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
        {"the picture's pixels", [](Scene& s) { s.pixels->fillRect({2, 2, 6, 4}, 0xFF20E020); }},
        {"the frame redrawn", [](Scene& s) { s.holder->graphics().drawCircle(20, 9, 4); }},
        {"a child hidden", [](Scene& s) { s.holder->getChildAt(0)->setVisible(false); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const int before = *t.tracked.applied;
        EXPECT_TRUE(t.frame([&](Scene& s) { change(s); s.glow(10.5); }));
        EXPECT_EQ(*t.tracked.applied - before, 1) << "made again once";
        EXPECT_EQ(t.ft.differenceFrom(t.ff), "");
    }
    const int before = *t.tracked.applied;
    EXPECT_TRUE(t.frame([](Scene& s) { s.holder->setX(s.holder->x() + 7); s.glow(10.5); }));
    EXPECT_EQ(*t.tracked.applied, before) << "a whole-pixel move reuses the glow";
    EXPECT_EQ(t.ft.differenceFrom(t.ff), "");
    EXPECT_FALSE(t.frame([](Scene& s) { s.glow(11.5); }));
    EXPECT_EQ(*t.tracked.applied, before);
}
