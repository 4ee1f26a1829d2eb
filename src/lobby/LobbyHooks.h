#pragma once
// LobbyHooks: what the room's handlers (users, rankings, boards) ask of the chat, which the
// lobby may not include: its log's wording and its instant-message windows. Their lines go to
// the chat history through the lobby's context (lines), the friends bar's ratings through its
// needs, and the lobby's own widgets (its board, the player list, the rankings, the shown
// player, the table screen's remaining-games panel) through the rest of it; app registers the
// answers (ProgramHooks); tests script what they watch.
#include "comms/ChatLogHooks.h"

#include <optional>
#include <string>

struct LobbyHooks : ChatLogHooks {
    // The slot of the open instant-message window with that user (CIMCtrl.GetIdx); none when
    // no window is open with him, or nobody answers.
    Hook<std::optional<int>(const std::string& uid)> imWindowSlotOf;
};
