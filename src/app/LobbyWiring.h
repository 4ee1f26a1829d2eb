#pragma once
// LobbyWiring: what the lobby asks of the other areas and tells them (LobbyNeeds, whose hooks
// it registers as it is made), handed to the chat's and money's own objects and the program's
// as they stand at each call, so it serves every lobby widget whenever it is made: by the
// start-up (Areas), by the shared controller, or alone in a test.
#include "lobby/LobbyNeeds.h"

class Areas;
class ChatInLobby;

class LobbyWiring final {
public:
    // `areas` is the program's areas this answers among; read at each call, never while they
    // are still being made.
    explicit LobbyWiring(Areas& areas);
    // The hooks answer for this object: it stays where it was made.
    LobbyWiring(const LobbyWiring&) = delete;
    LobbyWiring& operator=(const LobbyWiring&) = delete;

    // What the lobby's context holds: these answers.
    LobbyNeeds needs;

    void LobbyEntered(const std::string& greeting, const std::string& colour);
    std::shared_ptr<CAvatarChanger> LobbyBuilt(kit::Stage* stage);
    void LobbyJoining();
    void MessagePlayerChosen(const std::string& uid);
    void AvatarPickerWanted(CAvatarChanger& picker, bool show);
    void RoomListed();

    bool LayChatInLobby(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn);
    double ChatEditWidth();
    bool ChatLeavesLobby(kit::Rectangle& lineBox);
    void UpdateFriendsBarRating(const std::string& uid);
    void UpdateFriendsBarRatingAt(int friendIdx, int rating);
    kit::LocalTime LocalNow();

    bool UpdateProfile(const std::string& uid);

private:
    Areas& areas_;
    // The chat's own object for the lobby's questions.
    ChatInLobby& chat() const;
};
