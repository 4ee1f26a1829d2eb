#pragma once
// GooglePlayGames: the second login service's component as CGooglePlay uses it: a login, the
// signed-in player's id and name, pictures by player id, and three callback slots the
// component calls on the main thread. The program's own (InertGooglePlayGames) does nothing:
// the service does not exist on this platform. Tests put a fake in its place.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GooglePlayGames {
public:
    virtual ~GooglePlayGames() = default;
    virtual void login() = 0;
    virtual std::optional<std::string> getPlayerId() = 0;
    virtual std::optional<std::string> getPlayerDisplayName() = 0;
    virtual void getPlayerImage(const std::string& playerId) = 0;

    std::function<void(int result)> onLoginResult;
    std::function<void(const std::vector<std::string>& playerIds)> onLoadConnectedPlayers;
    std::function<void(const std::string& playerId, const std::string& url)> onLoadPlayerImage;
};

class InertGooglePlayGames : public GooglePlayGames {
public:
    void login() override {}
    std::optional<std::string> getPlayerId() override { return std::nullopt; }
    std::optional<std::string> getPlayerDisplayName() override { return std::nullopt; }
    void getPlayerImage(const std::string&) override {}
};
