#include "session/FBSession.h"

#include "kit/Trace.h"

FBSession::FBSession(const std::map<std::string, std::string>& parameters, bool local)
    : parameters_(parameters), local_(local) {
    Login();
}

void FBSession::Login() {
    // The game-server connection that the login opens arrives with the protocol.
    KIT_TRACE("FBSession", "Login", local_ ? "local mode" : "automatic lobby choice");
}
