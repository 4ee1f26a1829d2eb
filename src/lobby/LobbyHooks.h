#pragma once
// LobbyHooks: what the room's handlers (users, rankings, boards) ask of the chat, which the
// lobby may not include: its log's wording and its instant-message windows. Their lines go to
// the chat history through the lobby's context (lines), the friends bar's ratings through its
// needs, and the lobby's own widgets (its board, the player list, the rankings, the shown
// player, the table screen's remaining-games panel) through the rest of it; app implements
// these hooks (ProgramHooks); tests script what they watch.
#include "comms/ChatLogHooks.h"

#include <string>

class LobbyHooks : public virtual ChatLogHooks {
public:
    ~LobbyHooks() override = default;

    // The slot of the open instant-message window with that user, -1 when none (CIMCtrl.GetIdx).
    virtual int IMWindowOf(const std::string& uid) = 0;
};
