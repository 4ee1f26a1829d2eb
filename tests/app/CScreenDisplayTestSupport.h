#pragma once
// Test support for the screen display: a headless application with the three screen
// controllers of Main and the shared controller on the stage (so the screen display is on the
// stage and has taken its size), and a play controller holding the table widgets the layout
// and the aiming use. The stage's own "resize" reaches nobody here: the tests call the screen
// display's operations themselves. Everything goes back to the start values at the end.
#include "TableContextFixture.h"
#include "ProgramAreas.h"
#include "TestTable.h"
#include "table/TableViewCtrl.h"
#include "aim/CPowerBar.h"
#include "aim/Cue.h"
#include "aim/DrawMiniCam.h"
#include "table/CScreenDisplay.h"
#include "app/Main.h"
#include "app/Program.h"
#include "app/AppCommsHost.h"
#include "app/Areas.h"
#include "lobby/LobbyContext.h"
#include "table/CGameCtrl.h"
#include "kit/Application.h"
#include "kit/Assets.h"
#include "kit/HeadlessBackend.h"
#include "kit/Scheduler.h"
#include "kit/Stage.h"
#include "lobby/CLobbyCtrl.h"
#include "sim/Console.h"
#include "app/CCommonCtrl.h"
#include "aim/CControlsHelper.h"

#include <gtest/gtest.h>

#include <memory>

class ScreenDisplayTest : public ::testing::Test {
protected:
    void SetUp() override { open(950, 700); }

    void TearDown() override { close(); }

    // A fresh application with a stage of w×h (full screen when asked: 1920×1080 headless).
    void open(int w, int h, bool fullScreen = false) {
        close();
        auto backend = std::make_unique<kit::HeadlessBackend>();
        hb = backend.get();
        kit::CommandLine cl;
        cl.window.width = w;
        cl.window.height = h;
        cl.window.fullscreen = fullScreen;
        app = std::make_unique<kit::Application>(std::move(backend), cl);
        ASSERT_TRUE(app->init());
        app->start([](kit::Stage&) {});
        Program::commonCtrl = std::make_shared<CCommonCtrl>(programAreas());
        programAreas().comms->sharedCtrl = Program::commonCtrl.get();
        Program::gameCtrl = std::make_shared<CGameCtrl>(programTableContext());
        Program::lobbyCtrl = std::make_shared<CLobbyCtrl>(programAreas().lobby);
        app->root()->addChild(Program::commonCtrl);
        sd = Program::commonCtrl->screenDisplay;
    }

    void close() {
        if (Program::commonCtrl && Program::commonCtrl->parent())
            Program::commonCtrl->parent()->removeChild(Program::commonCtrl);
        sd.reset();
        Main::ResetStatics();
        CScreenDisplay::_bExitTableOnSizeChange = false;
        app.reset();
        hb = nullptr;
        kit::Assets::reset();
        kit::Scheduler::instance().reset();
    }

    // Sits the player at a table whose play controller has a cue, a close-up, a power bar and
    // the controls tutorial.
    Console& sitAtTable(int table = 4) {
        Program::commonCtrl->myTableIdx = table;
        TestTable headless;
        headless.view->cue = std::make_shared<Cue>(headless.view->aimContext);
        headless.view->drawMiniCam = std::make_shared<DrawMiniCam>(headless.view->aimContext);
        headless.view->powerBar = std::make_shared<CPowerBar>(headless.view->aimContext);
        headless.view->controlsHelper = std::make_shared<CControlsHelper>(headless.view->aimContext);
        headless.install();
        return *headless.console;
    }

    // The window takes a new size in the next frame's input phase.
    void resizeWindow(int w, int h) {
        hb->resizeWindow(w, h);
        app->step();
    }

    kit::Stage& stage() { return *app->stage(); }

    std::unique_ptr<kit::Application> app;
    kit::HeadlessBackend* hb = nullptr;
    std::shared_ptr<CScreenDisplay> sd;
};
