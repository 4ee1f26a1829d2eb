#include "app/CLoadTest.h"

#include "app/Main.h"
#include "app/Program.h"
#include "comms/Shell.h"
#include "comms/Users.h"
#include "kit/Scheduler.h"
#include "kit/Trace.h"
#include "lobby/playerList/CPlayerList.h"
#include "app/Areas.h"
#include "lobby/LobbyWidgets.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {
// The lobby's online-player list the made-up guests enter and leave; none without a layer.
CPlayerList* onlinePlayers() { return Main::areas ? Main::areas->lobbyWidgets->playerList.get() : nullptr; }
} // namespace

CLoadTest::CLoadTest(const std::shared_ptr<CMessageCtrl>& history)
    : timerLogin(kit::Timer::create(400)), timerLogout(kit::Timer::create(400)), history_(history) {
    timerLogin->addEventListener(kit::TimerEvent::TIMER, this, &CLoadTest::OnGuestLogin);
    timerLogout->addEventListener(kit::TimerEvent::TIMER, this, &CLoadTest::OnGuestLogout);
}

CLoadTest::~CLoadTest() {
    Stop();
    timerLogin->removeEventListener(kit::TimerEvent::TIMER, this, &CLoadTest::OnGuestLogin);
    timerLogout->removeEventListener(kit::TimerEvent::TIMER, this, &CLoadTest::OnGuestLogout);
}

// The load test is for a developer's build; a player's program never starts its timers.
void CLoadTest::Start() {}

void CLoadTest::Stop() {
    timerLogin->stop();
    timerLogout->stop();
}

void CLoadTest::OnGuestLogin(kit::TimerEvent&) {
    if (!history_) return;
    // The room's user table comes with the protocol object; before Main::start there is none.
    if (!Program::clientShell || !Program::clientShell->m_users) {
        KIT_TRACE("CLoadTest", "OnGuestLogin", "no user table yet; tick skipped");
        return;
    }
    const std::string name = "testuser" + std::to_string(counter);
    const int idx = counter + FIRST_TEST_INDEX;
    // The low 32 bits of the wall clock, read unsigned.
    const auto now = static_cast<std::uint64_t>(kit::Scheduler::instance().wallClockMs());
    const std::string uid = std::to_string(static_cast<std::uint32_t>(now & 0xFFFFFFFFu));
    Program::clientShell->m_users->AddUser(name, idx, uid, -1, -1, 1200, 150, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1200, 0,
                                        0, 0, 1, 1);
    if (CPlayerList* players = onlinePlayers()) players->Add(uid, idx, name, 1200, 150, 1, "male", -1, true);
    ++counter;
}

void CLoadTest::OnGuestLogout(kit::TimerEvent&) {
    if (!history_) return;
    if (!Program::clientShell || !Program::clientShell->m_users) {
        KIT_TRACE("CLoadTest", "OnGuestLogout", "no user table yet; tick skipped");
        return;
    }
    Users& users = *Program::clientShell->m_users;
    int chosen = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        double r = kit::Scheduler::instance().random();
        // A replaced random source that strays outside [0, 1) must still pick a slot.
        if (!(r >= 0.0 && r < 1.0)) r = 0.0;
        const int slot = std::min(int(r * Users::MAX_USERS), Users::MAX_USERS - 1);
        if (users.users[slot].idx >= FIRST_TEST_INDEX) {
            chosen = users.users[slot].idx;
            break;
        }
    }
    if (chosen < 0) return;
    users.RemoveUser(chosen);
    if (CPlayerList* players = onlinePlayers()) players->RemoveByIdx(chosen);
}
