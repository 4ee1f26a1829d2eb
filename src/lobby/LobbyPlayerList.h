#pragma once
// LobbyPlayerList: the lobby's answer to what the chat and the login area ask of its
// online-player list and profile panel (PlayerListHost). Made by app with the lobby's context
// and kept for the run; each answer reaches the widgets in force at the call.
#include "comms/PlayerListHost.h"

struct LobbyContext;

class LobbyPlayerList final : public PlayerListHost {
public:
    explicit LobbyPlayerList(LobbyContext& context) : context_(context) {}

    std::optional<std::string> PlayerPictureUrl(const std::string& uid) override;
    void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl) override;
    void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId) override;
    kit::DisplayObject* PlayerListPicture(int userIdx) override;
    LobbyListPlaces ListPlaces() override;
    void ShownProfileFilled() override;

private:
    LobbyContext& context_;
};
