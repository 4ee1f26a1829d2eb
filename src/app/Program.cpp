/*
 * Passes stage and screen sizes on to the shared geometry and puts the run's shared state back to
 * its start. The header's statics are mostly references into the geometry, the display options and
 * the simulation's config, so a change made here shows at once to whoever reads those objects.
 */
#include "app/Program.h"

#include "app/CCommonCtrl.h"
#include "app/CConfig.h"
#include "app/Main.h"
#include "base/CUtils.h"
#include "base/NumberText.h"
#include "comms/Profile.h"
#include "comms/Shell.h"
#include "kit/Application.h"
#include "kit/Stage.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "session/CPostPopUp.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "table/CGameCtrl.h"
#include "table/CTableCtrl.h"

namespace {
void traceProgram(const char* method, const std::string& text) { KIT_TRACE("Program", method, text); }
} // namespace

void Program::UpdateScale() {
    kit::Application* app = kit::Application::current();
    // The root's stage is asked only when no application is current; with no stage at all, the
    // geometry is given 0 by 0.
    kit::Stage* s = app ? app->stage().get() : (Main::instance() ? Main::instance()->stage() : nullptr);
    double w = s ? s->stageWidth() : 0, h = s ? s->stageHeight() : 0;
    geometry.UpdateScale(w, h);
    traceProgram("UpdateScale", "UpdateScale Lib.current.stage.stageHeight: " + NumberText::realToText(h) +
                             ", baseGameHeight: " + std::to_string(baseGameHeight));
}

void Program::InitScreenSize(double screenWidth, double screenHeight, double tableWidth, double tableHeight,
                             bool fullScreen, double s, double scaleX, double scaleY) {
    traceProgram("InitScreenSize", "&&&&&&&&&&&&&&&&&&&&&&& InitScreenSize ScaleY: " + NumberText::realToText(scaleY));
    geometry.InitScreenSize(screenWidth, screenHeight, tableWidth, tableHeight, fullScreen, s, scaleX, scaleY);
}

void Program::Reset() {
    // Assigned in place, never replaced: names such as gameScaleX are bound to this object's
    // fields and must stay valid.
    geometry = Geometry();
    display = DisplayOptions();
    local = LocalPlayer();
    cueBallHeld = false;
    tablePlay = TablePlay();
    // This flag and b3D live in simConfig beside the geometry, so the assignment above does not
    // reach them.
    g_graphicsTextures = false;
    b3D = false;
    msgType = "Lobby"; msgImIdx = -1;
    bLocal = _bPostTest = false;
    EXTERNAL_INTERFACE = true; PLATFORM = "FLASH";
    _bAutoSize = _bOverlayChatMode = _bSoftKeyBoardActive = false; _softKeyBoardHeight = 0;
    _contentLayer.reset(); _debugLayer.reset(); _loaderInfo.clear(); flashServerBase.clear();
    // Each reset drops only this class's hold. An object with no other owner is destroyed at once,
    // while the references further down are still set: lobbyCtrl, for example, goes before
    // clientShell.
    _config.reset(); utils.reset(); fbProfileData.reset(); titlePage.reset(); commonCtrl.reset(); tableDialogs.reset(); sharedView.reset();
    gameCtrl.reset(); lobbyCtrl.reset(); tableCtrl.reset(); clientShell.reset();
    _fbSession.reset(); clientSocket.reset(); postPopup.reset();
}
