#pragma once
// SessionWiring: app's side of the login area: the session's context, and what the login
// classes ask of the program (SessionNeeds).
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

class SessionWiring : public SessionNeeds {
public:
    SessionWiring(ChatLines& lines, PlayerListHost& players);
    SessionWiring(const SessionWiring&) = delete;
    SessionWiring& operator=(const SessionWiring&) = delete;

    void Start() override;

    SessionContext context;
};
