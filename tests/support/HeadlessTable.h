#pragma once
// A whole client on the headless backend at a table, as the table benchmarks and the table's
// damage test need it: logged in as a guest from the title page, the table screen of table 0
// open at the given window size, the 3D balls at their richest (detail 5, three shadows) and
// the balls racked for 9-ball. Shared, so the test checks the very screen the benchmarks time.
#include "support/GuestLogin.h"
#include "support/ProgramReset.h"
#include "support/TableContextFixture.h"
#include "app/ApplicationMain.h"
#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "kit/CommandLine.h"
#include "kit/HeadlessBackend.h"
#include "sim/Ball.h"
#include "sim/Console.h"
#include "table/CGameCtrl.h"
#include "table/CScreenDisplay.h"
#include "table/CTableCtrl.h"
#include "table/TableViewCtrl.h"
#include "view/display3D/CRender3D.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The client at a table; null with `error` set when any step of the way fails. The program's
// state is whole-program (Program, Main): reset it with resetWholeProgram() once done.
// `randomValues`, when given, are all the random source answers (in turn, round and round):
// the balls' turns in the rack among them, so two openings draw the same table.
inline std::unique_ptr<kit::Application> openHeadlessTable(int width, int height, std::string& error,
                                                           std::vector<double> randomValues = {}) {
    kit::WindowOptions window = ApplicationMain::windowOptions();
    window.width = width;
    window.height = height;
    auto app = ApplicationMain::create(std::make_unique<kit::HeadlessBackend>(),
                                       kit::CommandLine::parse(std::vector<std::string>{}, window), &error);
    if (!app) {
        error = "the headless client did not start: " + error;
        return nullptr;
    }
    auto& input = static_cast<kit::HeadlessBackend&>(app->backend());
    if (!randomValues.empty()) input.setRandomValues(std::move(randomValues));
    if (!pressGuestLogin(*app, input) || !Program::clientShell || !Program::commonCtrl) {
        error = "the guest login from the title page did not start the game";
        return nullptr;
    }
    app->step();
    Program::tableCtrl = std::make_shared<CTableCtrl>(programTableContext());
    Program::commonCtrl->myTableIdx = 0;
    Main::CreateGameShell();
    Main::RemoveLobbyCtrl();
    app->runFrames(2);
    if (!Program::gameCtrl || !Program::gameCtrl->console || !Program::gameCtrl->tableView ||
        !Program::commonCtrl->screenDisplay) {
        error = "the table screen did not open";
        return nullptr;
    }
    Program::commonCtrl->screenDisplay->UpdateScreenSizes(true);
    TableViewCtrl& view = *Program::gameCtrl->tableView;
    if (!Program::b3D || !view.render3D) {
        error = "no 3D view at the table";
        return nullptr;
    }
    view.render3D->SetDetail(5, true);
    view.render3D->UpdateShadowMode(2);
    Program::gameCtrl->console->ReRack(true, 7, 0);
    return app;
}

// One frame of the table's play for a caller that steps the play controller itself, as the
// table screen runs it: the step, then the table view draws the balls the step names.
inline void stepAndDraw(Console& c) {
    const SimEvents& events = c.ProcessEnterFrame();
    if (TableViewCtrl* view = Program::gameCtrl ? Program::gameCtrl->tableView.get() : nullptr)
        view->DrawBalls(c, events.drawn);
}

// Every ball on the table struck in its own direction, so all sixteen roll at once; a ball
// off the table comes back first. `round` turns the directions from one strike to the next.
inline void strikeAllBalls(Console& c, int round) {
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

inline bool ballRolling(const Ball& b) {
    return Ball::TestFlag(b.m_flags, Ball::Flg_BALL_ACTIVE) && !Ball::TestFlag(b.m_flags, Ball::Flg_BALL_POTTED) &&
           (b.m_V.x != 0 || b.m_V.y != 0);
}

inline int rollingBalls(const Console& c) {
    int n = 0;
    for (int i = 0; i < Console::kMaxBalls; ++i)
        if (const Ball* b = c.ball(i); b && ballRolling(*b)) ++n;
    return n;
}
