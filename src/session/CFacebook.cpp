// CFacebook: the button's road, the OAuth dialog, the token, the player's details and the
// rejoin; the component's callbacks; the unused roads (logout, pictures, the web page).
#include "session/CFacebook.h"

#include "comms/CConnectCtrl.h"
#include "kit/Browser.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "comms/CProfile.h"
#include "session/CSession.h"
#include "session/CTitlePage.h"
#include "session/FBSession.h"
#include "session/FacebookClient.h"
#include "session/GuestIdentity.h"
#include "comms/Profile.h"
#include "session/SessionContext.h"
#include "comms/ChatLines.h"
#include "session/SessionNeeds.h"
#include "session/SocialUrls.h"
#include "base/Settings.h"

namespace {

void trace(const char* method, const std::string& text) { KIT_TRACE("CFacebook", method, text); }

// A text member of a Graph answer, or nothing.
std::optional<std::string> text(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return std::nullopt;
    return j[key].get<std::string>();
}

std::string pictureUrl(const nlohmann::json& j) {
    if (!j.is_object() || !j.contains("picture")) return "";
    const auto& p = j["picture"];
    if (!p.is_object() || !p.contains("data")) return "";
    return text(p["data"], "url").value_or("");
}

// What a trace may show of a Graph answer: short, one line.
std::string brief(const std::string& s) {
    std::string out;
    for (char c : s.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    return out;
}

} // namespace

CFacebook::CFacebook(CSession* session, SessionContext& context)
    : facebook(std::make_shared<GraphFacebookClient>()), session_(session), ctx_(context) {}

CTitlePage* CFacebook::page() const { return ctx_.titlePage.get(); }

CFacebook::~CFacebook() = default;

void CFacebook::setClient(std::shared_ptr<FacebookClient> client) {
    facebook = client ? std::move(client) : std::make_shared<GraphFacebookClient>();
}

bool CFacebook::HasToken() const { return facebook && facebook->accessToken && !facebook->accessToken->empty(); }

// -- the button's road ------------------------------------------------------------------------------

void CFacebook::Login() {
    bLoggedInClicked = true;
    if (!HasToken()) {
        if (ctx_.me) GuestIdentity::Fill(*ctx_.me);
        if (session_) session_->SetMyLoginType(3);
        trace("Login", "logintype 3");
        FBSession::StartOrLoginAgain(ctx_);
        if (!ctx_.started && page()) {
            // Start-up has not finished: the buttons stay usable rather than dead.
            trace("Login", "the game did not start; the buttons are usable again");
            page()->AddEventListeners();
        }
        return;
    }
    if (page()) {
        page()->StartProgress();
        page()->UpdateDebugInfo("logging into facebook (please wait) ...", false);
    }
    // A held token needs no sign-in of the component's own.
    onLoggedIn();
}

bool CFacebook::LoginRefused(const std::string& reason) {
    if (!session_ || session_->GetMyLoginType() != 3 || !ctx_.started || page()) return false;
    const std::string notice = "Member login refused: " + reason;
    trace("LoginRefused", "back on the title page: " + notice);
    bAwaitingToken = false;
    // The server took no login on this connection and nothing more will come on it.
    if (CConnectCtrl* cc = ctx_.shared.connect) cc->CloseSocket();
    CTitlePage::Show(ctx_);
    if (page()) {
        page()->UpdateDebugInfo(notice);
        page()->UpdateDebugInfo("Play as Guest to play here.");
    }
    return true;
}

void CFacebook::LoginGetAccessToken(int userIdx) {
    std::string host;
    int port = 0;
    if (CConnectCtrl* cc = ctx_.shared.connect) {
        host = cc->m_gHost.value_or("");
        port = cc->m_gPort;
    }
    const std::string dialog = SocialUrls::OAuthDialog(SocialUrls::State(userIdx, host, port));
    trace("LoginGetAccessToken", "redirectUri: " + Settings::instance().getString("FB_REDIRECT_URL"));
    bAwaitingToken = true;
    kit::navigateToURL(dialog);
}

void CFacebook::JoinWithFacebook(const std::string& token) {
    // Only the server's answer to our own type-3 login may change who we are.
    if (!bAwaitingToken) {
        trace("JoinWithFacebook", "access token ignored: no member login is waiting for one");
        return;
    }
    bAwaitingToken = false;
    debugAccessToken = token;
    if (facebook) facebook->accessToken = token;
    GetMyDetails();
}

void CFacebook::UpdateFacebookAccessToken(const std::string& token, bool login) {
    if (page()) {
        page()->UpdateDebugInfo("UpdateFacebookAccessToken");
        page()->ShowFacebookLoginButton();
    }
    debugAccessToken = token;
    if (facebook) facebook->accessToken = token;
    if (login) Login();
}

void CFacebook::Ask(const std::string& path, const std::string& fields,
                    void (CFacebook::*success)(const nlohmann::json&), void (CFacebook::*failure)(const std::string&)) {
    if (!facebook) return;
    // An answer that comes after this object has gone reaches nobody.
    std::weak_ptr<CFacebook> self = weak_from_this();
    facebook->get(
        path,
        [self, success](const nlohmann::json& r) {
            if (auto s = self.lock()) ((*s).*success)(r);
        },
        fields,
        [self, failure](const std::string& e) {
            if (auto s = self.lock()) ((*s).*failure)(e);
        });
}

void CFacebook::GetMyDetails() {
    trace("GetMyDetails", "GetMyDetails");
    Ask("/me", "id,name,picture.width(200).height(200)", &CFacebook::onMyselfSuccess, &CFacebook::onMyselfError);
}

void CFacebook::onMyselfSuccess(const nlohmann::json& result) {
    const std::optional<std::string> id = text(result, "id"), name = text(result, "name");
    // An identity without an id or a name would log in as nobody in particular.
    if (!id || id->empty() || !name || name->empty()) {
        onMyselfError("missing fields in the answer");
        return;
    }
    const std::string picture = pictureUrl(result);
    const bool started = ctx_.started;
    if (!started) {
        if (page()) page()->UpdateDebugInfo("name: " + *name + ", id: " + *id);
    } else {
        trace("onMyselfSuccess", "ReJoin");
    }
    trace("onMyselfSuccess", "onMyselfSuccess - name: " + *name + ", id: " + *id);
    if (ctx_.me) {
        Profile& p = *ctx_.me;
        p.fbUID = *id;
        p.fbName = *name;
        // The member's rejoin proves him by the token the server handed this client's own
        // sign-in; without it any other connection could claim his identity.
        p.fbPass = debugAccessToken.value_or("");
        p.fbSex = "male";
        p.fbImageSqureURL = picture;
        p.fbImageURL = p.fbImageSqureURL;
    }
    if (session_) {
        session_->bFacebookUser = true;
        session_->SetMyLoginType(1);
    }
    if (!started) {
        ctx_.needs.gameStartWanted();
        return;
    }
    if (CProfile* shown = ctx_.shared.shownProfile; shown && ctx_.me) shown->friendUID = ctx_.me->fbUID;
    if (CConnectCtrl* cc = ctx_.shared.connect) cc->ConnectToServer(cc->m_gHost.value_or(""), cc->m_gPort);
}

void CFacebook::onMyselfError(const std::string& error) {
    trace("onMyselfError", "onMyselfError: " + brief(error));
    if (!ctx_.started) {
        // The first login of the run: the buttons come back, the guest road stays open.
        if (page()) {
            page()->UpdateDebugInfo("facebook login error");
            page()->AddEventListeners();
        }
        return;
    }
    // In the lobby under the guest identity: the player learns of it, and the next connection
    // (the lobby window opens when the connection status gives up) logs in as that guest.
    ctx_.lines.Post("facebook login error", "995500");
    if (session_ && session_->GetMyLoginType() == 3) session_->SetMyLoginType(0);
}

// -- the component's login callbacks ----------------------------------------------------------------

void CFacebook::onLoggedIn() {
    bLoggedIn = true;
    trace("onLoggedIn", "onLoggedIn");
    if (!bLoggedInClicked) {
        if (page()) page()->UpdateDebugInfo("facebook session active");
        return;
    }
    trace("onLoggedIn", "onLoggedIn - 1");
    if (page()) {
        page()->EndProgress();
        page()->UpdateDebugInfo(" [DONE]");
    }
    GetMyDetails();
}

void CFacebook::onLoginCancel() {
    if (page()) {
        page()->UpdateDebugInfo("facebook login cancel");
        page()->AddEventListeners();
    }
}

void CFacebook::onLoginError(const std::string& error) {
    trace("onLoginError", "onLoginError: " + brief(error));
    if (page()) {
        page()->UpdateDebugInfo("facebook login error");
        page()->AddEventListeners();
    }
}

void CFacebook::Logout() {
    if (!facebook) return;
    if (page()) page()->UpdateDebugInfo("logging out of facebook.");
    bLoggedIn = false;
    if (page()) page()->RemoveFacebookLogoutButton();
}

void CFacebook::onLoggedOut() {
    if (bLoggedIn && page()) page()->UpdateDebugInfo(" [DONE]");
    bLoggedIn = false;
    trace("onLoggedOut", "logged out");
}

// -- pictures and the web page's hand-over -----------------------------------------------------------

void CFacebook::GetPicture(const std::string& uid) {
    trace("GetPicture", "CFacebook - get facebook picture ");
    Ask("/" + SocialUrls::EncodePathSegment(uid), "id,picture.width(200).height(200)", &CFacebook::onGetPictureSuccess,
        &CFacebook::onGetPictureError);
}

void CFacebook::onGetPictureSuccess(const nlohmann::json& result) {
    trace("onGetPictureSuccess", "onGetPictureSuccess: " + brief(result.dump()));
    if (session_) session_->ReturnPicture(text(result, "id").value_or(""), pictureUrl(result));
}

void CFacebook::onGetPictureError(const std::string& error) {
    trace("onGetPictureError", "onGetPictureError : " + brief(error));
}

void CFacebook::LoginFromWebsite() {
    // No hosting page exists on the desktop, so nothing calls this.
    if (page()) page()->UpdateDebugInfo("logging in from website");
    if (ctx_.me) {
        Profile& p = *ctx_.me;
        const std::int64_t now = kit::Scheduler::instance().wallClockMs();
        p.fbUID = fv_userID.value_or("") == "guest" ? GuestIdentity::UnsignedId(now) : fv_userID.value_or("");
        p.fbName = fv_userName.value_or("");
        p.fbPass = Settings::instance().getString("GUEST_PASSWORD");
        p.fbSex = "male";
        p.fbImageURL.clear();
    }
    if (session_) {
        session_->bFacebookUser = false;
        session_->SetMyLoginType(0);
    }
    ctx_.needs.gameStartWanted();
}
