#pragma once
// FBSession: the social session, made once when the game starts, after the title page has
// gone, and kept by the program for the whole run. Making it opens the game-server connection:
// in local mode to this machine (LOCAL_PORT), in administrator mode ("admin" exactly) to the
// fixed server's administrator port, otherwise to the lobby the gateway page chooses. The
// connection control opens nothing while the local profile has no uid, so a login road must
// have filled it first. The login message leaves when the transport connects.
//
// Afterwards it serves UpdateProfile: the lobby profile panel shows the player of a uid.
#include "kit/EventDispatcher.h"

#include <map>
#include <optional>
#include <string>

struct SessionContext;

class FBSession : public kit::EventDispatcher {
public:
    FBSession(SessionContext& context, const std::map<std::string, std::string>& loaderInfo, bool local = false);

    void Login();
    // What a title-page login button starts: the game on the first login of
    // the run. After a refused member login put the title page back (CFacebook::LoginRefused)
    // the game is already up behind it: the page goes and the session connects again, with
    // the identity the button just made.
    static void StartOrLoginAgain(SessionContext& context);
    // CCommonCtrl::profileData becomes the player of that uid (his picture as the online-player
    // list holds it, his name as the users table does), and the lobby profile panel shows him.
    void UpdateProfile(const std::string& uid);
    // The social network's initialisation: a success marks the session connected; anything
    // else makes the player a guest and connects again.
    void onInit(const std::optional<std::string>& success, const std::optional<std::string>& failure);
    void GetProfileForIM(const std::string&) {}
    void GetImgURLForLobbyList(const std::string&) {}
    bool facebookConnected() const { return _facebookConnected; }
    bool local() const { return bLocal; }

    bool bLocal;
    // Exactly "admin" puts the session in administrator mode; no login road sets it. The
    // table screen also reads it when a game starts.
    std::string adminMode;
    bool bFacebookUser = false;
    bool _facebookConnected = false;
    // The program's one count (LocalPlayer), which the lobby's panels read; a new session
    // counts from none.
    int& iFriendsInfoReceived;

private:
    SessionContext& ctx_;
};
