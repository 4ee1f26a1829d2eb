#include "app/SessionWiring.h"

#include "app/CCommonCtrl.h"
#include "app/Main.h"
#include "app/Program.h"
#include "chat/CMessageCtrl.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Trace.h"
#include "lobby/CLobbyCtrl.h"
#include "lobby/CLobbyProfileDisp.h"

SessionWiring::SessionWiring(ChatLines& lines)
    : context{Program::geometry,        Program::fbProfileData,   Program::titlePage,  Program::_fbSession,
              Main::_started,           Program::PLATFORM,        Program::GAME_TITLE, Program::CLIENT_VERSION,
              Program::SOUND_EXTENSION, Program::_bPostTest,      Program::gameCtrl,   lines,
              Program::clientShell,     Program::postPopup,       Program::_contentLayer,
              *this,                    Program::local} {}

void SessionWiring::Start() { Main::start(); }

// The online-player list keeps no pictures yet: nothing is listed, nothing is shown.
std::string SessionWiring::PlayerPictureUrl(const std::string&) { return ""; }

void SessionWiring::ShowPlayerPicture(const std::string& uid, const std::string&, const std::string&) {
    KIT_TRACE("SessionHost", "ShowPlayerPicture", "no picture column in the player list for " + uid);
}

void SessionWiring::ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) {
    KIT_TRACE("SessionHost", "ShowPlayerPictureAsset", "no picture column in the player list for " + uid + ": " + assetId);
}

void SessionWiring::RefreshProfilePanel() {
    CLobbyProfileDisp* panel = Program::lobbyCtrl ? Program::lobbyCtrl->lobbyProfileDisp.get() : nullptr;
    if (!panel) return;
    panel->UpdateProfileImage();
    panel->UpdateStats();
}
