#pragma once
// SessionWiring: app's side of the login area: the session's context, and what the login
// classes ask of the program, the shared controller, the lobby and the chat (SessionNeeds, with
// its SessionHost part), answered through the program's objects as they are at the moment of
// asking; where a screen is not built, it does nothing.
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

class SessionWiring : public SessionNeeds {
public:
    explicit SessionWiring(ChatLines& lines);
    SessionWiring(const SessionWiring&) = delete;
    SessionWiring& operator=(const SessionWiring&) = delete;

    void Start() override;

    std::string PlayerPictureUrl(const std::string& uid) override;
    void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) override;
    void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) override;
    void RefreshProfilePanel() override;

    SessionContext context;
};
