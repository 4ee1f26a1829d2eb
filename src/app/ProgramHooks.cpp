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

// Every lambda here holds the address of this one object. That is why copying or assigning a
// ProgramHooks runs this again instead of copying session and lobby: copied hooks would still call
// into the source object, and dangle once it is gone.
void ProgramHooks::answerHooks() {
    session.displaySettingsRestored = [this](const DisplaySettings& display) { SetDisplaySettings(display); };
    session.localPlayerLoggedIn = [this](const proto::LoginResult& login) { LocalPlayerLoggedIn(login); };
    // Both hook sets derive from ChatLogHooks, and the casts give the braced list one pointer
    // type, so the two areas word arrivals and departures alike.
    for (ChatLogHooks* log : {static_cast<ChatLogHooks*>(&session), static_cast<ChatLogHooks*>(&lobby)}) {
        log->arrivalLine = [this](const std::string& name) { return ArrivalLine(name); };
        log->departureLine = [this](const std::string& name) { return DepartureLine(name); };
    }
    lobby.imWindowSlotOf = [this](const std::string& uid) { return IMWindowOf(uid); };
}

// -- the local player and the program -------------------------------------------------------------

void ProgramHooks::SetDisplaySettings(const DisplaySettings& display) {
    Program::g_shadowType = display.shadow;
    Program::g_antiAlias = display.smoothing ? 1 : 0;
    // Set on each call whatever the display holds, as no field of the settings chooses the control
    // type.
    Program::g_bContrlType = Program::CONTROL_TYPE_PC;
    Program::g_graphicsDetail = display.detail;
    Program::g_graphicsTextures = display.textures;
}

void ProgramHooks::LocalPlayerLoggedIn(const proto::LoginResult& login) {
    Areas& areas = *areas_;
    ShowLoggedInPlayer(areas.lobby, login);
    areas.chatArea().ShowLoggedInPlayer();
    areas.moneyArea->ShowLoggedInPlayer();
    // The second argument is 0 at login and 1 after a match (TableWiring.cpp). The limit on
    // invites already sent is tested only on the match path, so a login asks for the pop-up at any
    // count.
    areas.lobbyWidgets->CreateRakeItInDlg(login.invites_sent, 0);
}

// -- the chat log --------------------------------------------------------------------------------------

std::string ProgramHooks::ArrivalLine(const std::string& name) { return areas_->chatLog().GetLoginStr(name); }

std::string ProgramHooks::DepartureLine(const std::string& name) { return areas_->chatLog().GetLogoutStr(name); }

// -- instant-message windows ---------------------------------------------------------------------------

std::optional<int> ProgramHooks::IMWindowOf(const std::string& uid) {
    const CIMCtrl* windows = areas_->chat().objects.conversations;
    const int slot = windows ? windows->GetIdx(uid) : -1;
    // Slot 0 is a real window, so the test is against -1 and not for zero. A chat without a
    // conversations object gives the same empty answer as an unknown uid.
    if (slot == -1) return std::nullopt;
    return slot;
}
