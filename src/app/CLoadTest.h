#pragma once
// CLoadTest: a developer's load test for the room's user table and the online-player list.
#include "kit/Timer.h"

#include <memory>

class CLoadTest {
public:
    CLoadTest();
    ~CLoadTest();
    void Start();
    void Stop();

    std::shared_ptr<kit::Timer> timerLogin;
    std::shared_ptr<kit::Timer> timerLogout;
    int counter = 0;
};
