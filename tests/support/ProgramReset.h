#pragma once
// Back to a fresh program without a client: Main's and the wheel trap's statics, the kit's
// scheduler (clock, timers, random, enterFrame, deferred releases), network phase and asset
// library, and the settings' test overrides. Shared by the test fixtures and the whole-client
// benchmarks, which run many clients in one process.
#include "app/CMouseWheelTrap.h"
#include "app/Main.h"
#include "base/Settings.h"
#include "kit/Assets.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"
#include "session/SessionHost.h"

inline void resetWholeProgram() {
    Main::ResetStatics();
    CMouseWheelTrap::ResetStatics();
    kit::Scheduler::instance().releaseDeferred();
    kit::Scheduler::instance().reset();
    kit::NetworkPhase::instance().reset();
    kit::Assets::reset();
    Settings::resetForTest();
    SessionHost::set(nullptr);
}
