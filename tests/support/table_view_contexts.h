#pragma once
// The table view's and the aiming's contexts for a test that makes a table view or its widgets
// without the table screen: over the program's geometry, display options and simulation
// switches, answering through the program's controllers as the table screen's do. Kept for the
// whole run, with a table screen's context of their own, since the widgets a test installs may
// outlive the test's own objects and the program's areas.
#include "app/Program.h"
#include "app/TableWiring.h"
#include "table/TableContext.h"
#include "table/TableViewNeeds.h"

inline TableViewContexts& testViewContexts() {
    static TableWiring wiring;
    static TableContext table{Program::geometry,    Program::display, Program::simConfig, Program::fbProfileData,
                              Program::clientShell, Program::gameCtrl, Program::tableCtrl, wiring,
                              wiring,               wiring,           wiring,             wiring,
                              Program::local,       Program::tablePlay,   Program::tableDialogs, Program::sharedView, Program::cueBallHeld,
                              Program::_bAutoSize,
                              Program::PLATFORM,    Program::utils};
    static TableViewContexts contexts(table);
    return contexts;
}
