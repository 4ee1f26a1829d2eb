#pragma once
// Back to a fresh program without a client: what the program's own end releases
// (Main::ReleaseProgram: the application floor's statics, the kit's scheduler, network phase
// and asset library), and the settings' test overrides. Shared by the test fixtures and the
// whole-client benchmarks, which run many clients in one process.
#include "app/Areas.h"
#include "app/Main.h"
#include "base/Settings.h"
#include "kit/Application.h"  // the application that ReleaseProgram's default argument stands for

inline void resetWholeProgram() {
    Main::ReleaseProgram();
    // Fresh contexts, as the program's start makes them, for the tests that build an area alone.
    Main::areas = std::make_unique<Areas>();
    Settings::resetForTest();
}
