// The SDL backend's window surface under the dummy driver, which has one as X11 has: what the
// window holds after each present, read straight from SDL's surface.
#include "kit/Renderer.h"
#include "kit/SdlBackend.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kit;
using kit::test::Frame;

namespace {

class SdlWindowSurface : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.title = "kit test";
        options.width = 64;
        options.height = 48;
        if (!sdl.open(options)) GTEST_SKIP() << "SDL cannot open a window here: " << sdl.lastError();
        ASSERT_TRUE(sdl.usesWindowSurface()) << "the dummy driver has a window surface";
    }

    // The window's pixel, alpha left out (the window has none).
    std::uint32_t shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl.sdlWindow());
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEAD;
        const auto* row = static_cast<const unsigned char*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        std::uint32_t p;
        std::memcpy(&p, row + std::ptrdiff_t(x) * 4, 4);
        return p & 0xFFFFFF;
    }

    // Where the window first differs from the frame over their common part, or empty.
    std::string differenceFrom(const Frame& f) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl.sdlWindow());
        if (!s) return "no window surface";
        if (s->w != f.width() || s->h != f.height())
            return "window " + std::to_string(s->w) + "x" + std::to_string(s->h) + ", frame " +
                   std::to_string(f.width()) + "x" + std::to_string(f.height());
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (shown(x, y) != (f.at(x, y) & 0xFFFFFF))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
        return "";
    }

    static void paint(const Frame& f, double r, double g, double b) {
        cairo_t* cr = cairo_create(f.s);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    // A dark stage with a ball on it, off whole pixels.
    static std::shared_ptr<Shape> addBall(Stage& stage) {
        stage.setColor(0x203040);
        auto ball = Shape::create();
        ball->graphics().beginFill(0xF0F0F0);
        ball->graphics().drawCircle(0, 0, 5.5);
        ball->setX(10.3);
        ball->setY(12.6);
        stage.addChild(ball);
        return ball;
    }

    SdlBackend sdl;
};

// The renderer's damage is all the window is given after the first frame: the window must
// still hold exactly the frame, whatever moved, appeared or went away.
TEST_F(SdlWindowSurface, HoldsEveryFrameTheRendererDrewFromItsDamageAlone) {
    auto stage = Stage::create(64, 48);
    auto ball = addBall(*stage);
    auto bar = kit::test::rect(40, 30, 16, 6, 0xC03020, 0.6);
    stage->addChild(bar);
    Renderer r;
    Frame f(64, 48);
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { ball->setX(30.7); },
        [&] { ball->setY(40.1); bar->setAlpha(1); },
        [&] { stage->removeChild(bar); },
        [] {},
        [&] { stage->setColor(0x000000); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        changes[i]();
        r.render(*stage, f.s);
        sdl.present(f.s, r.lastDamage());
        EXPECT_EQ(differenceFrom(f), "");
    }
}

// Only the rectangles named go to a window that showed this surface last; a surface it did
// not show, a present without rectangles and a new window size all take the whole frame.
TEST_F(SdlWindowSurface, CopiesTheNamedRectanglesOnlyUntilItMustTakeTheWholeFrame) {
    Frame f(64, 48);
    paint(f, 0, 0, 1);
    sdl.present(f.s, {IntRect{0, 0, 1, 1}});  // never shown before: whole
    EXPECT_EQ(differenceFrom(f), "");

    paint(f, 1, 0, 0);
    sdl.present(f.s, {IntRect{10, 10, 5, 5}, IntRect{60, 40, 20, 20}});  // the second one reaches out
    EXPECT_EQ(shown(12, 12), 0xFF0000u);
    EXPECT_EQ(shown(63, 47), 0xFF0000u);
    EXPECT_EQ(shown(30, 30), 0x0000FFu) << "a pixel outside the rectangles was copied";
    sdl.present(f.s, {});  // nothing new: nothing copied
    EXPECT_EQ(shown(30, 30), 0x0000FFu);

    sdl.present(f.s);  // nothing said about what changed
    EXPECT_EQ(differenceFrom(f), "");

    Frame other(64, 48);
    paint(other, 0, 1, 0);
    sdl.present(other.s, {IntRect{0, 0, 1, 1}});
    EXPECT_EQ(differenceFrom(other), "");

    // A resize: SDL makes a new window surface, and the resize is reported in the next poll.
    // Resized there and back, the frame surface is the one shown before, and still the new
    // window surface needs all of it.
    SDL_SetWindowSize(sdl.sdlWindow(), 80, 60);
    SDL_SetWindowSize(sdl.sdlWindow(), 64, 48);
    std::vector<InputEvent> events;
    sdl.poll(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, InputEvent::Kind::WindowResize);
    sdl.present(other.s, {IntRect{0, 0, 1, 1}});
    EXPECT_EQ(differenceFrom(other), "");

    SDL_SetWindowSize(sdl.sdlWindow(), 80, 60);
    sdl.poll(events);
    Frame bigger(80, 60);
    paint(bigger, 1, 1, 0);
    sdl.present(bigger.s, {IntRect{0, 0, 1, 1}});
    EXPECT_EQ(differenceFrom(bigger), "");

    // A frame larger than the window (the stage has not followed a shrink yet) shows its
    // top-left part and nothing breaks.
    Frame larger(100, 100);
    paint(larger, 0, 1, 1);
    sdl.present(larger.s, {IntRect{0, 0, 100, 100}});
    EXPECT_EQ(shown(79, 59), 0x00FFFFu);
}

// A frame drawn straight into the window's pixels is what the window shows, damage after
// damage, with nothing copied; a new window size gives new pixels, and the renderer draws
// its first frame there whole.
TEST_F(SdlWindowSurface, FramesDrawnIntoTheWindowsOwnPixelsAreWhatItShows) {
    auto stage = Stage::create(64, 48);
    auto ball = addBall(*stage);
    Renderer r;
    auto expected = [&](int w, int h) {
        Renderer whole;
        whole.setDamageTracking(false);
        auto f = std::make_unique<Frame>(w, h);
        whole.render(*stage, f->s);
        return f;
    };

    cairo_surface_t* target = sdl.frameTarget(64, 48);
    ASSERT_NE(target, nullptr) << "the dummy driver's window surface takes frames as they are";
    EXPECT_EQ(cairo_image_surface_get_data(target), SDL_GetWindowSurface(sdl.sdlWindow())->pixels);
    EXPECT_EQ(sdl.frameTarget(32, 48), nullptr) << "a stage of another size than the window's";
    for (double x : {10.3, 30.7, 50.2}) {
        SCOPED_TRACE("ball at " + std::to_string(x));
        ball->setX(x);
        target = sdl.frameTarget(64, 48);
        ASSERT_NE(target, nullptr);
        r.render(*stage, target);
        sdl.present(target, r.lastDamage());
        EXPECT_EQ(differenceFrom(*expected(64, 48)), "");
    }

    // The pointer entering the window keeps its pixels: the same target, and a frame without
    // a change draws nothing.
    SDL_Event enter{};
    enter.type = SDL_WINDOWEVENT;
    enter.window.event = SDL_WINDOWEVENT_ENTER;
    enter.window.windowID = SDL_GetWindowID(sdl.sdlWindow());
    ASSERT_EQ(SDL_PushEvent(&enter), 1);
    std::vector<InputEvent> events;
    sdl.poll(events);
    EXPECT_EQ(sdl.frameTarget(64, 48), target);
    r.render(*stage, target);
    EXPECT_TRUE(r.lastDamage().empty()) << "nothing changed, nothing drawn";

    SDL_SetWindowSize(sdl.sdlWindow(), 80, 60);
    sdl.poll(events);
    stage->setSize(80, 60);
    target = sdl.frameTarget(80, 60);
    ASSERT_NE(target, nullptr);
    r.render(*stage, target);
    ASSERT_EQ(r.lastDamage().size(), 1u);
    EXPECT_EQ(r.lastDamage()[0].w, 80) << "new pixels are drawn whole";
    EXPECT_EQ(r.lastDamage()[0].h, 60);
    sdl.present(target, r.lastDamage());
    EXPECT_EQ(differenceFrom(*expected(80, 60)), "");
}

} // namespace
