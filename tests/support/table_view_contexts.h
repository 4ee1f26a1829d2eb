#pragma once
// The table view's and the aiming's contexts for a test that makes a table view or its widgets
// without the table screen: over the program's geometry, display options and simulation
// switches, answering through the program's controllers as the table screen's do. Kept for the
// whole run, since the widgets a test installs may outlive the test's own objects.
#include "app/Main.h"
#include "table/TableViewNeeds.h"

inline TableViewContexts& testViewContexts() {
    static TableViewContexts contexts(Main::geometry, Main::display, Main::simConfig);
    return contexts;
}
