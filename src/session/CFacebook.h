#pragma once
// CFacebook: the Facebook side of the login. One exists, made by CSession and kept in
// CSession::facebookSession; the title page's Facebook button, the protocol's login result of
// type 3 and the access-token message (211) reach it through the shared controller's
// login object (CCommonCtrl::sessionCtrl).
//
// The road on this platform: the button gives the player a guest identity with login type 3
// and starts the lobby; the server answers type 3, on which the OAuth dialog opens in the
// browser (LoginGetAccessToken) and the login stays unaccepted; the token comes back from the
// server (211), the player's details from the Graph request "/me", and the client connects
// again to the same lobby with login type 1.
//
// Safety: a token is acted on only while a type-3 login waits for one (bAwaitingToken); the
// token, like the guest password, is never written to a trace or status line. A Graph answer
// without an id and a name, or a failed request, ends the social road: on the title page the
// buttons come back, in the lobby the chat says "facebook login error" and the next connection
// logs in as the guest the player already is.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class CSession;
class CTitlePage;
class FacebookClient;
struct SessionContext;

class CFacebook : public std::enable_shared_from_this<CFacebook> {
public:
    CFacebook(CSession* session, SessionContext& context);
    ~CFacebook();

    // Replaces the client component (tests put their fake here); the standard one is
    // GraphFacebookClient.
    void setClient(std::shared_ptr<FacebookClient> client);
    FacebookClient* client() const { return facebook.get(); }

    void Login();
    void LoginGetAccessToken(int userIdx);
    // The server refused a login. When it was the button's member login (type 3), the member
    // road ends here: the connection goes, and the player is back on the title page with the
    // reason and the buttons usable (the guest login works from there); true then. Any other
    // refusal is not this road's: false, nothing done.
    bool LoginRefused(const std::string& reason);
    void JoinWithFacebook(const std::string& token);
    void UpdateFacebookAccessToken(const std::string& token, bool login);
    void Logout();
    void GetMyDetails();
    void GetPicture(const std::string& uid);
    void LoginFromWebsite();

    // The component's callbacks.
    void onLoggedIn();
    void onLoginCancel();
    void onLoginError(const std::string& error);
    void onLoggedOut();
    void onMyselfSuccess(const nlohmann::json& result);
    void onMyselfError(const std::string& error);
    void onGetPictureSuccess(const nlohmann::json& result);
    void onGetPictureError(const std::string& error);

    std::shared_ptr<FacebookClient> facebook;
    bool bLoggedIn = false;
    bool bLoggedInClicked = false;
    // A type-3 login result asked for the token and none has come yet.
    bool bAwaitingToken = false;
    std::optional<std::string> debugAccessToken;
    std::optional<std::string> fv_userID;
    std::optional<std::string> fv_userName;

private:
    bool HasToken() const;
    // A Graph request whose answer goes to one of two members.
    void Ask(const std::string& path, const std::string& fields, void (CFacebook::*success)(const nlohmann::json&),
             void (CFacebook::*failure)(const std::string&));
    CTitlePage* page() const;
    CSession* session_;
    SessionContext& ctx_;
};
