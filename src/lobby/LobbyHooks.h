#pragma once
// LobbyHooks: what the room's handlers (users, rankings, boards) ask of the rest of the
// program: the chat history, the panels that show the users' figures and the instant-message
// windows. The local player and the lobby's own widgets (its board, the player list, the
// shown player) the handlers read from the lobby's context; app implements these hooks
// (ProgramHooks); tests script what they watch.
#include <string>
#include <vector>

class LobbyHooks {
public:
    virtual ~LobbyHooks() = default;

    // -- the chat history --------------------------------------------------------------------------
    // A line in the chat history with every other option at its default.
    virtual void RoomLine(const std::string& text, const std::string& colour) = 0;
    // A line in the chat history with its options (CMessageCtrl.Message).
    virtual void RoomMessage(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                             bool scroll, int fontSize) = 0;
    // The chat log's lines of a user's arrival and departure.
    virtual std::string ArrivalLine(const std::string& name) = 0;
    virtual std::string DepartureLine(const std::string& name) = 0;
    // The slot of the open instant-message window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& uid) = 0;

    // -- the player list's pictures and avatars (CPlayerList) --------------------------------
    virtual void UpdatePlayerAvatar(const std::string& uid) = 0;

    // -- panels that show the users' figures -------------------------------------------------
    // The table screen's remaining-games panel.
    virtual void LocalCashChanged() = 0;
    virtual void FriendsStatsChanged() = 0;
    // The lobby's profile card.
    virtual void ShownProfileChanged() = 0;
    // The rankings panel: a new empty one, then each row of the rank data into it.
    virtual void CreateRankingsDlg() = 0;
    virtual void RankingsAdd(int rank, const std::string& name, int value, bool highlight) = 0;
    // The friends bar.
    virtual void UpdateRatingByIdx(int friendIdx, int rating) = 0;
};
