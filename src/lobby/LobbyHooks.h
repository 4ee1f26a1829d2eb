#pragma once
// LobbyHooks: what the room's handlers (users, rankings, boards) ask of the areas the lobby
// may not include: the chat's history, its log's wording and its instant-message windows, and
// the chat's friends bar. The lobby's own widgets (its board, the player list, the rankings,
// the shown player, the table screen's remaining-games panel) the handlers reach through the
// lobby's context; app implements these hooks (ProgramHooks); tests script what they watch.
#include "comms/ChatLogHooks.h"

#include <string>

class LobbyHooks : public virtual ChatLogHooks {
public:
    ~LobbyHooks() override = default;

    // -- the chat history --------------------------------------------------------------------------
    // A line in the chat history with its options (CMessageCtrl.Message).
    virtual void RoomMessage(const std::string& text, const std::string& colour, bool lineBreak, bool bold,
                             bool scroll, int fontSize) = 0;
    // A line with every other option at the history's default.
    void RoomLine(const std::string& text, const std::string& colour) {
        RoomMessage(text, colour, true, false, true, 14);
    }
    // The slot of the open instant-message window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& uid) = 0;

    // -- the friends bar ---------------------------------------------------------------------------
    virtual void UpdateRatingByIdx(int friendIdx, int rating) = 0;
};
