// The frame counter: frames begun in the last 1000 ms of kit time.
#include "support/text_fixture.h"

#include "kit/FPS.h"
#include "kit/Scheduler.h"

namespace kit::test {
namespace {

class TextFps : public TextTest {
protected:
    // Frame n of a steady rate starts at floor(n·1000/rate) ms, like the headless clock.
    void runFrames(int from, int count, int rate) {
        for (int n = from; n < from + count; ++n) {
            Scheduler::instance().setNow(std::int64_t(n) * 1000 / rate);
            Scheduler::instance().broadcastEnterFrame();
        }
    }
};

TEST_F(TextFps, CountsTheFramesOfTheLastSecond) {
    auto fps = FPS::create();
    EXPECT_EQ(fps->text(), "FPS: ");
    struct Step {
        int rate, frames;
        const char* text;
    };
    const Step steps[] = {
        {60, 1, "FPS: 1"}, {60, 29, "FPS: 30"}, {60, 90, "FPS: 60"}, {60, 600, "FPS: 60"},
    };
    int n = 0;
    for (const Step& s : steps) {
        runFrames(n, s.frames, s.rate);
        n += s.frames;
        EXPECT_EQ(fps->text(), s.text) << "after frame " << n;
    }
    // Half the rate settles at half the count; a long stall leaves only the current frame.
    fps = FPS::create();
    runFrames(0, 90, 30);
    EXPECT_EQ(fps->text(), "FPS: 30");
    Scheduler::instance().setNow(10000);
    Scheduler::instance().broadcastEnterFrame();
    EXPECT_EQ(fps->text(), "FPS: 1");
}

TEST_F(TextFps, IsAnOverlayThatTakesNoMouse) {
    auto fps = FPS::create();
    EXPECT_EQ(fps->x(), 10);
    EXPECT_EQ(fps->y(), 10);
    EXPECT_FALSE(fps->selectable());
    EXPECT_FALSE(fps->mouseEnabled());
    auto placed = FPS::create(2, 2, 0x00FF00);
    TextFormat f = placed->defaultTextFormat();
    EXPECT_EQ(f.font, "_sans");
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.color, 0x00FF00u);
    EXPECT_EQ(placed->getTextFormat(0).color, 0x00FF00u);
    EXPECT_FALSE(trace.contains("unknown font"));
    // Unchanged counts do not rewrite the text, so the cached drawing survives.
    runFrames(0, 60, 60);
    std::uint64_t v = placed->version();
    runFrames(60, 60, 60);
    EXPECT_EQ(placed->text(), "FPS: 60");
    EXPECT_EQ(placed->version(), v);
}

} // namespace
} // namespace kit::test
