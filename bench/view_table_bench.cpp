// view/table_frame_950x700 and view/table_frame_1920x1080: the table screen at a table with
// the 3D balls (kit rasterizer, pictures on, detail 5, three shadows), 16 balls kept rolling,
// headless. Each frame is the play controller's frame step (nine physics sub-steps and the
// balls' drawing) plus one whole kit frame (input, network, timers, enterFrame with the 3D
// render, the 2D render and the present). Reported: the median frame over 600 frames and
// budget_ratio = median / 16.7 ms.
#include "game/TableViewCtrl.h"
#include "support/ProgramReset.h"
#include "app/ApplicationMain.h"
#include "app/CScreenDisplay.h"
#include "app/Main.h"
#include "base/Settings.h"
#include "game/CGameCtrl.h"
#include "game/CTableCtrl.h"
#include "kit/Assets.h"
#include "kit/CommandLine.h"
#include "kit/Event.h"
#include "kit/HeadlessBackend.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "session/CTitlePage.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "ui/CCommonCtrl.h"
#include "view/display3D/CRender3D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr double kFrameBudgetMs = 16.7;


// Every ball on the table struck in its own direction, so all sixteen roll at once.
void strikeAll(Console& c, int round) {
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        Ball* b = c.ball(i);
        if (b == nullptr) continue;
        if (!Ball::TestFlag(b->m_flags, Ball::Flg_BALL_ACTIVE) || Ball::TestFlag(b->m_flags, Ball::Flg_BALL_POTTED))
            b->Init(300 + 120 * i, 300 + 40 * (i % 8), 0, i);
        const double a = (i * 47 + round * 91) * 3.14159265358979 / 180;
        b->Strike(b->m_P.x + 100 * std::cos(a), b->m_P.y + 100 * std::sin(a), 0, b->m_P.x, b->m_P.y, 0,
                  kit::Vector3D(0, 0.2, 0), 0, 45);
    }
}

void tableFrame(benchmark::State& state, int width, int height) {
    kit::TraceSink previous = kit::setTraceSink([](const kit::TraceLine&) {});
    resetWholeProgram();
    kit::WindowOptions window = ApplicationMain::windowOptions();
    window.width = width;
    window.height = height;
    auto backend = std::make_unique<kit::HeadlessBackend>();
    std::string error;
    auto app = ApplicationMain::create(std::move(backend), kit::CommandLine::parse(std::vector<std::string>{}, window),
                                       &error);
    if (!app) {
        kit::setTraceSink(previous);
        state.SkipWithError(("the headless client did not start: " + error).c_str());
        return;
    }
    if (Main::titlePage)
        if (auto button = Main::titlePage->guestButton()) button->dispatchEvent(kit::MouseEvent(kit::MouseEvent::CLICK, true));
    app->step();
    Main::tableCtrl = std::make_shared<CTableCtrl>();
    Main::commonCtrl->myTableIdx = 0;
    Main::CreateGameShell();
    Main::RemoveLobbyCtrl();
    app->runFrames(2);
    Main::commonCtrl->screenDisplay->UpdateScreenSizes(true);
    Console& c = *Main::gameCtrl->console;
    TableViewCtrl& view = *Main::gameCtrl->tableView;
    if (!Main::b3D || !view.render3D) {
        kit::setTraceSink(previous);
        state.SkipWithError("no 3D view at the table");
        return;
    }
    view.render3D->SetDetail(5, true);
    view.render3D->UpdateShadowMode(2);
    c.ReRack(true, 7, 0);

    std::vector<double> times;
    times.reserve(kFrames);
    for (auto _ : state) {
        times.clear();
        int round = 0;
        for (int f = 0; f < kFrames; ++f) {
            if (!c.bActiveSim) strikeAll(c, round++);
            auto begin = std::chrono::steady_clock::now();
            c.ProcessEnterFrame();
            app->step();
            auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
        std::sort(times.begin(), times.end());
        const double median = (times[kFrames / 2 - 1] + times[kFrames / 2]) / 2;
        state.SetIterationTime(median / 1000.0);
        state.counters["median_ms"] = median;
        state.counters["budget_ratio"] = median / kFrameBudgetMs;
        state.counters["p90_ms"] = times[kFrames * 9 / 10];
        state.counters["restrikes"] = round;
    }
    app.reset();
    resetWholeProgram();
    kit::setTraceSink(previous);
}

void BM_TableFrame950x700(benchmark::State& state) { tableFrame(state, 950, 700); }
void BM_TableFrame1920x1080(benchmark::State& state) { tableFrame(state, 1920, 1080); }

} // namespace

BENCHMARK(BM_TableFrame950x700)
    ->Name("view/table_frame_950x700")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableFrame1920x1080)
    ->Name("view/table_frame_1920x1080")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
