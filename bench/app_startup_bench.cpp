// app/startup_to_first_frame: from nothing to the first presented frame of the title screen,
// headless: the settings, the asset manifest and its fonts, the window, the start-up sequence
// of Main (title page, controllers) and one whole frame step with its render and present.
// Every run starts from a fresh program (the program's state (Program), the kit's registries and the asset
// library with its decoded pictures), as a new process would; only the loading of the program
// itself is left out. The reported time is the median of 10 runs.
#include "support/ProgramReset.h"
#include "app/ApplicationMain.h"
#include "app/Main.h"
#include "base/Settings.h"
#include "kit/Assets.h"
#include "kit/CommandLine.h"
#include "kit/HeadlessBackend.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 10;


void BM_StartupToFirstFrame(benchmark::State& state) {
    // The start-up's trace lines would flood the report; they are not what is measured.
    kit::TraceSink previous = kit::setTraceSink([](const kit::TraceLine&) {});
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int run = 0; run < kRuns; ++run) {
            resetWholeProgram();
            auto begin = std::chrono::steady_clock::now();
            auto backend = std::make_unique<kit::HeadlessBackend>();
            kit::HeadlessBackend* headless = backend.get();
            std::string error;
            auto app = ApplicationMain::create(std::move(backend),
                                               kit::CommandLine::parse(std::vector<std::string>{},
                                                                       ApplicationMain::windowOptions()),
                                               &error);
            if (!app) {
                kit::setTraceSink(previous);
                state.SkipWithError(("the headless client did not start: " + error).c_str());
                return;
            }
            app->step();
            auto end = std::chrono::steady_clock::now();
            if (headless->framesPresented() != 1) {
                kit::setTraceSink(previous);
                state.SkipWithError("the first frame was not presented");
                return;
            }
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
            // Without the generated asset folder the start-up skips every picture and font.
            if (!kit::Assets::getLibrary("default")) state.SetLabel("no asset folder: not representative");
            app.reset();
        }
        std::sort(times.begin(), times.end());
        // Even count: the mean of the two middle runs.
        double median = (times[kRuns / 2 - 1] + times[kRuns / 2]) / 2;
        state.SetIterationTime(median / 1000.0);
        state.counters["median_ms"] = median;
        state.counters["min_ms"] = times.front();
        state.counters["max_ms"] = times.back();
    }
    resetWholeProgram();
    kit::setTraceSink(previous);
}

} // namespace

BENCHMARK(BM_StartupToFirstFrame)
    ->Name("app/startup_to_first_frame")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
