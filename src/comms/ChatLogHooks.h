#pragma once
// ChatLogHooks: the chat log's wording of a user's arrival and departure. The login's handler
// posts the local player's own arrival and the room's handlers every other user's comings and
// goings; the question sits here, below both, so one answer (app's, from the chat's log)
// serves the two.
#include <string>

class ChatLogHooks {
public:
    virtual ~ChatLogHooks() = default;

    // The chat log's lines of a user's arrival and departure (CChatLog.GetLoginStr, GetLogoutStr).
    virtual std::string ArrivalLine(const std::string& name) = 0;
    virtual std::string DepartureLine(const std::string& name) = 0;
};
