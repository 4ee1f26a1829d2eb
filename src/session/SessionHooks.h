#pragma once
// SessionHooks: what the login's handlers tell the rest of the program once the server accepted
// the login. The login's own steps (the social-network login, the title page) the handlers take
// to the login object in the login area's context, and the table screen's set-up dialog and
// roster to the table screen it holds; app registers the answers (ProgramHooks); tests script
// what they watch.
#include "comms/ChatLogHooks.h"

struct DisplaySettings;
namespace proto {
struct LoginResult;
}

struct SessionHooks : ChatLogHooks {
    // The display options the login restores become the program's (with the PC's controls).
    Hook<void(const DisplaySettings& display)> displaySettingsRestored;
    // The server accepted the login (its result, as sent): the local player's record is stored
    // among the room's users and his profile and restored choices (LocalPlayer) are written, so
    // whoever shows him, his figures or his choices shows them now.
    Hook<void(const proto::LoginResult& login)> localPlayerLoggedIn;
};
