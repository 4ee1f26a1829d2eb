#pragma once
// SessionWiring: app's side of the login area: the session's context, and what the login
// classes ask of the program (SessionNeeds, whose hooks it registers as it is made).
#include "session/SessionContext.h"
#include "session/SessionNeeds.h"

class SessionWiring {
public:
    SessionWiring(ChatLines& lines, PlayerListHost& players);
    SessionWiring(const SessionWiring&) = delete;
    SessionWiring& operator=(const SessionWiring&) = delete;

    void Start();

    // What the context holds: these answers.
    SessionNeeds needs;
    SessionContext context;
};
