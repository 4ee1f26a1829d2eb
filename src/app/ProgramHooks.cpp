// ProgramHooks: the program's answers to the areas' hooks, through the program's state (Program).
#include "app/ProgramHooks.h"

#include "app/Areas.h"
#include "lobby/LobbyWidgets.h"
#include "app/ControllerAccess.h"
#include "app/Main.h"
#include "app/Program.h"
#include "base/DisplaySettings.h"
#include "chat/CChatLog.h"
#include "chat/CIMCtrl.h"
#include "chat/ChatArea.h"
#include "chat/ChatContext.h"
#include "comms/CProfile.h"
#include "comms/Profile.h"
#include "kit/Trace.h"
#include "lobby/CListProfileDisp.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/LobbyContext.h"
#include "lobby/LobbyLogin.h"
#include "proto/RoomMessages.h"
#include "table/CGameCtrl.h"
#include "table/CTable.h"

using namespace controllers;

// -- the local player and the program -------------------------------------------------------------

void ProgramHooks::SetDisplaySettings(const DisplaySettings& display) {
    Program::g_shadowType = display.shadow;
    Program::g_antiAlias = display.smoothing ? 1 : 0;
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    Program::g_graphicsDetail = display.detail;
    Program::g_graphicsTextures = display.textures;
}

void ProgramHooks::LocalPlayerLoggedIn(const proto::LoginResult& login) {
    Areas& areas = *areas_;
    ShowLoggedInPlayer(areas.lobby, login);
    areas.chatArea().ShowLoggedInPlayer();
    areas.moneyArea->ShowLoggedInPlayer();
    areas.lobbyWidgets->CreateRakeItInDlg(login.invites_sent, 0);
}

// -- the chat log --------------------------------------------------------------------------------------

std::string ProgramHooks::ArrivalLine(const std::string& name) { return areas_->chatLog().GetLoginStr(name); }

std::string ProgramHooks::DepartureLine(const std::string& name) { return areas_->chatLog().GetLogoutStr(name); }

// -- instant-message windows ---------------------------------------------------------------------------

int ProgramHooks::IMWindowOf(const std::string& uid) {
    const CIMCtrl* windows = areas_->chat().objects.conversations;
    return windows ? windows->GetIdx(uid) : -1;
}
