#pragma once
// SessionNeeds: what the login classes ask of the program they may not include: its start, and
// (as a SessionHost) the online-player list's pictures and the lobby's profile panel. app
// implements it (SessionWiring), answering for the objects as they are now and doing nothing
// where they are not made yet.
#include "session/SessionHost.h"

class SessionNeeds : public SessionHost {
public:
    // The game starts: the title page goes and the lobby comes (refused before start-up has
    // finished or after the game started).
    virtual void Start() = 0;
};
