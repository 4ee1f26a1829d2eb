#pragma once
// SessionHooks: what the login's handlers tell the rest of the program once the server accepted
// the login. The login's own steps (the social-network login, the title page) the handlers take
// to the login object in the login area's context, and the table screen's set-up dialog and
// roster to the table screen it holds; app implements these hooks (ProgramHooks); tests script
// what they watch.
#include "comms/ChatLogHooks.h"

#include <string>

struct DisplaySettings;

class SessionHooks : public virtual ChatLogHooks {
public:
    ~SessionHooks() override = default;

    // The display options the login restores become the program's (with the PC's controls).
    virtual void SetDisplaySettings(const DisplaySettings& display) = 0;
    // The server accepted the login of the local player, stored under uid among the room's
    // users, with his profile and his restored choices (LocalPlayer) written: whoever shows
    // him, his figures or his choices shows them now.
    virtual void LocalPlayerLoggedIn(const std::string& uid) = 0;
};
