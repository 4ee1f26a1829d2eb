#pragma once
// LobbyPlayerList: the lobby's answer to what the chat and the login area ask of its
// online-player list and profile panel (PlayerListHost, whose hooks it registers as it is
// made). Made by app with the lobby's context and kept for the run; each answer reaches the
// widgets in force at the call.
#include "comms/PlayerListHost.h"

struct LobbyContext;

class LobbyPlayerList final {
public:
    explicit LobbyPlayerList(LobbyContext& context);
    // The hooks answer for this object: it stays where it was made.
    LobbyPlayerList(const LobbyPlayerList&) = delete;
    LobbyPlayerList& operator=(const LobbyPlayerList&) = delete;

    std::optional<std::string> PlayerPictureUrl(const std::string& uid);
    void ShowPlayerPicture(const std::string& uid, const std::string& url, const std::string& squareUrl);
    void ShowPlayerPictureAsset(const std::string& uid, const std::string& assetId);
    kit::DisplayObject* PlayerListPicture(int userIdx);
    LobbyListPlaces ListPlaces();
    void ShownProfileFilled();
    void FriendAdded();

    // What the chat and the login area hold: these answers.
    PlayerListHost hooks;

private:
    LobbyContext& context_;
};
