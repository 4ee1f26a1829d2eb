#pragma once
// CSession: the login session. It keeps the login type of the current login (the transport
// sends it as the login message's last field on every connection, reconnections included),
// owns the two login back-ends and picks a player's picture by his login type. The shared
// controller makes one, keeps it in CCommonCtrl::sessionCtrl and adds it as a child; it
// draws nothing.
//
// Login types: -1 none yet, 0 guest, 1 Facebook, 2 Google Play, 3 the Facebook button while no
// access token is held (the player enters as a guest until the social road completes).
#include "kit/Sprite.h"

#include <memory>
#include <string>

class CConnectCtrl;
class CFacebook;
class CGooglePlay;
class CProfile;
struct SessionContext;

class CSession : public kit::Sprite {
public:
    explicit CSession(SessionContext& context);
    ~CSession() override;

    // The shared controller's connection control and shown profile, with this login object,
    // become the login area's (SessionContext::shared) until this object goes or is handed
    // none.
    void Share(CConnectCtrl* connect, CProfile* shown);

    void OnAddedToStage(kit::Event& e);
    void SetMyLoginType(int type) { myLoginType = type; }
    int GetMyLoginType() const { return myLoginType; }
    // The online-player list gets a picture for the user of that index: none for a guest,
    // the Graph picture for a Facebook user, for a Google Play user the service's answer
    // (when the local player uses it too) or the packaged "img/googleplayplayer.png".
    void GetPicture(int idx, const std::string& uid);
    const std::string& GetPictureUrl() const { return currentPicture; }
    // An empty hook the back-ends call with each picture answer.
    void ReturnPicture(const std::string& uid, const std::string& url);

    int myLoginType = -1;
    bool bFacebookUser = false;
    std::string currentPicture;  // filled by nothing
    std::shared_ptr<CFacebook> facebookSession;
    std::shared_ptr<CGooglePlay> googleplaySession;

private:
    SessionContext& context_;
};
