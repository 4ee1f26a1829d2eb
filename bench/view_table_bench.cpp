// The table screen at a table with the 3D balls (kit rasterizer, pictures on, detail 5, three
// shadows), headless, at 950x700, 1920x1080 and 2560x1440:
//  - view/table_frame_WxH: 16 balls kept rolling (each struck again once all are at rest);
//  - view/table_still_WxH: the racked balls at rest while the player aims: the shot clock
//    counts down and every per-frame step still runs, but no ball moves;
//  - view/aim_frame_950x700: the player aims at the racked balls with the pointer: every frame
//    a move through the kit's router turns the cue, redraws the sight lines, predicts the
//    shot and moves the power bar, beside the close-up;
//  - view/break_frame_WxH: the worst frame, as in a break: only frames through which all
//    sixteen balls move are timed (every ball is struck again as soon as one has stopped or
//    dropped), and fewest_moving reports the fewest balls a timed frame moved, which must be
//    16.
// Each frame is the play controller's frame step (nine physics sub-steps and the balls'
// drawing) plus one whole kit frame (input, network, timers, enterFrame with the 3D render,
// the 2D render and the present, which on the headless backend copies the frame for
// read-back). Reported: the median frame over 600 (timed) frames and budget_ratio = median /
// 16.7 ms.
#include "BenchTable.h"
#include "aim/Cue.h"
#include "aim/DrawSightLine.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "table/CShotTimer.h"
#include "table/CTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr double kTableFrameBudgetMs = 16.7;

enum class Balls { Rolling, Still, Aiming, Break };

// The balls that left their place during a frame, from their places before it.
int ballsMoved(const Console& c, const std::vector<CVector>& before) {
    int n = 0;
    for (int i = 0; i < Console::kMaxBalls; ++i)
        if (const Ball* b = c.ball(i); b && (b->m_P.x != before[i].x || b->m_P.y != before[i].y)) ++n;
    return n;
}

void tableFrame(benchmark::State& state, int width, int height, Balls balls) {
    // A set-up that fails is reported, never measured, and leaves a fresh program behind.
    BenchTable table(width, height);
    auto fail = [&](const std::string& why) { state.SkipWithError(why.c_str()); };
    if (!table.app) return fail(table.error);
    kit::Application* app = table.app.get();
    kit::HeadlessBackend& input = static_cast<kit::HeadlessBackend&>(app->backend());
    Console& c = *Program::gameCtrl->console;
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    // The aiming player: seated in seat 0 of a started game, on his turn, the pointer control,
    // the cue on the cue ball.
    if (balls == Balls::Aiming) {
        CTable* table = Program::tableCtrl->GetTable(0);
        if (!table || !Program::clientShell->m_users || !view.cue || !view.drawSightLineCueBall)
            return fail("no table to aim at");
        auto& me = Program::clientShell->m_users->users[0];
        me.tableIdx = 0;
        me.seatIdx = 0;
        table->bGameStarted = true;
        table->bTurn1P = true;
        Program::gameCtrl->bGameReady = true;
        Program::g_bContrlType = Program::CONTROL_TYPE_PC;
        view.cue->select = 1;
        view.cue->ball_select = 0;
        view.cue->ShowCue();
    }
    // The aiming player's shot clock: the one table widget that changes while nothing rolls.
    if ((balls == Balls::Still || balls == Balls::Aiming) && Program::gameCtrl->shotTimer) {
        Program::gameCtrl->shotTimer->Reset();
        Program::gameCtrl->shotTimer->Start();
    }

    std::vector<double> times;
    times.reserve(kFrames);
    std::vector<CVector> places(Console::kMaxBalls);
    for (auto _ : state) {
        times.clear();
        int round = 0, rollingFrames = 0, fewestMoving = Console::kMaxBalls;
        // A break keeps only the frames all sixteen balls roll through; the others still run.
        const int frames = balls == Balls::Break ? kFrames * 20 : kFrames;
        for (int f = 0; f < frames && static_cast<int>(times.size()) < kFrames; ++f) {
            if (balls == Balls::Rolling && !c.bActiveSim) strikeAllBalls(c, round++);
            if (balls == Balls::Break && rollingBalls(c) < Console::kMaxBalls) strikeAllBalls(c, round++);
            const bool allRolling = balls == Balls::Break && rollingBalls(c) == Console::kMaxBalls;
            if (allRolling)
                for (int i = 0; i < Console::kMaxBalls; ++i) places[i] = c.ball(i) ? c.ball(i)->m_P : CVector();
            if (balls == Balls::Aiming) {
                // The pointer circles the cue ball, 150 pixels out, a degree a frame.
                const kit::Point ball = view.display()->localToGlobal(
                    {c.ball(0)->m_P.x * Program::VPToScreenTableWidth, c.ball(0)->m_P.y * Program::VPToScreenTableHeight});
                const double a = f * 3.14159265358979 / 180;
                input.move(ball.x + 150 * std::cos(a), ball.y + 150 * std::sin(a));
            }
            auto begin = std::chrono::steady_clock::now();
            stepAndDraw(c);
            app->step();
            auto end = std::chrono::steady_clock::now();
            rollingFrames += c.bActiveSim ? 1 : 0;
            if (balls == Balls::Break) {
                // A ball that stopped or dropped during the frame did not roll through it.
                if (!allRolling || rollingBalls(c) < Console::kMaxBalls) continue;
                fewestMoving = std::min(fewestMoving, ballsMoved(c, places));
            }
            times.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
        }
        if (static_cast<int>(times.size()) < kFrames) {
            state.SkipWithError(("only " + std::to_string(times.size()) + " frames with every ball rolling").c_str());
            break;
        }
        // A still table that rolled would measure the wrong frames.
        if ((balls == Balls::Still || balls == Balls::Aiming) && rollingFrames > 0) {
            state.SkipWithError(("a ball moved on the still table in " + std::to_string(rollingFrames) + " frames").c_str());
            break;
        }
        std::sort(times.begin(), times.end());
        const double median = (times[kFrames / 2 - 1] + times[kFrames / 2]) / 2;
        state.SetIterationTime(median / 1000.0);
        state.counters["median_ms"] = median;
        state.counters["budget_ratio"] = median / kTableFrameBudgetMs;
        state.counters["p90_ms"] = times[kFrames * 9 / 10];
        if (balls == Balls::Rolling || balls == Balls::Break) state.counters["restrikes"] = round;
        if (balls == Balls::Break) {
            state.counters["fewest_moving"] = fewestMoving;
            // A timed frame in which a ball stood still would measure less than the worst case.
            if (fewestMoving < Console::kMaxBalls) {
                state.SkipWithError(("a timed frame moved only " + std::to_string(fewestMoving) + " balls").c_str());
                break;
            }
        }
        if (balls == Balls::Aiming && !view.drawSightLineCueBall->visible()) {
            state.SkipWithError("the pointer did not aim the cue");
            break;
        }
    }
}

struct TableBenchmark {
    const char* name;
    int width, height;
    Balls balls;
};

constexpr TableBenchmark kTableBenchmarks[] = {
    {"view/table_frame_950x700", 950, 700, Balls::Rolling},
    {"view/table_frame_1920x1080", 1920, 1080, Balls::Rolling},
    {"view/table_frame_2560x1440", 2560, 1440, Balls::Rolling},
    {"view/table_still_950x700", 950, 700, Balls::Still},
    {"view/table_still_1920x1080", 1920, 1080, Balls::Still},
    {"view/table_still_2560x1440", 2560, 1440, Balls::Still},
    {"view/aim_frame_950x700", 950, 700, Balls::Aiming},
    {"view/break_frame_950x700", 950, 700, Balls::Break},
    {"view/break_frame_1920x1080", 1920, 1080, Balls::Break},
    {"view/break_frame_2560x1440", 2560, 1440, Balls::Break},
};

const bool kRegistered = [] {
    for (const TableBenchmark& b : kTableBenchmarks)
        benchmark::RegisterBenchmark(b.name, tableFrame, b.width, b.height, b.balls)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
