#pragma once
// LobbyWiring: what the lobby asks of the other areas and tells them (LobbyNeeds), handed to
// the chat's and money's own objects and the program's as they stand at each call, so it serves
// every lobby widget whenever it is made: by the start-up (Areas), by the shared controller, or
// alone in a test.
#include "lobby/LobbyNeeds.h"

class Areas;
class ChatInLobby;

class LobbyWiring final : public LobbyNeeds {
public:
    // `areas` is the program's areas this answers among; read at each call, never while they
    // are still being made.
    explicit LobbyWiring(Areas& areas) : areas_(areas) {}

    void LobbyEntered(const std::string& greeting, const std::string& colour) override;
    std::shared_ptr<CAvatarChanger> LobbyBuilt(kit::Stage* stage) override;
    void LobbyJoining() override;
    void MessagePlayerChosen(const std::string& uid) override;
    void AvatarPickerWanted(CAvatarChanger& picker, bool show) override;

    bool LayChatInLobby(double stageHeight, double imBarHeight, kit::Rectangle& historyBox,
                        double& scrollBarColumn) override;
    double ChatEditWidth() override;
    bool ChatLeavesLobby(kit::Rectangle& lineBox) override;
    void UpdateFriendsBarRating(const std::string& uid) override;
    void UpdateFriendsBarRatingAt(int friendIdx, int rating) override;
    kit::LocalTime LocalNow() override;

    bool UpdateProfile(const std::string& uid) override;

private:
    Areas& areas_;
    // The chat's own object for the lobby's questions.
    ChatInLobby& chat() const;
};
