#pragma once
// Shell: the one protocol object of the run (created by Main::start, kept in Main::clientShell).
// It owns the room's user table and the logged-in flag that lets the controllers run.
#include "kit/EventDispatcher.h"

#include <memory>

class Users;

class Shell : public kit::EventDispatcher {
public:
    Shell();
    ~Shell() override;

    // Set when the server has accepted the login; the frame loop drives the controllers only then.
    bool bLoggedIn = false;
    std::shared_ptr<Users> m_users;
};
