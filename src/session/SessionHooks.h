#pragma once
// SessionHooks: what the login's handlers tell the rest of the program once the server accepted
// the login. The login's own steps (the social-network login, the title page) the handlers take
// to the login object in the login area's context, and the table screen's set-up dialog and
// roster to the table screen it holds; app implements these hooks (ProgramHooks); tests script
// what they watch.
#include "comms/ChatLogHooks.h"

#include <string>

struct DisplaySettings;
namespace proto {
struct LoginResult;
}

class SessionHooks : public virtual ChatLogHooks {
public:
    ~SessionHooks() override = default;

    // The display options the login restores become the program's (with the PC's controls).
    virtual void SetDisplaySettings(const DisplaySettings& display) = 0;
    // The server accepted the login (its result, as sent): the local player's record is stored
    // among the room's users and his profile and restored choices (LocalPlayer) are written, so
    // whoever shows him, his figures or his choices shows them now.
    virtual void LocalPlayerLoggedIn(const proto::LoginResult& login) = 0;
};
