// The chat history, headless.
//  - chat/append_line_500: one line appended to a history of 500 lines (escaping, the link
//    rule, the field's append and format, the scroll to the end and the thumb) and the text
//    laid out again; the history is brought back to 500 lines, untimed, every 100 lines.
#include "app/Main.h"
#include "chat/CChatEdit.h"
#include "chat/CMessageCtrl.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
    auto history = std::make_shared<CChatEdit>(0, 381, 470, 200);
    auto ctrl = std::make_shared<CMessageCtrl>();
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

} // namespace
