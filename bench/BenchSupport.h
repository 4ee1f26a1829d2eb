#pragma once
// What every whole-client benchmark needs between runs: a fresh program (Main's statics, the
// kit's scheduler, network phase and assets, the settings' overrides).
#include "app/Main.h"
#include "app/Settings.h"
#include "kit/Assets.h"
#include "kit/NetworkPhase.h"
#include "kit/Scheduler.h"

namespace bench {

inline void freshProgram() {
    Main::ResetStatics();
    kit::Scheduler::instance().releaseDeferred();
    kit::Scheduler::instance().reset();
    kit::NetworkPhase::instance().reset();
    kit::Assets::reset();
    Settings::resetForTest();
}

} // namespace bench
