/*
 * Fills the lobby's table of callbacks and forwards each call to whichever object can answer it.
 * Most go to the chat's lobby object; the rest reach the money area, the chat log's clock, the
 * pop-up held by the program or the social-network session. Targets are looked up when a callback
 * runs, and those that may be absent are tested first, so the lobby gets a null or false answer
 * instead of a crash.
 */
#include "app/LobbyWiring.h"

#include "app/Areas.h"
#include "money/MoneyArea.h"
#include "money/MoneyContext.h"

#include "app/Main.h"
#include "app/Program.h"
#include "chat/CChatLog.h"
#include "chat/ChatInLobby.h"
#include "kit/Stage.h"
#include "money/CAvatarChanger.h"
#include "session/FBSession.h"

// Only the reference is stored here and no lambda runs yet, so this can be built while the money
// area is still null.
LobbyWiring::LobbyWiring(Areas& areas) : areas_(areas) {
    needs.lobbyEntered = [this](const std::string& greeting, const std::string& colour) {
        LobbyEntered(greeting, colour);
    };
    needs.lobbyBuilt = [this](kit::Stage* stage) { return LobbyBuilt(stage); };
    needs.lobbyJoining = [this] { LobbyJoining(); };
    needs.messagePlayerChosen = [this](const std::string& uid) { MessagePlayerChosen(uid); };
    needs.avatarPickerWanted = [this](CAvatarChanger& picker, bool show) { AvatarPickerWanted(picker, show); };
    needs.roomListed = [this] { RoomListed(); };
    needs.layChatInLobby = [this](double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn) {
        return LayChatInLobby(stageHeight, historyBox, scrollBarColumn);
    };
    needs.imBarHeight = [this] { return chat().BarHeight(); };
    needs.chatEditWidth = [this] { return ChatEditWidth(); };
    needs.chatLeavesLobby = [this](kit::Rectangle& lineBox) { return ChatLeavesLobby(lineBox); };
    needs.friendsBarRatingChanged = [this](const std::string& uid) { UpdateFriendsBarRating(uid); };
    needs.friendsBarRatingAt = [this](int friendIdx, int rating) { UpdateFriendsBarRatingAt(friendIdx, rating); };
    needs.chatClockNow = [this] { return LocalNow(); };
    needs.requestProfile = [this](const std::string& uid) { return UpdateProfile(uid); };
}

ChatInLobby& LobbyWiring::chat() const { return areas_.chatInLobby(); }

void LobbyWiring::LobbyEntered(const std::string& greeting, const std::string& colour) {
    chat().Greet(greeting, colour);
    // The greeting is given in any case; without a money area there are no bet award or stars to
    // take down.
    if (areas_.moneyArea) {
        areas_.moneyArea->DestroyBetAward();
        areas_.moneyArea->DestroyBetStars();
    }
}

std::shared_ptr<CAvatarChanger> LobbyWiring::LobbyBuilt(kit::Stage* stage) {
    chat().AddToLayer();
    // The chat joins its layer even when no picker can be made. The result is null if either the
    // stage or the money area is missing, so the caller has to allow for that.
    return stage && areas_.moneyArea ? areas_.moneyArea->MakeAvatarPicker(*stage) : nullptr;
}

// Does nothing when no pop-up is open, so it can be called on each join.
void LobbyWiring::LobbyJoining() { Main::DestroyPostPopUp(); }

void LobbyWiring::MessagePlayerChosen(const std::string& uid) { chat().OpenConversation(uid); }

void LobbyWiring::AvatarPickerWanted(CAvatarChanger& picker, bool show) { picker.Show(show); }

void LobbyWiring::RoomListed() { chat().RoomListed(); }

// Both references go straight through, so whatever the chat writes to them reaches the lobby's own
// variables.
bool LobbyWiring::LayChatInLobby(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn) {
    return chat().Lay(stageHeight, historyBox, scrollBarColumn);
}

double LobbyWiring::ChatEditWidth() { return chat().HistoryWidth(); }

bool LobbyWiring::ChatLeavesLobby(kit::Rectangle& lineBox) { return chat().Leave(lineBox); }


void LobbyWiring::UpdateFriendsBarRating(const std::string& uid) { chat().FriendRatingChanged(uid); }

void LobbyWiring::UpdateFriendsBarRatingAt(int friendIdx, int rating) { chat().FriendRatingAt(friendIdx, rating); }

// Uses the chat log's clock, so a time source set on that log also governs the times the lobby
// sees.
kit::LocalTime LobbyWiring::LocalNow() { return areas_.chatLog().LocalNow(); }

bool LobbyWiring::UpdateProfile(const std::string& uid) {
    // The session is created in Main::start, so a request before then returns false. True means
    // only that the request was handed on, not that a profile has arrived.
    if (!Program::_fbSession) return false;
    Program::_fbSession->UpdateProfile(uid);
    return true;
}
