#pragma once
// LobbyNeeds: what the lobby asks of the areas it may not include (the chat's places and
// clock, the login session) and what it tells them happened (the lobby built, joined or
// entered, a player chosen to message, the avatar picker wanted), which the chat, money and
// the program each react to. app registers the answers (app/LobbyWiring); a hook nobody
// answers does nothing and answers "none" (false, 0, null).
//
// The lookups answer as things stand at the call, or "none" while what they ask about is not
// made: the lobby's widgets are made before and live beside the objects they ask about.
#include "base/Hook.h"
#include "kit/Backend.h"

#include <memory>
#include <string>

class CAvatarChanger;
namespace kit {
class Stage;
struct Rectangle;
} // namespace kit

struct LobbyNeeds {
    // ---- what the lobby tells ----------------------------------------------------------
    // The lobby shows after another screen (not a fresh lay-out of the lobby on show): the
    // chat history starts afresh with that greeting in that colour, followed by the chat's
    // date-first stamp of its present time, and no bet award (nor its sparkles) outlives the
    // table screen.
    Hook<void(const std::string& greeting, const std::string& colour)> lobbyEntered;
    // The lobby screen was built on that stage (null off-stage), once: the chat views join the
    // shared controller, and money makes the avatar picker hidden on the stage above every
    // screen. Answers that picker (null off-stage), which the lobby keeps as `avatarChanger`
    // for the player list's name lists and for ShowAvatarChanger.
    Hook<std::shared_ptr<CAvatarChanger>(kit::Stage* stage)> lobbyBuilt;
    // JoinLobby began, built or not: the program's share panel, if one is open, goes.
    Hook<void()> lobbyJoining;
    // The player chose to message that player (never the local one): the chat opens or
    // fronts their conversation.
    Hook<void(const std::string& uid)> messagePlayerChosen;
    // The player asked for the avatar picker (show) or is done with it: money opens it from
    // the stored avatar or hides it; nothing when it would not change whether it shows.
    Hook<void(CAvatarChanger& picker, bool show)> avatarPickerWanted;
    // The server has sent its room (the users table holds whom it lists): a conversation with
    // a player it does not list ends, as after a way back to a server that never knew him.
    Hook<void()> roomListed;

    // ---- the chat ----------------------------------------------------------------------
    // The chat history, the input line, the instant messages and the colour picker in their
    // lobby places (the history not overlaid, the instant-message bar in its own strip at the
    // stage's bottom). historyBox is the chat history field's box then, and scrollBarColumn the
    // width of its scroll bar's column beside it; false without a history.
    Hook<bool(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn)> layChatInLobby;
    // The height of that strip at the present scale: the chat's bar decides it, the lobby's
    // lists end above it (none without a chat).
    Hook<double()> imBarHeight;
    Hook<double()> chatEditWidth;
    // Leaving the lobby: the friends bar hidden, the instant-message bar at its table place,
    // the history cleared; lineBox is the input line's box in the lobby (false without a line).
    Hook<bool(kit::Rectangle& lineBox)> chatLeavesLobby;
    // The friends bar shows that player's new rating, as the users table has it, or the rating
    // the server sent for the friend in that slot of the bar (nothing for a slot it does not
    // fill).
    Hook<void(const std::string& uid)> friendsBarRatingChanged;
    Hook<void(int friendIdx, int rating)> friendsBarRatingAt;
    // The local time the chat stamps with.
    Hook<kit::LocalTime()> chatClockNow;

    // ---- the login session -------------------------------------------------------------
    // Asks the session for that player's profile; false without a session.
    Hook<bool(const std::string& uid)> requestProfile;
};
