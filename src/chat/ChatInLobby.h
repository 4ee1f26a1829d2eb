#pragma once
// ChatInLobby: the chat's own widgets as the lobby lays them out and leaves them: placed
// beside the lobby's lists, greeted on each entry, a conversation opened with a player, the
// friends bar told of a new rating. app hands the lobby's questions here (LobbyWiring); each
// reaches the widgets in the chat's context as they are now and does nothing while one is
// missing.
#include <string>

struct ChatContext;
namespace kit {
struct Rectangle;
}

class ChatInLobby {
public:
    explicit ChatInLobby(ChatContext& ctx) : ctx_(ctx) {}

    // The lobby is laid out for the first time: the shared layer's chat views go onto it, once.
    void AddToLayer();
    // The history field (not overlaid), the input line, the history, the instant-message bar
    // (its own strip, BarHeight high, at the stage's bottom) and the colour picker in their
    // lobby places. historyBox is the history field's box then, and scrollBarColumn the width
    // of its scroll bar's column beside it; false without a history field.
    bool Lay(double stageHeight, kit::Rectangle& historyBox, double& scrollBarColumn);
    // The instant-message bar's height at the present scale.
    double BarHeight() const;
    // The history field's width; 0 without one.
    double HistoryWidth() const;
    // Leaving the lobby: the friends bar hidden, the instant-message bar at its table place,
    // the history cleared; lineBox is the input line's box in the lobby (false without a line).
    bool Leave(kit::Rectangle& lineBox);
    // The history cleared, then a line of that colour: the text, then the chat's date-first
    // stamp of its present time.
    void Greet(const std::string& text, const std::string& colour);
    // A shown conversation window with that player.
    void OpenConversation(const std::string& uid);
    // The server listed its room: every conversation with a player the users table does not
    // hold ends, its window and its button. Nothing without a users table to judge by.
    void RoomListed();
    // The friends bar shows that player's new rating, or the rating the server sent for the
    // friend in that slot.
    void FriendRatingChanged(const std::string& uid);
    void FriendRatingAt(int friendIdx, int rating);

private:
    ChatContext& ctx_;
};
