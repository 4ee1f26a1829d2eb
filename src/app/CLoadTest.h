#pragma once
// CLoadTest: a developer's load test for the room's user table and the online-player list.
//
// One timer adds a made-up user ("testuser<n>", server index n + 100) to both, the other
// removes a random one of them again; nothing goes to the server. The shared controller
// creates one when it reaches the stage and calls Start, which deliberately starts nothing:
// in normal running no test user ever appears. Tests run the ticks by starting the timers.
// The ticks act only once the shared controller's chat history exists.
#include "kit/Object.h"
#include "kit/Timer.h"

#include <memory>

class CMessageCtrl;

class CLoadTest : public kit::Object {
public:
    // `history`: the chat history field of the shared controller that holds this load test.
    explicit CLoadTest(const std::shared_ptr<CMessageCtrl>& history);
    ~CLoadTest() override;
    void Start();
    void Stop();

    void OnGuestLogin(kit::TimerEvent& e);
    void OnGuestLogout(kit::TimerEvent& e);

    std::shared_ptr<kit::Timer> timerLogin;
    std::shared_ptr<kit::Timer> timerLogout;
    int counter = 0;

    // Test users are the users whose server index is at least this.
    static constexpr int FIRST_TEST_INDEX = 100;

private:
    const std::shared_ptr<CMessageCtrl>& history_;
};
