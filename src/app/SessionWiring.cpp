#include "app/SessionWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"

SessionWiring::SessionWiring()
    : context{Main::geometry, Main::fbProfileData, Main::titlePage,   Main::_fbSession,     Main::_started,
              Main::PLATFORM, Main::GAME_TITLE,    Main::CLIENT_VERSION, Main::SOUND_EXTENSION, *this} {}

void SessionWiring::Start() { Main::start(); }

void SessionWiring::CreateTitle() { Main::CreateTitle(); }

void SessionWiring::DeInitTitle() { Main::DeInitTitle(); }

void SessionWiring::DestroyPostPopUp() { Main::DestroyPostPopUp(); }

CSession* SessionWiring::SessionCtrl() { return Main::commonCtrl ? Main::commonCtrl->sessionCtrl.get() : nullptr; }

CConnectCtrl* SessionWiring::ConnectCtrl() { return Main::commonCtrl ? Main::commonCtrl->mConnectCtrl.get() : nullptr; }

CProfile* SessionWiring::ProfileData() { return Main::commonCtrl ? Main::commonCtrl->profileData.get() : nullptr; }

int SessionWiring::UserLoginType(int idx) {
    return Main::clientShell && Main::clientShell->m_users ? Main::clientShell->m_users->LoginType(idx) : 0;
}

std::string SessionWiring::UserName(const std::string& uid) {
    return Main::clientShell && Main::clientShell->m_users ? Main::clientShell->m_users->GetUserFromUID(uid) : "";
}

// The online-player list keeps no pictures yet: nothing is listed, nothing is shown.
std::string SessionWiring::PlayerPictureUrl(const std::string&) { return ""; }

void SessionWiring::ShowPlayerPicture(const std::string& uid, const std::string&, const std::string&) {
    KIT_TRACE("SessionHost", "ShowPlayerPicture", "no picture column in the player list for " + uid);
}

void SessionWiring::ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) {
    KIT_TRACE("SessionHost", "ShowPlayerPictureAsset", "no picture column in the player list for " + uid + ": " + assetId);
}

void SessionWiring::RefreshProfilePanel() {
    CLobbyProfileDisp* panel = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyProfileDisp.get() : nullptr;
    if (!panel) return;
    panel->UpdateProfileImage();
    panel->UpdateStats();
}

void SessionWiring::PostChatLine(const std::string& text, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(text, colour);
}
