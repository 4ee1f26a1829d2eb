#pragma once
// FBSession: the login session, created by Main::initializeFB with the start-up parameters and
// the local-mode flag; its constructor starts the login at once.
#include "kit/EventDispatcher.h"

#include <map>
#include <string>

class FBSession : public kit::EventDispatcher {
public:
    FBSession(const std::map<std::string, std::string>& parameters, bool local);
    void Login();
    bool local() const { return local_; }

private:
    std::map<std::string, std::string> parameters_;
    bool local_;
};
