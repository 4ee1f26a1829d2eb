// The chat history, headless.
//  - chat/append_line_500: one line appended to a history of 500 lines (escaping, the link
//    rule, the field's append and format, the scroll to the end and the thumb) and the text
//    laid out again; the history is brought back to 500 lines, untimed, every 100 lines.
//  - chat/append_line_after_100000: one line appended after 100,000 lines went through the
//    history (which keeps its newest 500): the same work, with the oldest line leaving. The
//    smoke run (BAIZE_BENCH_SMOKE set) lets 1,000 go through first: it only checks that the
//    benchmark runs, and the 100,000 take over half a minute.
//  - chat/long_word/N: one line of a single N-letter word into an empty history, wrapped and
//    laid out; the counter us_per_letter stays flat as N grows when the layout is linear.
#include "app/Areas.h"
#include "app/Main.h"
#include "support/ProgramAreas.h"
#include "chat/CChatEdit.h"
#include "chat/CMessageCtrl.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void fill(CMessageCtrl& ctrl, int lines) {
    ctrl.Clear();
    for (int i = 0; i < lines; ++i)
        ctrl.Message("line " + std::to_string(i) + " of the room's talk, see www.example.org/" + std::to_string(i),
                     i % 2 ? "336699" : "990000");
}

void BM_AppendLine500(benchmark::State& state) {
    auto history = std::make_shared<CChatEdit>(programAreas().chat(), 0, 381, 470, 200);
    auto ctrl = std::make_shared<CMessageCtrl>(programAreas().chat());
    ctrl->AttachHistory(history);
    fill(*ctrl, 500);
    int appended = 0;
    for (auto _ : state) {
        if (appended == 100) {
            fill(*ctrl, 500);
            appended = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        ctrl->Message("a new line with <b>markup</b> and http://example.org/x", "2255AA");
        benchmark::DoNotOptimize(history->numLines());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++appended;
    }
}
BENCHMARK(BM_AppendLine500)->Name("chat/append_line_500")->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_AppendLineAfter100000(benchmark::State& state) {
    auto history = std::make_shared<CChatEdit>(programAreas().chat(), 0, 381, 470, 200);
    auto ctrl = std::make_shared<CMessageCtrl>(programAreas().chat());
    ctrl->AttachHistory(history);
    fill(*ctrl, std::getenv("BAIZE_BENCH_SMOKE") ? 1000 : 100000);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ctrl->Message("a new line with <b>markup</b> and http://example.org/x", "2255AA");
        benchmark::DoNotOptimize(history->numLines());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_AppendLineAfter100000)
    ->Name("chat/append_line_after_100000")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LongWord(benchmark::State& state) {
    const int letters = static_cast<int>(state.range(0));
    std::string word;
    for (int i = 0; i < letters; ++i) word += char('a' + i % 26);
    for (auto _ : state) {
        auto history = std::make_shared<CChatEdit>(programAreas().chat(), 0, 381, 470, 200);
        auto ctrl = std::make_shared<CMessageCtrl>(programAreas().chat());
        ctrl->AttachHistory(history);
        const auto start = std::chrono::steady_clock::now();
        ctrl->Message(word, "2255AA");
        benchmark::DoNotOptimize(history->numLines());
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        state.counters["us_per_letter"] = seconds * 1e6 / letters;
    }
}
BENCHMARK(BM_LongWord)
    ->Name("chat/long_word")
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
