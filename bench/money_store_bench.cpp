// money/store_open_still_table_1920x1080: the table screen at a table where nothing moves (the
// racked balls at rest, no game, no shot clock), with the store open as a player leaves it: a
// click on its tab through the kit's router, the panel slid down to rest, the pointer moved
// away to the window's lower left corner. Each page shows the item in use, whose glow pulses.
// Each frame is the table screen's own frame step, as the client's frame loop runs it for a
// player at his table (the play controller's step and the balls drawn, the game's buttons, the
// placing of the buttons and centre texts clear of what shows, the money area's part), plus one
// whole kit frame (input, network, timers, enterFrame, render, present).
//
// Reported over 600 frames: presented, the frames with anything to put on the window (the
// window presents only those); median_ms, p90_ms and worst_ms of the frame time; budget_ratio =
// median / 16.7 ms.
#include "BenchTable.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Renderer.h"
#include "money/CShop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Its own namespace: the benchmarks share unity batches.
namespace money_store_bench {

constexpr int kFrames = 600;
constexpr double kFrameBudgetMs = 16.7;

void storeOpenStillTable(benchmark::State& state, int width, int height) {
    BenchTable table(width, height);
    auto fail = [&](const std::string& why) { state.SkipWithError(why.c_str()); };
    if (!table.app) return fail(table.error);
    kit::Application* app = table.app.get();
    auto& input = static_cast<kit::HeadlessBackend&>(app->backend());
    Console& c = *Program::gameCtrl->console;
    CShop* shop = Program::gameCtrl->shopDlg.get();
    if (!shop || !shop->tab_spr || !Program::clientShell->m_users) return fail("no store at the table");
    // The store opens for players of its level.
    Program::clientShell->m_users->users[0].level = shop->access_level;
    // The headless table has no server and no accepted login, so the program's frame loop does
    // not step the table screen: the benchmark runs that step itself before each kit frame, for
    // the player at table 0 as the loop would, the placing check (FollowScreen) included.
    Program::local.tableIdx = 0;
    CGameCtrl& game = *Program::gameCtrl;
    auto frame = [&] {
        game.Process();
        app->step();
    };
    frame();
    const kit::Rectangle tab = shop->tab_spr->getBounds(shop->stage());
    input.move(tab.x + tab.width / 2, tab.y + tab.height / 2);
    input.press();
    frame();
    input.release();
    frame();
    for (int i = 0; i < 600 && shop->pos_y != shop->pos_indent; ++i) frame();
    if (!shop->bShow || shop->pos_y != shop->pos_indent) return fail("the store did not open");
    input.move(5, height - 5);
    // The hover's own fades and the layers of the screen settle.
    for (int i = 0; i < 120; ++i) frame();

    std::vector<double> times;
    times.reserve(kFrames);
    for (auto _ : state) {
        times.clear();
        int presented = 0, rolling = 0;
        for (int f = 0; f < kFrames; ++f) {
            const auto begin = std::chrono::steady_clock::now();
            frame();
            const auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            presented += app->renderer().lastDamage().empty() ? 0 : 1;
            rolling += c.bActiveSim ? 1 : 0;
        }
        if (rolling > 0) {
            state.SkipWithError(("a ball moved on the still table in " + std::to_string(rolling) + " frames").c_str());
            break;
        }
        if (!shop->bShow) {
            state.SkipWithError("the store closed while it was timed");
            break;
        }
        std::sort(times.begin(), times.end());
        const double median = (times[kFrames / 2 - 1] + times[kFrames / 2]) / 2;
        state.SetIterationTime(median / 1000.0);
        state.counters["presented"] = presented;
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = times[kFrames * 9 / 10];
        state.counters["worst_ms"] = times.back();
        state.counters["budget_ratio"] = median / kFrameBudgetMs;
    }
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("money/store_open_still_table_1920x1080", storeOpenStillTable, 1920, 1080)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace money_store_bench
