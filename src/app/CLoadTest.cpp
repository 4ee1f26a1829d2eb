#include "app/CLoadTest.h"

CLoadTest::CLoadTest() : timerLogin(kit::Timer::create(400)), timerLogout(kit::Timer::create(400)) {}
CLoadTest::~CLoadTest() { Stop(); }
void CLoadTest::Start() {}
void CLoadTest::Stop() {
    timerLogin->stop();
    timerLogout->stop();
}
