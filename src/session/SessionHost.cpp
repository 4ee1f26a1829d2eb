#include "session/SessionHost.h"

#include "app/Main.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"
#include "app/CCommonCtrl.h"

namespace {
SessionHost* g_host = nullptr;
}

SessionHost& SessionHost::current() {
    static SessionHost standard;
    return g_host ? *g_host : standard;
}

void SessionHost::set(SessionHost* host) { g_host = host; }

int SessionHost::UserLoginType(int idx) {
    return Main::clientShell && Main::clientShell->m_users ? Main::clientShell->m_users->LoginType(idx) : 0;
}

std::string SessionHost::UserName(const std::string& uid) {
    return Main::clientShell && Main::clientShell->m_users ? Main::clientShell->m_users->GetUserFromUID(uid) : "";
}

// The online-player list keeps no pictures yet: nothing is listed, nothing is shown.
std::string SessionHost::PlayerPictureUrl(const std::string&) { return ""; }

void SessionHost::ShowPlayerPicture(const std::string& uid, const std::string&, const std::string&) {
    KIT_TRACE("SessionHost", "ShowPlayerPicture", "no picture column in the player list for " + uid);
}

void SessionHost::ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) {
    KIT_TRACE("SessionHost", "ShowPlayerPictureAsset", "no picture column in the player list for " + uid + ": " + assetId);
}

void SessionHost::RefreshProfilePanel() {
    CLobbyProfileDisp* panel = Main::lobbyCtrl ? Main::lobbyCtrl->lobbyProfileDisp.get() : nullptr;
    if (!panel) return;
    panel->UpdateProfileImage();
    panel->UpdateStats();
}

void SessionHost::PostChatLine(const std::string& text, const std::string& colour) {
    if (Main::commonCtrl && Main::commonCtrl->messageCtrl) Main::commonCtrl->messageCtrl->Message(text, colour);
}
