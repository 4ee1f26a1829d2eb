#pragma once
// Shared fixture of the aiming widgets' tests: a logged-in headless client showing the table
// screen in the flat view, the local player in seat 0 of a started 8-ball game and on his
// turn with the pointer control, the balls racked. The tests put the shot in the phase they
// need (the aiming state machine's own tests drive the phases), then drive the widgets with
// pointer input through the kit's router and step frames.
#include "app/Main.h"
#include "app/Program.h"
#include "view/dt_fixture.h"

#include "aim/Cue.h"
#include "aim/MouseCtrl.h"
#include "table/CScreenDisplay.h"
#include "kit/HeadlessBackend.h"
#include "sim/Ball.h"
#include "support/ScreenshotDir.h"

#include <cmath>
#include <string>

class AimWidgetFixture : public DrawTableFixture {
protected:
    // The client starts in the test body, at the size the test asks for.
    void SetUp() override { ShellFixture::SetUp(); }

    void openTable(int width = 950, int height = 700) {
        startClient(width, height);
        ASSERT_TRUE(loginAsGuest());
        console = Program::gameCtrl->console.get();
        view = Program::gameCtrl->tableView.get();
        ASSERT_NE(console, nullptr);
        ctx().sim.view3D = false;
        console->Setup();
        ASSERT_NE(view->drawTable, nullptr);
        dt = view->drawTable.get();
        roomUser(3, "u-anna", "Anna");
        roomUser(4, "u-bert", "Bert");
        atTable(0);
        table().seat1P_uid = "u-anna";
        table().seat2P_uid = "u-bert";
        startGame();
        table().bTurn1P = true;
        rules().m_bTurn1P = true;
        console->ReRack(true, 12345, 0);
        Main::CreateGameShell();
        Main::RemoveLobbyCtrl();
        step(2);
        ctx().sim.view3D = false;
        view->Enable3D(false);
        ctx().game->SetGameReady(true);
        screen().Resize();  // the table layout, as the screen display makes it at a table
        usePcControls();
        // The table screen steps only once the server has taken the login.
        ctx().shell->bLoggedIn = true;
        for (int i = 0; i < Console::kMaxBalls; ++i) console->ball(i)->bForceDraw = true;
        std::vector<DrawnBall> drawn;
        console->BallsToDraw(drawn);
        view->DrawBalls(*console, drawn);
        // The chat lies over the bottom rail at small sizes; the pictures are of the table.
        Program::commonCtrl->setVisible(false);
        step(5);
        ASSERT_TRUE(view->cue);
        ASSERT_TRUE(view->powerBar);
        ASSERT_TRUE(ctx().tables->MyTurn());
    }

    Cue& cue() { return *view->cue; }
    CScreenDisplay& screen() { return *Program::commonCtrl->screenDisplay; }

    // The cue ball on the stage.
    kit::Point cueBallOnStage() {
        const Ball& b = *console->ball(0);
        const Geometry& g = ctx().geometry;
        return {ctx().game->x() + b.m_P.x * g.VPToScreenTableWidth,
                ctx().game->y() + b.m_P.y * g.VPToScreenTableHeight};
    }

    // The shot set on the cue ball: the cue aims at the stage point `tableUnits` table units
    // from the cue ball at `degrees` (0 along +x), as the aiming leaves it after the second
    // click.
    void setShot(double degrees, double tableUnits) {
        const Ball& b = *console->ball(0);
        const double a = degrees * 3.141592653589793 / 180;
        const Geometry& g = ctx().geometry;
        const double x = ctx().game->x() + (b.m_P.x + std::cos(a) * tableUnits) * g.VPToScreenTableWidth;
        const double y = ctx().game->y() + (b.m_P.y + std::sin(a) * tableUnits) * g.VPToScreenTableHeight;
        cue().ball_select = 0;
        cue().select = 1;
        cue().ShowCue();
        screen()._lMouseX = x;
        screen()._lMouseY = y;
        cue().ProcessTriggered();  // the aim follows the point and remembers it
        cue().select = 2;
    }

    // The aim point's distance from the cue ball in table units.
    double aimDistance() {
        const kit::Point c = cueBallOnStage();
        const Geometry& g = ctx().geometry;
        const double dx = (screen()._lMouseX - c.x) * g.ScreenToVPTableWidth;
        const double dy = (screen()._lMouseY - c.y) * g.ScreenToVPTableHeight;
        return std::sqrt(dx * dx + dy * dy);
    }

    // The aim's direction from the cue ball, degrees.
    double aimDegrees() {
        const kit::Point c = cueBallOnStage();
        const Geometry& g = ctx().geometry;
        return std::atan2((screen()._lMouseY - c.y) * g.ScreenToVPTableHeight,
                          (screen()._lMouseX - c.x) * g.ScreenToVPTableWidth) * 180 / 3.141592653589793;
    }


};
