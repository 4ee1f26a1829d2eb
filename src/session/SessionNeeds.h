#pragma once
// SessionNeeds: what the login classes ask of the areas they may not include: the program's
// start and its title page, the shared controller's login object, connection control and
// profile, and (as a SessionHost) the users table, the lobby's pictures and profile panel and
// the chat history. app implements it (SessionWiring); each lookup answers for the objects as
// they are now, and for none before they are made (null).
#include "session/SessionHost.h"

class CConnectCtrl;
class CProfile;
class CSession;

class SessionNeeds : public SessionHost {
public:
    // The game starts: the title page goes and the lobby comes (refused before start-up has
    // finished or after the game started).
    virtual void Start() = 0;
    // The shared controller's login object, connection control and shown profile.
    virtual CSession* SessionCtrl() = 0;
    virtual CConnectCtrl* ConnectCtrl() = 0;
    virtual CProfile* ProfileData() = 0;
};
