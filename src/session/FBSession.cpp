/*
 * Chooses which game server to connect to and starts the connection through the shared connection
 * control. The constructor, a repeated title-page login and a failed onInit all end in Login,
 * which reads the settings afresh each time. UpdateProfile is separate: it fills the shared shown
 * profile from the player list and the users table, then tells the list's host.
 */
#include "session/FBSession.h"

#include "base/LocalPlayer.h"
#include "base/Settings.h"
#include "comms/CConnectCtrl.h"
#include "kit/Trace.h"
#include "comms/CProfile.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "session/CTitlePage.h"
#include "session/SessionContext.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "comms/PlayerListHost.h"
#include "session/SessionNeeds.h"

namespace {
void traceFBSession(const char* method, const std::string& text) { KIT_TRACE("FBSession", method, text); }
}

FBSession::FBSession(SessionContext& context, const std::map<std::string, std::string>& loaderInfo, bool local)
    : bLocal(local), iFriendsInfoReceived(context.local.friendsInfoReceived), ctx_(context) {
    iFriendsInfoReceived = 0;
    (void)loaderInfo;  // accepted as the shell hands it over; nothing here reads it
    // adminMode is still empty here, so this first connection is either local or automatic; the
    // administrator branch can only be reached by a later Login.
    Login();
}

void FBSession::Login() {
    CConnectCtrl* connect = ctx_.shared.connect;
    if (!connect) {
        traceFBSession("Login", "no connection control; nothing to connect");
        return;
    }
    const Settings& s = Settings::instance();
    // Local mode is tested first and so wins over administrator mode when both are set.
    if (bLocal || s.getBool("LOCAL")) {
        const int port = s.getInt("LOCAL_PORT");
        traceFBSession("Login", "local mode: 127.0.0.1:" + std::to_string(port));
        connect->ConnectToServer("127.0.0.1", port);
    } else if (adminMode == "admin") {
        traceFBSession("Login", "administrator mode");
        connect->ConnectToServer(s.getString("SERVER_HOST"), s.getInt("SERVER_ADMIN_PORT"));
    } else {
        traceFBSession("Login", "automatic lobby choice");
        connect->AutoConnect();
    }
}

void FBSession::StartOrLoginAgain(SessionContext& context) {
    if (!context.started) {
        context.needs.gameStartWanted();
        return;
    }
    traceFBSession("StartOrLoginAgain", "the game is up: the title page goes and the session logs in again");
    CTitlePage::Hide(context);
    if (context.fbSession) context.fbSession->Login();
}

void FBSession::UpdateProfile(const std::string& uid) {
    CProfile* shown = ctx_.shared.shownProfile;
    if (!shown) return;
    CProfile& p = *shown;
    PlayerListHost& host = ctx_.players;
    // The reset has to come before the assignments below, since it would otherwise act on the new
    // player's data.
    p.ResetFriend();
    p.sex = "male";
    p.friendUID = uid;
    p.friendPicUrl = host.pictureUrlOf(uid).value_or("");
    p.friendPicSquareUrl = p.friendPicUrl;
    p.friendName = ctx_.shell && ctx_.shell->m_users ? ctx_.shell->m_users->GetUserFromUID(uid) : "";
    host.shownProfileFilled();
}

void FBSession::onInit(const std::optional<std::string>& success, const std::optional<std::string>& failure) {
    (void)failure;
    // Success only sets the flags and opens no connection; the failure text is ignored, and a call
    // with neither value counts as a failure.
    if (success) {
        bFacebookUser = true;
        _facebookConnected = true;
        return;
    }
    if (ctx_.me) GuestIdentity::Fill(*ctx_.me);
    bFacebookUser = false;
    Login();
}
