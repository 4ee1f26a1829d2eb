#include "session/FBSession.h"

#include "app/Main.h"
#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "kit/Trace.h"
#include "comms/CProfile.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "session/SessionHost.h"
#include "app/CCommonCtrl.h"

namespace {
void trace(const char* method, const std::string& text) { KIT_TRACE("FBSession", method, text); }
}

FBSession::FBSession(const std::map<std::string, std::string>& loaderInfo, bool local) : bLocal(local) {
    (void)loaderInfo;  // accepted as the shell hands it over; nothing here reads it
    Login();
}

void FBSession::Login() {
    const auto common = Main::commonCtrl;
    if (!common || !common->mConnectCtrl) {
        trace("Login", "no connection control; nothing to connect");
        return;
    }
    const Settings& s = Settings::instance();
    if (bLocal || s.getBool("LOCAL")) {
        const int port = s.getInt("LOCAL_PORT");
        trace("Login", "local mode: 127.0.0.1:" + std::to_string(port));
        common->mConnectCtrl->ConnectToServer("127.0.0.1", port);
    } else if (adminMode == "admin") {
        trace("Login", "administrator mode");
        common->mConnectCtrl->ConnectToServer(s.getString("SERVER_HOST"), s.getInt("SERVER_ADMIN_PORT"));
    } else {
        trace("Login", "automatic lobby choice");
        common->mConnectCtrl->AutoConnect();
    }
}

void FBSession::StartOrLoginAgain() {
    if (!Main::GetStarted()) {
        Main::start();
        return;
    }
    trace("StartOrLoginAgain", "the game is up: the title page goes and the session logs in again");
    Main::DeInitTitle();
    if (Main::_fbSession) Main::_fbSession->Login();
}

void FBSession::UpdateProfile(const std::string& uid) {
    if (!Main::commonCtrl || !Main::commonCtrl->profileData) return;
    CProfile& p = *Main::commonCtrl->profileData;
    SessionHost& host = SessionHost::current();
    p.ResetFriend();
    p.sex = "male";
    p.friendUID = uid;
    p.friendPicUrl = host.PlayerPictureUrl(uid);
    p.friendPicSquareUrl = p.friendPicUrl;
    p.friendName = host.UserName(uid);
    host.RefreshProfilePanel();
}

void FBSession::onInit(const std::optional<std::string>& success, const std::optional<std::string>& failure) {
    (void)failure;
    if (success) {
        bFacebookUser = true;
        _facebookConnected = true;
        return;
    }
    if (Main::fbProfileData) GuestIdentity::Fill(*Main::fbProfileData);
    bFacebookUser = false;
    Login();
}
