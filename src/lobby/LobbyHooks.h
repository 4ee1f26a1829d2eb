#pragma once
// LobbyHooks: what the room's handlers (users, rankings, boards) ask of the rest of the
// program: the local player's place, the player list and the chat history, the panels that
// show the users' figures and the instant-message windows. What the lobby's own widgets answer
// (its board, its profile card) is answered here, through the lobby the program hands (Lobby);
// app implements the rest (ProgramHooks); tests script what they watch.
#include <string>
#include <vector>

class CLobbyCtrl;
class CPlayerList;
class CProfile;

class LobbyHooks {
public:
    virtual ~LobbyHooks() = default;

    // The lobby's controller; none before the lobby is made or after the table screen took its place.
    virtual CLobbyCtrl* Lobby() = 0;

    // -- the local player ------------------------------------------------------------------------
    virtual std::string MyUid() = 0;
    // The local player's table, -1 in the lobby.
    virtual int MyTableIdx() = 0;
    bool InLobby() { return MyTableIdx() == -1; }
    // The profile the player list shows (its friendUID is the user shown).
    virtual CProfile* ProfileData() = 0;

    // -- the player list and the chat history ------------------------------------------------------
    // None before the shared controller made it.
    virtual CPlayerList* PlayerList() = 0;
    // A line in the chat history with every other option at its default.
    virtual void PostLine(const std::string& text, const std::string& colour) = 0;
    // A line in the chat history with its options (CMessageCtrl.Message).
    virtual void Message(const std::string& text, const std::string& colour, bool lineBreak, bool bold, bool scroll,
                         int fontSize) = 0;
    // The chat log's lines of a user's arrival and departure.
    virtual std::string GetLoginStr(const std::string& name) = 0;
    virtual std::string GetLogoutStr(const std::string& name) = 0;
    // The slot of the open instant-message window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& uid) = 0;

    // -- the player list's pictures and avatars (CPlayerList) --------------------------------
    virtual void UpdatePlayerAvatar(const std::string& uid) = 0;

    // -- panels that show the users' figures -------------------------------------------------
    // The table screen's remaining-games panel.
    virtual void UpdateVCash() = 0;
    virtual void UpdateFriendsStats() = 0;
    // The lobby's profile card.
    virtual void UpdateProfileStats();
    // The card the player list shows for the row under the pointer.
    virtual void UpdateListProfileDispStats() {}
    // The rankings panel: a new empty one, then each row of the rank data into it.
    virtual void CreateRankingsDlg() = 0;
    virtual void RankingsAdd(int rank, const std::string& name, int value, bool highlight) = 0;
    // The friends bar.
    virtual void UpdateRatingByIdx(int friendIdx, int rating) = 0;
};
