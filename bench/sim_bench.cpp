// Benchmarks of the table simulation, headless: a whole break to rest, and one frame's
// physics with all sixteen balls moving, as a share of the 16.7 ms frame budget. The
// simulation must leave almost the whole frame to drawing: the nine sub-steps should stay
// under 0.01 of the budget and a break should reach rest in under 2 ms.
#include "sim/HeadlessTable.h"
#include "kit/Trace.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60;

// The traces of each shot's end stay quiet. A headless table runs with the 3D view on, as
// every client does.
void quietTable() { kit::setTraceSink([](const kit::TraceLine&) {}); }

RelayedStrike breakShot(const HeadlessTable& t) {
    RelayedStrike s;
    s.tableIdx = t.host.tableIdx;
    s.simEndIdx = t.host.simEndIdx;
    s.ballIdx = 0;
    s.Q[0] = 1961;
    s.Q[1] = 617;
    s.P[0] = 695;
    s.P[1] = 710;
    s.power = 100;
    s.aimError = 0.1f;
    s.errorFactor = 0.8f;
    return s;
}

void BM_BreakToRest(benchmark::State& state) {
    quietTable();
    HeadlessTable t;
    double frames = 0;
    for (auto _ : state) {
        t.Rack(0, 0);
        const auto start = std::chrono::steady_clock::now();
        t.Strike(breakShot(t));
        frames = t.RunToRest();
        benchmark::DoNotOptimize(t.console.ball(0)->m_P.x);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BreakToRest)->Name("sim/break_to_rest")->UseManualTime()->Unit(benchmark::kMillisecond);

// Sixteen balls spread over the cloth, each rolling its own way at 3 to 6 units a sub-step:
// they meet cushions and each other, and none comes to rest within a frame.
void spreadMovingBalls(HeadlessTable& t) {
    for (int i = 0; i < Console::kMaxBalls; ++i) {
        Ball& b = *t.console.ball(i);
        b.Init(400 + 500 * (i % 4), 250 + 280 * (i / 4), 0, i);
        const double a = i * 2.39996;  // the golden angle, so no two head the same way
        const double speed = 3 + (i % 4);
        b.m_V = CVector(speed * std::cos(a), speed * std::sin(a), 0);
    }
    t.console.SimStage = 1;
    t.console.JustReRackedCounter = 0;
    t.console.playRateSFX = 0;
}

void BM_NineSubsteps(benchmark::State& state) {
    quietTable();
    HeadlessTable t;
    t.Rack(0, 0);
    double seconds = 0;
    for (auto _ : state) {
        spreadMovingBalls(t);
        const auto start = std::chrono::steady_clock::now();
        t.console.ProcessEnterFrame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(t.console.bActiveSim);
        state.SetIterationTime(s);
        seconds += s;
    }
    state.counters["budget_ratio"] =
        benchmark::Counter(seconds / kFrameBudgetSeconds, benchmark::Counter::kAvgIterations);
    state.counters["substeps_per_second"] =
        benchmark::Counter(9.0 * static_cast<double>(state.iterations()) / seconds);
}
BENCHMARK(BM_NineSubsteps)->Name("sim/nine_substeps")->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
