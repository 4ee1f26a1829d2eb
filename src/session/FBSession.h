#pragma once
// FBSession: the login session, created by Main::initializeFB with the start-up parameters and
// the local-mode flag; its constructor starts the login at once.
//
// The login opens the game-server connection: in local mode straight to this machine's
// LOCAL_PORT, otherwise to the lobby the gateway page chooses. The login message itself leaves
// when the transport connects, built from Main::fbProfileData.
#include "kit/EventDispatcher.h"

#include <cstdint>
#include <map>
#include <string>

class Profile;

class FBSession : public kit::EventDispatcher {
public:
    FBSession(const std::map<std::string, std::string>& parameters, bool local);
    void Login();
    bool local() const { return local_; }
    // The administrator mode: exactly "admin" puts the session in it. No login path sets it;
    // the table screen posts each rack's index to the chat while it holds that value.
    std::string adminMode;

    // The guest id of a login at that wall-clock time: the low 32 bits of the milliseconds,
    // as a signed decimal.
    static std::string GuestId(std::int64_t nowMs);
    // A guest identity: that id, the name "Guest", the fixed guest password (the setting
    // GUEST_PASSWORD), sex "male", no picture.
    static void FillGuestProfile(Profile& profile, std::int64_t nowMs);

private:
    std::map<std::string, std::string> parameters_;
    bool local_;
};
