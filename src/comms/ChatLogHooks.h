#pragma once
// ChatLogHooks: the chat log's wording of a user's arrival and departure. The login's handler
// posts the local player's own arrival and the room's handlers every other user's comings and
// goings; the question sits here, below both, so one answer (app's, from the chat's log)
// serves the two. app registers that answer (ProgramHooks).
#include "base/Hook.h"

#include <string>

struct ChatLogHooks {
    // The chat log's lines of a user's arrival and departure (CChatLog.GetLoginStr, GetLogoutStr).
    Hook<std::string(const std::string& name)> arrivalLine;
    Hook<std::string(const std::string& name)> departureLine;
};
