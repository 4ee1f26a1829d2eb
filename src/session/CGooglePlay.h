#pragma once
// CGooglePlay: the Google Play side of the login: hands the component its callbacks, retries a
// failed login every 2 s, turns a signed-in player into the local identity with login type 2
// and starts the lobby, and asks for player pictures. One exists, made by CSession and kept in
// CSession::googleplaySession. Inactive on this platform: the title page offers its button
// only on "ANDROID", and the standard component does nothing.
#include "kit/Object.h"
#include "kit/Timer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSession;
class GooglePlayGames;
struct SessionContext;

class CGooglePlay : public kit::Object {
public:
    CGooglePlay(CSession* session, SessionContext& context);
    ~CGooglePlay() override;

    void setComponent(std::shared_ptr<GooglePlayGames> component);
    GooglePlayGames* component() const { return component_.get(); }

    void Login();
    void GetPicture(const std::string& uid);
    void GooglePlayGamesLogin();
    void CancelLogin();
    void GooglePlayLoginCallback(int result);
    void OnLoginTimer(kit::TimerEvent& e);
    void DeviceLogin(const std::string& id, const std::string& name);
    void onLoadPlayerImage(const std::string& id, const std::string& url);
    void onLoadConnectedPlayers(const std::vector<std::string>& playerIds);

    // The id from its first digit to its end ("" without one); ...16 keeps its last 16
    // characters. Only trace lines use them.
    static std::string GooglePlayerIDFix(const std::string& id);
    static std::string GooglePlayerIDFix16(const std::string& id);

    std::optional<std::string> myID, myName;
    bool bLogggedIn = false;
    std::shared_ptr<kit::Timer> loginTimer;

private:
    void HandOverCallbacks();
    CSession* session_;
    SessionContext& ctx_;
    std::shared_ptr<GooglePlayGames> component_;
};
