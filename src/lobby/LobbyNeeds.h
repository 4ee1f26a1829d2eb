#pragma once
// LobbyNeeds: what the lobby asks of the areas it may not include and tells them: the chat
// (history, input line, instant messages), the login session, the avatar picker and the
// program itself, and the lobby's entry the chat and money react to. app implements it
// (app/LobbyWiring).
//
// The lookups answer as things stand at the call, or nullopt while what they ask about is not
// made: the lobby's widgets are made before and live beside the objects they ask about.
#include "kit/Backend.h"

#include <memory>
#include <string>

class CAvatarChanger;
namespace kit {
class Stage;
struct Rectangle;
} // namespace kit

class LobbyNeeds {
public:
    virtual ~LobbyNeeds() = default;

    // ---- what the lobby tells ----------------------------------------------------------
    // The lobby shows after another screen (not a fresh lay-out of the lobby on show): the
    // chat history starts afresh with that greeting in that colour, followed by the chat's
    // date-first stamp of its present time, and no bet award (nor its sparkles) outlives the
    // table screen.
    virtual void LobbyEntered(const std::string& greeting, const std::string& colour) = 0;

    // ---- the chat ----------------------------------------------------------------------
    // Puts the chat views on the shared controller, once (AddChat).
    virtual void AddChat() = 0;
    // The chat history, the input line, the instant messages and the colour picker in their
    // lobby places (the history not overlaid, the instant-message bar's own strip imBarHeight
    // high at the stage's bottom). historyBox is the chat history field's box then, and
    // scrollBarColumn the width of its scroll bar's column beside it; false without a history.
    virtual bool LayChatInLobby(double stageHeight, double imBarHeight, kit::Rectangle& historyBox,
                                double& scrollBarColumn) = 0;
    virtual double ChatEditWidth() = 0;
    // Leaving the lobby: the friends bar hidden, the instant-message bar at its table place,
    // the history cleared; lineBox is the input line's box in the lobby (false without a line).
    virtual bool ChatLeavesLobby(kit::Rectangle& lineBox) = 0;
    virtual void CreateIM(const std::string& uid) = 0;
    // The friends bar shows that player's new rating.
    virtual void UpdateFriendsBarRating(const std::string& uid) = 0;
    // The local time the chat stamps with.
    virtual kit::LocalTime LocalNow() = 0;

    // ---- the login session -------------------------------------------------------------
    // Asks the session for that player's profile; false without a session.
    virtual bool UpdateProfile(const std::string& uid) = 0;

    // ---- the avatar picker -------------------------------------------------------------
    // A hidden picker on the stage, above every screen.
    virtual std::shared_ptr<CAvatarChanger> AddAvatarChanger(kit::Stage& stage) = 0;
    // Opens the picker from the stored avatar, or hides it; nothing when it would not change
    // whether it shows.
    virtual void ShowAvatarPicker(CAvatarChanger& picker, bool show) = 0;

    // ---- the program -------------------------------------------------------------------
    // The program's post pop-up closes, if one is open (every lobby entry closes it).
    virtual void ClosePostPopUp() = 0;
};
