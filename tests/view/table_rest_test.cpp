// A table where nothing moves must look the same frame after frame: with every ball at rest
// and no animation of the turn running (the headless table is in no game: no pointer bobs over
// the cue ball, no turn arrow bounces), each of 120 frames equals the first pixel for pixel,
// and no frame has anything to present.
//
// The balls are first played to rest through a break (every ball struck at once), so they
// rest where a shot leaves them, with whatever a roll leaves behind in each ball's state.
#include "support/HeadlessTable.h"

#include "kit/Renderer.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Its own namespace: the file shares a unity batch with the damage test, which has a Size too.
namespace table_rest {

struct Size {
    int width, height;
};

std::vector<std::uint32_t> pixelsOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* p = cairo_image_surface_get_data(s);
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) std::memcpy(out.data() + std::size_t(y) * w, p + std::ptrdiff_t(y) * stride, std::size_t(w) * 4);
    return out;
}

// How two frames differ: the number of pixels, their bounding box and the largest step of a
// channel.
std::string difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, int width) {
    int count = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, most = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++count;
        const int x = int(i % std::size_t(width)), y = int(i / std::size_t(width));
        x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y);
        for (int shift = 0; shift < 32; shift += 8)
            most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
    }
    return std::to_string(count) + " pixels differ, within (" + std::to_string(x0) + ", " + std::to_string(y0) +
           ")-(" + std::to_string(x1) + ", " + std::to_string(y1) + "), by up to " + std::to_string(most) + " of 255";
}

class TableAtRest : public ::testing::TestWithParam<Size> {
protected:
    void TearDown() override { resetWholeProgram(); }
};

TEST_P(TableAtRest, EveryFrameEqualsTheFirstAndNothingPresents) {
    const Size size = GetParam();
    resetWholeProgram();
    std::string error;
    auto app = openHeadlessTable(size.width, size.height, error, {0.13, 0.71, 0.37, 0.93, 0.29, 0.57});
    ASSERT_NE(app, nullptr) << error;
    auto& backend = static_cast<kit::HeadlessBackend&>(app->backend());
    Console& console = *Program::gameCtrl->console;
    app->runFrames(5);
    strikeAllBalls(console, 0);
    int frame = 0, rolled = 0;
    for (; (frame < 10 || console.bActiveSim) && frame < 3000; ++frame) {
        stepAndDraw(console);
        app->step();
        rolled = std::max(rolled, rollingBalls(console));
    }
    ASSERT_GE(rolled, 9) << "the strike set the rack rolling";
    ASSERT_FALSE(console.bActiveSim) << "the balls came to rest within 3000 frames";
    // What the rest itself starts runs out first: the last draw of each ball, and the boards
    // of potted balls, which go on fading the balls potted in the shot for 60 ticks of 20 ms.
    for (int i = 0; i < 80; ++i) {
        stepAndDraw(console);
        app->step();
    }
    ASSERT_NE(backend.frame(), nullptr);
    const std::vector<std::uint32_t> first = pixelsOf(backend.frame());
    std::vector<int> damaged;
    std::string damage;  // frame: the damaged rectangles
    for (int i = 1; i <= 120; ++i) {
        stepAndDraw(console);
        app->step();
        if (!app->renderer().lastDamage().empty()) {
            damaged.push_back(i);
            for (const kit::IntRect& r : app->renderer().lastDamage())
                damage += " " + std::to_string(i) + ": " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                          std::to_string(r.w) + "x" + std::to_string(r.h) + ";";
        }
        const std::vector<std::uint32_t> now = pixelsOf(backend.frame());
        ASSERT_TRUE(now == first) << "frame " << i << " of the table at rest: " << difference(first, now, size.width);
    }
    // Nothing changed, so nothing is drawn or put on the window (the window presents only
    // what is damaged).
    EXPECT_TRUE(damaged.empty()) << damaged.size() << " of 120 frames at rest had damage (frame: rectangles):"
                                 << damage.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(AtEachSize, TableAtRest, ::testing::Values(Size{950, 700}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace table_rest
