/*
 * Turns a result from the Google Play component into a running game. Login hands the component its
 * callbacks and has to run before GooglePlayGamesLogin, or the result reaches nobody here.
 * GooglePlayLoginCallback then either retries through loginTimer or stores the player's id and
 * name and passes them to DeviceLogin, which fills the shared profile and asks for the game start.
 * Pictures come back later through onLoadPlayerImage, which uses the stored myID to tell the
 * player's own from others'.
 */
#include "session/CGooglePlay.h"

#include "kit/Trace.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "session/GooglePlayGames.h"
#include "comms/Profile.h"
#include "session/SessionContext.h"
#include "comms/PlayerListHost.h"
#include "session/SessionNeeds.h"

namespace {
void traceGooglePlay(const char* method, const std::string& text) { KIT_TRACE("CGooglePlay", method, text); }
}

// The timer is created but not started; only a login result without a usable player starts it. The
// inert component stands in from the beginning, so component_ is used without null checks.
CGooglePlay::CGooglePlay(CSession* session, SessionContext& context)
    : loginTimer(kit::Timer::create(2000, 0)), session_(session), ctx_(context), component_(std::make_shared<InertGooglePlayGames>()) {
    loginTimer->addEventListener(kit::TimerEvent::TIMER, this, &CGooglePlay::OnLoginTimer);
}

CGooglePlay::~CGooglePlay() {
    // loginTimer is a public shared pointer and may outlive this object, so it is stopped and its
    // listener taken off here.
    loginTimer->stop();
    loginTimer->removeEventListener(kit::TimerEvent::TIMER, this, &CGooglePlay::OnLoginTimer);
}

// Null brings back the inert component, which keeps component_ non-null. A new component has no
// callbacks from here until HandOverCallbacks runs again.
void CGooglePlay::setComponent(std::shared_ptr<GooglePlayGames> component) {
    component_ = component ? std::move(component) : std::make_shared<InertGooglePlayGames>();
}

void CGooglePlay::HandOverCallbacks() {
    // The component outlives no session of ours in practice; the callbacks still check.
    std::weak_ptr<void> life = lifeToken();
    component_->onLoginResult = [this, life](int r) {
        if (!life.expired()) GooglePlayLoginCallback(r);
    };
    component_->onLoadConnectedPlayers = [this, life](const std::vector<std::string>& ids) {
        if (!life.expired()) onLoadConnectedPlayers(ids);
    };
    component_->onLoadPlayerImage = [this, life](const std::string& id, const std::string& url) {
        if (!life.expired()) onLoadPlayerImage(id, url);
    };
}

void CGooglePlay::Login() { HandOverCallbacks(); }

void CGooglePlay::GetPicture(const std::string& uid) {
    traceGooglePlay("GetPicture", "CGooglePlay GetPicture: " + uid);
    component_->getPlayerImage(uid);
}

void CGooglePlay::GooglePlayGamesLogin() {
    traceGooglePlay("GooglePlayGamesLogin", "GooglePlayGames - Login");
    component_->login();
}

void CGooglePlay::CancelLogin() { loginTimer->stop(); }

void CGooglePlay::GooglePlayLoginCallback(int result) {
    traceGooglePlay("GooglePlayLoginCallback", "Login result = " + std::to_string(result));
    // After one success each further result is dropped, so the game is not asked to start twice
    // from here.
    if (bLogggedIn) return;
    if (result == 1) {
        myID = component_->getPlayerId();
        myName = component_->getPlayerDisplayName();
        traceGooglePlay("GooglePlayLoginCallback", "GooglePlayGames getplayerimage full id: " + myID.value_or("null"));
        // The name decides: without one the sign-in counts as bad data and the timer tries again.
        if (myName) {
            loginTimer->stop();
            // Set before DeviceLogin, so a result that arrives while the game is starting is
            // already ignored.
            bLogggedIn = true;
            traceGooglePlay("GooglePlayLoginCallback", "Google Play Games logged In [GOOD]!");
            DeviceLogin(myID.value_or(""), *myName);
            traceGooglePlay("GooglePlayLoginCallback",
                  "GooglePlayGames getplayerimage id: " + GooglePlayerIDFix16(myID.value_or("")));
            component_->getPlayerImage(myID.value_or(""));
        } else {
            traceGooglePlay("GooglePlayLoginCallback", "Google Play Games logged In![BAD DATA]");
            loginTimer->start();
        }
    } else if (result == -1) {
        traceGooglePlay("GooglePlayLoginCallback", "Failed Login [-1] - so make the user login]");
        HandOverCallbacks();
        component_->login();
        // One attempt has just been made at once; the timer repeats it until a success or
        // CancelLogin stops it.
        loginTimer->start();
    }
}

void CGooglePlay::OnLoginTimer(kit::TimerEvent&) {
    if (bLogggedIn) {
        loginTimer->stop();
        return;
    }
    traceGooglePlay("OnLoginTimer", "Login Attempt");
    component_->login();
}

// Identity and login type are in place before the start is requested. The empty fbPass clears
// whatever password an earlier identity left in the profile.
void CGooglePlay::DeviceLogin(const std::string& id, const std::string& name) {
    if (ctx_.titlePage) ctx_.titlePage->EndProgress();
    if (ctx_.me) {
        ctx_.me->fbUID = id;
        ctx_.me->fbName = name;
        ctx_.me->fbPass = "";
    }
    if (session_) {
        session_->bFacebookUser = false;
        session_->SetMyLoginType(2);
    }
    ctx_.needs.gameStartWanted();
}

void CGooglePlay::onLoadPlayerImage(const std::string& id, const std::string& url) {
    // Until a sign-in has stored myID, a picture goes only to the session. The player's own also
    // updates the profile, the player list and the Facebook session, then goes on to ReturnPicture
    // like the rest.
    if (myID && id == *myID) {
        traceGooglePlay("onLoadPlayerImage", "MySelf, Updating fbProileData");
        if (ctx_.me) {
            ctx_.me->fbImageSqureURL = url;
            ctx_.me->fbImageURL = url;
        }
        ctx_.players.showPlayerPicture(*myID, url, url);
        if (ctx_.fbSession) ctx_.fbSession->UpdateProfile(*myID);
    }
    if (session_) session_->ReturnPicture(id, url);
}

void CGooglePlay::onLoadConnectedPlayers(const std::vector<std::string>& playerIds) {
    for (const auto& id : playerIds) traceGooglePlay("onLoadConnectedPlayers", "player id: " + id);
}

// Only the prefix is cut, later letters stay: "a_12b3" gives "12b3".
std::string CGooglePlay::GooglePlayerIDFix(const std::string& id) {
    const auto p = id.find_first_of("0123456789");
    return p == std::string::npos ? std::string() : id.substr(p);
}

// "g12345678901234567890" first loses its "g", and of the 20 characters left the last 16 remain:
// "5678901234567890". A shorter result is returned whole.
std::string CGooglePlay::GooglePlayerIDFix16(const std::string& id) {
    std::string s = GooglePlayerIDFix(id);
    return s.size() > 16 ? s.substr(s.size() - 16) : s;
}
