// The table screen redrawn only where it changed must equal, pixel for pixel, the same frames
// drawn whole: at the three window sizes the table benchmarks time, through a break with every
// ball rolling, the balls slowing and dropping, and the table at rest afterwards. The frames
// compared are the ones the headless backend keeps from the damaged rectangles it was given,
// so the backend's copy is checked as well.
//
// The client is deterministic on the headless backend, so the same road is played twice: once
// drawn with damage tracking, once drawn whole. (Two renderers over one stage would not do:
// which subtrees earn a layer follows from what each renderer has seen, and a layer's
// compositing may round a pixel apart from drawing it directly.)
#include "support/HeadlessTable.h"
#include "support/FrameDigest.h"

#include "kit/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};

struct Road {
    std::vector<std::uint64_t> frames;  // a digest of each compared frame, in order
    std::vector<int> frameNumbers;
    int partial = 0;                    // frames drawn in parts, neither whole nor untouched
    int restFrames = 0;
};

// Opens the table, settles it, strikes every ball and plays to a few frames after the rest.
// Compared: each frame of the break's start, then every 16th (a stale pixel stays until it is
// redrawn, so a change that escaped the damage still shows at the next comparison), then the
// frames at rest.
Road playBreak(Size size, bool tracking, std::string& error) {
    Road road;
    resetWholeProgram();
    // The balls' turns in each rack come from the random source: both roads draw the same.
    auto app = openHeadlessTable(size.width, size.height, error, {0.13, 0.71, 0.37, 0.93, 0.29, 0.57});
    if (!app) return road;
    app->renderer().setDamageTracking(tracking);
    auto& backend = static_cast<kit::HeadlessBackend&>(app->backend());
    Console& console = *Program::gameCtrl->console;
    app->runFrames(5);
    strikeAllBalls(console, 0);
    for (int frame = 1; road.restFrames < 4 && frame <= 3000; ++frame) {
        stepAndDraw(console);
        app->step();
        const auto& damage = app->renderer().lastDamage();
        road.partial += !damage.empty() && !(damage.size() == 1 && damage[0] == kit::IntRect{0, 0, size.width, size.height});
        if (!console.bActiveSim) ++road.restFrames;
        if (frame > 30 && frame % 16 != 0 && console.bActiveSim) continue;
        if (!backend.frame()) {
            error = "no frame kept at frame " + std::to_string(frame);
            break;
        }
        road.frames.push_back(frameDigest(backend.frame()));
        road.frameNumbers.push_back(frame);
    }
    app.reset();
    resetWholeProgram();
    return road;
}

class TableDamage : public ::testing::TestWithParam<Size> {};

TEST_P(TableDamage, EveryFrameOfABreakEqualsTheWholeRedraw) {
    std::string error;
    const Road tracked = playBreak(GetParam(), true, error);
    ASSERT_EQ(error, "");
    const Road whole = playBreak(GetParam(), false, error);
    ASSERT_EQ(error, "");

    EXPECT_EQ(tracked.restFrames, 4) << "the balls came to rest within 3000 frames";
    EXPECT_GT(tracked.partial, 20) << "the tracking drew frames in parts";
    EXPECT_EQ(whole.partial, 0);
    ASSERT_GT(tracked.frames.size(), 40u);
    ASSERT_EQ(tracked.frameNumbers, whole.frameNumbers) << "both roads played the same frames";
    for (std::size_t i = 0; i < tracked.frames.size(); ++i)
        ASSERT_EQ(tracked.frames[i], whole.frames[i]) << "frame " << tracked.frameNumbers[i] << " differs";
}

INSTANTIATE_TEST_SUITE_P(AtEachSize, TableDamage,
                         ::testing::Values(Size{950, 700}, Size{1920, 1080}, Size{2560, 1440}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
