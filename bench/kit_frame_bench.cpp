// kit/frame_950x700: a table-like scene drawn headless, frame after frame, through the whole
// frame step (input, timers, enterFrame, render, present). A background picture, a 700×350
// table picture, 30 outlined labels, a cue turning every frame and 16 small balls moving.
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/BitmapFilter.h"
#include "kit/HeadlessBackend.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/TextField.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// One frame's share of a second at 60 frames a second, about 16.67 ms. budget_ratio divides the
// median by it, so a value above 1 means a typical step is too slow for that rate.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::shared_ptr<kit::BitmapData> gradientPicture(int w, int h, std::uint32_t from, std::uint32_t to) {
    auto shape = kit::Shape::create();
    // An unscaled gradient box is 1638.4 units wide and centred on the origin. Dividing by that
    // and shifting by half the size fits it to the picture: for w = 950 the scale is about 0.58
    // and the ramp runs from x = 0 to 950.
    kit::Matrix box(w / 1638.4, 0, 0, h / 1638.4, w / 2.0, h / 2.0);
    shape->graphics().beginGradientFill("linear", {from, to}, {1, 1}, {0, 255}, box);
    shape->graphics().drawRect(0, 0, w, h);
    auto data = kit::BitmapData::create(w, h, false, 0xFF000000);
    data->draw(*shape);
    return data;
}

std::shared_ptr<kit::BitmapData> ballPicture(std::uint32_t colour) {
    auto shape = kit::Shape::create();
    shape->graphics().beginFill(colour);
    shape->graphics().drawCircle(9, 9, 9);
    shape->graphics().beginFill(0xFFFFFF, 0.6);
    shape->graphics().drawCircle(6, 6, 3);
    auto data = kit::BitmapData::create(18, 18, true, 0);
    data->draw(*shape);
    return data;
}

struct Scene {
    std::shared_ptr<kit::Bitmap> cue;
    std::vector<std::shared_ptr<kit::Bitmap>> balls;
};

// Children draw in the order they are added: background, table, labels, balls, then the cue on
// top. The cue and the balls are handed back because the frame loop moves them.
Scene buildScene(kit::Stage& stage, kit::Sprite& root) {
    Scene scene;
    stage.setColor(0x333333);
    root.addChild(kit::Bitmap::create(gradientPicture(950, 700, 0x202838, 0x3A4458)));
    auto table = kit::Bitmap::create(gradientPicture(700, 350, 0x1E5AAA, 0x184C90));
    table->setX(125);
    table->setY(60);
    root.addChild(table);

    auto labels = kit::Sprite::create();
    for (int i = 0; i < 30; ++i) {
        auto label = kit::TextField::create();
        kit::TextFormat f;
        f.font = "Arial Bold";
        f.size = 14;
        f.color = 0xFFFFFF;
        label->setDefaultTextFormat(f);
        label->setAutoSize("left");
        label->setText("Player " + std::to_string(i + 1) + "  $" + std::to_string(125 * (i + 3)));
        label->setX(20 + (i % 3) * 300);
        label->setY(440 + (i / 3) * 24);
        label->setFilters({std::make_shared<kit::GlowFilter>(0x000000, 1, 3, 3, 6)});
        labels->addChild(label);
    }
    root.addChild(labels);

    for (int i = 0; i < 16; ++i) {
        // The factor runs from 1 to 15: i = 14 gives 0xF0F0F0 and i = 15 starts again at 0x101010,
        // since a factor of 16 would overflow the 24-bit colour.
        auto ball = kit::Bitmap::create(ballPicture(0x101010u * std::uint32_t(i % 15 + 1)), "never", true);
        scene.balls.push_back(ball);
        root.addChild(ball);
    }
    auto cueData = gradientPicture(600, 12, 0xC8A060, 0x402810);
    scene.cue = kit::Bitmap::create(cueData, "never", true);
    scene.cue->setX(475);
    scene.cue->setY(235);
    root.addChild(scene.cue);
    return scene;
}

void BM_Frame950x700(benchmark::State& state) {
    const int frames = 600;
    std::vector<double> times;
    for (auto _ : state) {
        kit::Application app(std::make_unique<kit::HeadlessBackend>());
        if (!app.init()) {
            state.SkipWithError("headless backend did not start");
            return;
        }
        Scene scene;
        // The loop below uses scene.cue at once, so the callback must have filled scene by the
        // time start() returns.
        app.start([&](kit::Stage& stage) { scene = buildScene(stage, *app.root()); });
        times.clear();
        for (int f = 0; f < frames; ++f) {
            // Motion follows the frame number, not the clock, so slow and fast machines draw the
            // same 600 poses.
            double t = f / 60.0;
            scene.cue->setRotation(f * 0.7);
            for (std::size_t i = 0; i < scene.balls.size(); ++i) {
                // x swings between 170 and 770 and y between 85 and 385, which keeps an 18-pixel
                // ball on the table (125 to 825 by 60 to 410). The index shifts the phase so the
                // balls spread out.
                scene.balls[i]->setX(140 + 330 + 300 * std::sin(t * 0.9 + i));
                scene.balls[i]->setY(60 + 175 + 150 * std::cos(t * 1.3 + 2 * i));
            }
            auto start = std::chrono::steady_clock::now();
            app.step();
            auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    state.counters["median_frame_ms"] = median;
    state.counters["budget_ratio"] = median / kFrameBudgetMs;
}

} // namespace

// One iteration already holds 600 timed steps. The benchmark's own time also includes building the
// scene, so read the per-frame cost from the counters.
BENCHMARK(BM_Frame950x700)->Name("kit/frame_950x700")->Iterations(1)->Unit(benchmark::kMillisecond);
